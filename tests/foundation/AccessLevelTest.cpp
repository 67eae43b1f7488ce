// Access levels from a small fixture of grants.
#include "foundation/TvMSSearchQuery.h"
#include "foundation/dmAccess.h"
#include "platform/core/Exceptions.h"
#include "tests/foundation/AccessSite.h"

#include <gtest/gtest.h>

namespace {

using test::SiteUser;

// The agency SO matters most here: reports and agencies that match it count as the deputy's own,
// while PD counts as another agency.
const SiteUser Deputy{QStringLiteral("DEPUTY"),
                      QStringLiteral("500"),
                      QStringLiteral("DEPUTY12"),
                      QStringLiteral("Dana"),
                      QString(),
                      QStringLiteral("Day"),
                      QStringLiteral("SO"),
                      QString(),
                      false};

// Gives each test a site with one user and two grants, one full and one limited. Tests that need
// another configuration build a site of their own.
class AccessLevelTest : public ::testing::Test {
protected:
    AccessLevelTest() {
        site_.AddUser(Deputy);
        // Stored in small letters with a trailing blank, so reading it back as FA shows that the
        // level is trimmed and put in capitals.
        site_.Grant(Deputy.perNo, QStringLiteral("OFFENSE"), QStringLiteral("OFFENSE_REPORTS"),
                    QStringLiteral("fa "));
        site_.Grant(Deputy.perNo, QStringLiteral("OFFENSE"), QStringLiteral("OFFENSE_APPROVE"),
                    QStringLiteral("LA"));
    }
    test::AccessSite site_;
};

// The rule behind the table: another agency lowers full access to limited, leaves limited and no
// access as they are, and has no effect if all agencies are allowed.
TEST_F(AccessLevelTest, Levels) {
    // Null and blank differ here. A null agency and report number select the plain lookup, while a
    // single blank still goes through the lookup it belongs to and counts as no agency.
    struct Case {
        const char* name;
        bool allowAllAgencies;
        QString login;
        QString section;
        QString agency;        // GetAccessLevelByAgency when reportNumber is null
        QString reportNumber;  // GetAccessLevelByReportNumber when not null
        QString level;
    };
    const QString reports = QStringLiteral("OFFENSE_REPORTS");
    const QString approve = QStringLiteral("OFFENSE_APPROVE");
    const QString none = QStringLiteral("OFFENSE_DELETE");
    // The letters before the digits of a report number name its agency. PD2026-0001 gives PD,
    // which is not SO, so FA becomes LA. 2026-0001 has no letters and ABCDE2026 too many for an
    // agency, so both keep FA.
    const Case cases[] = {
        {"an empty name", true, QString(), reports, QString(), QString(), "XX"},
        {"stored in small letters with a blank", true, "deputy", reports, QString(), QString(),
         "FA"},
        {"no grant", true, "DEPUTY", none, QString(), QString(), "XX"},
        {"unknown user", true, "NOBODY", reports, QString(), QString(), "XX"},
        {"another agency, all agencies allowed", true, "DEPUTY", reports, "PD", QString(), "FA"},
        {"another agency", false, "DEPUTY", reports, "PD", QString(), "LA"},
        {"another agency keeps no access", false, "DEPUTY", none, "PD", QString(), "XX"},
        {"own agency in small letters", false, "DEPUTY", reports, "so", QString(), "FA"},
        {"no agency", false, "DEPUTY", reports, " ", QString(), "FA"},
        {"another agency's report", false, "DEPUTY", reports, QString(), "PD2026-0001", "LA"},
        {"another agency's report, limited", false, "DEPUTY", approve, QString(), "PD2026-0001",
         "LA"},
        {"own report", false, "DEPUTY", reports, QString(), "SO2026-0001", "FA"},
        {"a report number without agency", false, "DEPUTY", reports, QString(), "2026-0001", "FA"},
        {"a report number with a long prefix", false, "DEPUTY", reports, QString(), "ABCDE2026",
         "FA"},
        {"a blank report number", false, "DEPUTY", reports, QString(), " ", "FA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new site for each case, since the setting for all agencies differs between them and is
        // configured before Access is first called.
        test::AccessSite site;
        site.AddUser(Deputy);
        site.Grant(Deputy.perNo, QStringLiteral("OFFENSE"), reports, QStringLiteral("fa "));
        site.Grant(Deputy.perNo, QStringLiteral("OFFENSE"), approve, QStringLiteral("LA"));
        site.Configure(c.allowAllAgencies ? "AllowAllAgencyAccess=1" : "AllowAllAgencyAccess=0");
        TdtmAccess& access = site.Access();
        const QString suite = QStringLiteral("RMS");
        const QString module = QStringLiteral("OFFENSE");
        QString level;
        // Tests for null and not for empty, and looks at the report number first, so a case that
        // gave both would use the number.
        if (!c.reportNumber.isNull())
            level = access.GetAccessLevelByReportNumber(c.login, suite, module, c.section,
                                                        c.reportNumber);
        else if (!c.agency.isNull())
            level = access.GetAccessLevelByAgency(c.login, suite, module, c.section, c.agency);
        else
            level = access.GetAccessLevel(c.login, suite, module, c.section);
        EXPECT_EQ(level, c.level);
        site.Drop();
    }
}

TEST_F(AccessLevelTest, AnEmptyNameAsksNoQuery) {
    TdtmAccess& access = site_.Access();
    // With the table gone, a lookup of a user must fail. The empty name still answers XX, so it
    // asked nothing, and the error for DEPUTY proves that the missing table would have been
    // noticed.
    site_.Site().Execute(QStringLiteral("EMPMAST"), QStringLiteral("DROP TABLE Users"));
    EXPECT_EQ(access.GetAccessLevel(QString(), "RMS", "OFFENSE", "OFFENSE_REPORTS"), "XX");
    EXPECT_THROW(access.GetAccessLevel("DEPUTY", "RMS", "OFFENSE", "OFFENSE_REPORTS"),
                 EDatabaseError);
}

TEST_F(AccessLevelTest, AChangedGrantIsSeenOnlyWithoutCaching) {
    for (const bool caching : {false, true}) {
        SCOPED_TRACE(caching ? "caching" : "not caching");
        test::AccessSite site;
        site.AddUser(Deputy);
        site.Grant(Deputy.perNo, QStringLiteral("OFFENSE"), QStringLiteral("OFFENSE_APPROVE"),
                   QStringLiteral("FA"));
        site.Configure(caching ? "PermissionCaching=1" : "PermissionCaching=0");
        TdtmAccess& access = site.Access();
        // This first reading also fills the cache when caching is on, which is what makes the
        // second reading below differ.
        EXPECT_EQ(access.GetAccessLevel("DEPUTY", "RMS", "OFFENSE", "OFFENSE_APPROVE"), "FA");
        // Changes the grant directly in the database, past the access object, as another program
        // would. A cached level stays FA; without caching the new LA is read.
        site.Site().Execute(
            QStringLiteral("UserAccess"),
            QStringLiteral("UPDATE AccessV4 SET LEVEL = 'LA' WHERE SECTION = 'OFFENSE_APPROVE'"));
        EXPECT_EQ(access.GetAccessLevel("DEPUTY", "RMS", "OFFENSE", "OFFENSE_APPROVE"),
                  caching ? "FA" : "LA");
        EXPECT_EQ(dynamic_cast<TUserAccessCachingHelper*>(&access.UserAccessHelper()) != nullptr,
                  caching);
        site.Drop();
    }
}

TEST(StrToAccessLevel, ReadsTheThreeCodesInAnyCaseAndRefusesOthers) {
    EXPECT_EQ(StrToAccessLevel("la"), TTvAccessLevel::salLimited);
    EXPECT_EQ(StrToAccessLevel("FA"), TTvAccessLevel::salFull);
    EXPECT_EQ(StrToAccessLevel("xX"), TTvAccessLevel::salNone);
    // Caught by hand instead of with EXPECT_THROW, because the message must also be checked. It
    // repeats the code as given, in small letters.
    try {
        StrToAccessLevel("zz");
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Invalid access level 'zz'"));
    }
}

TEST_F(AccessLevelTest, Administration) {
    // Caching is off so that each change of a level below is seen by the very next reading.
    site_.Configure("PermissionCaching=0");
    TdtmAccess& access = site_.Access();
    // Added twice on purpose: the count below must still be one. The apostrophe in the section
    // name would break a statement that pasted it in unquoted.
    access.AddAccessLevel("RMS", "OFFENSE", "O'NEIL", "FA", "Offense", "Section", "Full");
    access.AddAccessLevel("RMS", "OFFENSE", "O'NEIL", "FA", "Offense", "Section", "Full");
    EXPECT_EQ(
        site_.Site()
            .Value(
                QStringLiteral("UserAccess"),
                QStringLiteral(
                    "SELECT COUNT(*) FROM UAMODULES WHERE SECTION = 'O''NEIL' AND AVAILABLE = 1"))
            .toInt(),
        1);
    // Creates the grant; the second call for the same user and section then changes it from LA to
    // XX, so a later call may also lower a level.
    access.AddUserAccess("RMS", "OFFENSE", "O'NEIL", "LA", Deputy.perNo);
    EXPECT_EQ(access.GetAccessLevel("DEPUTY", "RMS", "OFFENSE", "O'NEIL"), "LA");
    // An existing grant takes the level asked for, no more.
    access.AddUserAccess("RMS", "OFFENSE", "O'NEIL", "XX", Deputy.perNo);
    EXPECT_EQ(access.GetAccessLevel("DEPUTY", "RMS", "OFFENSE", "O'NEIL"), "XX");
    EXPECT_EQ(access.qryAccessV4_SelectAll.SQL().join(u'\n'),
              QStringLiteral("SELECT * FROM ACCESSv4"));
    // The grant stands at XX by now, the level passed here. Deleting it must remove the user's row
    // in AccessV4 as well.
    access.DeleteAccessLevel("RMS", "OFFENSE", "O'NEIL", "XX");
    EXPECT_EQ(site_.Site()
                  .Value(QStringLiteral("UserAccess"),
                         QStringLiteral("SELECT COUNT(*) FROM AccessV4 WHERE SECTION = 'O''NEIL'"))
                  .toInt(),
              0);
    EXPECT_EQ(access.qryModules.SQL().join(u'\n'), QStringLiteral("SELECT * FROM UAMODULES"));
}

TEST_F(AccessLevelTest, RestrictedReports) {
    // Called for its effect and not its result: HasOffenseAccess is a free function and is given
    // no access object.
    site_.Access();
    // Restricts one report without naming a person, so the deputy is refused that one and keeps
    // the other.
    site_.Site().Execute(
        QStringLiteral("OFFENSE"),
        QStringLiteral("INSERT INTO CaseRestrictedAccess (UniqueKey, OffenseNumber) "
                       "VALUES ('K1', 'SO2026-0002')"));
    EXPECT_TRUE(HasOffenseAccess(QStringLiteral("SO2026-0001"), Deputy.perNo));
    EXPECT_FALSE(HasOffenseAccess(QStringLiteral("SO2026-0002"), Deputy.perNo));
}

}  // namespace

namespace {

// The offense data module orders its lists by these indexes of the site.
TEST(SiteIndexes, TheListsIndexesExistUnderTheirNames) {
    // Looks up each index by name, then lets the query order by it and opens the query, so a
    // renamed index or a changed field fails here.
    test::AccessSite site;
    TdtmAccess& access = site.Access();
    // The database is held by reference, so access and the site must outlive the table of cases.
    const struct {
        TTvSQLDatabase& database;
        const char* table;
        const char* index;
        const char* fields;
    } cases[] = {{access.dbUserAccess, "Offense", "OFFNO", "OFFENSENO"},
                 {access.dbUserAccess, "Arrest", "ARRESTNO", "ARRESTNO"},
                 {access.dbCFG, "CFGAGNCY", "ORG_ABBREV", "ORG_ABBREV"},
                 {access.dbCFG, "FSS_AFIS", "FSN", "FSN"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        TTvMSSearchQuery query;
        query.SetConnection(&c.database);
        // Called by hand because the query is created in code. It comes before the table and index
        // are set.
        query.Loaded();
        query.SetTableName(QLatin1String(c.table));
        EXPECT_EQ(query.IndexDefs().Find(QLatin1String(c.index)).Fields.toUpper(),
                  QLatin1String(c.fields));
        // Setting the index name must produce the order clause from the index's fields: ORG_ABBREV
        // on CFGAGNCY orders by ORG_ABBREV. Opening the query then shows that the database accepts
        // it.
        query.SetIndexName(QLatin1String(c.index));
        EXPECT_EQ(query.OrderBy().toUpper(), QLatin1String(c.fields));
        EXPECT_NO_THROW(query.Open());
    }
    site.Drop();
}

}  // namespace
