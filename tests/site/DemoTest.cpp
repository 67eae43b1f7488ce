/*
 * Checks that a site seeded with the demo holds what the program's forms, lists, procedures and
 * reports read. Each test makes a fresh site, on a laptop's site for the laptop's configuration,
 * and runs statements against a named database. Expected rows are written as text with the columns
 * joined by '|', so the figures and texts here follow the seed and change with it. Tests that call
 * GenerateReports count before and after, or look only past the demo's last number, to keep the
 * generated rows apart from the seeded ones. Dates come from server::Now(), as the seed's do.
 */
#include "foundation/fmDisseminationLog.h"
#include "foundation/utTvUtils.h"
#include "platform/ui/Modal.h"
#include "server/Site.h"
#include "site/DemoSeed.h"
#include "site/ReportGenerator.h"
#include "tests/support/DemoSite.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

namespace {

using test::DemoSite;

// The demo on a laptop's site.
class LaptopDemoSite : public test::TestSite {
public:
    // Hands the base class a function that fills the site's folder. CreateSite's result goes on to
    // SeedDemo, and both are given the same kind, so that the seed fits the databases that were
    // made.
    LaptopDemoSite()
        : TestSite(QStringLiteral("laptop-demo"), [](const QString& folder) {
              const auto kind = server::SiteKind::Mobile;
              site::SeedDemo(server::SiteFolder(folder),
                             server::CreateSite(folder, QString(), kind), server::Now(), kind);
          }) {}
};

// Holds only what goes into tvsp_Login. The call adds its return value and @PasswordExpired to the
// same object, which is why the test reads names from it that aren't set here.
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
        // A null value stands for a user who has no level for the offense reports.
        QVariant reportsLevel;
    };
    const Case cases[] = {{site::DemoAdministrator, false, QStringLiteral("FA")},
                          {site::DemoOfficer, false, QStringLiteral("LA")},
                          {site::DemoClerk, true, QVariant()},
                          {site::DemoDeputy, false, QStringLiteral("FA")}};
    const DemoSite site;
    const auto empMast = site.Connect(QStringLiteral("EMPMAST"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.userName);
        // Made anew for each user, since the call writes its results into it and one user's must
        // not be read as the next one's.
        db::Parameters call = LoginCall(c.user.userName, c.user.password);
        empMast->CallProcedure(QStringLiteral("tvsp_Login"), call);
        // Here a value other than zero means that the login succeeded; tvsp_GetNextNumber, further
        // down, reports success with 0. The clerk's expired password still logs in and is only
        // marked as expired.
        EXPECT_NE(call.Value(db::ReturnValueName).toInt(), 0);
        EXPECT_EQ(call.Value(QStringLiteral("@PasswordExpired")).toBool(), c.expired);
        EXPECT_EQ(site.Value(QStringLiteral("UserAccess"),
                             QStringLiteral(
                                 "SELECT [Level] FROM AccessV4 WHERE PerNo = :PerNo AND Suite = "
                                 "'RMS' AND Module = 'OFFENSE' AND Section = 'OFFENSE_REPORTS'"),
                             {{QStringLiteral("PerNo"), QLatin1String(c.user.perNo)}}),
                  c.reportsLevel);
    }
    // Counts over all suites and modules, so each full right given to or taken from the
    // administrator in the seed changes this number.
    EXPECT_EQ(
        site.Value(QStringLiteral("UserAccess"),
                   QStringLiteral(
                       "SELECT COUNT(*) FROM AccessV4 WHERE PerNo = :PerNo AND [Level] = 'FA'"),
                   {{QStringLiteral("PerNo"), QLatin1String(site::DemoAdministrator.perNo)}})
            .toInt(),
        24);
    // ADMIN and DEPUTY submit evidence; OFFICER does not.
    EXPECT_EQ(site.Rows(QStringLiteral("UserAccess"),
                        QStringLiteral("SELECT PerNo, [Level] FROM AccessV4 WHERE Section = "
                                       "'EVP_SUBMITPRINT' ORDER BY PerNo")),
              (QStringList{QLatin1String(site::DemoAdministrator.perNo) + u"|FA"_qs,
                           QLatin1String(site::DemoDeputy.perNo) + u"|FA"_qs}));
}

// The main list: every colour of the status column, a checked-out report, a
// restricted one and one entered in the crime-information center.
TEST(Demo, TheMainListShowsEveryReportState) {
    const DemoSite site;
    // CombinedFinish is 'X' from approval status 1 on and CombinedApproved only at 2, so an
    // approved report has both marks. The lookups are left joins, which keep a report in the list
    // when its status has no choice.
    const auto rows = site.Query(
        QStringLiteral("OFFENSE"),
        QStringLiteral(
            "SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, "
            "A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, "
            "A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, "
            "A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, "
            "A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, "
            "A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, "
            "A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, "
            "A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,\n"
            "  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 "
            "THEN 'X' ELSE '' END,\n"
            "  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 "
            "THEN 'X' ELSE '' END,\n"
            "  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,\n"
            "  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, "
            "EC.LongDescr AS ExceptClearTypeLookup\n"
            "FROM Offense A (readuncommitted)\n"
            "LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus\n"
            "LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType\n"
            "LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType\n"
            "WHERE\n1=1\n\nORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC"));
    const QString restricted =
        site.Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT OffenseNumber FROM CaseRestrictedAccess"))
            .toString();
    // A set, because several reports may be in the same state; what counts is that each state
    // occurs at least once.
    QSet<QString> states;
    for (qsizetype row = 0; row < rows->RowCount(); ++row) {
        const auto value = [&](const char* column) {
            return rows->Value(row, QLatin1String(column));
        };
        // Approved has to be asked first: such a report is marked as finished too and would
        // otherwise be taken for one that still waits for approval.
        if (value("CombinedApproved").toString() == u"X") {
            states.insert(QStringLiteral("approved %1").arg(value("OFFENSESTATUS").toInt()));
            // An approved report's status must have a row in CfgChoices, or the list would show no
            // text for it.
            EXPECT_FALSE(value("OffenseStatusLookup").isNull());
        } else if (value("CombinedFinish").toString() == u"X") {
            states.insert(QStringLiteral("finished"));
        } else {
            states.insert(QStringLiteral("not finished"));
        }
        // These three come on top of the approval state, so one report can add several entries to
        // the set.
        if (value("CHECKEDOUT").toBool()) states.insert(QStringLiteral("checked out"));
        if (value("OFFENSENO") == restricted) states.insert(QStringLiteral("restricted"));
        if (value("CICIndex").toInt() == 7) states.insert(QStringLiteral("in CIC"));
    }
    // Five states and the eight approved statuses 8001 to 8008 make thirteen entries. The sets
    // must be equal, so an approved report with a status outside that range fails as much as a
    // missing one.
    QSet<QString> expected = {"not finished", "finished", "checked out", "restricted", "in CIC"};
    for (int status = 8001; status <= 8008; ++status)
        expected.insert(QStringLiteral("approved %1").arg(status));
    EXPECT_EQ(states, expected);
}

// The status steps' material: the deputy's rights end at the reports, each
// location category leads to its types, and a report before and after
// finishing with narratives to match; the demo validates no address.
// The header's description box shows the report's disposition by its code.
TEST(Demo, EachReportsDescriptionIsItsOffenseDisposition) {
    const DemoSite site;
    // Code and text must agree with the same disposition row. A report with the code of one
    // disposition and the description of another drops out of the join, and the count falls below
    // nine.
    EXPECT_EQ(site.Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(*) FROM Offense O JOIN "
                                        "CAD.dbo.vwtv_OffenseDispoCodes D ON D.Code = O.DISP01 "
                                        "AND D.DESCRIPT = O.OFFDESC"))
                  .toInt(),
              9);
}

// The three parts don't depend on one another: the deputy's rights, the location categories with
// the choices they lead to, and reports before and after finishing.
TEST(Demo, TheStatusStepsHaveTheirUserReportsAndLocationChoices) {
    const DemoSite site;
    const auto deputy = site.Query(
        QStringLiteral("UserAccess"),
        QStringLiteral("SELECT Module, Section, [Level] FROM AccessV4 WHERE PerNo = '00400' "
                       "ORDER BY Section, Module"));
    // Each right becomes "module section level", but the rows are ordered by section first. So the
    // two RUN rights stand together, SRR's before VOLKERY's, and VOLKERY's ATTACHMENTS comes
    // before OFFENSE's CIC.
    QStringList rights;
    for (int row = 0; row < deputy->RowCount(); ++row)
        rights << QStringList{deputy->Value(row, 0).toString(), deputy->Value(row, 1).toString(),
                              deputy->Value(row, 2).toString()}
                      .join(u' ');
    // Subject-resistance reports in full, their approval not at all; the
    // case-management variation, whose link viewers he sees, with solvability
    // and attachments to look at and time to log.
    EXPECT_EQ(rights, (QStringList{"VOLKERY ATTACHMENTS LA", "OFFENSE CIC FA",
                                   "OFFENSE EVP_SUBMITPRINT FA", "OFFENSE OFFENSE_REPORTS FA",
                                   "SRR RUN FA", "VOLKERY RUN FA", "VOLKERY SOLVABILITY LA",
                                   "VOLKERY TIME_ENTRY_ADD FA"}));

    // A category's SubGroupID is the GroupID of its location types. The third column counts the
    // defaults in that group: with 0 no type would be preselected, with 2 it would be open which
    // one is meant.
    const auto categories = site.Query(
        QStringLiteral("CFG"),
        QStringLiteral("SELECT C.ChoiceID, C.SubGroupID, (SELECT COUNT(*) FROM CfgChoices T "
                       "WHERE T.GroupID = C.SubGroupID AND T.[Default] = 1) FROM CfgChoices C "
                       "WHERE C.GroupID = 3"));
    ASSERT_EQ(categories->RowCount(), 3);
    for (qsizetype row = 0; row < categories->RowCount(); ++row)
        EXPECT_EQ(categories->Value(row, 2).toInt(), 1) << categories->Value(row, 0).toInt();
    // Group 39 holds the ethnicities, no location types.
    EXPECT_EQ(site.Rows(QStringLiteral("CFG"),
                        QStringLiteral("SELECT LongDescr FROM CfgChoices WHERE GroupID = 39 "
                                       "ORDER BY ChoiceID")),
              QStringList({QStringLiteral("Hispanic or Latino"),
                           QStringLiteral("Not Hispanic or Latino"), QStringLiteral("Unknown")}));

    // The checks below go by row number, which the ORDER BY settles: theft sorts before vandalism,
    // and the report that isn't finished has to come last.
    const auto narratives = site.Query(
        QStringLiteral("OFFENSE"),
        QStringLiteral("SELECT O.OFFDESC, O.FINISHED, N.FINISHED FROM Offense O JOIN Off_Nar N "
                       "ON N.OffenseReportUniqueFKey = O.UNIQUEKEY WHERE O.OFFDESC IN "
                       "('Vandalism', 'Theft from a vehicle') ORDER BY O.OFFDESC"));
    ASSERT_EQ(narratives->RowCount(), 3);
    // The report marks finishing with the text 'X' and the narrative with a true value, so the two
    // columns are read differently. Both must say the same for one report.
    EXPECT_EQ(narratives->Value(2, 1).toString().trimmed(), QString());
    EXPECT_FALSE(narratives->Value(2, 2).toBool());
    for (qsizetype row : {0, 1}) {
        EXPECT_EQ(narratives->Value(row, 1).toString(), QStringLiteral("X"));
        EXPECT_TRUE(narratives->Value(row, 2).toBool());
    }
}

// The demo validates addresses against its dispatch geography: its site file
// leaves address validation on.
TEST(Demo, TheSiteFileLeavesGeoValidationOn) {
    // The site is made by hand in a folder of the test, since it is the ini file on disk that is
    // read here and not a database.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    site::SeedDemo(server::SiteFolder(folder.path()), server::CreateSite(folder.path(), QString()),
                   server::Now());
    QFile ini(server::SiteFolder(folder.path()).IniFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The setting must not be mentioned at all. An entry that switched validation on would fail
    // here as well.
    EXPECT_FALSE(ini.readAll().contains("GeoValidation"));
}

TEST(Demo, ARestrictedReportAdmitsItsInvestigatorAndNotTheOfficer) {
    const DemoSite site;
    const QVariant restricted =
        site.Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT OffenseNumber FROM CaseRestrictedAccess"));
    // Without this, two missing values would be equal in the next check, and the access check
    // would ask about no report.
    ASSERT_FALSE(restricted.isNull());
    // The case number and the offense number of a restricted case are the same, so either of them
    // leads to it.
    EXPECT_EQ(site.Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT CaseNumber FROM CaseRestrictedAccess")),
              restricted);
    for (const auto& [perNo, admitted] :
         {std::pair{site::DemoAdministrator.perNo, true}, {site::DemoOfficer.perNo, false}}) {
        SCOPED_TRACE(perNo);
        // The function is called through UserAccess with its full name, Offense.dbo, and so also
        // shows that a function of another database can be reached.
        EXPECT_EQ(
            site.Value(QStringLiteral("UserAccess"),
                       QStringLiteral(
                           "SELECT Offense.dbo.fntv_PersonHasOffenseAccess (:OffenseNo, :PerNo) AS "
                           "HasAccess"),
                       {{QStringLiteral("OffenseNo"), restricted},
                        {QStringLiteral("PerNo"), QLatin1String(perNo)}})
                .toBool(),
            admitted);
    }
}

// One arrest report waits for its offense report: its offense number was
// drawn from the sequence and no report has it, its incident has the dispatch
// report-number row, and it has a person, a charge and a probable cause.
TEST(Demo, TheRestrictedCaseHasItsTeamTasksSolvabilityAndLoggedHours) {
    const DemoSite site;
    const QString offense = QStringLiteral("OFFENSE");
    // All statements below bind this number as :No, so they look at the restricted case whichever
    // number the seed gave it.
    const QVariant number =
        site.Value(offense, QStringLiteral("SELECT OffenseNumber FROM CaseRestrictedAccess"));
    const auto rows = [&](const char* sql) {
        return site.Rows(offense, QString::fromLatin1(sql), {{QStringLiteral("No"), number}});
    };
    // Ordered by the role's priority and not by person, so the lead investigator comes first.
    EXPECT_EQ(rows("SELECT T.PerNo, R.Description FROM CaseInvTeam T JOIN CfgCaseRoles R ON "
                   "R.ChoiceID = T.RoleID WHERE T.CaseNumber = :No ORDER BY R.Priority"),
              (QStringList{QStringLiteral("00100|Lead Investigator"),
                           QStringLiteral("00400|Assisting Investigator")}));
    // False sorts before true: the case has one open task and one completed one.
    EXPECT_EQ(rows("SELECT Completed FROM CaseInvTasks WHERE CaseNumber = :No ORDER BY Completed"),
              (QStringList{QStringLiteral("false"), QStringLiteral("true")}));
    EXPECT_EQ(rows("SELECT ReviewDays FROM CaseSolvability WHERE CaseNumber = :No"),
              QStringList{QStringLiteral("30")});
    // Adds up the administrator's entries only, so hours that others log on the case don't change
    // the sum.
    EXPECT_EQ(rows("SELECT SUM(InvestigationHours) FROM CaseInvTimeLog WHERE CaseNumber = :No "
                   "AND PerNo = '00100'"),
              QStringList{QStringLiteral("3.75")});
    EXPECT_EQ(site.Value(offense, QStringLiteral("SELECT COUNT(*) FROM CfgSolvabilityQuestions "
                                                 "WHERE Include = 1"))
                  .toInt(),
              7);
    EXPECT_EQ(site.Value(offense, QStringLiteral("SELECT COUNT(*) FROM CfgCaseActivity"))
                  .toInt(),
              5);
}

TEST(Demo, AnArrestReportIsReadyForImport) {
    const DemoSite site;
    // An arrest qualifies if it names an offense number, has no link to a report, the number is in
    // no report, and CADCall_RepNo pairs that number with the incident kept in the arrest's Other
    // column. The IsNull calls let NULL and an empty text count alike.
    const QStringList ready = site.Rows(
        QStringLiteral("OFFENSE"),
        QStringLiteral(
            "SELECT A.ArrestNo, A.OffenseNo, A.Other FROM Arrest..Arrest A WHERE "
            "IsNull(A.OffenseNo, '') <> '' AND IsNull(A.OffenseReportUniqueFKey, '') = '' AND "
            "A.OffenseNo NOT IN (SELECT OffenseNo FROM Offense..Offense) AND EXISTS (SELECT 1 "
            "FROM CAD..CADCall_RepNo R WHERE R.OffenseNo = A.OffenseNo AND R.IncidentNo = "
            "A.Other)"));
    // One match only, so that front() below is the report that is meant.
    ASSERT_EQ(ready.size(), 1);
    const QStringList values = ready.front().split(u'|');
    const QString arrestNo = values.at(0), offenseNo = values.at(1);
    // The number must already have been drawn from its year's sequence, or a later report could be
    // given the same one. From SO26OFF000001 the last six digits give 1, and the two after the
    // agency give 26 and so the year 2026.
    EXPECT_LE(offenseNo.right(6).toInt(),
              site.Value(QStringLiteral("CFG"),
                         QStringLiteral("SELECT LastNumber FROM CfgNumberSequence WHERE "
                                        "NumberType = 'OFF' AND SequenceYear = :Year"),
                         {{QStringLiteral("Year"), 2000 + offenseNo.mid(2, 2).toInt()}})
                  .toInt());
    // The import needs exactly one row in each of these tables for the arrest; two persons would
    // fail as well as none.
    for (const char* table : {"Arr_Per", "Arr_Afss", "Arr_PC"})
        EXPECT_EQ(site.Value(QStringLiteral("ARREST"),
                             QStringLiteral("SELECT Count(*) FROM ") + QLatin1String(table) +
                                 QStringLiteral(" WHERE ArrestNo = :No"),
                             {{QStringLiteral("No"), arrestNo}})
                      .toInt(),
                  1)
            << table;
}

// What the offense data module reads when it starts.
TEST(Demo, TheReportModuleFindsItsConfiguration) {
    struct Case {
        const char* database;
        const char* statement;
        // A lower limit and not an exact count, so the seed can grow without a change here. The
        // limit is above 1 where a list needs a choice to be of use.
        int atLeast;
    };
    // The database is the one the connection is opened for; a statement may still read tables of
    // others, as OFFENSE's do with MNI and Vehicle. The joins matter as much as the counts: they
    // return nothing if the seeded keys don't meet.
    const Case cases[] = {
        {"CFG",
         "SELECT REF_NUM, ChargeNum, FSN, AON, ACL, ACD, JUV, FCICCODEV, FSDESC, VIOLATIONCODE, "
         "UNIQUEKEY FROM FSS_AFIS (readuncommitted) WHERE Inactive = 0 ORDER BY FSN",
         4},
        {"CFG", "SELECT * FROM CFGAGNCY ORDER BY ORG_ABBREV", 1},
        {"CFG", "SELECT * FROM CfgChoices ORDER BY GroupID, Priority, LongDescr", 20},
        {"CFG", "SELECT * FROM CFGHAIR (readuncommitted) ORDER BY CODE", 2},
        {"CFG", "SELECT * FROM CFGEYES (readuncommitted) ORDER BY CODE", 2},
        {"CFG", "SELECT * FROM CFGRACE (readuncommitted) ORDER BY RACE", 2},
        {"CFG", "SELECT * FROM CFGGEND (readuncommitted) ORDER BY GENDER", 2},
        {"CFG", "SELECT * FROM FssUcrNibrsXref WHERE TypeID = 1", 4},
        {"CFG", "SELECT * FROM FssUcrNibrsXref WHERE TypeID = 2", 4},
        {"CFG", "SELECT * FROM CfgUcrNibrsChoices", 8},
        {"CFG", "SELECT * FROM FSS_Category", 4},
        {"CFG", "SELECT * FROM CFGGOC ORDER BY GOC", 14},
        {"CFG",
         "SELECT * FROM CfgOffenseReportPersonType (READUNCOMMITTED) WHERE 1 = 1  ORDER BY "
         "Enabled DESC, Description",
         4},
        {"OFFENSE", "SELECT * FROM OFF_NARI ORDER BY DESCRIPTION", 4},
        {"OFFENSE", "SELECT * FROM vwtv_OffenseDispoCodes ORDER BY CODE", 3},
        {"MOBILEFORMSSERVER",
         "SELECT TOP 1 ISNULL(OffenseReportUseBoatCharges, 0) FROM CfgRMSDefaults WITH (NOLOCK)",
         1},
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
        // The stolen pickup's history entry shows its action and category.
        {"RMS",
         "SELECT * FROM CIC_Entry C JOIN Cfg.dbo.CfgChoices E ON E.ChoiceID = C.EventCategory "
         "WHERE C.ItemCategory = 4 AND C.Method = 0 AND E.LongDescr = 'Entered into CIC'",
         1},
        {"CFG", "SELECT * FROM SharedINI WHERE VariableGroup = 'JuvenileAges'", 3},
        {"CFG", "SELECT * FROM SharedINI WHERE VariableGroup = 'RMS_SectionCfg'", 2},
        {"CFG",
         "SELECT * FROM SharedINI WHERE VariableGroup = 'CIC.Entry' AND VariableValue IN ('True', "
         "'30')",
         2},
        {"CFG",
         "SELECT * FROM SharedINI WHERE VariableGroup = 'Printing' AND VariableId = "
         "'DisseminationLog' AND VariableValue = '1'",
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
        {"UserAccess", "SELECT * FROM UAMODULES", 48},
        {"UserAccess",
         "SELECT * FROM AccessV4 WHERE MODULE = 'VOLKERY' AND LEVEL = 'FA' AND PERNO = '00100'",
         10},
        {"CFG", "SELECT * FROM StateChoices", 3},
        {"OFFENSE", "Select * from OFF_USER\nWhere\n1=1", 2},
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
        // Many cases share a database and a limit, so the statement itself is what tells a failure
        // apart.
        SCOPED_TRACE(c.statement);
        EXPECT_GE(site.Query(QLatin1String(c.database), QLatin1String(c.statement))->RowCount(),
                  c.atLeast);
    }
    // The age is worked out from the date of birth and the time passed in as :Now. The seed is
    // made with server::Now() as well, so the two juveniles remain juveniles whenever the test
    // runs.
    EXPECT_EQ(site.Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(*) FROM Off_Per WHERE fntv_IsJuvenile2(DOB, "
                                        "NULL, :Now, CODE) = 1"),
                         {{QStringLiteral("Now"), server::Now()}})
                  .toInt(),
              2)
        << "HARLAN and the domestic battery's offender";
    for (const char* list : {"tvsp_GetOffenseReportPropertyFirearmFinishList",
                             "tvsp_GetOffenseReportPropertyFirearmTypeList"}) {
        // An empty set is still needed, as CallProcedure takes an object it can write to. A new
        // one for each call keeps results from mixing.
        db::Parameters call;
        EXPECT_GE(site.Connect(QStringLiteral("RMS"))
                      ->CallProcedure(QLatin1String(list), call)
                      ->RowCount(),
                  2);
    }
    db::Parameters call = {
        {QStringLiteral("@LookupName"), QStringLiteral("OffenseReportDrugTaskForceRelated")}};
    EXPECT_EQ(site.Connect(QStringLiteral("MOBILEFORMSSERVER"))
                  ->CallProcedure(
                      QStringLiteral("MobileFormsServer.dbo.sptv_GetMFCfgLookupChoicesList"), call)
                  ->RowCount(),
              2);
}

// What the property editor's lists show: the articles (no vehicle types),
// NCIC codes with a code and a description each, the drug choices, and the
// pawn unit's statuses of a hit.
TEST(Demo, ThePropertyListsHaveTheirArticlesCodesAndChoices) {
    const DemoSite site;
    // Rows are compared whole and in their order, unlike the lower limits of the test before. An
    // article, code or choice added to the seed has to be added here too.
    const struct {
        const char* database;
        const char* statement;
        QStringList rows;
    } cases[] = {
        {"CFG",
         "SELECT Description, Firearm FROM CfgPropertyType WHERE Include = 1 AND Vehicle = 0 "
         "ORDER BY Description",
         {u"BICYCLES|false"_qs, u"COMPUTER HARDWARE/SOFTWARE|false"_qs, u"DRUGS/NARCOTICS|false"_qs,
          u"FIREARMS|true"_qs, u"JEWELRY|false"_qs, u"MONEY|false"_qs}},
        {"CFG",
         "SELECT NCICCODE, DESCRIPT FROM NCICCODE ORDER BY NCICCODE",
         {u"BI|BICYCLE"_qs, u"CP|COMPUTER EQUIPMENT"_qs, u"CU|CURRENCY"_qs,
          u"DR|DRUGS/NARCOTICS"_qs, u"HG|HANDGUN"_qs, u"JW|JEWELRY"_qs}},
        {"CFG",
         "SELECT GroupID, COUNT(*) FROM CfgChoices WHERE GroupID IN (34, 35, 50) GROUP BY "
         "GroupID ORDER BY GroupID",
         {u"34|8"_qs, u"35|8"_qs, u"50|6"_qs}},
        {"CFG",
         "SELECT ChoiceID, LongDescr FROM CfgChoices WHERE GroupID = 108 ORDER BY ChoiceID",
         {u"108001|NEW"_qs, u"108002|UNDER REVIEW"_qs, u"108003|CONFIRMED"_qs,
          u"108004|CLEARED"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(site.Rows(QLatin1String(c.database), QLatin1String(c.statement)), c.rows);
    }
}

// The domestic-violence supplement's medical statuses and statement of rights
// are groups of their own, each choice once, apart from the header's lighting
// conditions.
TEST(Demo, TheSupplementsChoicesReadAsMedicalStatusesAndAStatementOfRights) {
    const DemoSite site;
    // The supplement stores choice numbers only; the next query turns them into texts.
    EXPECT_EQ(site.Rows(u"OFFENSE"_qs,
                        u"SELECT VictimMedical, OffenderMedical, StatementOfRights "
                        "FROM Off_DVSupplement"_qs),
              QStringList{u"103001|103002|63002"_qs});
    // ChoiceID sorts as a number, which puts 63002 before 103001; as text it would come last.
    // 104001 isn't used by the supplement and is read to show that the lighting conditions have a
    // number range of their own. A choice stored twice would add a fifth row.
    EXPECT_EQ(site.Rows(u"CFG"_qs,
                        u"SELECT ChoiceID, LongDescr FROM CfgChoices WHERE ChoiceID IN "
                        "(103001, 103002, 63002, 104001) ORDER BY ChoiceID"_qs),
              (QStringList{u"63002|READ ALOUD AND PROVIDED"_qs, u"103001|Treated at scene"_qs,
                           u"103002|None"_qs, u"104001|Daylight"_qs}));
}

// The stolen vehicle's property: the laptop with its confirmed pawn hit and
// no quantity, owned by DOE and seized from HARLAN, HARLAN's handgun and the
// victim's bicycle, whose serial a pawn shop reported and no hit names yet;
// for the evidence label, HARLAN's seized drug and a found bicycle.
TEST(Demo, TheStolenVehicleHasItsLaptopHandgunAndBicycle) {
    const DemoSite site;
    // A NULL shows as an empty column. The laptop's row, for one, reads: code S, type, NCIC code
    // CP, no quantity, value 1200, property type 40001, the person it was seized from, the owner,
    // no firearm type, hit status 108003, pawn report PT-1001 and one pawned item with its serial.
    // Codes sort downwards, Z, S, F, and serials upwards within a code. A second hit on one
    // property would repeat its row.
    EXPECT_EQ(
        site.Rows(QStringLiteral("OFFENSE"),
                  QStringLiteral(
                      "SELECT P.CODE, T.Description, P.NCICCODE, P.QUANTITY, "
                      "P.[VALUE], P.PropertyType, COALESCE(S.LNAME, ''), COALESCE(W.LNAME, ''), "
                      "COALESCE(P.FirearmType, ''), H.HitStatus, "
                      "COALESCE(H.PawnRepNo, ''), (SELECT COUNT(*) FROM PAWN_PRP K WHERE "
                      "K.SERNO = P.SERNO) FROM Off_Prp P JOIN Offense O ON O.UniqueKey = "
                      "P.OffenseReportUniqueFKey JOIN CfgPropertyType T ON T.UniqueKey = "
                      "P.FK_PropertyType LEFT JOIN Off_Per S ON S.UNIQUEKEY = "
                      "P.PersonSeizedFromFKey LEFT JOIN Off_Per W ON W.UNIQUEKEY = "
                      "P.PersonOwnerFKey LEFT JOIN Pawn_Hit H ON H.OffPropKey = P.UNIQUEKEY "
                      "WHERE O.OFFDESC = 'Stolen vehicle' ORDER BY P.CODE DESC, P.SERNO")),
        (QStringList{u"Z|DRUGS/NARCOTICS|DR|1||40001|HARLAN|||||0"_qs,
                     u"Z|FIREARMS|HG|1|450|40001|HARLAN||PI|||0"_qs,
                     u"S|COMPUTER HARDWARE/SOFTWARE|CP||1200|40001|HARLAN|DOE||108003|PT-1001|1"_qs,
                     u"S|BICYCLES|BI|1|650|40001||DOE||||1"_qs,
                     u"F|BICYCLES|BI|1||40001||||||0"_qs}));
    // The inner joins drop property without a drug type or a measurement, so only the seized drug
    // remains. Fixing the groups, 34 for types and 35 for units, makes sure that each number comes
    // from the right list.
    EXPECT_EQ(site.Rows(QStringLiteral("OFFENSE"),
                        QStringLiteral("SELECT T.LongDescr, P.DrugQuantity1, M.LongDescr FROM "
                                       "Off_Prp P JOIN CFG..CfgChoices T ON T.GroupID = 34 AND "
                                       "T.ChoiceID = P.DrugType1 JOIN CFG..CfgChoices M ON "
                                       "M.GroupID = 35 AND M.ChoiceID = P.DrugMeasurement1")),
              QStringList{u"Cocaine|2.5|Gram"_qs});
}

// The evidence system: three drop-off points and a vault, and analysis
// types and statuses with one of each retired.
TEST(Demo, TheEvidenceSystemHasItsLocationsAndAnalysisCodes) {
    const DemoSite site;
    // ROOM is read with COALESCE to 'null' to tell a missing room from an empty one: the annex has
    // an empty text there, or its row would read "ANNEX|null|DROP BOX 2". The retired status and
    // type stay in their tables with Include false.
    const struct {
        const char* statement;
        QStringList rows;
    } cases[] = {
        {"SELECT LOCNO, BUILDING, COALESCE(ROOM, 'null'), COALESCE(SUBLOC1, ''), DropOffPoint "
         "FROM EVP_LOC ORDER BY LOCNO",
         {u"1|EVIDENCE ROOM|LOCKER A||true"_qs, u"2|EVIDENCE ROOM|LOCKER B||true"_qs,
          u"3|ANNEX||DROP BOX 2|true"_qs, u"4|VAULT|SHELF 3||false"_qs}},
        {"SELECT Description, Include, [Default] FROM CFG_AnalysisStatus ORDER BY Description",
         {u"Complete|true|false"_qs, u"In Progress|true|false"_qs, u"Obsolete|false|false"_qs,
          u"Pending|true|true"_qs}},
        {"SELECT Description, Include FROM CFG_AnalysisType ORDER BY Description",
         {u"Ballistics|false"_qs, u"DNA|true"_qs, u"Drug Analysis|true"_qs,
          u"Latent Prints|true"_qs}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(site.Rows(QStringLiteral("EVIDENCE"), QLatin1String(c.statement)), c.rows);
    }
}

// Every report vehicle's owner type and involvement are codes the vehicles
// grid names; the witness's car belongs to an "other" owner.
TEST(Demo, ReportVehiclesCarryTheVehicleCodes) {
    const DemoSite site;
    const QSet<QString> owners{u"B"_qs, u"V"_qs, u"S"_qs, u"O"_qs};
    // The asterisk in V* and T* is part of the code and no wildcard; contains() compares whole
    // texts.
    const QSet<QString> involvements{u"UC"_qs, u"SV"_qs, u"V*"_qs, u"BV"_qs, u"DV"_qs,
                                     u"RV"_qs, u"AV"_qs, u"IV"_qs, u"ST"_qs, u"T*"_qs,
                                     u"LT"_qs, u"RT"_qs, u"AW"_qs, u"BU"_qs};
    // COALESCE turns a missing code into an empty text, which is in neither set, so a vehicle
    // without a code fails the check.
    const QStringList rows = site.Rows(
        QStringLiteral("OFFENSE"),
        QStringLiteral("SELECT COALESCE(CODE1, ''), COALESCE(CODE2, ''), COALESCE(TAG, '') "
                       "FROM Off_Veh ORDER BY UNIQUEKEY"));
    // With no vehicles the loop would check nothing and pass.
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows) {
        SCOPED_TRACE(row.toStdString());
        // split keeps empty parts, so both codes can be read by position even when one of them or
        // the tag is empty.
        const QStringList codes = row.split(u'|');
        EXPECT_TRUE(owners.contains(codes[0]));
        EXPECT_TRUE(involvements.contains(codes[1]));
    }
    EXPECT_TRUE(rows.contains(u"O|AW|QRT482"_qs));
}

// The call-history import's list of the last seven days, with its dates as
// the form puts them into the statement.
TEST(Demo, TheCallHistoryOfTheLastSevenDaysHasCallsWithoutReports) {
    const DemoSite site;
    const QDate today = server::Now().date();
    // Month and day are padded to two digits, so 3 December 2026 becomes "12/03/2026 00:00:00".
    const auto usDate = [](const QDate& date) {
        return QStringLiteral("%1/%2/%3 00:00:00")
            .arg(date.month(), 2, 10, QLatin1Char('0'))
            .arg(date.day(), 2, 10, QLatin1Char('0'))
            .arg(date.year());
    };
    // The range ends at midnight of tomorrow, so that today's calls are in it: on 10 December it
    // runs from 12/03 to 12/11. The left join with O.OffenseNo IS NULL keeps only the calls whose
    // number has no report yet.
    const auto calls = site.Query(
        QStringLiteral("OFFENSE"),
        QStringLiteral(
            "SELECT C.UniqueKey, C.OffenseNo, IncidentNo, OfficerCallNo, ReceivedDate, "
            "ReceivedTime, OccurStreetName, OccurHouseNumber, OccurStreetDirection, "
            "OccurAptLotNumber, OccurCity, OccurGeoArea, OccurGeoLawSub1, OccurGeoLawSub2, "
            "OccurGeoLawSub3\n"
            "FROM CAD.dbo.fntv_GetOffenseCallHistory('%1', '%2', NULL, NULL, NULL) C\n"
            "LEFT JOIN Offense.dbo.Offense O (readuncommitted) ON (O.OffenseNo = C.OffenseNo)\n"
            "WHERE O.OffenseNo IS NULL\n"
            "ORDER BY YEAR(ReceivedDate) DESC, C.OffenseNo DESC")
            .arg(usDate(today.addDays(-7)), usDate(today.addDays(1))));
    // Guards the access to the first row below.
    ASSERT_GE(calls->RowCount(), 1);
    const QString house = calls->Value(0, QStringLiteral("OccurHouseNumber")).toString();
    // The house number fills a fixed width of eight with blanks on its left, and the import gets
    // it in that form.
    EXPECT_EQ(house.size(), 8);
    EXPECT_TRUE(house.startsWith(u' ')) << "right-aligned";
}

TEST(Demo, NumbersCarryOnAfterTheDemoAndTheGeneratedReports) {
    const DemoSite site;
    // Leaves out persons of reports whose description begins with 'Stolen'. The same condition
    // holds before and after, so only the difference counts.
    const auto persons = [&site] {
        return site
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT COUNT(*) FROM Off_Per P JOIN Offense O "
                                  "ON O.UniqueKey = P.OffenseReportUniqueFKey "
                                  "WHERE O.OFFDESC NOT LIKE 'Stolen%'"))
            .toInt();
    };
    const int demoPersons = persons();
    // The function passed last receives a number while the reports are written, which this test
    // has no use for.
    site::GenerateReports(site, 40, server::Now(), [](qint64) {});
    // 40 reports with two persons each make 80.
    EXPECT_EQ(persons() - demoPersons, 80);
    // Counts the seeded and the generated reports together. DISTINCT skips NULL, so reports
    // without a status don't add a ninth value.
    EXPECT_EQ(site.Value(QStringLiteral("OFFENSE"),
                         QStringLiteral("SELECT COUNT(DISTINCT OffenseStatus) FROM Offense"))
                  .toInt(),
              8);
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    // @NextNumber goes in empty and is filled by the call, so it must be in the set beforehand.
    db::Parameters call = {{QStringLiteral("@NumberType"), QStringLiteral("OFF")},
                           {QStringLiteral("@Agency"), QLatin1String(site::DemoAgency)},
                           {QStringLiteral("@ServerKey"), site.ServerKey()},
                           {QStringLiteral("@NextNumber"), QString()}};
    cfg->CallProcedure(QStringLiteral("tvsp_GetNextNumber"), call);
    // Asserted, since after a failed call @NextNumber would hold no number for the checks below.
    ASSERT_EQ(call.Value(db::ReturnValueName).toInt(), 0);
    const QString next = call.Value(QStringLiteral("@NextNumber")).toString();
    // A number in its normal form comes back unchanged, so this checks the form of the new number
    // without spelling it out.
    EXPECT_EQ(NormalizeReportNumber(next), next);
    // The new number must be free among the reports and the calls alike. A sequence that hadn't
    // moved on past the generated reports would hand out a number already in use.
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
        // OFFENSENO is a char(15) column, so any blanks that pad it are cut off before the
        // comparison.
        const QString number = numbers->Value(row, 0).toString().trimmed();
        EXPECT_EQ(NormalizeReportNumber(number), number);
    }
}

// Each generated report's first person has a master name of the same names
// with a current address; the numbers carry on after the demo's. The last
// names' three-letter prefixes each name between 0.05% and 0.5% of the
// master names.
TEST(Demo, GeneratedFirstPersonsHaveMasterNames) {
    const DemoSite site;
    // The figures below follow from this size: one in ten gives 2000 / 10 + 1 = 201 older
    // addresses with the demo's own, and 0.05% and 0.5% of the names are one and ten names.
    constexpr int Reports = 2000;
    const QString victims = QStringLiteral(
        "SELECT COUNT(*) FROM Off_Per P JOIN Offense O ON O.UniqueKey = P.OffenseReportUniqueFKey "
        "WHERE P.CODE = 'V' AND O.OFFDESC NOT LIKE 'Stolen%'");
    // Begins with AND because it is appended to the statement above. The equal signs don't match
    // NULL, so a victim without a date of birth or a middle name wouldn't count as having a master
    // name.
    const QString withMasterNames = QStringLiteral(
        " AND EXISTS (SELECT 1 FROM MNI M WHERE M.ECSOID = P.ECSOID AND M.LNAME = P.LNAME AND "
        "M.FNAME = P.FNAME AND M.MNAME = P.MNAME AND M.DOB = P.DOB) AND EXISTS (SELECT 1 FROM "
        "MNI_ADD A WHERE A.ECSOID = P.ECSOID AND A.CURRENTADD = 1)");
    // The demo's own reports have victims too; the generated ones are added to them.
    const auto count = [&site](const QString& sql) {
        return site.Value(QStringLiteral("OFFENSE"), sql).toInt();
    };
    // Both counts must be taken before the reports are generated. The seeded victims needn't all
    // have a master name, so the two differences are worked out separately.
    const int demoVictims = count(victims);
    const int demoLinked = count(victims + withMasterNames);
    site::GenerateReports(site, Reports, server::Now(), [](qint64) {});
    EXPECT_EQ(count(victims) - demoVictims, Reports);
    EXPECT_EQ(count(victims + withMasterNames) - demoLinked, Reports);
    // The demo's master names end at MNI000127. The numbers are padded to six digits, so comparing
    // them as text orders them as numbers. The 2000 new ones run from 128 to 127 + 2000 = 2127,
    // and the count shows that none is left out.
    EXPECT_EQ(site.Rows(QStringLiteral("MNI"),
                        QStringLiteral("SELECT MIN(ECSOID), MAX(ECSOID), COUNT(*) FROM MNI WHERE "
                                       "ECSOID > 'MNI000127'")),
              QStringList{QStringLiteral("MNI000128|MNI002127|%1").arg(Reports)});
    // The sequence has to stand at the last number used, 2127, or the next master name would get a
    // number that exists.
    EXPECT_EQ(
        site.Value(QStringLiteral("MNI"), QStringLiteral("SELECT LastNumber FROM MNI_Sequence"))
            .toInt(),
        127 + Reports);
    // One in ten also has an older address, an occupation and its phone.
    EXPECT_EQ(site.Rows(QStringLiteral("MNI"),
                        QStringLiteral("SELECT (SELECT COUNT(*) FROM MNI_ADD WHERE CURRENTADD = "
                                       "0), (SELECT COUNT(*) FROM MNI_OCCU O JOIN MNI_PHONE P ON "
                                       "P.UniqueKey = O.FKPHONENUM AND P.MniNo = O.ECSOID)")),
              QStringList{QStringLiteral("%1|%1").arg(Reports / 10 + 1)})
        << "and the demo's own";

    const auto prefixes = site.Query(
        QStringLiteral("MNI"),
        QStringLiteral("SELECT LEFT(LNAME, 3) AS Prefix, COUNT(*) AS Names FROM MNI WHERE ECSOID "
                       "> 'MNI000127' GROUP BY LEFT(LNAME, 3)"));
    // 2000 names over more than 900 prefixes leave about two for each, so a search by three
    // letters finds few names in a large index.
    EXPECT_GT(prefixes->RowCount(), 900) << "a pool of many prefixes";
    for (qsizetype row = 0; row < prefixes->RowCount(); ++row) {
        // A prefix may have one to ten names. Both limits are met exactly, since 1 / 2000 and 10 /
        // 2000 give the same doubles as the literals 0.0005 and 0.005.
        const double share = prefixes->Value(row, 1).toDouble() / Reports;
        EXPECT_GE(share, 0.0005) << prefixes->Value(row, 0).toString().toStdString();
        EXPECT_LE(share, 0.005) << prefixes->Value(row, 0).toString().toStdString();
    }
}

// Each generated master name has one master vehicle, numbered after the
// demo's; the tags' three-character prefixes each name between 0.05% and 0.5%
// of the generated vehicles, and none begins as the demo's do.
TEST(Demo, GeneratedMasterNamesHaveOneMasterVehicleEach) {
    const DemoSite site;
    // COALESCE gives 0 when no vehicle has been numbered yet, so the sum below holds in that case
    // too.
    const QString sequence =
        QStringLiteral("SELECT COALESCE(MAX(LastNumber), 0) FROM MVI_Sequence");
    // Read from the site and not written as a number, unlike the master names' 127, so vehicles
    // added to the demo don't change this test.
    const int before = site.Value(QStringLiteral("RMS"), sequence).toInt();
    constexpr int Reports = 2000;
    site::GenerateReports(site, Reports, server::Now(), [](qint64) {});
    // The end that three statements share, each with its own SELECT in front. It reaches a vehicle
    // through the link to its person, and keeps only persons numbered after the demo's.
    const QString generated = QStringLiteral(
        "FROM Vehicle V JOIN VehiclePerson L ON L.VehicleKey = V.UniqueKey "
        "JOIN MNI M ON M.UniqueKey = L.PersonKey WHERE M.ECSOID > 'MNI000127'");
    // The four equal counts show together that no name has a second vehicle and that no vehicle
    // number or tag occurs twice. If the sequence stood at 5 before, the numbers would run from
    // MVI000006 to MVI002005.
    EXPECT_EQ(site.Rows(QStringLiteral("RMS"),
                        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT M.ECSOID), COUNT(DISTINCT "
                                       "V.MVINo), COUNT(DISTINCT V.RegistrationTag), MIN(V.MVINo), "
                                       "MAX(V.MVINo) ") +
                            generated),
              QStringList{QStringLiteral("%1|%1|%1|%1|MVI%2|MVI%3")
                              .arg(Reports)
                              .arg(before + 1, 6, 10, QChar(u'0'))
                              .arg(before + Reports, 6, 10, QChar(u'0'))});
    EXPECT_EQ(site.Value(QStringLiteral("RMS"), sequence).toInt(), before + Reports)
        << "the index's next vehicle is numbered after them";
    // With no generated tag beginning with A, a search for one of the demo's tags by its first
    // letters doesn't meet generated vehicles.
    EXPECT_EQ(
        site.Value(QStringLiteral("RMS"), QStringLiteral("SELECT COUNT(*) ") + generated +
                                              QStringLiteral(" AND V.RegistrationTag LIKE 'A%'"))
            .toInt(),
        0);
    const auto prefixes =
        site.Query(QStringLiteral("RMS"),
                   QStringLiteral("SELECT LEFT(V.RegistrationTag, 3), COUNT(*) ") + generated +
                       QStringLiteral(" GROUP BY LEFT(V.RegistrationTag, 3)"));
    EXPECT_GT(prefixes->RowCount(), 900) << "a pool of many prefixes";
    // The same limits as for the names: one to ten vehicles for a prefix.
    for (qsizetype row = 0; row < prefixes->RowCount(); ++row) {
        const double share = prefixes->Value(row, 1).toDouble() / Reports;
        EXPECT_GE(share, 0.0005) << prefixes->Value(row, 0).toString().toStdString();
        EXPECT_LE(share, 0.005) << prefixes->Value(row, 0).toString().toStdString();
    }
}

// A laptop's login finds every item of its configuration.
TEST(Demo, ALaptopHasTheConfigurationOfTheDemoOfficer) {
    const LaptopDemoSite site;
    // The list has one entry, so CFGMobile must hold exactly one row: a laptop is set up for a
    // single officer. The last four columns are the names of the area levels, from the zone down
    // to the beat.
    EXPECT_EQ(site.Rows(QStringLiteral("MOBILE"),
                        QStringLiteral("SELECT username, agencyname, agencyabbrev, callno, area, "
                                       "sub1, sub2, sub3 FROM CFGMobile")),
              QStringList{QStringLiteral(
                  "OFFICER|Tervala County Sheriff's Office|SO|214|ZONE|DIST|GRID|BEAT")});
}

// Printing a report asks for the dissemination entry, and OK writes it.
TEST(Demo, TheDisseminationLogIsSwitchedOn) {
    const DemoSite site;
    // The call below is given no site, yet its row has to land in this one. The program file named
    // here lies under this site's root, and the object keeps it set until the test ends.
    const test::ScopedProgramFile program(site.Root() + QStringLiteral("/Tervala.App/offense"));
    QStringList purposes;
    // Must be set before the call, as it answers the form in the user's place; a modal form would
    // otherwise wait for input.
    ui::SetModalHandler(QStringLiteral("TfrmDisseminationLog"), [&](QDialog& form) {
        const auto* purpose = form.findChild<QComboBox*>(QStringLiteral("cbPurpose"));
        for (int i = 0; i < purpose->count(); ++i)
            purposes << purpose->itemText(i);
        // accept() sets the form's result, so the value returned is that of a click on OK.
        form.accept();
        return form.result();
    });
    WriteDisseminationLogEntry(QStringLiteral("Offense report"), QStringLiteral("Offense"),
                               QStringLiteral("SO26OFF000001"),
                               QLatin1String(site::DemoAdministrator.userName));
    // The handler refers to the local list of purposes and so must not outlive this test.
    ui::ClearModalHandler(QStringLiteral("TfrmDisseminationLog"));
    // The list is filled only by the handler, so this also shows that the form was really asked
    // for.
    EXPECT_EQ(purposes, QStringList({"Court", "Prosecutor"}));
    // The call was given the user name, but the log keeps the personnel number that belongs to it,
    // 00100.
    EXPECT_EQ(site.Rows(QStringLiteral("RMS"),
                        QStringLiteral("SELECT ReportNo, PerNo FROM DisseminationLog")),
              QStringList{QStringLiteral("SO26OFF000001|00100")});
}

}  // namespace

TEST(Demo, TheStolenVehicleReportHasItsAttachments) {
    const DemoSite site;
    // DATALENGTH counts bytes, and ISNULL makes a missing attachment -1, which keeps it apart from
    // the empty file with its 0 bytes. The photo is left out here because it is checked as a
    // picture below.
    EXPECT_EQ(site.Rows(QStringLiteral("OFFENSE"),
                        QStringLiteral(
                            "SELECT A.FileName, ISNULL(DATALENGTH(A.Attachment), -1), "
                            "A.AddedByFKey FROM CaseAttachments A JOIN Offense O ON "
                            "O.OFFENSENO = A.AttachedToFKey WHERE O.OFFDESC = 'Stolen vehicle' "
                            "AND A.FileName <> 'vehicle.jpg' ORDER BY A.DateAdded")),
              (QStringList{QStringLiteral("statement.txt|80|00100"),
                           QStringLiteral("records.example.orgvehiclesABC1234.url|73|00200"),
                           QStringLiteral("empty.txt|0|00200")}));
    // Bytes that can't be read as a JPEG give a null image of size 0 x 0, so the size check below
    // also shows that the stored photo decodes.
    const QImage photo = QImage::fromData(
        site.Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT Attachment FROM CaseAttachments WHERE FileName = "
                                  "'vehicle.jpg' AND AddedByFKey = '00100'"))
            .toByteArray(),
        "JPG");
    EXPECT_EQ(photo.size(), QSize(320, 200));
}
