/*
 * Runs a record dialog, built from a list of fields, on a table of two rows in a temporary site,
 * and checks what it does to the open query and to the stored data. The fixture opens the query on
 * its first row, connects it to the dialog through a data source and turns on capitals and the
 * question before cancelling. Tests work the dialog's own edits and buttons, then compare the
 * query's state with what a separate connection reads.
 */
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"
#include "platform/ui/RecordViewDialog.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TempSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

class RecordViewDialogTest : public ::testing::Test {
protected:
    RecordViewDialogTest() {
        site_.CreateTable(QStringLiteral("CFG"), QStringLiteral("CFGMobile"),
                          QStringLiteral("UNIQUEKEY VARCHAR(22) NOT NULL PRIMARY KEY, "
                                         "AGENCYNAME VARCHAR(40), AGENCYABBREV VARCHAR(4)"));
        connection_ = site_.Connect(QStringLiteral("CFG"));
        database_.SetConnection(connection_.get());
        connection_->Execute(
            QStringLiteral("INSERT INTO CFGMobile (UniqueKey, AGENCYNAME, AGENCYABBREV) VALUES "
                           "('K1', 'TOWN POLICE', 'TPD'), ('K2', 'COUNTY SHERIFF', 'CSO')"));
        // The query needs the database and its connection first. Ordering by key puts K1, TOWN
        // POLICE, in front, and the tests count on starting there.
        config_.SetConnection(&database_);
        config_.SetSQL(QStringLiteral("SELECT * FROM CFGMobile ORDER BY UniqueKey"));
        config_.Open();
        source_.SetDataSet(&config_);
        dialog_.setWindowTitle(QStringLiteral("Mobile Offense Configuration"));
        // The field name also becomes the edit's object name, by which the tests find it. The
        // sizes 40 and 4 match the column widths and make the second edit the narrower one.
        dialog_.AddField(QStringLiteral("AGENCYNAME"), QStringLiteral("AGENCY NAME"), 40);
        dialog_.AddField(QStringLiteral("AGENCYABBREV"), QStringLiteral("AGENCY ABBREVIATION"), 4);
        dialog_.SetForceCapitals(true);
        dialog_.SetConfirmCancel(true);
    }
    ~RecordViewDialogTest() override {
        ui::ClearModalHandler(QStringLiteral("ui::RecordViewDialog"));
    }

    // The user types into a field's edit, then presses a button.
    void Answer(const QString& field, const QString& typed, const QString& button) {
        // Captured by value, because the handler runs after Answer has returned.
        ui::SetModalHandler(QStringLiteral("ui::RecordViewDialog"), [=](QDialog& form) {
            auto* edit = form.findChild<ui::DBEdit*>(field);
            // With everything selected, typing replaces the old text; otherwise "vpd" would be
            // added to "TPD".
            edit->selectAll();
            QTest::keyClicks(edit, typed);
            test::Click(form.findChild<QPushButton*>(button));
            return form.result();
        });
    }

    // Reads on a new connection, so only posted data shows. A query without rows gives a null
    // QVariant, as there is no value at 0, 0 to read.
    QVariant Stored(const QString& sql) {
        const auto result = site_.Connect(QStringLiteral("CFG"))->Query(sql);
        return result->RowCount() ? result->Value(0, 0) : QVariant();
    }

    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
    db::Query config_;
    ui::DataSource source_;
    // Created before the constructor's body runs, so it receives source_ while no data set is
    // attached yet. As the last member it is destroyed first, ahead of the source and query it
    // works on.
    ui::RecordViewDialog dialog_{&source_};
};

// The text is typed as "vpd" and stored as "VPD". The query being back in Browse shows that OK
// posted the row and did not just close the dialog.
TEST_F(RecordViewDialogTest, BuildsCaptionedEditsAndOkPostsTheRowInCapitals) {
    auto* label = dialog_.findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("AGENCY NAME"));
    EXPECT_EQ(label->buddy(), dialog_.Control(QStringLiteral("AGENCYNAME")));
    EXPECT_FALSE(dialog_.ShowNavigator());
    auto* abbreviation = dialog_.findChild<ui::DBEdit*>(QStringLiteral("AGENCYABBREV"));
    EXPECT_EQ(abbreviation->text(), QStringLiteral("TPD"));
    EXPECT_LT(abbreviation->width(),
              dialog_.findChild<ui::DBEdit*>(QStringLiteral("AGENCYNAME"))->width());

    Answer(QStringLiteral("AGENCYABBREV"), QStringLiteral("vpd"), QStringLiteral("btnOK"));
    EXPECT_TRUE(dialog_.Execute());
    EXPECT_EQ(config_.State(), db::DataSetState::Browse);
    EXPECT_EQ(Stored(QStringLiteral("SELECT AGENCYABBREV FROM CFGMobile WHERE UniqueKey = 'K1'")),
              QVariant(QStringLiteral("VPD")));
}

TEST_F(RecordViewDialogTest, CancelAsksFirstAndThenCancelsTheAppendedRow) {
    config_.Append();
    config_.FieldByName(QStringLiteral("UNIQUEKEY")).SetAsString(QStringLiteral("K3"));
    // An expected question has to be queued before the step that raises it, together with the
    // answer to give.
    test::ScriptedDialogs dialogs;
    dialogs.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Cancel changes"),
                   core::ModalResult::No);
    Answer(QStringLiteral("AGENCYNAME"), QStringLiteral("state patrol"),
           QStringLiteral("btnCancel"));
    // The result is ignored: after No the handler returns while the cancel has been refused, so it
    // says nothing about the row.
    dialog_.Execute();
    EXPECT_EQ(config_.State(), db::DataSetState::Insert);  // No: still editing

    dialogs.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Cancel changes"),
                   core::ModalResult::Yes);
    // The modal run is over, so the second try calls reject directly, which asks the same
    // question.
    dialog_.reject();
    EXPECT_EQ(dialog_.result(), QDialog::Rejected);
    EXPECT_EQ(config_.State(), db::DataSetState::Browse);
    // K3 must be gone from the query and must never have reached the table, so both are counted.
    EXPECT_EQ(config_.RecordCount(), 2);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM CFGMobile")), QVariant(2));
}

// The edits follow the query's current row: Next goes from K1 to K2 and First goes back. Nothing
// has been typed, so there are no changes to post or cancel on the way.
TEST_F(RecordViewDialogTest, NavigatorMovesThroughTheRows) {
    dialog_.SetShowNavigator(true);
    EXPECT_TRUE(dialog_.ShowNavigator());
    auto* name = dialog_.findChild<ui::DBEdit*>(QStringLiteral("AGENCYNAME"));
    test::Click(dialog_.findChild<QToolButton*>(QStringLiteral("btnNext")));
    EXPECT_EQ(name->text(), QStringLiteral("COUNTY SHERIFF"));
    test::Click(dialog_.findChild<QToolButton*>(QStringLiteral("btnFirst")));
    EXPECT_EQ(name->text(), QStringLiteral("TOWN POLICE"));
}

}  // namespace
