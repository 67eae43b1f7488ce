#include "tests/offense/OffenseSite.h"
#include "tests/support/DemoSite.h"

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
    const struct {
        db::DataSet* list;
        const char* column;
        QStringList rows;
    } sections[] = {
        {&m.tblOff_Business, "BUSINESS", {u"HARBOR HARDWARE"_qs}},
        {&m.tblOFF_AFSS, "FSDESC", {u"Burglary"_qs, u"Theft"_qs}},
        {&m.tblOff_Weapon, "CalcWeapon", {u"Blunt Object"_qs}},
        {&m.tblRMSLinkedReportsGrid, "OffenseDescLookup", {u"Stolen vehicle"_qs}},
        {&m.tblOff_Agencies, "Name", {u"Jorge Rivera"_qs}},
    };
    for (const auto& section : sections) {
        SCOPED_TRACE(section.list->objectName().toStdString());
        QStringList rows;
        for (section.list->First(); !section.list->Eof(); section.list->Next())
            rows << section.list->FieldByName(QLatin1String(section.column)).AsString().trimmed();
        EXPECT_EQ(rows, section.rows);
    }

    m.SetMobileFormsValuesAfterLogin(QString());
    EXPECT_FALSE(m.ShowVessels());
    EXPECT_EQ(site_.Rows(u"CFG"_qs,
                         u"SELECT VariableId, VariableValue FROM SharedINI WHERE "
                         "VariableGroup = 'RMS_SectionCfg' ORDER BY VariableId"_qs),
              QStringList({u"Domestic Violence|FALSE"_qs, u"SRR|FALSE"_qs}));
}

}  // namespace
