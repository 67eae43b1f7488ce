// The report list and its count after each change the main window or the
// report editor makes, with the real editor behind the main window's commands.
#include "offense/faOFFSearch.h"
#include "offense/fmOFF.h"
#include "offense/fmOffenseReport.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditor.h"
#include "platform/db/datasets/Query.h"
#include "tests/offense/ReportCreateSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <functional>

using core::ModalResult;
using core::MsgDlgType;

namespace {

class MainWindowListTest : public test::ReportCreateFixture {
protected:
    MainWindowListTest() {
        ReportEditor.Install([]() -> IReportEditor& { return *frmOffenseReport; });
        for (const char* section : {"OFFENSE_DELETE", "OFFENSE_APPROVE"})
            Grant(QString::fromLatin1(section), QStringLiteral("FA"));
    }
    ~MainWindowListTest() override { ReportEditor.Reset(); }

    TfrmOFF& Listed() {
        Editor();
        TfrmOFF& window = *frmOFF;
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, Qt::Key_F8);
        return window;
    }
    std::function<void(TfrmOFF&)> StatusStep(const QString& question);
    static QString Count(TfrmOFF& window) {
        return window.fraOFFSearch->findChild<QLabel*>(QStringLiteral("lblResultCount"))->text();
    }
    // The listed row of a report: its status columns as the list shows them.
    static QString Row(const QString& number) {
        db::Query& list = dtmOffense->tblOffenseMain;
        QString row;
        for (int r = 1; r <= list.RecordCount(); ++r)
            list.ReadRow(r, [&] {
                if (list.FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed() != number)
                    return;
                row = list.FieldByName(QStringLiteral("CombinedFinish")).AsString() + u'|' +
                      list.FieldByName(QStringLiteral("CombinedApproved")).AsString() + u'|' +
                      (list.FieldByName(QStringLiteral("SUP_DATE")).IsNull() ? QString()
                                                                             : u"modified"_qs);
            });
        return row;
    }
};

// The report opened from the list, and its finish or unfinish step, asked so.
std::function<void(TfrmOFF&)> MainWindowListTest::StatusStep(const QString& question) {
    return [this, question](TfrmOFF& window) {
        whileOpen_ = [this, question](TfrmOffenseReport& editor) {
            dialogs_.Expect(MsgDlgType::Confirmation, question, ModalResult::Yes);
            test::Trigger(editor, u"actMarkFinishedUnfinished"_qs);
        };
        test::Trigger(window.actOpen);
    };
}

// Each command, and each status step in the editor opened from the list:
// the count and the changed row as the list shows them afterwards.
TEST_F(MainWindowListTest, TheListAndItsCountFollowEveryChange) {
    const struct {
        const char* name;
        const char* report;  // the state of SO26OFF000001
        std::function<void(TfrmOFF&)> act;
        const char* count;
        const char* row;  // CombinedFinish|CombinedApproved|modified; "" when gone
    } cases[] = {
        {"delete",
         "OfficerCompleted = 0",
         [this](TfrmOFF& window) {
             dialogs_.Expect(MsgDlgType::Warning, u"DELETE OFFENSE #: [SO26OFF000001]?"_qs,
                               ModalResult::Yes)
                 .Expect(MsgDlgType::Warning, u"ARE YOU REALLY SURE"_qs, ModalResult::Yes);
             test::Trigger(window.actDelete);
         },
         "2",
         ""},
        {"finish in the editor", "OfficerCompleted = 0",
         StatusStep(u"Mark This Offense Report FINISHED?"_qs), "3", "X||modified"},
        {"unfinish in the editor",
         "OfficerCompleted = 1, OfficerCompletedDateTime = '2026-01-02', REPTAKER = 'TAKER'",
         StatusStep(u"Mark This Offense Report UNFINISHED?"_qs), "3", "||modified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        site_.Execute(u"OFFENSE"_qs, u"DELETE FROM Offense"_qs);
        Report(u"SO26OFF000001"_qs, QStringLiteral("OffenseStatus = 8001, ") +
                                        QLatin1String(c.report));
        Report(u"SO26OFF000002"_qs);
        Report(u"SO26OFF000003"_qs);
        TfrmOFF& window = Listed();
        ASSERT_EQ(Count(window), u"3"_qs);
        ASSERT_TRUE(
            dtmOffense->tblOffenseMain.Locate(u"UNIQUEKEY"_qs, u"KSO26OFF000001"_qs));
        c.act(window);
        whileOpen_ = {};
        dialogs_.Withdraw();
        EXPECT_EQ(Count(window), QLatin1String(c.count));
        EXPECT_EQ(Count(window), QString::number(dtmOffense->tblOffenseMain.RecordCount()));
        EXPECT_EQ(Row(u"SO26OFF000001"_qs), QLatin1String(c.row));
    }
}

}  // namespace
