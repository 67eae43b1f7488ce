// What every section of the report editor uses: the view event, and the CIC
// buttons' routine with a history view that raises.
#include "foundation/TvSectionPanel.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/utOffenseTransEvents.h"
#include "outside/utCICOffenseHelper.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "platform/ui/DBGrid.h"
#include "server/ServerObjects.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>

using core::MsgDlgType;
using test::TestSite;

namespace {

const QString Number = QStringLiteral("SO26OFF000001");

// Another workstation and the report's edit flag, taken exclusively as
// personnel number 00300: arguments site root and "try" (answers "free" when
// no one else holds a flag, else "taken", and ends) or "hold" (answers
// "held" and keeps it until the parent's next line).
int ExclusiveFlag(const QStringList& arguments) {
    server::RegisterServerObjects();
    os::SetProgramFile(arguments.value(0) + QStringLiteral("/Tervala.App/offense"));
    TTvEditFlag flag;
    flag.SetConnectionString(server::ConnectionString(QStringLiteral("RMS")));
    flag.SetRecordType(QStringLiteral("Offense"));
    flag.SetUserPerNo(QStringLiteral("00300"));
    flag.SetRecordKey(Number);
    flag.SetExclusiveLock(true);
    flag.SetActive(true);
    const bool alone = flag.Active() && flag.MatchingFlagCount() == 0 && !flag.LockedExclusive();
    if (arguments.value(1) == u"try") {
        test::SendLine(alone ? QStringLiteral("free") : QStringLiteral("taken"));
        return 0;
    }
    test::SendLine(alone ? QStringLiteral("held") : QStringLiteral("refused"));
    test::ReceiveLine();
    return 0;
}
const test::ChildRoutineRegistrar exclusiveFlag("exclusive-flag", ExclusiveFlag);

class SectionToolsTest : public test::ReportEditorTest {
protected:
    SectionToolsTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OFFDESC = 'BURGLARY', OffenseStatus = 8001"));
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, LNAME, FNAME, VICSTAT) "
                                     "VALUES ('P1', :No, :Key, 'V', 'DOE', 'JANE', 2)"),
                      {{QStringLiteral("No"), Number}, {QStringLiteral("Key"), u'K' + Number}});
    }
    ~SectionToolsTest() override { db::FailSiteWriteForTesting(0); }
    int LogRows() const {
        return site_
            .Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Log"))
            .toInt();
    }
    // The columns of the last view row, one per line.
    QStringList LastView() const {
        const auto rows = site_.Query(
            QStringLiteral("OFFENSE"),
            QStringLiteral("SELECT EVENT, EVENT_TABLE, USER_ID, KEY1, KEY2, KEY3, NOTE1, NOTE2, "
                           "NOTE3 FROM Off_Log WHERE EVENT = 19 ORDER BY EVENT_STAMP DESC, "
                           "rowid DESC"));
        QStringList columns;
        if (rows->RowCount() == 0) return columns;
        for (int c = 0; c < 9; ++c)
            columns << rows->Value(0, c).toString();
        return columns;
    }
};

// One routine for every section's form: NOTE1 as the section words its
// captions, NOTE2 the values quoted; the section's event or one of its own.
TEST_F(SectionToolsTest, AViewEventWritesTheKeysAndNotesAndLeavesTheEventIdle) {
    using View = TfrmOffenseReport::TViewEvent;
    const struct {
        const char* name;
        TtvTransEvent TOffenseTransEvents::*event;  // null: an event of its own
        View view;
        const char* table;
        const char* note1;
        const char* note2;
    } cases[] = {
        {"persons",
         &TOffenseTransEvents::evTransOffPer,
         {Number,
          {},
          QStringLiteral("MNI000124,V"),
          QStringLiteral("Lname,Fname,Mname"),
          TfrmOffenseReport::QuotedList({QStringLiteral("Last Name"), QStringLiteral("First Name"),
                                         QStringLiteral("Middle Name")}),
          {QStringLiteral("DOE"), QStringLiteral("JANE"), QString()}},
         "OFF_PER",
         "Lname,Fname,Mname\r\"Last Name\",\"First Name\",\"Middle Name\"",
         "\"DOE\",\"JANE\",\"\""},
        {"charges",
         &TOffenseTransEvents::evTransOffAfss,
         {Number,
          {},
          QStringLiteral("C1"),
          QStringLiteral("FSN"),
          QStringLiteral("FSN"),
          {QStringLiteral("812.014")}},
         "OFF_AFSS",
         "FSN\rFSN",
         "\"812.014\""},
        {"property",
         &TOffenseTransEvents::evTransOffPrp,
         {Number,
          {},
          {},
          QStringLiteral("SERNO,DESCRIPT"),
          QStringLiteral("\"Serial #\",Description"),
          {QStringLiteral("SN1"), QStringLiteral("TV")}},
         "OFF_PRP",
         "SERNO,DESCRIPT\r\"Serial #\",Description",
         "\"SN1\",\"TV\""},
        {"DV supplement",
         nullptr,
         {Number,
          QStringLiteral("DV1"),
          {},
          QStringLiteral("Victim,Offender"),
          {},
          {QStringLiteral("DOE, JANE"), QStringLiteral("ROE, RICK")}},
         "Off_DVSupplement",
         "Victim,Offender",
         "\"DOE, JANE\",\"ROE, RICK\""},
        {"associated report",
         &TOffenseTransEvents::evTransRmsLinkedRpts,
         {QStringLiteral("SO26OFF000009"), QStringLiteral("L1"), Number, {}, {}, {}},
         "RMS_Linked_Reports",
         "",
         ""},
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        TOffenseTransEvents* events = dtmOffense->TransEvents();
        ASSERT_NE(events, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            TtvTransEvent own;
            own.sEVENT_TABLE = QStringLiteral("Off_DVSupplement");
            own.sUSER_ID = TestSite::UserName;
            own.sUSER_KEY = TestSite::PerNo;
            // A note left from an earlier row does not reach the view's.
            TtvTransEvent& event = c.event ? events->*c.event : own;
            event.sNOTE3 = QStringLiteral("left over");
            if (c.event)
                editor.WriteViewEvent(c.event, c.view);
            else
                editor.WriteViewEvent(own, c.view);
            EXPECT_EQ(event.tvEVENT, NoPendingTransEvent);
            EXPECT_EQ(LastView(),
                      (QStringList{QStringLiteral("19"), QLatin1String(c.table), TestSite::UserName,
                                   c.view.key1, c.view.key2, c.view.key3, QLatin1String(c.note1),
                                   QLatin1String(c.note2), QString()}));
        }

        // A failed write is shown and the event is idle all the same.
        const int rows = LogRows();
        db::FailSiteWriteForTesting(1);
        dialogs_.Expect(MsgDlgType::Error, QString());
        editor.WriteViewEvent(&TOffenseTransEvents::evTransOffPer, cases[0].view);
        db::FailSiteWriteForTesting(0);
        EXPECT_EQ(events->evTransOffPer.tvEVENT, NoPendingTransEvent);
        EXPECT_EQ(LogRows(), rows);

        // A laptop writes none.
        TTvConfigInfo& config = dtmOffense->TvConfigInfo;
        const bool override = config.OverrideSettings();
        config.SetOverrideSettings(true);
        config.SetIsMobile(true);
        editor.WriteViewEvent(&TOffenseTransEvents::evTransOffPer, cases[0].view);
        config.SetIsMobile(false);
        config.SetOverrideSettings(override);
        EXPECT_EQ(LogRows(), rows);
    });
}

// The real CIC link raises from its history view while the history forms'
// hook is empty: the error is shown and the flag released, so that another
// workstation can take it exclusively. A flag held exclusively elsewhere
// stops the routine before the view.
TEST_F(SectionToolsTest, TheCICRoutineReleasesTheFlagOnEveryPath) {
    CreateCICOffenseHelper.Install([]() -> std::unique_ptr<ICICOffenseHelper> {
        return std::make_unique<TCICOffenseHelper>();
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.actEditSectionExecute(TReportSection::Persons);
        ASSERT_TRUE(editor.EditFlag().Active());
        dialogs_.Expect(MsgDlgType::Error,
                        QStringLiteral("Hook ShowCICList was called before it was installed"));
        editor.ShowCICList(TfrmOffenseReport::TCICListKind::ckPerson);
        EXPECT_FALSE(editor.EditFlag().Active());
        EXPECT_FALSE(editor.xbIsEdit);
        {
            test::ChildProcess other(QStringLiteral("exclusive-flag"),
                                     {site_.Root(), QStringLiteral("try")});
            EXPECT_EQ(other.ReadLine(), QStringLiteral("free"));
            EXPECT_EQ(other.Wait(), 0);
        }

        test::ChildProcess holder(QStringLiteral("exclusive-flag"),
                                  {site_.Root(), QStringLiteral("hold")});
        ASSERT_EQ(holder.ReadLine(), QStringLiteral("held"));
        dialogs_.Expect(MsgDlgType::Warning, QStringLiteral("is being exclusively edited"));
        editor.ShowCICList(TfrmOffenseReport::TCICListKind::ckPerson);
        EXPECT_FALSE(editor.EditFlag().Active());
        holder.WriteLine(QStringLiteral("stop"));
        EXPECT_EQ(holder.Wait(), 0);
    });
    EXPECT_EQ(dialogs_.Shown().size(), 2u);
}

// A mnemonic reaches the open section's buttons only: the disabled buttons of
// the other sections take none, and view mode's captions carry none.
TEST_F(SectionToolsTest, AcceleratorsReachOnlyTheOpenSection) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        QStringList clicked;
        for (const char* name : {"btnDeletePer", "btnDeleteCharge", "btnDeleteVeh", "btnViewPer",
                                 "btnViewBusiness", "btnViewWeapon"}) {
            QAbstractButton* button = editor.SectionButton(name);
            ASSERT_NE(button, nullptr) << name;
            // In place of the section's handler, which would open its dialogs.
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QObject::connect(button, &QAbstractButton::clicked, &editor,
                             [&clicked, name] { clicked << QLatin1String(name); });
        }
        const auto press = [&](Qt::Key key) {
            QTest::keyClick(&editor, key, Qt::AltModifier);
            QApplication::processEvents();
        };
        editor.SetEditMode(QStringLiteral("OFF"));
        for (const auto& name : {"btnViewPer", "btnViewBusiness", "btnViewWeapon"})
            EXPECT_FALSE(editor.SectionButton(name)->text().contains(u'&')) << name;
        press(Qt::Key_D);
        press(Qt::Key_V);
        EXPECT_EQ(clicked, QStringList());

        editor.actEditSectionExecute(TReportSection::Persons);
        ASSERT_TRUE(editor.SectionButton("btnDeletePer")->isEnabled());
        EXPECT_FALSE(editor.SectionButton("btnDeleteCharge")->isEnabled());
        press(Qt::Key_D);
        press(Qt::Key_V);
        EXPECT_EQ(clicked,
                  (QStringList{QStringLiteral("btnDeletePer"), QStringLiteral("btnViewPer")}));
        editor.QuitEditing();
    });
}

// Each live button of an open section acts on its Alt+letter while the key is
// handled: no timer stands between the key and the action.
TEST_F(SectionToolsTest, AnOpenSectionsButtonsActOnTheirLettersAtOnce) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        QStringList acted, tried;
        for (int s = 0; s < ReportSectionCount; ++s) {
            const auto section = static_cast<TReportSection>(s);
            QAction* edit = editor.EditAction(section);
            TTvSectionPanel* panel = editor.Panel(section);
            if (!edit || !edit->isEnabled() || !panel || !panel->isVisible()) continue;
            editor.actEditSectionExecute(section);
            const test::LetterPresses presses = test::PressEveryButtonLetter(*panel);
            tried << presses.tried;
            acted << presses.acted;
            editor.QuitEditing();
        }
        EXPECT_EQ(acted, tried);
        EXPECT_GE(tried.size(), 8) << tried.join(u' ').toStdString();
    });
}

// The sections whose grids colour their rows say what the colours mean; the
// persons grid names the victim status.
TEST_F(SectionToolsTest, TheSectionLegendsNameTheirColours) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        const ui::DataSetModel& persons = editor.Grid(TReportSection::Persons)->Model();
        EXPECT_EQ(persons.index(0, persons.ColumnOf(QStringLiteral("VICSTAT"))).data().toString(),
                  QStringLiteral("SECONDARY OFFENSE"));
        const struct {
            TReportSection section;
            QStringList texts;
        } cases[] = {
            {TReportSection::Persons,
             {QStringLiteral("Marked as Arrested"), QStringLiteral("Not Linked to MNI")}},
            {TReportSection::Businesses, {QStringLiteral("Not Linked to MBI")}},
            {TReportSection::Vehicles,
             {QStringLiteral("C1 [ V=Victim S=Suspect O=Other ]   C2 [ Vehicle Status ]")}},
            {TReportSection::Narrative,
             {QStringLiteral("Requires Approval"), QStringLiteral("Not Finished")}},
            {TReportSection::Charges, {}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.section));
            TTvSectionLegend* legend = editor.Panel(c.section)->Legend();
            ASSERT_EQ(legend != nullptr, !c.texts.isEmpty());
            if (!legend) continue;
            QStringList texts;
            for (int i = 0; i < legend->ItemCount(); ++i)
                texts << legend->findChild<QLabel*>(QStringLiteral("legendText%1").arg(i))->text();
            EXPECT_EQ(texts, c.texts);
        }
    });
}

}  // namespace
