#include "outside/utUltraUcrWithdrawal.h"

#include "tests/offense/OffenseSite.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

// The withdrawal stand-in, called through the hook the report editor calls.

namespace {

class UltraUcrWithdrawalTest : public test::OffenseTest {
protected:
    UltraUcrWithdrawalTest() {
        Offense();
        InstallUltraUcrWithdrawalStandIn();
        // Only the key 'SUBMITTED' gets a row; NEVERSENT has none, and that alone separates the
        // two cases below.
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO NIBRS_SubmissionID (UniqueKey, ReportFKey, "
                                     "SubmissionID) VALUES ('S1', 'SUBMITTED', "
                                     "'6f1c9a0e-0c1d-4b6e-9d55-0f2b8f1e2a33')"));
    }
    ~UltraUcrWithdrawalTest() override { WithdrawUltraUcrReport.Reset(); }
};

TEST_F(UltraUcrWithdrawalTest, OnlyASubmittedReportIsRefusedWithTheServiceMessage) {
    const struct {
        const char* key;
        bool mayDelete;
    } cases[] = {{"NEVERSENT", true}, {"SUBMITTED", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        test::ScriptedDialogs dialogs;
        // The dialog must be scripted before the call that raises it.
        if (!c.mayDelete)
            dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("Process aborted."));
        EXPECT_EQ(WithdrawUltraUcrReport(QString::fromLatin1(c.key), QStringLiteral("SO26OFF000001"),
                                         TSubmissionReportType::rtOffenseReport),
                  c.mayDelete);
        if (!c.mayDelete) {
            // Stops here when no dialog came up, before Shown()[0] is read.
            ASSERT_EQ(dialogs.Shown().size(), 1u);
            EXPECT_EQ(dialogs.Shown()[0].text,
                      QStringLiteral("Process aborted.  The crime reporting service was unable to "
                                     "process the request and returned the following error: "
                                     "\n\nState crime-statistics submission is not available in "
                                     "this installation."));
        }
    }
}

}  // namespace
