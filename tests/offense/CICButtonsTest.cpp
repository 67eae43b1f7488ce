// The report editor's CIC buttons with the real history forms: each
// section's current item in "CIC History", and the report's CIC flag
// following the item's entries.
#include "offense/fmOffenseReport.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/utReportEditorHooks.h"
#include "outside/fmCICInfo.h"
#include "outside/fmCICList.h"
#include "outside/utCICOffenseHelper.h"
#include "platform/ui/Modal.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QLabel>

namespace {

using S = TReportSection;

// The report's row key is this number with a K in front, KSO26OFF000001. The child rows below use
// that key, and the first test expects it as the history form's ReportKey.
const QString Number = QStringLiteral("SO26OFF000001");

class CICButtonsTest : public test::ReportEditorTest {
protected:
    CICButtonsTest() {
        // The level granted for CIC here is the one the history form must report as its
        // AccessLevel in the first test.
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Grant(QStringLiteral("CIC"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OFFDESC = 'THEFT', EnteredInCIC = 'N'"));
        // Binds the same report number and key to every child row, so the three inserts differ
        // only in their own columns and all belong to the one report.
        const auto add = [this](const char* sql) {
            site_.Execute(QStringLiteral("OFFENSE"), QLatin1String(sql),
                          {{QStringLiteral("No"), Number}, {QStringLiteral("Key"), u'K' + Number}});
        };
        add("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
            "FNAME) VALUES ('P1', :No, :Key, 'V', 'DOE', 'JANE')");
        // The caption puts these values in another order than the columns: make, model, year,
        // state, tag, which gives "FORD F150 2018 FL ABC1234".
        add("INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, YEAR, MAKE, "
            "MODEL, TAG, STATE) VALUES ('V1', :No, :Key, '2018', 'FORD', 'F150', 'ABC1234', 'FL')");
        add("INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, DESCRIPT, "
            "SERNO) VALUES ('PR1', :No, :Key, 'S', 'LAPTOP', 'SN-4471')");
        // The two choice IDs are the event categories that the second test reads back from
        // CIC_Entry after entering and cancelling.
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CfgChoices (GroupID, ChoiceID, LongDescr, "
                                     "Include, Priority) VALUES (105, 105001, 'Entered into CIC', "
                                     "1, 1), (105, 105006, 'Cancelled', 1, 2)"));
        CreateCICOffenseHelper.Install([]() -> std::unique_ptr<ICICOffenseHelper> {
            return std::make_unique<TCICOffenseHelper>();
        });
        ShowCICList.Install(&TfrmCICList::ShowHistory);
        ViewCICEntry.Install(&TfrmCICInfo::Create_ViewCICEntry);
        // Closes the details form through its own button as soon as it is shown, so a test that
        // reaches it does not wait for a user.
        ui::SetModalHandler(QStringLiteral("TfrmCICInfo"), [](QDialog& details) {
            details.show();
            test::Click(static_cast<TfrmCICInfo&>(details).btnClose);
            return details.result();
        });
    }
    // The history handler captures this fixture, so it must be cleared before the fixture's
    // members go away. The global form pointer is nulled because form_ owned the object it pointed
    // to.
    ~CICButtonsTest() override {
        for (const char* form : {"TfrmCICList", "TfrmCICInfo"})
            ui::ClearModalHandler(QLatin1String(form));
        ShowCICList.Reset();
        ViewCICEntry.Reset();
        form_.reset();
        frmCICList = nullptr;
    }
    // Builds the history form on first use and keeps it for the rest of the test, so later
    // showings reuse the same object. frmCICList only borrows it; form_ is the owner.
    TfrmCICList& Form() {
        if (!form_) {
            form_ = std::make_unique<TfrmCICList>();
            frmCICList = form_.get();
        }
        return *form_;
    }
    // Each showing of the history runs steps on the shown form.
    void OnHistory(const std::function<void(TfrmCICList&)>& steps) {
        Form();
        // The steps are copied into the handler because it runs later, when a button is clicked,
        // after this call has returned. The handler rejects the dialog itself, so steps need not
        // close it.
        ui::SetModalHandler(QStringLiteral("TfrmCICList"), [steps, this](QDialog& dialog) {
            ++shown_;
            dialog.show();
            steps(static_cast<TfrmCICList&>(dialog));
            dialog.reject();
            return dialog.result();
        });
    }
    // Reads the column from the database instead of the editor, so the check passes only when the
    // change has been stored.
    QString Entered() const {
        return site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT EnteredInCIC FROM Offense WHERE OFFENSENO = :No"),
                   {{QStringLiteral("No"), Number}})
            .toString();
    }

    std::unique_ptr<TfrmCICList> form_;
    int shown_ = 0;
};

TEST_F(CICButtonsTest, EachSectionsButtonShowsItsCurrentItemAtTheUsersLevel) {
    const struct {
        S section;
        const char* button;
        const char* caption;
        TCICItemCategory category;
        TCICItemType type;
        const char* key;
    } cases[] = {
        {S::Persons, "btnCICPer", "CIC History - Person DOE, JANE", ccPerson, ciUnknown, "P1"},
        {S::Vehicles, "btnCICVeh", "CIC History - Vehicle FORD F150 2018 FL ABC1234", ccVehicle,
         ciStolenVehicle, "V1"},
        {S::Property, "btnCICProp", "CIC History - Article LAPTOP SN-4471", ccArticle,
         ciStolenArticle, "PR1"},
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.button);
            OnHistory([&](TfrmCICList& form) {
                EXPECT_EQ(form.windowTitle(), QLatin1String(c.caption));
                EXPECT_EQ(form.ItemCategory, c.category);
                EXPECT_EQ(form.ItemType, c.type);
                EXPECT_EQ(form.ItemKey, QLatin1String(c.key));
                EXPECT_EQ(form.AccessLevel, u"FA");
                EXPECT_EQ(form.ReportKey, u'K' + Number);
                EXPECT_TRUE(form.actEnterIntoCIC->isEnabled());
            });
            // The count runs on across the cases, 0 to 1, 1 to 2, 2 to 3, so each is compared with
            // its own start. Without this check, a button that opened nothing would pass, since
            // the expectations inside the handler would not run.
            const int before = shown_;
            editor.EditAction(c.section)->trigger();
            test::Click(editor, QLatin1String(c.button));
            EXPECT_EQ(shown_, before + 1);
            EXPECT_FALSE(editor.EditFlag().Active()) << "the flag is released";
        }
        // An empty list opens nothing.
        site_.Execute(QStringLiteral("OFFENSE"), QStringLiteral("DELETE FROM Off_Prp"));
        // The row was deleted by direct SQL, so the table has to be refreshed before the editor
        // can see that the list is empty.
        dtmOffense->tblOFF_PRP.Refresh();
        const int before = shown_;
        editor.ShowCICList(TfrmOffenseReport::TCICListKind::ckProperty);
        EXPECT_EQ(shown_, before);
    });
}

TEST_F(CICButtonsTest, EnteringAndCancellingTheLaptopTurnsTheReportsFlagOnAndOffAgain) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        auto* flag = editor.findChild<QLabel*>(QStringLiteral("lblCICFlag"));
        // A failed assertion leaves only this lambda, before the label is dereferenced; the check
        // of CIC_Entry after Open is still reached.
        ASSERT_TRUE(flag);
        OnHistory([](TfrmCICList& form) { test::Trigger(form.actEnterIntoCIC); });
        editor.EditAction(S::Property)->trigger();
        test::Click(editor, QStringLiteral("btnCICProp"));
        // The report was inserted with N, so Y can only come from the entry just made.
        EXPECT_EQ(Entered(), u"Y");
        EXPECT_EQ(flag->palette().color(QPalette::Window), QColor(Qt::white));
        EXPECT_EQ(flag->palette().color(QPalette::WindowText), QColor(Qt::black));

        // Replaces the first steps for the second showing. The laptop now has an open entry, so
        // entering is disabled until the cancel, after which the two actions swap states.
        OnHistory([](TfrmCICList& form) {
            EXPECT_FALSE(form.actEnterIntoCIC->isEnabled());
            test::Trigger(form.actCancelEntry);
            EXPECT_TRUE(form.actEnterIntoCIC->isEnabled());
            EXPECT_FALSE(form.actCancelEntry->isEnabled());
        });
        editor.EditAction(S::Property)->trigger();
        test::Click(editor, QStringLiteral("btnCICProp"));
        EXPECT_EQ(Entered(), u"N");
        EXPECT_EQ(flag->palette().color(QPalette::Window),
                  QApplication::palette().color(QPalette::Button));
    });
    // Cancelling adds a second event and leaves the first in place. The rowid settles the order
    // when both events carry the same time.
    EXPECT_EQ(site_.Rows(QStringLiteral("RMS"),
                         QStringLiteral("SELECT EventCategory FROM CIC_Entry ORDER BY "
                                        "EventDateTime, rowid")),
              QStringList({"105001", "105006"}));
}

}  // namespace
