/*
 * Writes a sample case into the site's tables with plain SQL and deletes it again when the
 * application ends. The two public Add functions do their work in the initializer of a static
 * local, so later calls return at once, and each registers the removal of what it added. AddCase
 * clears before it inserts; the removal finds the rows by case number or by the start of their
 * keys. The link viewers are deleted by the table and key pairs their installer returned.
 * CaseVariation stands apart and switches the program's identity for a scope.
 */
#include "bench/CaseRows.h"

#include "bench/EditorSite.h"
#include "bench/Ratios.h"
#include "bench/ReportSite.h"
#include "offense/utApplicationIdentity.h"
#include "platform/os/System.h"
#include "server/Site.h"
#include "site/DemoLinkViews.h"

namespace bench {

namespace {

// Pads the number to ten digits: kind "Q" with 3 gives BENCHCASEQ0000000003. RemoveCase matches
// the BENCHCASE prefix, so a row keyed any other way would stay behind in the tables it clears by
// key.
QString CaseKey(const char* kind, int i) {
    return QStringLiteral("BENCHCASE%1%2").arg(QLatin1String(kind)).arg(i, 10, 10, QChar(u'0'));
}

// Also runs on a site that has none of the rows, where the deletes match nothing; AddCase relies
// on that.
void RemoveCase(const server::SiteFolder& site) {
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    offense->StartTransaction();
    // Cleared by case number, since AddCase puts nothing into the last two tables: what they hold
    // for this case comes from opening and answering it, so the key prefix cannot be counted on
    // there.
    for (const char* table : {"CaseInvTeam", "CaseInvTasks", "CaseInvTimeLog", "CaseSolvability",
                              "CaseSolvabilityResponses"})
        offense->Execute(QStringLiteral("DELETE FROM %1 WHERE CaseNumber = :No")
                             .arg(QLatin1String(table)),
                         {{QStringLiteral("No"), ReportNo}});
    for (const char* table : {"CfgSolvabilityQuestions", "CfgSolvabilityRecommendations"})
        offense->Execute(QStringLiteral("DELETE FROM %1 WHERE UniqueKey LIKE 'BENCHCASE%'")
                             .arg(QLatin1String(table)),
                         {});
    offense->Commit();
    // This delete and the next use other connections, outside the transaction above, so a failure
    // here leaves the offense tables already cleared.
    site.Connect(QStringLiteral("EVIDENCE"))
        ->Execute(QStringLiteral("DELETE FROM Evp_Prp WHERE UniqueKey LIKE 'BENCHCASE%'"), {});
    site.Connect(QStringLiteral("UserAccess"))
        ->Execute(QStringLiteral("DELETE FROM AccessV4 WHERE UNIQUEKEY LIKE 'BENCHCASE%'"), {});
}

// Every case section of the editor's user at full access, so that the case
// editor shows each page and the user may edit them.
void GrantCaseSections(const server::SiteFolder& site) {
    const auto access = site.Connect(QStringLiteral("UserAccess"));
    // The access rows name the user by PerNo, which is looked up from the user name so that they
    // fit the site at hand.
    const QVariant perNo =
        access->Query(QStringLiteral("SELECT PerNo FROM EmpMast..Users WHERE UserName = :User"),
                      {{QStringLiteral("User"), EditorSite::User}})
            ->Value(0, 0);
    // Runs on across the sections, giving the ten rows the keys AC 0 to AC 9.
    int i = 0;
    for (const char* section :
         {"RUN", "SOLVABILITY", "ATTACHMENTS", "ATTACHMENTS_DEL", "ASSIGNMENTS", "EVIDENCE",
          "CADCALL", "TIME_ENTRY_ADD", "TIME_ENTRY_EDIT", "TIME_ENTRY_DELETE"})
        access->Execute(QStringLiteral("INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, "
                                       "PERNO, UNIQUEKEY) VALUES ('RMS', 'VOLKERY', :Section, "
                                       "'FA', :PerNo, :Key)"),
                        {{QStringLiteral("Section"), QLatin1String(section)},
                         {QStringLiteral("PerNo"), perNo},
                         {QStringLiteral("Key"), CaseKey("AC", i++)}});
}

void AddCase(const server::SiteFolder& site) {
    RemoveCase(site);  // what an interrupted run left
    const auto offense = site.Connect(QStringLiteral("OFFENSE"));
    offense->StartTransaction();
    // Adds the key, the case number and the row number to the caller's own parameters. All three
    // are set for each statement, whether or not its text names them.
    const auto insert = [&](const char* sql, const char* kind, int i, db::Parameters&& more) {
        more.Set(QStringLiteral("Key"), CaseKey(kind, i));
        more.Set(QStringLiteral("No"), ReportNo);
        more.Set(QStringLiteral("I"), i);
        offense->Execute(QString::fromLatin1(sql), more);
    };
    // The weights run from 1 to 10 and start over: question 0 weighs 1, question 9 weighs 10,
    // question 10 weighs 1 again.
    for (int i = 0; i < 15; ++i)
        insert("INSERT INTO CfgSolvabilityQuestions (UniqueKey, QuestionText, Weight, SortOrder, "
               "Include) VALUES (:Key, :Text, :I % 10 + 1, :I, 1)",
               "Q", i, {{QStringLiteral("Text"), QStringLiteral("QUESTION %1").arg(i)}});
    // Five score bands that touch without overlapping: 0 to 19, 20 to 39, and so on up to 80 to
    // 99, so a whole score in that range falls into exactly one of them.
    for (int i = 0; i < 5; ++i)
        insert("INSERT INTO CfgSolvabilityRecommendations (UniqueKey, ScoreLow, ScoreHigh, "
               "CaseStatusChoiceID, SuspenseDays, ReviewDays) VALUES (:Key, :I * 20, :I * 20 + "
               "19, 8001, 10, 30)",
               "R", i, {});
    // The members are 00300 to 00309. The first gets a role of its own and the other nine share
    // one.
    for (int i = 0; i < 10; ++i)
        insert("INSERT INTO CaseInvTeam (UniqueKey, CaseNumber, PerNo, RoleID, DateAssigned) "
               "VALUES (:Key, :No, :PerNo, :Role, '2026-12-01')",
               "TM", i,
               {{QStringLiteral("PerNo"), QStringLiteral("00%1").arg(300 + i)},
                {QStringLiteral("Role"), i == 0 ? 111001 : 111002}});
    // The odd rows are completed, so the list holds ten open and ten finished tasks.
    for (int i = 0; i < 20; ++i)
        insert("INSERT INTO CaseInvTasks (UniqueKey, CaseNumber, DateDue, Completed, "
               "Description, AssignedToPerNo, AssignedByPerNo, DateAssigned) VALUES (:Key, :No, "
               "'2026-12-20', :I % 2, :Text, '00300', '00301', '2026-12-01')",
               "TK", i, {{QStringLiteral("Text"), QStringLiteral("TASK %1").arg(i)}});
    for (int i = 0; i < 30; ++i)
        insert("INSERT INTO CaseInvTimeLog (UniqueKey, CaseNumber, CreatedDateTime, "
               "EventBeginDateTime, PerNo, InvestigationHours) VALUES (:Key, :No, '2026-12-01', "
               "'2026-12-01', '00300', 1.5)",
               "TL", i, {});
    offense->Commit();
    // A second transaction on its own connection. If it fails, the offense rows are already
    // committed and stay until the next AddCase clears them.
    const auto evidence = site.Connect(QStringLiteral("EVIDENCE"));
    evidence->StartTransaction();
    for (int i = 0; i < 40; ++i)
        evidence->Execute(
            QStringLiteral("INSERT INTO Evp_Prp (UniqueKey, OffenseNo, ExhibitNo) VALUES (:Key, "
                           ":No, :I)"),
            {{QStringLiteral("Key"), CaseKey("EV", i)},
             {QStringLiteral("No"), ReportNo},
             {QStringLiteral("I"), i + 1}});
    evidence->Commit();
    GrantCaseSections(site);
}

}  // namespace

void AddCaseRowsOnce() {
    static const bool added = [] {
        const server::SiteFolder site(ReportSite::Instance().Root());
        AddCase(site);
        // Registered after AddCase has succeeded. Should AddCase throw, the static stays
        // uninitialized and the next call tries again, clearing first.
        BeforeApplicationEnds([site] { RemoveCase(site); });
        return true;
    }();
    (void)added;
}

void AddCaseLinkViewsOnce() {
    static const bool added = [] {
        const server::SiteFolder site(ReportSite::Instance().Root());
        const auto offense = site.Connect(QStringLiteral("OFFENSE"));
        const auto present = offense->Query(
            QStringLiteral("SELECT COUNT(*) FROM Cfg..CfgLinkView WHERE LinkType = 'VOLKERY'"));
        // Viewers that were there before belong to the site, so no removal is registered for them.
        if (present->Value(0, 0).toInt() > 0) return true;
        offense->StartTransaction();
        site::RowWriter writer(*offense);
        const std::vector<std::pair<const char*, QString>> installed =
            site::InstallLinkViewDefinitions(writer);
        offense->Commit();
        BeforeApplicationEnds([site, installed] {
            const auto connection = site.Connect(QStringLiteral("OFFENSE"));
            connection->StartTransaction();
            for (const auto& [table, key] : installed)
                connection->Execute(
                    QStringLiteral("DELETE FROM %1 WHERE UniqueKey = :Key").arg(QLatin1String(table)),
                    {{QStringLiteral("Key"), key}});
            connection->Commit();
        });
        return true;
    }();
    (void)added;
}

CaseVariation::CaseVariation() {
    ConfigureApplicationIdentity(QStringLiteral("volkery"), {});
}

// Sets the identity from the program's own file instead of a saved earlier one. Two of these must
// not be nested: the end of the inner one would also end the variation for the outer.
CaseVariation::~CaseVariation() {
    ConfigureApplicationIdentity(os::ProgramFile(), {});
}

}  // namespace bench
