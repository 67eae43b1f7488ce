// The person editor on the demo's reports, as ADMIN (every right) and as
// DEPUTY (no juvenile or arrest rights) see it.
#include "offense/dmOffense.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "tests/involvements/PersonEditorSite.h"
#include "tests/support/DemoSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace {

// The answer that lets an edit go on when linked arrest reports may be affected. The refusing
// dialogs in these tests are answered with 1.
constexpr int Begin = core::TaskDialogRequest::FirstCustomResult;

// The demo's DEPUTY, whose rights end at the offense reports and CIC.
class DeputyDemoSite : public test::DemoSite {
public:
    // Held by the type, because the site reaches the fixture as a template argument and not as an
    // object.
    static inline const QString UserName = QLatin1String(site::DemoDeputy.userName);
};

// The base class depends on Site, so its members are not found by plain name inside this template
// and have to be reached through this->.
template <typename Site>
class PersonDemoFixture : public test::PersonEditorFixture<Site> {
protected:
    QString NumberOf(const char* description) {
        return this->site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFDESC = :Description"),
                   {{QStringLiteral("Description"), QLatin1String(description)}})
            .toString()
            .trimmed();
    }
    // Runs the steps in the editor of the person of that last name, opened
    // from the report the person belongs to.
    void OnPerson(const char* lastName, const std::function<void(TfrmOff_Person&)>& steps) {
        // Takes the report number from the person's row, so a test names the person alone. The
        // last name has to be unique in the demo data, since one value is taken.
        const QString number =
            this->site_
                .Value(QStringLiteral("OFFENSE"),
                       QStringLiteral("SELECT OFFENSENO FROM Off_Per WHERE LNAME = :Last"),
                       {{QStringLiteral("Last"), QLatin1String(lastName)}})
                .toString()
                .trimmed();
        // Ends this helper only. The test goes on with its next person, and the steps for this one
        // are not run.
        ASSERT_FALSE(number.isEmpty()) << lastName;
        // Handed over before Open, because the editor appears inside the callback below and the
        // steps must be waiting for it by then.
        this->OnPersonEditor(steps);
        this->Open(number, [lastName](TfrmOffenseReport&) {
            // The editor shows the current row, so the cursor has to stand on the person first.
            // The search uses the stored name, which works even where the form shows a mask in its
            // place.
            ASSERT_TRUE(dtmOffense->tblOFF_PER.Locate(QStringLiteral("LNAME"),
                                                      QLatin1String(lastName)));
            ViewOffensePerson();
        });
    }
    // A picture of the page, laid out as shown.
    static void Grab(TfrmOff_Person& form, QWidget* page, const QString& name) {
        form.pcPerson->setCurrentWidget(page);
        // Changing the page only queues the new layout. Delivering the queued requests now gives
        // the picture its final positions without running a whole event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        test::SaveGrab(form, name);
    }
    // Walks the rows from first to last and leaves the dataset at its end, so later steps must not
    // count on the row that was current before.
    static QStringList Column(db::DataSet& rows, const char* field) {
        QStringList values;
        for (rows.First(); !rows.Eof(); rows.Next())
            values << rows.FieldByName(QLatin1String(field)).AsString().trimmed();
        return values;
    }
};

// TEST_F needs a plain class name, and this one also fixes the user the tests run as.
class PersonDemoTest : public PersonDemoFixture<test::DemoSite> {};

class DeputyPersonDemoTest : public PersonDemoFixture<DeputyDemoSite> {};

}  // namespace

// Each person of the stolen vehicle opens with its lists: DOE's relationship
// to HARLAN and her related charge, HARLAN's weapon and his linked arrest
// report, the witness's two-line statement, the unknown person's typed age.
TEST_F(PersonDemoTest, TheStolenVehiclesPersonsOpenWithTheirLists) {
    OnPerson("DOE", [](TfrmOff_Person& form) {
        EXPECT_EQ(form.windowTitle(), u"Person [DOE, JANE]");
        EXPECT_EQ(form.edtAge->text(),
                  dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("CALCAGE")).AsString());
        // Two empty texts would pass the comparison above, so the age must also be present.
        EXPECT_FALSE(form.edtAge->text().isEmpty());
        const int info = form.pcPerson->indexOf(form.tsVictimInfo);
        ASSERT_TRUE(form.pcPerson->isTabVisible(info));
        EXPECT_EQ(form.pcPerson->tabText(info), u"Victim Inf&ormation");
        // The same relationship is read from both sides: here it names the offender, and in
        // HARLAN's editor it names DOE as the victim.
        EXPECT_EQ(Column(dtmOffense->tblOffPerXref, "Offender"),
                  QStringList(QStringLiteral("HARLAN, TREVOR")));
        EXPECT_EQ(Column(dtmOffense->tblOffPerXref, "RelPer1ToPer2Calc"),
                  QStringList(QStringLiteral("Stranger")));
        EXPECT_EQ(Column(dtmOffense->tblOffPerChargeXref, "ChargeDescLookup"),
                  QStringList(QStringLiteral("Theft")));
        // The page for linked reports is hidden for a person without any; HARLAN's editor below
        // shows the opposite case.
        EXPECT_FALSE(form.pcPerson->isTabVisible(form.pcPerson->indexOf(form.tsLinkedReports)));
        Grab(form, form.tsPerson, QStringLiteral("DemoPersonPage"));
        Grab(form, form.tsVictimInfo, QStringLiteral("DemoPersonVictimInformation"));
    });
    OnPerson("HARLAN", [](TfrmOff_Person& form) {
        // The page is the same one as for DOE, but its caption follows the person's role in the
        // report.
        EXPECT_EQ(form.pcPerson->tabText(form.pcPerson->indexOf(form.tsVictimInfo)),
                  u"Offender Inf&ormation");
        EXPECT_EQ(Column(dtmOffense->tblOffPerXref, "Victim"),
                  QStringList(QStringLiteral("DOE, JANE")));
        EXPECT_EQ(Column(dtmOffense->tblOff_WeaponXref, "WEAPONDESCR"),
                  QStringList(QStringLiteral("BLACK PISTOL")));
        // Both pages are asked for before their contents are read or pictured, as is the statement
        // page further down.
        form.EnsurePage(form.tsAdditionalInfo);
        form.EnsurePage(form.tsLinkedReports);
        EXPECT_EQ(form.grdWeapons->model()->rowCount(), 1);
        ASSERT_TRUE(form.pcPerson->isTabVisible(form.pcPerson->indexOf(form.tsLinkedReports)));
        EXPECT_EQ(form.grdLinkedReports->model()->rowCount(), 1);
        EXPECT_EQ(Column(dtmOffense->qryLinkedArrestReports, "Involvement"),
                  QStringList(QStringLiteral("SUSPECT")));
        Grab(form, form.tsVictimInfo, QStringLiteral("DemoPersonOffenderInformation"));
        Grab(form, form.tsAdditionalInfo, QStringLiteral("DemoPersonAdditionalInfo"));
        Grab(form, form.tsLinkedReports, QStringLiteral("DemoPersonLinkedReports"));
    });
    OnPerson("MORALES", [](TfrmOff_Person& form) {
        // A witness is neither victim nor offender, so the shared page is hidden instead of being
        // given a third caption.
        EXPECT_FALSE(form.pcPerson->isTabVisible(form.pcPerson->indexOf(form.tsVictimInfo)));
        form.EnsurePage(form.tsStatement);
        // toPlainText separates lines with a single line feed, so the expected text is written
        // that way.
        EXPECT_EQ(form.memStatement->toPlainText(),
                  u"I saw a teenager drive the green pickup away at about 11 p.m.\n"
                  "He turned north onto Main Street without lights.");
        EXPECT_EQ(form.dlcbEthnicity->currentText(), u"Hispanic or Latino");
        Grab(form, form.tsStatement, QStringLiteral("DemoPersonStatement"));
    });
    OnPerson("UNKNOWN", [](TfrmOff_Person& form) {
        EXPECT_TRUE(form.lblUnknown->isVisible());
        // An unknown person's age is typed and not worked out from a birth date, so the field has
        // to accept input.
        EXPECT_FALSE(form.edtAge->isReadOnly());
        EXPECT_EQ(form.edtAge->text(), u"20");
        EXPECT_EQ(form.dlcbEthnicity->currentText(), u"Unknown");
    });
}

// ADMIN is asked before HARLAN's finished arrest report is touched; the
// Battery victim's served warrant refuses her edits. Each report's own
// state is offered to be undone first.
TEST_F(PersonDemoTest, LinkedArrestReportsAskFirstOrRefuse) {
    // Queued before the editor opens, since the dialogs come up while the steps run. Marking the
    // report unfinished comes first, and the question about linked reports follows.
    dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Mark this report Unfinished?"),
                    core::ModalResult::Yes);
    dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"), Begin);
    OnPerson("HARLAN", [](TfrmOff_Person& form) {
        EXPECT_EQ(form.edtLName->text(), u"HARLAN");
        test::Trigger(form.actEditInvolvement);
        EXPECT_TRUE(form.EditMode().count(emInvolvement));
        // The answer to go on is remembered here for the later post; nothing has been written to
        // the arrest report at this point.
        EXPECT_TRUE(form.UpdateLinkedArrestReportsOnPost);
        // Gives up the edit, so the involvement is not posted and the editor closes without open
        // changes.
        test::Trigger(form.actCancelChanges);
    });
    // This report is approved as well as finished, so two states have to be undone, approval
    // first, before the linked reports are looked at.
    dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Mark this report Unapproved?"),
                    core::ModalResult::Yes);
    dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Mark this report Unfinished?"),
                    core::ModalResult::Yes);
    dialogs_.ExpectTask(QStringLiteral("linked to a served report"), 1);
    OnPerson("PRICE", [](TfrmOff_Person& form) {
        // Editing the statement meets the same check as editing the involvement. Here the dialog
        // is a refusal, so neither the edit mode nor the dataset may change.
        test::Trigger(form.actEditStatement);
        EXPECT_FALSE(form.EditMode().count(emStatement));
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Browse);
    });
}

// DEPUTY sees HARLAN as a juvenile he may not see, and his edits stop at
// the arrest report he has no right to.
TEST_F(DeputyPersonDemoTest, HarlanIsAJuvenileAndHisArrestReportIsRefused) {
    dialogs_.Expect(core::MsgDlgType::Confirmation, QStringLiteral("Mark this report Unfinished?"),
                    core::ModalResult::Yes);
    dialogs_.ExpectTask(QStringLiteral("may affect linked arrest reports"), Begin);
    // The number carries the last two digits of the current year, so in 2026 the text reads
    // SO26ARR000001. It is computed because a fixed year would fail in the next one.
    dialogs_.ExpectTask(QStringLiteral("SO%1ARR000001 (Not authorized to edit)")
                            .arg(QDate::currentDate().year() % 100),
                        1);
    // HARLAN is the stored name used to find the row; the form must show the mask instead.
    OnPerson("HARLAN", [](TfrmOff_Person& form) {
        EXPECT_EQ(form.edtLName->text(), u"[JUVENILE]");
        EXPECT_FALSE(form.dlcbPersonType->isEnabled());
        test::Trigger(form.actEditInvolvement);
        // The first question is answered with consent, so it is the missing right that stops the
        // edit.
        EXPECT_FALSE(form.EditMode().count(emInvolvement));
        EXPECT_EQ(dtmOffense->tblOFF_PER.State(), db::DataSetState::Browse);
    });
    // Calling back() on an empty list is undefined, so the test stops here if no task dialog was
    // recorded.
    ASSERT_FALSE(dialogs_.Tasks().empty());
    EXPECT_EQ(dialogs_.Tasks().back().title, u"User Access");
}
