#include "foundation/utTvUtils.h"
#include "server/Site.h"
#include "site/DemoSeed.h"
#include "site/ReportGenerator.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>
#include <QSet>

namespace {

// A copy of the demo site, made once per test executable.
class DemoSite : public test::TestSite {
public:
    DemoSite()
        : TestSite(QStringLiteral("demo"), [](const QString& folder) {
              site::SeedDemo(server::SiteFolder(folder), server::CreateSite(folder, QString()),
                             server::Now());
          }) {}
};

db::Parameters LoginCall(const char* userName, const char* password) {
    return {{QStringLiteral("@UserName"), QLatin1String(userName)},
            {QStringLiteral("@Password"), QLatin1String(password)},
            {QStringLiteral("@PrimaryLogin"), true},
            {QStringLiteral("@ModuleName"), QStringLiteral("Tervala")},
            {QStringLiteral("@ModuleVersion"), QStringLiteral("1.0")}};
}

TEST(Demo, EachUserLogsInAndHasTheRightsOfHisRole) {
    struct Case {
        site::DemoUser user;
        bool expired;
        QVariant reportsLevel;
    };
    const Case cases[] = {{site::DemoAdministrator, false, QStringLiteral("FA")},
                          {site::DemoOfficer, false, QStringLiteral("LA")},
                          {site::DemoClerk, true, QVariant()}};
    const DemoSite site;
    const auto empMast = site.Connect(QStringLiteral("EMPMAST"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.userName);
        db::Parameters call = LoginCall(c.user.userName, c.user.password);
        empMast->CallProcedure(QStringLiteral("tvsp_Login"), call);
        EXPECT_NE(call.Value(db::ReturnValueName).toInt(), 0);
        EXPECT_EQ(call.Value(QStringLiteral("@PasswordExpired")).toBool(), c.expired);
        EXPECT_EQ(site.Value(QStringLiteral("UserAccess"),
                             QStringLiteral(
                                 "SELECT [Level] FROM AccessV4 WHERE PerNo = :PerNo AND Suite = "
                                 "'RMS' AND Module = 'OFFENSE' AND Section = 'OFFENSE_REPORTS'"),
                             {{QStringLiteral("PerNo"), QLatin1String(c.user.perNo)}}),
                  c.reportsLevel);
    }
    EXPECT_EQ(
        site.Value(QStringLiteral("UserAccess"),
                   QStringLiteral(
                       "SELECT COUNT(*) FROM AccessV4 WHERE PerNo = :PerNo AND [Level] = 'FA'"),
                   {{QStringLiteral("PerNo"), QLatin1String(site::DemoAdministrator.perNo)}})
            .toInt(),
        16);
}

// The main list in plain SQL: every colour of the status column, a checked-out
// report and a restricted one.
TEST(Demo, TheMainListShowsEveryReportState) {
    const DemoSite site;
    const auto rows = site.Query(
        QStringLiteral("OFFENSE"),
        QStringLiteral(
            "SELECT A.OFFENSENO, A.OFFENSESTATUS, A.CHECKEDOUT, A.EnteredInCIC, "
            "CASE WHEN fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END AS "
            "CombinedFinish, "
            "CASE WHEN fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END AS "
            "CombinedApproved, "
            "R.UniqueKey AS Restricted, S.LongDescr AS OffenseStatusLookup "
            "FROM Offense A LEFT JOIN CaseRestrictedAccess R ON R.OffenseNumber = A.OFFENSENO "
            "LEFT JOIN CfgChoices S ON S.ChoiceID = A.OffenseStatus ORDER BY A.OFFENSENO DESC"));
    QSet<QString> states;
    for (qsizetype row = 0; row < rows->RowCount(); ++row) {
        const QVariant status = rows->Value(row, QStringLiteral("OFFENSESTATUS"));
        if (rows->Value(row, QStringLiteral("CombinedApproved")).toString() == u"X") {
            states.insert(QStringLiteral("approved %1").arg(status.toInt()));
            EXPECT_FALSE(rows->Value(row, QStringLiteral("OffenseStatusLookup")).isNull());
        } else if (rows->Value(row, QStringLiteral("CombinedFinish")).toString() == u"X") {
            states.insert(QStringLiteral("finished"));
        } else {
            states.insert(QStringLiteral("not finished"));
        }
        if (rows->Value(row, QStringLiteral("CHECKEDOUT")).toBool())
            states.insert(QStringLiteral("checked out"));
        if (!rows->Value(row, QStringLiteral("Restricted")).isNull())
            states.insert(QStringLiteral("restricted"));
        if (rows->Value(row, QStringLiteral("EnteredInCIC")).toString() == u"Y")
            states.insert(QStringLiteral("in CIC"));
    }
    QSet<QString> expected = {"not finished", "finished", "checked out", "restricted", "in CIC"};
    for (int status = 8001; status <= 8008; ++status)
        expected.insert(QStringLiteral("approved %1").arg(status));
    EXPECT_EQ(states, expected);
}

TEST(Demo, ARestrictedReportAdmitsItsInvestigatorAndNotTheOfficer) {
    const DemoSite site;
    const QVariant restricted =
        site.Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT OffenseNumber FROM CaseRestrictedAccess"));
    ASSERT_FALSE(restricted.isNull());
    EXPECT_EQ(site.Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT CaseNumber FROM CaseRestrictedAccess")),
              restricted);
    for (const auto& [perNo, admitted] :
         {std::pair{site::DemoAdministrator.perNo, true}, {site::DemoOfficer.perNo, false}}) {
        SCOPED_TRACE(perNo);
        EXPECT_EQ(
            site.Value(QStringLiteral("UserAccess"),
                       QStringLiteral(
                           "SELECT fntv_PersonHasOffenseAccess(:OffenseNo, :PerNo) AS HasAccess"),
                       {{QStringLiteral("OffenseNo"), restricted},
                        {QStringLiteral("PerNo"), QLatin1String(perNo)}})
                .toBool(),
            admitted);
    }
}

// What the offense data module reads when it starts.
TEST(Demo, TheReportModuleFindsItsConfiguration) {
    struct Case {
        const char* database;
        const char* statement;
        int atLeast;
    };
    const Case cases[] = {
        {"CFG", "SELECT * FROM FSS_AFIS WHERE INACTIVE = 0", 4},
        {"CFG", "SELECT * FROM FssUcrNibrsXref WHERE TypeID = 1", 4},
        {"CFG", "SELECT * FROM FssUcrNibrsXref WHERE TypeID = 2", 4},
        {"CFG", "SELECT * FROM CfgUcrNibrsChoices", 8},
        {"CFG", "SELECT * FROM FSS_Category", 4},
        {"CFG", "SELECT * FROM CFGGOC", 2},
        {"CFG", "SELECT * FROM CfgOffenseReportPersonType WHERE Enabled = 1", 4},
        {"OFFENSE", "SELECT * FROM OFF_NARI", 2},
        {"CFG", "SELECT * FROM CFGRACE R JOIN CFGRACE_FBI F ON F.RACE_ID = R.FBI_KEYLINK", 2},
        {"CFG", "SELECT * FROM CFGHAIR R JOIN CFGHAIR_FBI F ON F.HAIR_ID = R.FBI_KEYLINK", 2},
        {"CFG", "SELECT * FROM CFGEYES R JOIN CFGEYES_FBI F ON F.EYES_ID = R.FBI_KEYLINK", 2},
        {"CFG", "SELECT * FROM CFGGEND R JOIN CFGGEND_FBI F ON F.FBI_KEYLINK = R.FBI_KEYLINK", 2},
        {"CFG",
         "SELECT * FROM CfgAgencyUCRSystemMap M JOIN CFGAGNCY A ON A.UNIQUEKEY = M.FK_Agency "
         "WHERE A.[PRIMARY] = 1 AND A.UseNIBRS = 1 AND A.ServerKey IS NOT NULL",
         1},
        {"CFG", "SELECT * FROM CfgChoices WHERE GroupID = 8", 8},
        {"CFG",
         "SELECT * FROM CfgChoices WHERE ChoiceID = 88001 OR ChoiceID = 108001 OR ChoiceID = "
         "111001",
         3},
        {"CFG", "SELECT * FROM CfgChoices WHERE GroupID = 8 AND [Default] = 1", 1},
        {"CFG", "SELECT * FROM SharedINI WHERE VariableGroup = 'JuvenileAges'", 3},
        {"CFG", "SELECT * FROM SharedINI WHERE VariableGroup = 'RMS_SectionCfg'", 2},
        {"CFG",
         "SELECT * FROM SharedINI WHERE VariableGroup = 'CIC.Entry' AND VariableValue = 'False'",
         1},
        {"CFG",
         "SELECT * FROM SharedINI WHERE VariableGroup = 'Printing' AND VariableId = "
         "'DisseminationLog'",
         1},
        {"CFG", "SELECT * FROM ConnectLib WHERE ProgramID = 'Cfg' AND UseInitial = 0", 1},
        {"CFG", "SELECT * FROM ConnectLib", 13},
        {"CFG", "SELECT * FROM CfgNumberSequence WHERE NumberType = 'OFF'", 2},
        {"CAD", "SELECT * FROM vwtv_CfgGeoAreaNames WHERE GEO_PRIMARY_NAME = 'ZONE'", 1},
        {"CAD", "SELECT * FROM vwtv_OffenseDispoCodes", 3},
        {"MOBILEFORMSSERVER", "SELECT * FROM CfgRMSDefaults", 1},
        {"EMPMAST",
         "SELECT * FROM EMPMAST WHERE HIDE = 0 AND ISAPPARATUS = 0 AND CALLNO IS NOT NULL", 4},
        {"EMPMAST", "SELECT * FROM SavedSearches WHERE PerNo = '00100'", 1},
        {"UserAccess", "SELECT * FROM UAMODULES", 32},
        {"OFFENSE", "SELECT * FROM OFF_USER WHERE FORWARDTO IS NOT NULL", 2},
        {"OFFENSE", "SELECT * FROM Off_Per WHERE ECSOID LIKE 'NOLINK%'", 1},
        {"OFFENSE",
         "SELECT * FROM Off_Per P JOIN Arr_Per A ON A.OffenseReportPersonUniqueFKey = P.UNIQUEKEY",
         1},
        {"OFFENSE", "SELECT * FROM Off_Prp P JOIN PAWN_PRP W ON W.SERNO = P.SERNO", 1},
        {"OFFENSE",
         "SELECT * FROM Off_Per P JOIN MNI M ON M.ECSOID = P.ECSOID JOIN VehiclePerson L ON "
         "L.PersonKey = M.UniqueKey JOIN Vehicle V ON V.UniqueKey = L.VehicleKey",
         1},
        {"OFFENSE",
         "SELECT * FROM Offense O JOIN CIC_Entry C ON C.ReportFKey = O.UniqueKey WHERE "
         "O.EnteredInCIC = 'Y'",
         1},
    };
    const DemoSite site;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_GE(site.Query(QLatin1String(c.database), QLatin1String(c.statement))->RowCount(),
                  c.atLeast);
    }
    EXPECT_EQ(site.Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(*) FROM Off_Per WHERE fntv_IsJuvenile2(DOB, "
                                        "NULL, :Now, CODE) = 1"),
                         {{QStringLiteral("Now"), server::Now()}})
                  .toInt(),
              1);
    for (const char* list : {"tvsp_GetOffenseReportPropertyFirearmFinishList",
                             "tvsp_GetOffenseReportPropertyFirearmTypeList"}) {
        db::Parameters call;
        EXPECT_GE(site.Connect(QStringLiteral("RMS"))
                      ->CallProcedure(QLatin1String(list), call)
                      ->RowCount(),
                  2);
    }
    db::Parameters call = {
        {QStringLiteral("@LookupName"), QStringLiteral("OffenseReportDrugTaskForceRelated")}};
    EXPECT_EQ(site.Connect(QStringLiteral("MOBILEFORMSSERVER"))
                  ->CallProcedure(QStringLiteral("sptv_GetMFCfgLookupChoicesList"), call)
                  ->RowCount(),
              2);
}

TEST(Demo, TheCallHistoryOfTheLastSevenDaysHasCallsWithoutReports) {
    const DemoSite site;
    const QDateTime today(server::Now().date(), QTime(0, 0), Qt::UTC);
    const auto calls = site.Query(
        QStringLiteral("OFFENSE"),
        QStringLiteral(
            "SELECT C.UniqueKey, C.OffenseNo, OccurHouseNumber FROM "
            "fntv_GetOffenseCallHistory(:From, :To, NULL, NULL, NULL) C "
            "LEFT JOIN Offense O ON (O.OffenseNo = C.OffenseNo) WHERE O.OffenseNo IS NULL"),
        {{QStringLiteral("From"), today.addDays(-7)}, {QStringLiteral("To"), today.addDays(1)}});
    ASSERT_GE(calls->RowCount(), 1);
    const QString house = calls->Value(0, 2).toString();
    EXPECT_EQ(house.size(), 8);
    EXPECT_TRUE(house.startsWith(u' ')) << "right-aligned";
}

TEST(Demo, NumbersCarryOnAfterTheDemoAndTheGeneratedReports) {
    const DemoSite site;
    site::GenerateReports(site, 40, server::Now(), [](qint64) {});
    EXPECT_EQ(site.Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(*) FROM Off_Per P JOIN Offense O "
                                        "ON O.UniqueKey = P.OffenseReportUniqueFKey "
                                        "WHERE O.OFFDESC NOT LIKE 'Stolen%'"))
                  .toInt(),
              80);
    EXPECT_EQ(site.Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(DISTINCT OffenseStatus) FROM Offense"))
                  .toInt(),
              8);
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    db::Parameters call = {{QStringLiteral("@NumberType"), QStringLiteral("OFF")},
                           {QStringLiteral("@Agency"), QLatin1String(site::DemoAgency)},
                           {QStringLiteral("@ServerKey"), site.ServerKey()},
                           {QStringLiteral("@NextNumber"), QString()}};
    cfg->CallProcedure(QStringLiteral("tvsp_GetNextNumber"), call);
    ASSERT_EQ(call.Value(db::ReturnValueName).toInt(), 0);
    const QString next = call.Value(QStringLiteral("@NextNumber")).toString();
    EXPECT_EQ(NormalizeReportNumber(next), next);
    for (const char* table : {"Offense", "CADCall"})
        EXPECT_TRUE(site.Value(QStringLiteral("OFFENSE"),
                               QStringLiteral("SELECT OffenseNo FROM %1 WHERE OffenseNo = :Next")
                                   .arg(QLatin1String(table)),
                               {{QStringLiteral("Next"), next}})
                        .isNull())
            << table;
    const auto numbers =
        site.Query(QStringLiteral("OFFENSE"), QStringLiteral("SELECT OFFENSENO FROM Offense"));
    for (qsizetype row = 0; row < numbers->RowCount(); ++row) {
        const QString number = numbers->Value(row, 0).toString().trimmed();
        EXPECT_EQ(NormalizeReportNumber(number), number);
    }
}

}  // namespace
