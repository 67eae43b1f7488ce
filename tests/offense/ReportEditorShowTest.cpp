// The report editor's window: opening a report, the caption, the status
// panels, the layouts of the sections and the menus.
#include "foundation/TvSectionPanel.h"
#include "offense/dmOffense.h"
#include "tests/offense/ReportEditorSite.h"

#include <gtest/gtest.h>
#include <QLabel>

using test::TestSite;

namespace {

const QString Number = QStringLiteral("SO26OFF000001");

class ReportEditorShowTest : public test::ReportEditorTest {
protected:
    ReportEditorShowTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OFFDESC = 'BURGLARY', OffenseStatus = 8001"));
    }
};

TEST_F(ReportEditorShowTest, AnUnknownNumberRaisesBeforeAnythingIsShown) {
    TfrmOffenseReport& editor = Editor();
    bool shown = false;
    ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [&shown](QDialog&) {
        shown = true;
        return 0;
    });
    const int logRows =
        site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Log")).toInt();
    try {
        editor.DoOffense(QStringLiteral("SO26OFF999999"), TestSite::UserName);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Offense number 'SO26OFF999999' not found."));
    }
    EXPECT_FALSE(shown);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(dtmOffense->tblOFFENSE.Active());
    EXPECT_FALSE(dtmOffense->tblOFF_PER.Active());
    EXPECT_EQ(
        site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Log")).toInt(),
        logRows);
}

TEST_F(ReportEditorShowTest, TheCaptionNamesTheReportTheTrimmedLoginAndTheLevel) {
    QString caption;
    Open(Number, [&](TfrmOffenseReport& editor) { caption = editor.windowTitle(); });
    EXPECT_EQ(caption, QStringLiteral("OFFENSE REPORT: ") + Number + QString(30, u' ') +
                           QStringLiteral("[USER: TESTUSER] [FA]"));
}

}  // namespace
