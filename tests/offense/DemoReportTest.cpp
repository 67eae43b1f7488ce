/*
 * Opens reports of the demo site in the offense module and checks what the editor would work with:
 * the rows of the section lists and the messages of the edit rules. Reports are looked up by their
 * description, not by a fixed key. The first test walks the module's data sets directly; the
 * second installs the rules, runs them over several reports and takes them out again at its end.
 */
#include "offense/utReportEditorHooks.h"
#include "offense/utReportValidation.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/DemoSite.h"
#include "validation/utValidationInstall.h"

#include <gtest/gtest.h>

// The demo's reports as the editor's sections list them.

namespace {

class DemoReportTest : public test::OffenseFixture<test::DemoSite> {};

// With the stolen vehicle's persons, vehicle, property, narrative and CIC
// history, every section shown lists rows; those of subject resistance,
// domestic violence and vessels stay hidden.
TEST_F(DemoReportTest, TheBusinessBurglaryListsItsBusinessChargesWeaponLinkAndAssistingOfficer) {
    TdtmOffense& m = Offense();
    m.SetParamsAndOpenOffense(
        site_
            .Value(u"OFFENSE"_qs,
                   u"SELECT UniqueKey FROM Offense WHERE OFFDESC = 'Burglary of a business'"_qs)
            .toString());
    // Pairs a data set with the column to read and the values expected in it, in the data set's
    // own order. The pointers lead into the module, which has already opened the report.
    const struct {
        db::DataSet* list;
        const char* column;
        QStringList rows;
    } sections[] = {
        {&m.tblOff_Business, "BUSINESS", {u"ACME HARDWARE"_qs, u"HARBOR DINER"_qs}},
        {&m.tblOFF_AFSS, "FSDESC", {u"Burglary"_qs, u"Theft"_qs}},
        {&m.tblOff_Weapon, "CalcWeapon", {u"Blunt Object"_qs}},
        {&m.tblRMSLinkedReportsGrid, "OffenseDescLookup", {u"Stolen vehicle"_qs}},
        {&m.tblOff_Agencies, "Name", {u"Jorge Rivera"_qs}},
    };
    for (const auto& section : sections) {
        SCOPED_TRACE(section.list->objectName().toStdString());
        QStringList rows;
        // Reads to the end of the list, so a surplus row fails the comparison just as a missing
        // one does.
        for (section.list->First(); !section.list->Eof(); section.list->Next())
            rows << section.list->FieldByName(QLatin1String(section.column)).AsString().trimmed();
        EXPECT_EQ(rows, section.rows);
    }

    // Both vessel sections answer true although the two rows of RMS_SectionCfg, checked below,
    // name other sections.
    m.SetMobileFormsValuesAfterLogin(QString());
    EXPECT_TRUE(m.ShowVessels());
    EXPECT_TRUE(m.ShowVesselOffenses());
    EXPECT_EQ(site_.Rows(u"CFG"_qs,
                         u"SELECT VariableId, VariableValue FROM SharedINI WHERE "
                         "VariableGroup = 'RMS_SectionCfg' ORDER BY VariableId"_qs),
              QStringList({u"Domestic Violence|TRUE"_qs, u"SRR|TRUE"_qs}));
}

// The demo's edit rules: what each report's validation finds.
TEST_F(DemoReportTest, TheDemoRulesPassTheBatteriesAndFindTheStolenVehiclesFaults) {
    InstallEditRuleValidation();
    TdtmOffense& m = Offense();
    // Opens the report afresh on each call, so a change made in the database beforehand is seen,
    // and starts with an empty run so that messages do not add up between reports.
    const auto validate = [&](const QString& key) {
        m.SetParamsAndOpenOffense(key);
        TReportValidation run;
        // The demo shows both boating sections.
        run.VesselsShown = run.BoatingShown = true;
        ValidateReportTables(m, run);
        // Only atError counts as an error; a message of any other type counts as a warning.
        int errors = 0, warnings = 0;
        QStringList texts;
        for (const TValidationMessage& message : run.Messages) {
            (message.MessageType == atError ? errors : warnings) += 1;
            texts << message.Group + u": "_qs + message.Message;
        }
        return std::tuple{errors, warnings, texts};
    };
    const QStringList batteries =
        site_.Rows(u"OFFENSE"_qs, u"SELECT UniqueKey FROM Offense WHERE OFFDESC = 'Battery'"_qs);
    ASSERT_EQ(batteries.size(), 8);
    // The sum of errors and warnings must be zero, so a mere warning fails a battery report too.
    for (const QString& key : batteries)
        EXPECT_EQ(std::get<0>(validate(key)) + std::get<1>(validate(key)), 0) << key.toStdString();
    const auto keyOf = [&](const char* description) {
        return site_
            .Value(u"OFFENSE"_qs, u"SELECT UniqueKey FROM Offense WHERE OFFDESC = :D"_qs,
                   {{u"D"_qs, QString::fromLatin1(description)}})
            .toString();
    };
    const auto [burglaryErrors, burglaryWarnings, burglary] =
        validate(keyOf("Burglary of a residence"));
    EXPECT_EQ(burglaryErrors, 0);
    // One message in all and no errors, so this one is a warning.
    EXPECT_EQ(burglary, QStringList{u"Offense Report: An offense status should be chosen before "
                                    "the report is approved."_qs});
    const auto [boatingErrors, boatingWarnings, boating] =
        validate(keyOf("Boating under the influence"));
    EXPECT_EQ(boatingErrors + boatingWarnings, 0) << boating.join(u'\n').toStdString();
    const auto [stolenErrors, stolenWarnings, stolen] = validate(keyOf("Stolen vehicle"));
    EXPECT_EQ(stolenErrors, 2) << stolen.join(u'\n').toStdString();
    EXPECT_EQ(stolenWarnings, 4) << stolen.join(u'\n').toStdString();
    // The report with a subject-resistance report passes them all.
    EXPECT_EQ(std::get<2>(validate(keyOf("Resisting arrest"))), QStringList());

    // Two days ahead keeps the date in the future even if midnight passes or a time zone shifts
    // it. The report passed unchanged above, so the single message expected comes from this
    // update.
    site_.Execute(u"OFFENSE"_qs, u"UPDATE Offense SET OCCUR_DATE = :Day WHERE UniqueKey = :Key"_qs,
                  {{u"Day"_qs, QDateTime::currentDateTime().addDays(2)}, {u"Key"_qs, batteries.first()}});
    EXPECT_EQ(std::get<2>(validate(batteries.first())),
              QStringList{u"Offense Report: The occurrence date cannot be in the future."_qs});
    // The installed rules outlive the test body, so they are taken out for the tests that run
    // later in the same process.
    ValidateDataSetRules.Reset();
    MarkRuleControls.Reset();
    EditRuleValidation.Reset();
}

}  // namespace
