/*
 * Fills the test databases with one domestic violence report and its supplement D1, and drives the
 * supplement editor and its lookup dialogs over them. The constructor writes the rows and then
 * installs the supplement editors; the destructor resets them and drops the lookup handler. A test
 * names the charge to pick before the step that opens a lookup, runs its steps through
 * OnSupplement, and reads the result back from the tables. Supplements and ChargeLinks leave D1
 * out, so they show only what the test added.
 */
#pragma once

#include "offense/dmOffense.h"
#include "supplements/fmDVSupplementDetail.h"
#include "supplements/utSupplementEditors.h"
#include "tests/involvements/InvolvementEditorSite.h"
#include "platform/ui/LookupDialog.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>

namespace test {

// The real report editor over a report "Domestic battery" with two victims
// (V1 adult, V2), an offender aged 16 (S1), three charges, the choice groups
// and lookup lists a supplement uses, and supplement D1 with every part
// filled and charge C1. The run's supplement editors are installed.
class DVSupplementTest : public InvolvementEditorTest<TfrmDVSupplementDetail> {
protected:
    DVSupplementTest() : InvolvementEditorTest("TfrmDVSupplementDetail", "Off_DVSupplement") {
        // Reported at 14:30 and completed at 16:45: the print tests count on the 2 hours and 15
        // minutes between.
        Report(Number, QStringLiteral(
                           "OFFDESC = 'Domestic battery', OCCUR_DATE = '12/10/2026', "
                           "REP_DATE = '12/10/2026', REP_TIME = '14:30', COMP_DATE = '12/10/2026', "
                           "COMP_TIME = '16:45', OFFREPNAME = 'DEPUTY SMITH', SUPNAME = 'SGT JONES', "
                           "CSSNAME = 'CLERK ADAMS'"));
        // V1 has each part of a name. V2 lacks title, middle name, birth date and ECSOID, so the
        // fields derived from them have nothing to work with. S1 is 16 on the report's dates and
        // the only one arrested.
        Execute("OFFENSE",
                "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
                "TITLE, FNAME, MNAME, DOB, SEX, RACE, ECSOID, arrest) VALUES "
                "('V1', :No, :Report, 'V', 'DOE', 'JR', 'JANE', 'ANN', '03/04/1990', 'F', 'W', "
                "'M100', 0), "
                "('V2', :No, :Report, 'V', 'BLAKE', NULL, 'MARY', NULL, NULL, 'F', 'B', NULL, 0), "
                "('S1', :No, :Report, 'S', 'ROE', NULL, 'RICK', NULL, '01/15/2010', 'M', 'W', "
                "'M200', 1)");
        // Birthplaces hang on the person's ECSOID: M100 is V1 and M200 is S1. V2 has none, and
        // S1's lacks the city, to show how a partial place is joined.
        Execute("MNI",
                "INSERT INTO MNI (ECSOID, LNAME, FNAME, B_CITY, B_STATE, B_NATION) VALUES "
                "('M100', 'DOE', 'JANE', 'TAMPA', 'FL', 'USA'), "
                "('M200', 'ROE', 'RICK', NULL, 'GA', 'USA')");
        // Only C1 is linked to D1 below; C2 and C3 are free for a test to add.
        Execute("OFFENSE",
                "INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, OFFENSENOB, OffenseReportUniqueFKey, "
                "FSN, FCICCODEV, FSDESC) VALUES ('C1', :No, :No, :Report, '784.03', 'BATTERY', "
                "'Battery'), ('C2', :No, :No, :Report, '784.011', 'ASSAULT', 'Assault'), "
                "('C3', :No, :No, :Report, '810.02', 'BURGLARY', 'Burglary')");
        Execute("CFG",
                "INSERT INTO CFGRACE (UNIQUEKEY, RACE, DESCRIPT) VALUES ('R1', 'W', 'WHITE'), "
                "('R2', 'B', 'BLACK')");
        // The supplement stores a ChoiceID and the print shows its LongDescr: 63002 in
        // StatementOfRights reads "READ ALOUD AND PROVIDED".
        Execute("CFG",
                "INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, LongDescr, Include, "
                "Priority) VALUES ('Q1', 63, 63001, 'PROVIDED', 1, 1), "
                "('Q2', 63, 63002, 'READ ALOUD AND PROVIDED', 1, 2), "
                "('Q3', 24, 24001, 'Minor', 1, 1), ('Q4', 103, 103001, 'Treated at scene', 1, 1), "
                "('Q5', 1, 1001, 'Spouse', 1, 1)");
        // These lists work by code instead of number: 'PHY' in AbuseType01 reads "Physical".
        Execute("MOBILEFORMSSERVER",
                "INSERT INTO CfgLookupChoices (UniqueKey, LookupName, StoreValue, DisplayValue, "
                "SortOrder) VALUES "
                "('L1', 'OffenseReportHowWasAggressorIdentified', 'VS', 'Victim statement', 1), "
                "('L2', 'OffenseReportAbuseType', 'PHY', 'Physical', 1), "
                "('L3', 'OffenseReportAbuseType', 'VER', 'Verbal', 2), "
                "('L4', 'OffenseReportPoliceActionAtScene', 'ARR', 'Arrest made', 1), "
                "('L5', 'OffenseReportReasonNoArrest', 'NPC', 'No probable cause', 1)");
        // The coded columns must name rows inserted above, or their texts would come out empty.
        // AbuseType03 is left unset as the example of an empty choice.
        Execute("OFFENSE",
                "INSERT INTO Off_DVSupplement (UniqueKey, OffenseNo, StatementOfRights, VictimFKey, "
                "OffenderFKey, VictimInflByAlcohol, VictimInjury, VictimMedical, "
                "VictimOffenderRel, HowWasAggressorIdentified01, VictimOffenderLiveTogether, "
                "VictimOffenderAreParents, PriorVictimOffenderComplaints, PriorComplaintsCount, "
                "PriorRestrainingOrders, Firearm, FirearmDesc, Knife, AbuseType01, AbuseType02, "
                "VictimObservations, Advised, PoliceActionAtScene01, ReasonNoArrest01) VALUES "
                "('D1', :No, 63002, 'V1', 'S1', 1, 24001, 103001, 1001, 'VS', '2', 'True', 'NO', "
                "'0', 'UNK', 'True', 'ONE HANDGUN', 'False', 'PHY', 'VER', 'Bruised arm.', 1, "
                "'ARR', 'NPC')");
        Execute("OFFENSE",
                "INSERT INTO Off_DVSuppCharge (UniqueKey, OffenseNo, DVSupplementFKey, ChargeFKey) "
                "VALUES ('DC1', :No, 'D1', 'C1')");
        // OnSupplement reaches the editor through SupplementEditors, which this call sets up.
        InstallSupplementEditors();
    }
    ~DVSupplementTest() override {
        // The editors and the dialog handler are shared by the whole run, so both are cleared to
        // keep them from reaching the next test.
        SupplementEditors.Reset();
        ui::ClearModalHandler(QStringLiteral("ui::LookupDialog"));
    }

    QStringList Rows(const char* sql) const {
        return site_.Rows(QStringLiteral("OFFENSE"), QLatin1String(sql));
    }
    // Every supplement and every charge link, keys left out.
    QStringList Supplements() const {
        return Rows("SELECT RTRIM(OffenseNo), StatementOfRights FROM Off_DVSupplement "
                    "WHERE UniqueKey <> 'D1' ORDER BY UniqueKey");
    }
    QStringList ChargeLinks() const {
        return Rows("SELECT DVSupplementFKey, ChargeFKey FROM Off_DVSuppCharge "
                    "WHERE DVSupplementFKey <> 'D1' ORDER BY ChargeFKey");
    }
    void SetStatementOfRights(const char* value) {
        // The value is pasted into the SQL text, so it must not contain a single quote. The
        // temporary bytes live until the call ends, which keeps the pointer valid.
        Execute("CFG",
                QStringLiteral("INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, VariableId, "
                               "VariableValue) VALUES ('S1', 'DomesticViolence', "
                               "'StatementOfRights', '%1')")
                    .arg(QLatin1String(value))
                    .toLatin1()
                    .constData());
    }
    // The lookup dialogs choose the row of that key, or are cancelled when empty.
    void ChooseCharge(const QString& key) {
        // The key is captured by value because the handler runs after this method has returned. It
        // stays in place for further lookups until it is replaced or cleared.
        ui::SetModalHandler(QStringLiteral("ui::LookupDialog"), [key](QDialog& form) {
            auto& dialog = static_cast<ui::LookupDialog&>(form);
            if (key.isEmpty()) {
                Click(dialog.btnCancel);
            } else {
                // OK takes the data set's current row, so the row is located first; a key that is
                // not offered fails the test.
                EXPECT_TRUE(dialog.DataSource()->DataSet()->Locate(QStringLiteral("UniqueKey"), key));
                Click(dialog.btnOK);
            }
            return form.result();
        });
    }
    // Opens supplement D1 in the editor; the steps run in it.
    void OnSupplement(const std::function<void(TfrmDVSupplementDetail&)>& steps,
                      const QString& key = QStringLiteral("D1")) {
        OnEditor([&] { SupplementEditors().ViewDVSupplement(key, false); }, steps);
    }
};

}  // namespace test
