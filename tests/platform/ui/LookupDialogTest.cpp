/*
 * Drives the lookup dialog and the lookup box over tables in a temporary site, following a typed
 * search or a key press through to the row that ends up current or stored. The fixture opens two
 * queries on one connection, a list of persons and a link row that holds one person's key, and
 * hands each to a data source. A test first installs a modal handler that plays the user, then
 * calls the code that opens the dialog. What the handler sees goes into variables outside it, to
 * be checked once that call has returned.
 */
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/IncrementalSearchEdit.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Modal.h"
#include "tests/support/TempSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// A report's persons, listed by last name, and a relationship row that
// holds one person's key, as the person editor's lists do.
class LookupDialogTest : public ::testing::Test {
protected:
    // The rows go in before the queries open, so both start with data. Persons lists P1 to P4 in
    // that order, and the one link points at P4, the last of them, so a list moved to the link's
    // person can be told from one still on its first row.
    LookupDialogTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Persons"),
                          QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, "
                                         "Lname VARCHAR(30), Fname VARCHAR(30)"));
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Links"),
                          QStringLiteral("UniqueKey VARCHAR(22) NOT NULL PRIMARY KEY, "
                                         "Person2ID VARCHAR(22)"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        database_.SetConnection(connection_.get());
        connection_->Execute(QStringLiteral(
            "INSERT INTO Persons (UniqueKey, Lname, Fname) VALUES ('P1', 'ADAMS', 'ANN'), "
            "('P2', 'HARLAN', 'JOE'), ('P3', 'HARRIS', 'SUE'), ('P4', 'SMITH', 'BOB')"));
        connection_->Execute(
            QStringLiteral("INSERT INTO Links (UniqueKey, Person2ID) VALUES ('L1', 'P4')"));
        persons_ = Open(QStringLiteral("SELECT * FROM Persons ORDER BY Lname"));
        links_ = Open(QStringLiteral("SELECT * FROM Links"));
        personSource_.SetDataSet(persons_.get());
        linkSource_.SetDataSet(links_.get());
    }

    // The handler installed by Answer captures this, so it has to be removed before the fixture is
    // gone.
    ~LookupDialogTest() override { ui::ClearModalHandler(QStringLiteral("ui::LookupDialog")); }

    // Opens the query at once, so database_ must already have its connection. The caller owns the
    // result.
    std::unique_ptr<db::Query> Open(const QString& sql) {
        auto query = std::make_unique<db::Query>();
        query->SetConnection(&database_);
        query->SetSQL(sql);
        query->Open();
        return query;
    }

    // The dialog is answered by typing into its search box and clicking a button.
    void Answer(const QString& typed, const QString& button) {
        // The handler runs after Answer has returned, hence the captures by value. Rows are
        // counted before any typing, which gives the size of the list as first offered.
        ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [=, this](QDialog& form) {
            auto& dialog = static_cast<ui::LookupDialog&>(form);
            shownRows_ = dialog.grdLookup->model()->rowCount();
            QTest::keyClicks(dialog.edtSearch, typed);
            test::Click(form.findChild<QPushButton*>(button));
            // The click has set the form's result by now, and this passes it on as the answer of
            // the modal run.
            return form.result();
        });
    }

    // The dialog moves persons_ itself, so its current row tells where a search ended.
    QString Current() { return persons_->FieldByName(QStringLiteral("UniqueKey")).AsString(); }
    // Reads through a new connection, so it gives what the table holds and not an edit still
    // pending in links_.
    QVariant Stored() {
        return site_.Connect(QStringLiteral("OFFENSE"))
            ->Query(QStringLiteral("SELECT Person2ID FROM Links"))
            ->Value(0, 0);
    }

    // Members are destroyed in reverse order: the data sources and queries go before the database
    // and connection they use, and the site goes last.
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
    std::unique_ptr<db::Query> persons_;
    std::unique_ptr<db::Query> links_;
    ui::DataSource personSource_;
    ui::DataSource linkSource_;
    // No model reports -1 rows, so this value remains only if the handler never ran.
    int shownRows_ = -1;
};

// "har" stops at HARLAN, the first match in list order, and "harr" goes on to HARRIS. Cancel after
// "s" returns false but leaves the list on SMITH, where the search had moved it. "zz" sorts after
// every name and ends on the last row, again SMITH.
TEST_F(LookupDialogTest, SearchMovesToTheTypedNameAndOkOrCancelSaySo) {
    QWidget form;
    QFont font = form.font();
    font.setPointSize(15);
    form.setFont(font);
    ui::LookupDialog dialog(&form);
    EXPECT_EQ(dialog.btnOK->font().pointSize(), 15);  // the form's font
    dialog.SetDataSource(&personSource_);
    dialog.SetColumns({{QStringLiteral("Lname"), QStringLiteral("Last Name")},
                       {QStringLiteral("Fname"), QStringLiteral("First Name")}});
    dialog.SetSearchField(QStringLiteral("Lname"));
    EXPECT_TRUE(dialog.grdLookup->ReadOnly());
    EXPECT_TRUE(dialog.btnExtra->isHidden());

    struct Case {
        const char* typed;
        const char* button;
        bool chosen;
        const char* current;
    };
    for (const Case& c : {Case{"har", "btnOK", true, "P2"}, Case{"harr", "btnOK", true, "P3"},
                          Case{"s", "btnCancel", false, "P4"}, Case{"zz", "btnOK", true, "P4"}}) {
        SCOPED_TRACE(c.typed);
        // Each search has to start from ADAMS: "zz" expects P4, the very row the case before it
        // ends on, and would otherwise pass without moving.
        persons_->First();
        Answer(QString::fromLatin1(c.typed), QString::fromLatin1(c.button));
        EXPECT_EQ(dialog.Execute(), c.chosen);
        EXPECT_EQ(shownRows_, 4);
        EXPECT_EQ(Current(), QString::fromLatin1(c.current));
    }

    // OK on an empty list chooses nothing and leaves the dialog open.
    persons_->SetFilter(QStringLiteral("Lname = 'NOBODY'"));
    persons_->SetFiltered(true);
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [](QDialog& form) {
        auto& lookup = static_cast<ui::LookupDialog&>(form);
        test::Click(lookup.btnOK);
        EXPECT_EQ(form.result(), -1);
        // The OK click gave no result, so the handler has to end the modal run with one of its
        // own.
        return QDialog::Rejected;
    });
    // -1 is neither Accepted nor Rejected, so finding it unchanged in the handler shows that the
    // click closed nothing.
    dialog.setResult(-1);
    EXPECT_FALSE(dialog.Execute());
}

// The button's handler adds a person, makes that row current and accepts the dialog, so Execute
// returns true just as it does after OK.
TEST_F(LookupDialogTest, TheExtraButtonRunsItsHandlerWhichMayCloseTheDialog) {
    ui::LookupDialog dialog;
    dialog.SetDataSource(&personSource_);
    dialog.SetSearchField(QStringLiteral("Lname"));
    int added = 0;
    dialog.SetExtraButton(QStringLiteral("&Add Offender"), [&] {
        ++added;
        connection_->Execute(QStringLiteral(
            "INSERT INTO Persons (UniqueKey, Lname, Fname) VALUES ('P5', 'JONES', 'JIM')"));
        // The open query has to be refreshed before Locate can find P5, and the row must be
        // current before accept, since the current row is what counts as chosen.
        persons_->Refresh();
        persons_->Locate(QStringLiteral("UniqueKey"), QStringLiteral("P5"));
        dialog.accept();
    });
    EXPECT_EQ(dialog.btnExtra->text(), QStringLiteral("&Add Offender"));
    Answer(QString(), QStringLiteral("btnExtra"));
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(added, 1);
    EXPECT_EQ(Current(), QStringLiteral("P5"));

    // An empty caption takes the button away again.
    dialog.SetExtraButton(QString(), {});
    EXPECT_TRUE(dialog.btnExtra->isHidden());
}

// The box looks up the key in Person2ID among the list's UniqueKey values and shows that row's
// Lname, so P4 reads as SMITH.
TEST_F(LookupDialogTest, TheBoxShowsTheListRowAndWritesTheChosenKey) {
    QWidget form;
    QFont font = form.font();
    font.setPointSize(15);
    auto* box = new ui::DBLookupBox(&form);
    box->SetListSource(&personSource_);
    box->SetKeyField(QStringLiteral("UniqueKey"));
    box->SetListField(QStringLiteral("Lname"));
    box->SetDataSource(&linkSource_);
    box->SetDataField(QStringLiteral("Person2ID"));
    // Asking for the dialog creates it here, before the form's font changes. Qt does not by
    // default pass a parent's font on to child windows, so the size check below covers a dialog
    // that already exists.
    box->Dialog().SetSearchField(QStringLiteral("Lname"));
    form.setFont(font);
    EXPECT_EQ(box->Dialog().font().pointSize(), 15);  // the form's font
    form.show();
    EXPECT_EQ(box->Text(), QStringLiteral("SMITH"));

    // The dialog opens on the field's row; Cancel leaves the row as it was.
    QString openedOn;
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [&](QDialog& dialog) {
        // Read while the dialog is up, because Cancel may move the list again before the click on
        // the box returns.
        openedOn = Current();
        test::Click(dialog.findChild<QPushButton*>(QStringLiteral("btnCancel")));
        return dialog.result();
    });
    test::Click(box->btnLookup);
    EXPECT_EQ(openedOn, QStringLiteral("P4"));
    // Opening and cancelling must not put the link row into edit.
    EXPECT_EQ(links_->State(), db::DataSetState::Browse);

    // OK writes the chosen key, entering edit; Alt+Down opens it too.
    Answer(QStringLiteral("harr"), QStringLiteral("btnOK"));
    int chosen = 0;
    QObject::connect(box, &ui::DBLookupBox::Chosen, [&] { ++chosen; });
    QTest::keyClick(box->edtText, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(links_->State(), db::DataSetState::Edit);
    EXPECT_EQ(box->Text(), QStringLiteral("HARRIS"));
    // The box only changes the field and leaves the row in edit. Posting is up to the caller, and
    // P3 is in the table only after this.
    links_->Post();
    EXPECT_EQ(Stored(), QVariant(QStringLiteral("P3")));

    // A read-only list row set elsewhere shows; a closed list shows nothing.
    links_->Edit();
    // The key is set through the data set and not through the box, which still has to follow it
    // from P3 to P1.
    links_->FieldByName(QStringLiteral("Person2ID")).SetAsString(QStringLiteral("P1"));
    EXPECT_EQ(box->Text(), QStringLiteral("ADAMS"));
    links_->Cancel();
    persons_->Close();
    EXPECT_EQ(box->Text(), QString());
    // Answer's handler is still installed and would press OK if a dialog came up, so false goes
    // with no choice having been made.
    EXPECT_FALSE(box->OpenDialog());
}

// The dialog is made when first wanted: until then the box holds none, and
// the one made then has the setup's caption, columns and button, the list on
// the field's row and the form's font of that moment.
TEST_F(LookupDialogTest, TheBoxMakesItsDialogAtTheFirstOpeningWithItsSetup) {
    QWidget form;
    auto* box = new ui::DBLookupBox(&form);
    box->SetDataSource(&linkSource_);
    box->SetDataField(QStringLiteral("Person2ID"));
    box->SetListSource(&personSource_);
    box->SetKeyField(QStringLiteral("UniqueKey"));
    box->SetListField(QStringLiteral("Lname"));
    int setups = 0;
    // The setup is only stored here. It runs when the dialog is created, so the counter tells how
    // often that happened.
    box->SetDialogSetup([&](ui::LookupDialog& dialog) {
        ++setups;
        dialog.setWindowTitle(QStringLiteral("Offense Persons"));
        dialog.SetColumns({{QStringLiteral("Lname"), QStringLiteral("Last Name")}});
        dialog.SetExtraButton(QStringLiteral("&Add Offender"), [] {});
    });
    // Changed after the box is made but before its dialog exists, so the dialog has to pick the
    // size up on creation.
    QFont font = form.font();
    font.setPointSize(15);
    form.setFont(font);
    form.show();
    EXPECT_EQ(box->findChild<ui::LookupDialog*>(), nullptr);
    EXPECT_EQ(setups, 0);
    // Showing the list's text needs no dialog.
    EXPECT_EQ(box->Text(), QStringLiteral("SMITH"));

    // Copies of what the dialog showed while it was open. An empty extra stands for a hidden
    // button.
    struct Shown {
        QString title, column, extra, current;
        int rows = 0, pointSize = 0;
    } shown;
    ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [&](QDialog& form) {
        auto& dialog = static_cast<ui::LookupDialog&>(form);
        shown = {dialog.windowTitle(),
                 dialog.grdLookup->model()->headerData(0, Qt::Horizontal).toString(),
                 dialog.btnExtra->isHidden() ? QString() : dialog.btnExtra->text(),
                 Current(),
                 dialog.grdLookup->model()->rowCount(),
                 dialog.font().pointSize()};
        test::Click(dialog.btnCancel);
        return form.result();
    });
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        // Moves the list off P4, so each opening has to find the field's row again.
        persons_->First();
        EXPECT_FALSE(box->OpenDialog());
        EXPECT_EQ(shown.title, QStringLiteral("Offense Persons"));
        EXPECT_EQ(shown.column, QStringLiteral("Last Name"));
        EXPECT_EQ(shown.extra, QStringLiteral("&Add Offender"));
        EXPECT_EQ(shown.current, QStringLiteral("P4"));  // the field's row
        EXPECT_EQ(shown.rows, 4);
        EXPECT_EQ(shown.pointSize, 15);
    }
    // Two openings but one setup and one child dialog: the second opening reuses the first one's
    // dialog.
    EXPECT_EQ(setups, 1);
    EXPECT_EQ(box->findChildren<ui::LookupDialog*>().size(), 1);
}

}  // namespace
