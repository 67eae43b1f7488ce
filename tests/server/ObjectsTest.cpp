/*
 * Checks the SQL functions, procedures and views of the site's databases against a small set of
 * linked rows. The Objects fixture creates a site and commits the Seed rows before each test, so
 * tests may change data without affecting one another. Cases within a test do share that site, and
 * a later case sees what an earlier one changed. Most tests loop over a table of cases and compare
 * results with values that follow from the Seed rows, so an edit to a seeded key, date or code has
 * to be followed through the tests that read it.
 */
#include "platform/core/UniqueKey.h"
#include "platform/db/Connection.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <QDate>

namespace {

using test::TestSite;

// Rows that the cases below read.
const char* const Seed[] = {
    "INSERT INTO Offense (UNIQUEKEY, OFFENSENO, SUPAPPROVE, OfficerCompleted, INVASSPERNO, "
    "OFFREPPERNO) "
    "VALUES ('off1', 'SO26OFF000001', NULL, 0, '00100', '00101'), "
    "('off2', 'SO26OFF000002', NULL, 1, NULL, NULL), ('off3', 'SO26OFF000003', 'X', 1, NULL, NULL)",
    "INSERT INTO CaseRestrictedAccess (UniqueKey, CaseNumber, OffenseNumber, AccessRestriction) "
    "VALUES ('r1', 'SO26OFF000001', 'SO26OFF000001', 88001)",
    "INSERT INTO CaseInvTeam (UniqueKey, CaseNumber, PerNo) VALUES ('t1', 'SO26OFF000001', "
    "'00102')",
    "INSERT INTO CIC_Entry (UniqueKey, ItemFKey, EventCategory) VALUES ('c1', 'veh1', 105001)",
    "INSERT INTO CfgArrType (UniqueKey, GroupID, ArrestType, BasePaperType) VALUES ('a1', 1, 'W', "
    "'N')",
    "INSERT INTO Arrest (UniqueKey, ArrestNo, WARSTATUS) VALUES ('arr1', 'SO26ARR000001', 'S'), "
    "('arr2', 'SO26ARR000002', 'O')",
    "INSERT INTO CfgLookupChoices (UniqueKey, LookupName, StoreValue, DisplayValue, SortOrder) "
    "VALUES "
    "('l1', 'OffenseReportDrugTaskForceRelated', 'N', 'No', 2), "
    "('l2', 'OffenseReportDrugTaskForceRelated', 'Y', 'Yes', 1)",
    "INSERT INTO CfgPropertyFirearmChoices (UniqueKey, ListName, StoreValue, DisplayValue, "
    "SortOrder) "
    "VALUES ('f1', 'FINISH', 'BL', 'Blued', 1), ('f2', 'TYPE', 'RE', 'Revolver', 1), "
    "('f3', 'TYPE', 'PI', 'Pistol', 2)",
    "INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, NARRATIVE, Approved) VALUES ('nar1', "
    "'SO26OFF000001', 'Text', 0)",
    "INSERT INTO EMPMAST.dbo.EmpMast (PERNO, FNAME, LNAME) VALUES ('00100', 'JANE', 'DOE')",
    "INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, DESCRIPT, SERNO, PersonOwnerFKey, "
    "PersonSeizedFromFKey, "
    "PersonReleasedToFKey) VALUES ('prp1', 'SO26OFF000001', 'Bicycle', 'SN123', 'per1', 'per2', "
    "'per3')",
    "INSERT INTO Evp_Prp (UniqueKey, EvpNo, ExhibitNo, OffenseNo) VALUES ('e1', 'SO26EVP000009', "
    "4, 'SO26OFF000001')",
    "INSERT INTO Off_DVSupplement (UniqueKey, OffenseNo) VALUES ('dv1', 'SO26OFF000001')",
    "INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, FSN, FSDESC) VALUES ('chg1', 'SO26OFF000001', "
    "'784.03', 'Battery')",
    "INSERT INTO Off_DVSuppCharge (UniqueKey, DVSupplementFKey, ChargeFKey) VALUES ('dc1', 'dv1', "
    "'chg1')",
    "INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO) VALUES ('veh1', 'SO26OFF000001')",
    "INSERT INTO Off_Vessels (UniqueKey, OffenseNo, VesselHIN) VALUES ('ves1', 'SO26OFF000001', "
    "'HIN77')",
    "INSERT INTO CfgPropertyUCRConfiguration (UniqueKey, PropertyType, UCRPropertyCode) VALUES "
    "('u1', 'Bicycle', '24')",
    "INSERT INTO NIBRS_SubmissionID (UniqueKey, ReportFKey, SubmissionID) VALUES ('s1', 'off3', "
    "'SUB-1')",
    "INSERT INTO CADCall (UniqueKey, OffenseNo, IncidentNo, OfficerPerNo, ReceivedDate) VALUES "
    "('call1', 'SO26OFF000001', 'SO26CAD000001', '00100', '2026-12-01 08:00:00.000'), "
    "('call2', 'SO26OFF000002', 'SO26CAD000002', '00101', '2026-12-02 00:00:00.000'), "
    "('call3', NULL, 'SO26CAD000003', '00100', '2026-12-03 23:59:59.000')",
};

// GoogleTest constructs a new fixture object for each TEST_F, so the site is built and seeded anew
// every time.
class Objects : public testing::Test {
protected:
    Objects() {
        // All of Seed goes through this one connection, although the tests read many of the rows
        // through other databases such as CAD, RMS or EVIDENCE. The unqualified table names
        // therefore have to resolve from OFFENSE; only EmpMast is written with its database name.
        const auto offense = site_.Connect(QStringLiteral("OFFENSE"));
        // One transaction covers the whole seed, so the rows become visible together at the
        // commit.
        offense->StartTransaction();
        for (const char* statement : Seed)
            offense->Execute(QLatin1String(statement));
        offense->Commit();
    }

    // Belongs to the fixture, so it outlives the connections that a test body holds in local
    // variables.
    TestSite site_;
};

// Approval status follows the seeded offenses: off1 is not completed and gives 0, off2 is
// completed but has no SUPAPPROVE and gives 1, off3 has SUPAPPROVE and gives 2, and an unknown
// number gives 0. Access is open for SO26OFF000002, which has no restriction row. SO26OFF000001
// has one, so it admits only the two people named on the offense, 00100 and 00101, and the team
// member 00102; a stranger or an empty number is refused.
TEST_F(Objects, ScalarFunctions) {
    struct Case {
        const char* database;
        const char* expression;
        // The type matters as well as the value, since the loop compares bool expectations
        // differently. A default QVariant stands for null, as for a lookup value that has no row.
        QVariant expected;
    };
    // Midnight in UTC, the expected result once JustTheDate has removed 17:45:12.250 from the same
    // day.
    const QDateTime dec10(QDate(2026, 12, 10), QTime(0, 0), Qt::UTC);
    // On 2026-12-10 a person born on 2008-12-10 is exactly 18 and no longer a juvenile. One born
    // on 2009-12-11 is still 16, yet gives 0 with 'V' and 1 with 'W' or 'General', so the last
    // argument changes the outcome. When the first date is null the second is used, and a null
    // birth date gives 0. Exhibit numbers continue from the highest seeded one: 4 leads to 5, and
    // an offense without exhibits starts at 1.
    const Case cases[] = {
        {"OFFENSE", "fntv_GetReportApprovalStatus('SO26OFF000001')", 0},
        {"OFFENSE", "fntv_GetReportApprovalStatus('SO26OFF000002')", 1},
        {"OFFENSE", "fntv_GetReportApprovalStatus('SO26OFF000003')", 2},
        {"OFFENSE", "fntv_GetReportApprovalStatus('SO26OFF999999')", 0},
        {"UserAccess", "fntv_PersonHasOffenseAccess('SO26OFF000002', '00999')", true},
        {"UserAccess", "fntv_PersonHasOffenseAccess('SO26OFF000001', '00999')", false},
        {"UserAccess", "fntv_PersonHasOffenseAccess('SO26OFF000001', '00100')", true},
        {"UserAccess", "fntv_PersonHasOffenseAccess('SO26OFF000001', '00101')", true},
        {"UserAccess", "fntv_PersonHasOffenseAccess('SO26OFF000001', '00102')", true},
        {"UserAccess", "fntv_PersonHasOffenseAccess('SO26OFF000001', '')", false},
        {"CFG", "fntv_IsJuvenile2('2010-06-01 00:00:00.000', '2026-12-10 00:00:00.000', NULL, 'S')",
         1},
        {"CFG", "fntv_IsJuvenile2('2008-12-10 00:00:00.000', '2026-12-10 00:00:00.000', NULL, 'S')",
         0},
        {"CFG", "fntv_IsJuvenile2('2009-12-11 00:00:00.000', '2026-12-10 00:00:00.000', NULL, 'V')",
         0},
        {"CFG", "fntv_IsJuvenile2('2009-12-11 00:00:00.000', '2026-12-10 00:00:00.000', NULL, 'W')",
         1},
        {"CFG",
         "fntv_IsJuvenile2('2009-12-11 00:00:00.000', NULL, '2026-12-10 00:00:00.000', 'General')",
         1},
        {"CFG", "fntv_IsJuvenile2(NULL, '2026-12-10 00:00:00.000', NULL, 'S')", 0},
        {"CFG", "fntv_AgeOnDate('2000-03-15 00:00:00.000', '2015-03-14 00:00:00.000')", 14},
        {"CFG", "fntv_AgeOnDate('2000-03-15 00:00:00.000', '2015-03-15 00:00:00.000')", 15},
        {"CFG", "JustTheDate('2026-12-10 17:45:12.250')", dec10},
        {"MNI", "fntv_MakeFullName('John', 'A', 'Smith', 'Jr')",
         QStringLiteral("Smith Jr, John A")},
        {"MNI", "fntv_MakeFullName('John', NULL, 'Smith', '')", QStringLiteral("Smith, John")},
        {"OFFENSE", "fntv_VehicleEnteredInCIC('veh1')", true},
        {"OFFENSE", "fntv_VehicleEnteredInCIC('veh2')", false},
        {"ARREST", "fntv_GetBasePaperType('W')", QStringLiteral("N")},
        {"ARREST", "fntv_GetBasePaperType('a')", QStringLiteral("A")},
        {"ARREST", "fntv_IsServed('', '', 'SO26ARR000001')", true},
        {"ARREST", "fntv_IsServed('', '', 'SO26ARR000002')", false},
        {"MOBILEFORMSSERVER",
         "fntv_GetCfgLookupChoicesDisplayValue('OffenseReportDrugTaskForceRelated', 'Y')",
         QStringLiteral("Yes")},
        {"MOBILEFORMSSERVER",
         "fntv_GetCfgLookupChoicesDisplayValue('OffenseReportDrugTaskForceRelated', 'Q')",
         QVariant()},
        {"EVIDENCE", "fntv_GetNextExhibitNo('SO26OFF000001')", 5},
        {"EVIDENCE", "fntv_GetNextExhibitNo('SO26OFF000002')", 1},
        {"tvadmin", "fntv_GetUniqueID('{67c8770b-44f1-410a-ab9a-f9b5446f13ee}')",
         core::EncodeUniqueKey(QUuid(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}")))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        // The expression is spliced into the statement because it is SQL itself, with its literals
        // inside, and cannot be bound as a parameter.
        const QVariant value =
            site_.Value(QLatin1String(c.database),
                        QStringLiteral("SELECT %1 AS Value").arg(QLatin1String(c.expression)));
        // Compares truth values only, so a function may return its flag as a number or as a bool.
        // The other cases use QVariant equality, which also tells null from a value.
        if (c.expected.typeId() == QMetaType::Bool)
            EXPECT_EQ(value.toBool(), c.expected.toBool());
        else
            EXPECT_EQ(value, c.expected);
    }
    // With NULL there is no given id to encode and no fixed text to expect, so only the length is
    // checked. The table above covers the exact encoding of a given id.
    EXPECT_EQ(site_.Value(QStringLiteral("CFG"), QStringLiteral("SELECT fntv_GetUniqueID(NULL)"))
                  .toString()
                  .size(),
              22);
}

TEST_F(Objects, Procedures) {
    struct Case {
        const char* database;
        const char* name;
        // Inputs, plus an output where the procedure expects the caller to supply one, such as
        // @ErrorMsg.
        db::Parameters arguments;
        int returnValue;
        // Empty braces leave the name as a null pointer, which the loop takes as "nothing to
        // check". The same holds for firstRow.
        std::pair<const char*, QVariant> output;    // an output parameter, or none
        qsizetype rows;                             // of the result set; -1 for none
        std::pair<const char*, QVariant> firstRow;  // a column of the first row
        // Needed for procedures that return no rows, whose work can only be seen in the tables
        // afterwards.
        const char* effect;                         // a query whose first value must be effectValue
        QVariant effectValue;
    };
    // List cases expect the row with the lowest SortOrder first: "Yes" has 1 and precedes "No",
    // although it was inserted second. The approval query reduces date and time to 'stamped',
    // because their values change with every run. In the import query a null operand would make
    // the whole concatenation null, so the exhibit number, which is expected to be missing, is
    // wrapped in ISNULL and appears as 'none'. Some names carry a database, an owner or ;1, and
    // the call has to resolve those forms too.
    const Case cases[] = {
        {"OFFENSE",
         "sptv_ApproveNarrative",
         {{"@PerNo", "00100"}, {"@NarrativeKey", "nar1"}, {"@ErrorMsg", QString()}},
         0,
         {"@ErrorMsg", QString()},
         -1,
         {},
         "SELECT CONVERT(varchar(1), Approved) + '|' + SUPNAME + '|' + CASE WHEN SUPDATE IS "
         "NULL OR SUPTIME IS NULL THEN 'unstamped' ELSE 'stamped' END FROM Off_Nar WHERE "
         "UNIQUEKEY = 'nar1'",
         QStringLiteral("1|JANE DOE|stamped")},
        {"OFFENSE",
         "sptv_ApproveNarrative",
         {{"@PerNo", "00100"}, {"@NarrativeKey", "none"}, {"@ErrorMsg", QString()}},
         1,
         {"@ErrorMsg", QStringLiteral("The narrative to approve no longer exists.")},
         -1,
         {},
         nullptr,
         {}},
        {"OFFENSE",
         "tvsp_GetOffenseReportDVSupplement",
         {{"@SupplementKey", "dv1"}},
         0,
         {},
         1,
         {"OffenseNo", QStringLiteral("SO26OFF000001")},
         nullptr,
         {}},
        {"OFFENSE",
         "tvsp_GetOffenseReportDVSuppCharges",
         {{"@SupplementKey", "dv1"}},
         0,
         {},
         1,
         {"FSN", QStringLiteral("784.03")},
         nullptr,
         {}},
        {"MOBILEFORMSSERVER",
         "MobileFormsServer.dbo.sptv_GetMFCfgLookupChoicesList;1",
         {{"@LookupName", "OffenseReportDrugTaskForceRelated"}},
         0,
         {},
         2,
         {"DisplayValue", QStringLiteral("Yes")},
         nullptr,
         {}},
        {"RMS",
         "tvsp_GetOffenseReportPropertyFirearmFinishList",
         {},
         0,
         {},
         1,
         {"StoreValue", QStringLiteral("BL")},
         nullptr,
         {}},
        {"RMS",
         "tvsp_GetOffenseReportPropertyFirearmTypeList",
         {},
         0,
         {},
         2,
         {"DisplayValue", QStringLiteral("Revolver")},
         nullptr,
         {}},
        {"RMS",
         "dbo.sptv_CICEntry_GetStolenArticle",
         {{"@UniqueKey", "prp1"}, {"@PerNo", "00100"}, {"@IsEntry", true}},
         0,
         {},
         1,
         {"SERNO", QStringLiteral("SN123")},
         nullptr,
         {}},
        {"RMS",
         "dbo.sptv_CICEntry_GetStolenGun",
         {{"@UniqueKey", "prp1"}, {"@PerNo", "00100"}, {"@IsEntry", false}},
         0,
         {},
         1,
         {"DESCRIPT", QStringLiteral("Bicycle")},
         nullptr,
         {}},
        {"RMS",
         "dbo.sptv_CICEntry_GetStolenBoat",
         {{"@UniqueKey", "ves1"}, {"@PerNo", "00100"}, {"@IsEntry", true}},
         0,
         {},
         1,
         {"VesselHIN", QStringLiteral("HIN77")},
         nullptr,
         {}},
        {"RMS",
         "dbo.sptv_CICEntry_GetStolenVehicle",
         {{"@UniqueKey", "veh1"}, {"@PerNo", "00100"}, {"@IsEntry", true}},
         0,
         {},
         1,
         {"OFFENSENO", QStringLiteral("SO26OFF000001")},
         nullptr,
         {}},
        {"CFG",
         "tvsp_GetPropertyItemUCRConfiguration",
         {},
         0,
         {},
         1,
         {"UCRPropertyCode", QStringLiteral("24")},
         nullptr,
         {}},
        {"EVIDENCE",
         "sptv_ImportOffenseProperty",
         {{"@inEvpNo", "SO26EVP000010"}, {"@inOffPrpUniqueKey", "prp1"}},
         0,
         {},
         -1,
         {},
         "SELECT P.EvpNo + '/' + ISNULL(CONVERT(varchar(10), E.ExhibitNo), 'none') + '/' + "
         "E.SerNo + '/' + E.PersonOwnerFKey + E.PersonSeizedFromFKey + E.PersonReleasedToFKey "
         "FROM Off_Prp P JOIN Evp_Prp E ON E.EvpNo = P.EvpNo WHERE P.UNIQUEKEY = 'prp1'",
         QStringLiteral("SO26EVP000010/none/SN123/per1per2per3")},
        {"EVIDENCE",
         "sptv_ImportOffenseProperty",
         {{"@inEvpNo", "SO26EVP000010"}, {"@inOffPrpUniqueKey", "none"}},
         1,
         {},
         -1,
         {},
         nullptr,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto connection = site_.Connect(QLatin1String(c.database));
        // The case is const, while the call writes the return value and outputs into its
        // parameters, so it works on a copy.
        db::Parameters call = c.arguments;
        // Null when the procedure produces no result set, which is different from a result set
        // with zero rows.
        const auto rows = connection->CallProcedure(QLatin1String(c.name), call);
        EXPECT_EQ(call.Value(db::ReturnValueName).toInt(), c.returnValue);
        if (c.output.first) {
            EXPECT_EQ(call.Value(QLatin1String(c.output.first)), c.output.second);
        }
        // Maps a missing result set to -1, so that it cannot be mistaken for an empty one.
        EXPECT_EQ(rows ? rows->RowCount() : -1, c.rows);
        // A wrong row count has already been reported above without stopping the test, so the rows
        // are checked again before they are read.
        if (c.firstRow.first && rows && rows->RowCount() > 0) {
            // Trimming ignores the trailing blanks that fixed-length character columns add.
            EXPECT_EQ(rows->Value(0, QLatin1String(c.firstRow.first)).toString().trimmed(),
                      c.firstRow.second.toString());
        }
        // Runs after the call and in the same database, and compares as text so that the column's
        // type plays no part.
        if (c.effect) {
            EXPECT_EQ(site_.Value(QLatin1String(c.database), QLatin1String(c.effect)).toString(),
                      c.effectValue.toString());
        }
    }
}

// The procedure takes the number itself; the caller supplies only the user, agency and server key
// and reads the new number from the output parameter.
TEST_F(Objects, NewEvidenceRecordsTakeTheirNumbersFromTheSequences) {
    const auto evidence = site_.Connect(QStringLiteral("EVIDENCE"));
    db::Parameters call = {{"@inUserName", TestSite::UserName},
                           {"@inAgency", TestSite::Agency},
                           {"@inServerKey", site_.ServerKey()},
                           {"@outNewEvpNo", QString(), db::ParameterDirection::InputOutput}};
    evidence->CallProcedure(QStringLiteral("sptv_AddNewEvidenceRecord"), call);
    EXPECT_EQ(call.Value(db::ReturnValueName).toInt(), 0);
    const QString year = QString::number(QDate::currentDate().year() % 100).rightJustified(2, u'0');
    // The expected number is 000001 although Seed holds an exhibit under SO26EVP000009: the number
    // comes from the sequence, not from the highest one found in the tables. The literal SO has to
    // agree with TestSite::Agency.
    EXPECT_EQ(call.Value(QStringLiteral("@outNewEvpNo")).toString(),
              QStringLiteral("SO%1EVP000001").arg(year));
}

// Found property is not evidence; drug details come from the choices the
// property row names, values as they stand, null as null.
TEST_F(Objects, AnImportedItemTakesItsEvidenceFlagDrugDetailsAndValuesFromTheProperty) {
    // Id 3401 exists in group 34 and again in group 35, so a lookup by id alone could pick the
    // wrong description. Drug types have to come from group 34 and measures from group 35.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, "
                                 "LongDescr) VALUES ('d1', 34, 3401, 'Cocaine'), ('d2', 35, "
                                 "3501, 'Gram'), ('d3', 35, 3401, 'Not a measure')"));
    // z1 is an ordinary full row and f1 has nulls throughout. e1 holds zeros, which must not turn
    // into nulls, and uses 3401 both as type and as measure to test the group lookup.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, CODE, DrugType1, "
                                 "DrugQuantity1, DrugMeasurement1, VALUE, VALRECOVER) VALUES "
                                 "('z1', 'SO26OFF000003', 'Z', 3401, 2.5, 3501, 120.25, 80), "
                                 "('f1', 'SO26OFF000003', 'F', NULL, NULL, NULL, NULL, NULL), "
                                 "('e1', 'SO26OFF000003', 'E', 3401, 0, 3401, 0, NULL)"));
    const auto evidence = site_.Connect(QStringLiteral("EVIDENCE"));
    for (const char* key : {"z1", "f1", "e1"}) {
        // Each item gets its own evidence number made from its key, such as EVP-z1, so that the
        // query below can find and order the copies.
        db::Parameters call = {{"@inEvpNo", QStringLiteral("EVP-") + QLatin1String(key)},
                               {"@inOffPrpUniqueKey", QLatin1String(key)}};
        evidence->CallProcedure(QStringLiteral("sptv_ImportOffenseProperty"), call);
        EXPECT_EQ(call.Value(db::ReturnValueName).toInt(), 0) << key;
    }
    // The pattern EVP-% leaves out the seeded row SO26EVP000009. Sorting fixes the order as e1,
    // f1, z1, whatever order the items were imported in.
    const auto rows = site_.Query(
        QStringLiteral("EVIDENCE"),
        QStringLiteral("SELECT EvpNo, Evidence, DrugType, DrugQuantity, DrugMeasurement, VALUE, "
                       "VALRECOVER, ExhibitNo FROM Evp_Prp WHERE EvpNo LIKE 'EVP-%' ORDER BY "
                       "EvpNo"));
    QStringList items;
    for (int row = 0; row < rows->RowCount(); ++row) {
        QStringList values;
        // The bound equals the number of columns in the SELECT above and has to change along with
        // it.
        for (int column = 0; column < 8; ++column) {
            const QVariant value = rows->Value(row, column);
            // Writes null as a word, so that it stays distinct from zero and from an empty string
            // in the joined text.
            values << (value.isNull() ? QStringLiteral("null") : value.toString());
        }
        items << values.join(u'|');
    }
    // For e1 the quantity and VALUE stay 0 while the null VALRECOVER stays null, and 3401 reads as
    // Cocaine in one column and as "Not a measure" in the next. Only f1, with code F, has its
    // evidence flag false. The last column is null in each row because the import assigns no
    // exhibit number.
    EXPECT_EQ(items, (QStringList{QStringLiteral("EVP-e1|true|Cocaine|0|Not a measure|0|null|null"),
                                  QStringLiteral("EVP-f1|false|null|null|null|null|null|null"),
                                  QStringLiteral("EVP-z1|true|Cocaine|2.5|Gram|120.25|80|null")}));
}

TEST_F(Objects, TableFunctions) {
    struct Case {
        const char* from;
        QStringList keys;
    };
    // The arguments are start, end, officer, incident and offense; a null leaves that filter out.
    // The start is inclusive: call2 lies exactly on it and is found. The end is exclusive: call3
    // was received at 23:59:59 on 3 December, equal to the end, and is left out. Dates are
    // accepted in both written forms. The filters combine with AND, so an incident paired with
    // another call's offense finds nothing.
    const Case cases[] = {
        {"fntv_GetOffenseCallHistory(NULL, NULL, NULL, NULL, NULL)", {"call1", "call2", "call3"}},
        {"fntv_GetOffenseCallHistory('12/02/2026 00:00:00', '12/03/2026 23:59:59', NULL, NULL, "
         "NULL)",
         {"call2"}},
        {"fntv_GetOffenseCallHistory('2026-12-01 08:00:00.000', NULL, '00100', NULL, NULL)",
         {"call1", "call3"}},
        {"fntv_GetOffenseCallHistory(NULL, NULL, NULL, 'SO26CAD000002', 'SO26OFF000002')",
         {"call2"}},
        {"fntv_GetOffenseCallHistory(NULL, NULL, NULL, 'SO26CAD000002', 'SO26OFF000001')", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        // The function sits in the FROM clause, and its arguments are part of the case text. ORDER
        // BY makes the result comparable with the expected list, since SQL promises no order
        // without it.
        const auto rows = site_.Query(QStringLiteral("CAD"),
                                      QStringLiteral("SELECT UniqueKey FROM %1 ORDER BY UniqueKey")
                                          .arg(QLatin1String(c.from)));
        QStringList keys;
        for (qsizetype row = 0; row < rows->RowCount(); ++row)
            keys << rows->Value(row, 0).toString();
        EXPECT_EQ(keys, c.keys);
    }
    // The first pair is spelled out so that the loop's element type can be deduced; the braces of
    // the second then convert to it.
    for (const auto& [item, entered] : {std::pair{"veh1", true}, {"prp1", false}}) {
        const auto rows =
            site_.Query(QStringLiteral("RMS"),
                        QStringLiteral("SELECT EnteredInCIC FROM fntv_IsItemEnteredInCIC(:Key)"),
                        {{QStringLiteral("Key"), QLatin1String(item)}});
        // The function returns one row even for prp1, which has no CIC_Entry row: "not entered" is
        // a false value and not an empty result.
        ASSERT_EQ(rows->RowCount(), 1);
        EXPECT_EQ(rows->Value(0, 0).toBool(), entered);
    }
}

// Seed row s1 links submission SUB-1 to off3, so the report must name SO26OFF000003. Only these
// two attributes are looked for, which leaves the rest of the XML free to change.
TEST_F(Objects, UcrSubmissionXmlNamesTheSubmissionAndItsReports) {
    const QString xml =
        site_
            .Value(QStringLiteral("RMS"),
                   QStringLiteral("SELECT fntv_ULTRA_XML_GenerateReport(1, 2, 'SUB-1')"))
            .toString();
    EXPECT_TRUE(xml.contains(QLatin1String("SubmissionID=\"SUB-1\""))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QLatin1String("OffenseNo=\"SO26OFF000003\""))) << xml.toStdString();
}

TEST_F(Objects, ViewsReadTheirTables) {
    site_.Execute(QStringLiteral("CAD"),
                  QStringLiteral("INSERT INTO CFGDISPO (UniqueKey, Code, DESCRIPT, Offense) VALUES "
                                 "('d1', 'RPT', 'Report', 1)"));
    // Stored as RPT and searched as rpt, so the comparison has to ignore letter case.
    EXPECT_EQ(site_.Value(
                  QStringLiteral("CAD"),
                  QStringLiteral("SELECT DESCRIPT FROM vwtv_OffenseDispoCodes WHERE Code = 'rpt'")),
              QStringLiteral("Report"));
    // All three seeded calls count, including call3, which has no offense number: the view must
    // not drop calls that lack an offense.
    EXPECT_EQ(
        site_
            .Value(QStringLiteral("CAD"),
                   QStringLiteral(
                       "SELECT COUNT(*) FROM vwtv_OffenseCheckNumber WHERE INCIDENTNO IS NOT NULL"))
            .toInt(),
        3);
    site_.Execute(
        QStringLiteral("MOBILEFORMSSERVER"),
        QStringLiteral("INSERT INTO CfgValidationRuleGroups (UniqueKey, GroupName, State) "
                       "VALUES ('g1', 'Offense', 'FL')"));
    // The rule refers to its group by the key g1, which the insert above has just created.
    site_.Execute(QStringLiteral("MOBILEFORMSSERVER"),
                  QStringLiteral("INSERT INTO CfgValidationRules (UniqueKey, TableName, RuleType, "
                                 "GroupUniqueFKey) VALUES ('v1', 'Off_Per', 8, 'g1')"));
    // Both selected columns belong to the group and the filter to the rule, so a row appears only
    // if the view joins the two. The table name is again searched in another letter case.
    const auto rule = site_.Query(
        QStringLiteral("MOBILEFORMSSERVER"),
        QStringLiteral(
            "SELECT GroupName, State FROM vwtv_ValidationRules WHERE TableName = 'OFF_PER'"));
    ASSERT_EQ(rule->RowCount(), 1);
    EXPECT_EQ(rule->Value(0, 0), QStringLiteral("Offense"));
    EXPECT_EQ(rule->Value(0, 1), QStringLiteral("FL"));
    // The new row holds no arrest number itself, only the key arr1. The view has to fetch
    // SO26ARR000001 from the seeded Arrest row.
    site_.Execute(QStringLiteral("ARREST"),
                  QStringLiteral("INSERT INTO Arr_Per (UniqueKey, ArrestReportUniqueFKey, "
                                 "OffenseReportPersonUniqueFKey) "
                                 "VALUES ('ap1', 'arr1', 'per1')"));
    EXPECT_EQ(site_
                  .Value(QStringLiteral("ARREST"),
                         QStringLiteral("SELECT ARRESTNO FROM vwtv_Arr_Per WHERE "
                                        "OffenseReportPersonUniqueFKey = 'per1'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("SO26ARR000001"));
}

}  // namespace

namespace {

// Only enter, clear and cancel decide the state. Modify, validate and null categories are passed
// over, so they neither end an entry nor begin one.
TEST_F(Objects, AnItemIsEnteredWhenItsLatestEnterClearOrCancelIsAnEnter) {
    // Each row: event category (0 for null) and the day of the month; rows of
    // one day follow the order they were added.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> rows;
        bool entered;
    };
    // Events on the same day share one timestamp, and the one added last decides: cancel then
    // enter on day 4 gives true, the reverse gives false.
    const Case cases[] = {
        {"no rows", {}, false},
        {"enter", {{105001, 1}}, true},
        {"enter, cancel", {{105001, 1}, {105006, 2}}, false},
        {"enter, cancel, enter", {{105001, 1}, {105006, 2}, {105001, 3}}, true},
        {"enter, clear", {{105001, 1}, {105005, 2}}, false},
        {"enter, then modify and validate", {{105001, 1}, {105004, 2}, {105003, 3}}, true},
        {"modify only", {{105004, 1}}, false},
        {"validate only", {{105003, 1}}, false},
        {"null category", {{0, 1}}, false},
        {"enter, null category", {{105001, 1}, {0, 2}}, true},
        {"cancel, enter at one moment", {{105006, 4}, {105001, 4}}, true},
        {"enter, cancel at one moment", {{105001, 4}, {105006, 4}}, false},
        {"a cancel dated before the enter", {{105006, 1}, {105001, 2}}, true},
    };
    const auto rms = site_.Connect(QStringLiteral("RMS"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the seeded entry as well as the rows of the previous case, since every case uses
        // the same item key.
        rms->Execute(QStringLiteral("DELETE FROM CIC_Entry"));
        int n = 0;
        // Keys run downwards, k98 for the first row and k97 for the second, so sorting by key
        // would give the opposite of insertion order and fail the cases with equal times. The time
        // of day is fixed at 9:00 so that equal days really tie. A category of 0 is bound as null.
        for (const auto& [category, day] : c.rows)
            rms->Execute(QStringLiteral("INSERT INTO CIC_Entry (UniqueKey, ItemFKey, "
                                        "EventCategory, EventDateTime) VALUES (:Key, 'item', "
                                        ":Category, :At)"),
                         {{QStringLiteral("Key"), QStringLiteral("k%1").arg(99 - ++n)},
                          {QStringLiteral("Category"), category ? QVariant(category) : QVariant()},
                          {QStringLiteral("At"),
                           QDateTime(QDate(2026, 12, day), QTime(9, 0), Qt::UTC)}});
        const auto rows = rms->Query(
            QStringLiteral("SELECT EnteredInCIC FROM fntv_IsItemEnteredInCIC(:Key)"),
            {{QStringLiteral("Key"), QStringLiteral("item")}});
        // Holds for the case without events too: the function must answer with a single false row.
        ASSERT_EQ(rows->RowCount(), 1);
        EXPECT_EQ(rows->Value(0, 0).toBool(), c.entered);
    }
}

}  // namespace
