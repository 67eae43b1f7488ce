#include "offense/utReportEditorHooks.h"
#include "offense/utStartup.h"
#include "supplements/dmSRR.h"
#include "supplements/utSupplementEditors.h"
#include "tests/foundation/AccessSite.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace {

using core::MsgDlgType;

class SupplementEditorsStandInTest : public ::testing::Test {
protected:
    SupplementEditorsStandInTest() {
        site_.Access().SetUserName(test::TestSite::UserName, true);
        InstallSRRDataModule();
        CreateSRRDataModule(&owner_);
        InstallSupplementEditorsStandIn();
    }
    ~SupplementEditorsStandInTest() override {
        SupplementEditors.Reset();
        CreateSRRDataModule.Reset();
        FinishSRRNarratives.Reset();
        ApproveSRRNarratives.Reset();
    }

    test::AccessSite site_;
    test::ScriptedDialogs dialogs_;
    // Declared after site_ and so destroyed before it, along with any objects it parents.
    QObject owner_;
};

// Each editor that does not exist says so by its name and answers as a
// cancelled editor: false, or no new key.
TEST_F(SupplementEditorsStandInTest, EveryMissingEditorSaysSoAndAnswersNothing) {
    ISupplementEditors& editors = SupplementEditors();
    // Starts filled on purpose: the domestic violence add has to empty it, and a key left at OLD
    // would make that call answer true and fail.
    QString key = QStringLiteral("OLD");
    // A list of pairs rather than a map, because several calls share one editor name.
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"vessel", [&] { return editors.AddVessel(QStringLiteral("K1")); }},
        {"vessel", [&] { return editors.ViewVessel(false); }},
        {"boating/resource charge", [&] { return editors.AddVesselCharge(QStringLiteral("K1")); }},
        {"boating/resource charge", [&] { return editors.ViewVesselCharge(true); }},
        {"domestic violence supplement",
         [&] {
             editors.AddDVSupplement(QStringLiteral("OFF1"), key);
             return !key.isEmpty();
         }},
        {"domestic violence supplement",
         [&] { return editors.ViewDVSupplement(QStringLiteral("D1"), false); }},
        {"domestic violence supplement print",
         [&] {
             // Printing has no result to test, so false is fixed here and only the message counts.
             editors.PrintDVSupplement(QStringLiteral("D1"), dtmSRR->dbSRR, false);
             return false;
         }},
        {"subject resistance report",
         [&] {
             QString report;
             return editors.ViewSubjectResistanceReport(report, QStringLiteral("OFF1"),
                                                        QStringLiteral("K1"));
         }},
    };
    for (const auto& [name, call] : calls) {
        const QString text = QStringLiteral("The ") + QLatin1String(name) +
                             QStringLiteral(" editor is not available in this installation.");
        // The expected message is registered before the call, since the dialog comes up during it.
        dialogs_.Expect(MsgDlgType::Information, text);
        EXPECT_FALSE(call()) << name;
        EXPECT_EQ(dialogs_.Shown().back().text, text);
    }
    EXPECT_EQ(EditorNotAvailableText(QStringLiteral("vessel")),
              u"The vessel editor is not available in this installation."_qs);
}

// The subject-resistance delete is the data module's own.
TEST_F(SupplementEditorsStandInTest, TheSubjectResistanceDeleteIsReal) {
    // Two reports, so that R2 surviving shows the delete is limited to the key it was given.
    site_.Site().Execute(QStringLiteral("RMS"),
                         QStringLiteral("INSERT INTO SRR_SubjectResistance (UniqueKey) VALUES "
                                        "('R1'), ('R2')"));
    SupplementEditors().DeleteSubjectResistanceReport(QStringLiteral("R1"));
    EXPECT_EQ(site_.Site().Rows(QStringLiteral("RMS"),
                                QStringLiteral("SELECT UniqueKey FROM SRR_SubjectResistance")),
              QStringList(QStringLiteral("R2")));
    // Exactly one log row is expected, carrying the deleted report's key: R1 and its note, with
    // nothing for R2.
    EXPECT_EQ(site_.Site().Rows(QStringLiteral("RMS"),
                                QStringLiteral("SELECT KEY1, NOTE1 FROM SRR_Log")),
              QStringList(QStringLiteral("R1|Report deleted")));
}

}  // namespace
