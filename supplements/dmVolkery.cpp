/*
 * Holds the datasets behind a case's investigation pages (team, tasks, solvability, evidence,
 * access restriction, time log) and the rules that run when their rows change. Construction
 * prepares the databases, then the statements, then the events, and last opens two lookups that
 * need no case. SetCaseNumber must come before other work on a case: it stores the number that new
 * rows and notices take, adds missing solvability rows and reopens the case's datasets. Row events
 * fill defaults, re-read the joined lists after a post and send team notices. The install routine
 * at the end makes the module reachable through hooks.
 */
#include "supplements/dmVolkery.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/utApplicationIdentity.h"
#include "offense/utCaseTeamRoles.h"
#include "offense/utStartup.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/Result.h"

#include <QCoreApplication>
#include <cmath>
#include <initializer_list>
#include <vector>

// A QPointer turns null by itself when the module is destroyed with its owner, so the hooks at the
// end of the file can test it at any time.
QPointer<TdtmVolkery> dtmVolkery;

// The last argument tells adding from viewing: AddCaseTimeLog passes true, ViewCaseTimeLog false.
core::Hook<bool(QWidget*, const QString&, bool)> TdtmVolkery::ViewCaseTimeLogForm(
    "TdtmVolkery::ViewCaseTimeLogForm");

namespace {

constexpr int LeadInvestigatorRoleID = 111001;

// Empty when there is no access module; LoginPerNo relies on this.
QString LoginName() {
    return dtmAccess ? dtmAccess->UserName() : QString();
}

// The test for an empty login also covers a missing dtmAccess, since LoginName is empty then, so
// the pointer is not followed when null.
QString LoginPerNo() {
    const QString login = LoginName();
    return login.isEmpty() ? QString() : dtmAccess->GetLoginPERNO(login);
}

db::Field& F(db::DataSet& ADataSet, const char* AName) {
    return ADataSet.FieldByName(QLatin1StringView(AName));
}

// Today at midnight, as the program clock gives it.
TDateTime Today() {
    // A TDateTime counts days, with the time of day as the fraction: 45000.75, six in the evening,
    // becomes 45000.0. Whole days can then be added to the result.
    return std::floor(Now());
}

}  // namespace

// The order matters: the databases get their configuration and program names before the datasets
// are connected to them, and DataModuleCreate runs last because it opens datasets, which needs
// statements and events in place.
TdtmVolkery::TdtmVolkery(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmVolkery"));
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    for (auto [database, name, program] :
         {std::tuple{&dbOffense, "dbOffense", "OFFENSE"}, std::tuple{&dbCfg, "dbCfg", "CFG"},
          std::tuple{&dbEmpMast, "dbEmpMast", "EMPMAST"},
          std::tuple{&dbEvidence, "dbEvidence", "EVIDENCE"}}) {
        database->setObjectName(QString::fromLatin1(name));
        database->SetTvConfigInfo(&TvConfigInfo);
        database->SetProgramName(QString::fromLatin1(program));
    }
    SetupDataSets();
    SetupEvents();
    DataModuleCreate();
}

TdtmVolkery::~TdtmVolkery() = default;

void TdtmVolkery::SetupDataSets() {
    // One row of the table below. The references point at the module's own members, so the loop
    // that reads the table sets up the members themselves.
    struct Definition {
        TTvMSQuery& query;
        const char* name;
        TTvSQLDatabase& database;
        bool readOnly;
        const char* sql;
        // Null for statements that have no data source, namely the two date updates and qryMisc;
        // sourceName is null with it.
        ui::DataSource* source;
        const char* sourceName;
    };
    // The GROUP BY of qryCaseInvTeamLookup folds an assigned investigator who is also on the team
    // into one row. The two date updates find today's midnight by rounding, since a cast of a
    // datetime to an integer rounds to the nearest day: at 18:00 on day 45000, 45000.75 + 0.5 - 1
    // = 45000.25 gives 45000, and at 06:00, 44999.75 gives 45000 as well. Ten SuspenseDays then
    // make day 45010.
    const Definition definitions[] = {
        {qryCaseInvTeam, "qryCaseInvTeam", dbOffense, false,
         "SELECT T.*, E.Name, E.CallNo, E.Agency, E.Unit, R.Description\n"
         "FROM CaseInvTeam T\n"
         "  LEFT JOIN EmpMast..EmpMast E ON E.PerNo = T.PerNo\n"
         "  LEFT JOIN CfgCaseRoles R ON T.RoleID = R.ChoiceID\n"
         "WHERE T.CaseNumber = :CaseNumber\n"
         "ORDER BY R.Priority, E.Name",
         &dtsCaseInvTeam, "dtsCaseInvTeam"},
        {qryCaseInvTeamLookup, "qryCaseInvTeamLookup", dbOffense, true,
         "SELECT X.PerNo, E.Name, E.CallNo, E.Agency, E.Unit\n"
         "FROM (SELECT DISTINCT PerNo FROM CaseInvTeam WHERE CaseNumber = :CaseNumber\n"
         "      UNION ALL\n"
         "      SELECT InvAssPerNo FROM Offense WHERE OffenseNo = :CaseNumber) X\n"
         "  LEFT JOIN EmpMast..EmpMast E ON E.PerNo = X.PerNo\n"
         "GROUP BY X.PerNo, E.Name, E.CallNo, E.Agency, E.Unit\n"
         "ORDER BY E.Name, E.CallNo, E.Agency",
         &dtsCaseInvTeamLookup, "dtsCaseInvTeamLookup"},
        {qryEmpMastInvTeamLookup, "qryEmpMastInvTeamLookup", dbEmpMast, true,
         "SELECT Name, CallNo, PerNo, Agency, Unit, UniqueKey FROM EmpMast ORDER BY Name, CallNo",
         &dtsEmpMastInvTeamLookup, "dtsEmpMastInvTeamLookup"},
        {qryInvTeamRoles, "qryInvTeamRoles", dbOffense, true,
         "SELECT ChoiceID, Description, UniqueKey FROM CfgCaseRoles WHERE ChoiceID <> 111001 AND "
         "Include = 1 ORDER BY Priority, Description",
         &dtsInvTeamRoles, "dtsInvTeamRoles"},
        {qryCaseTeamDetails, "qryCaseTeamDetails", dbOffense, false,
         "SELECT * FROM CaseInvTeam WHERE UniqueKey = :UniqueKey", &dtsCaseTeamDetails,
         "dtsCaseTeamDetails"},
        {qryCaseInvTasks, "qryCaseInvTasks", dbOffense, false,
         "SELECT T.*, CONVERT(varchar(50), T.Description) AS SortDescription, E1.Name AS "
         "AssignedTo, E2.Name AS AssignedBy\n"
         "FROM CaseInvTasks T\n"
         "  LEFT JOIN EmpMast..EmpMast E1 ON E1.PerNo = T.AssignedToPerNo\n"
         "  LEFT JOIN EmpMast..EmpMast E2 ON E2.PerNo = T.AssignedByPerNo\n"
         "WHERE T.CaseNumber = :CaseNumber",
         &dtsCaseInvTasks, "dtsCaseInvTasks"},
        {qryCaseTaskDetails, "qryCaseTaskDetails", dbOffense, false,
         "SELECT * FROM CaseInvTasks WHERE UniqueKey = :UniqueKey", &dtsCaseTaskDetails,
         "dtsCaseTaskDetails"},
        {qryCaseSolvability, "qryCaseSolvability", dbOffense, false,
         "SELECT * FROM CaseSolvability WHERE CaseNumber = :CaseNumber", &dtsCaseSolvability,
         "dtsCaseSolvability"},
        {qryCaseSolvabilityResponses, "qryCaseSolvabilityResponses", dbOffense, false,
         "SELECT R.UniqueKey, R.CaseNumber, R.QuestionFKey, R.Answer, Q.QuestionText, Q.Weight, "
         "Q.SortOrder\n"
         "FROM CaseSolvabilityResponses R\n"
         "  LEFT JOIN CfgSolvabilityQuestions Q ON R.QuestionFKey = Q.UniqueKey\n"
         "WHERE R.CaseNumber = :CaseNumber AND Q.Include = 1\n"
         "ORDER BY Q.SortOrder, Q.QuestionText",
         &dtsCaseSolvabilityResponses, "dtsCaseSolvabilityResponses"},
        {qryCfgSolvabilityRecommendations, "qryCfgSolvabilityRecommendations", dbOffense, true,
         "SELECT S.*, CONVERT(varchar(3), S.ScoreLow) + ' - ' + CONVERT(varchar(3), S.ScoreHigh) "
         "AS Points, C.LongDescr AS CaseStatus\n"
         "FROM CfgSolvabilityRecommendations S\n"
         "  LEFT JOIN Cfg..CfgChoices C ON C.ChoiceID = S.CaseStatusChoiceID\n"
         "ORDER BY S.ScoreLow",
         &dtsCfgSolvabilityRecommendations, "dtsCfgSolvabilityRecommendations"},
        {qryRestrictedAccess, "qryRestrictedAccess", dbOffense, false,
         "SELECT CaseNumber, OffenseNumber, AccessRestriction, UniqueKey FROM "
         "CaseRestrictedAccess WHERE CaseNumber = :CaseNumber",
         &dsRestrictedAccess, "dsRestrictedAccess"},
        {qryAccessLevels, "qryAccessLevels", dbCfg, true,
         "SELECT ChoiceID, LongDescr, UniqueKey FROM CfgChoices WHERE GroupID = 88 ORDER BY "
         "GroupID, Priority, LongDescr",
         &dsAccessLevels, "dsAccessLevels"},
        {qryEvidence, "qryEvidence", dbEvidence, true,
         "SELECT * FROM EVP_PRP WHERE OffenseNo = :CaseNumber ORDER BY Article, Descript",
         &dtsEvidence, "dtsEvidence"},
        {qryCfgCaseActivity, "qryCfgCaseActivity", dbOffense, true,
         "SELECT UniqueKey, Description FROM CfgCaseActivity WITH (NOLOCK) WHERE Include = 1 "
         "ORDER BY Description",
         &dtsCfgCaseActivity, "dtsCfgCaseActivity"},
        {qryCaseInvTimeLog, "qryCaseInvTimeLog", dbOffense, false,
         "SELECT L.*, E.Name AS EmployeeName, A.Description AS InvestigationActivity\n"
         "FROM CaseInvTimeLog L WITH (NOLOCK)\n"
         "  LEFT JOIN EmpMast..EmpMast E WITH (NOLOCK) ON E.PerNo = L.PerNo\n"
         "  LEFT JOIN CfgCaseActivity A WITH (NOLOCK) ON A.UniqueKey = L.CfgCaseActivityFKey\n"
         "WHERE L.CaseNumber = :CaseNumber\n"
         "ORDER BY L.EventBeginDateTime",
         &dtsCaseInvTimeLog, "dtsCaseInvTimeLog"},
        {qryUpdateSuspenseDate, "qryUpdateSuspenseDate", dbOffense, false,
         "UPDATE CaseSolvability SET SuspenseDate = CAST((GETDATE() + 0.5) - 1 as Integer) + "
         "SuspenseDays WHERE SuspenseDays > 0 AND CaseNumber = :CaseNumber",
         nullptr, nullptr},
        {qryUpdateReviewDate, "qryUpdateReviewDate", dbOffense, false,
         "UPDATE CaseSolvability SET ReviewDate = CAST((GETDATE() + 0.5) - 1 as Integer) + "
         "ReviewDays WHERE ReviewDays > 0 AND CaseNumber = :CaseNumber",
         nullptr, nullptr},
        {qryMisc, "qryMisc", dbOffense, false, "", nullptr, nullptr},
    };
    // Read-only datasets also give up making record locks. Loaded is called after these settings
    // and the statement are in place, and only then is the data source attached.
    for (const Definition& d : definitions) {
        d.query.setObjectName(QString::fromLatin1(d.name));
        d.query.SetConnection(&d.database);
        d.query.SetSQL(QString::fromLatin1(d.sql));
        if (d.readOnly) {
            d.query.SetReadOnly(true);
            d.query.SetRecordLocksMake(false);
        }
        d.query.Loaded();
        if (d.source) {
            d.source->setObjectName(QString::fromLatin1(d.sourceName));
            d.source->SetDataSet(&d.query);
        }
    }
    sqlAddCaseSolvabilityResponses.setObjectName(QStringLiteral("sqlAddCaseSolvabilityResponses"));
    sqlAddCaseSolvabilityResponses.SetConnection(&dbOffense);
    // Adds an answer of 0 for each included question the case has no answer to, so running it
    // again adds nothing and leaves given answers alone. With questions 1, 2 and 3 included and 1
    // answered, it writes rows for 2 and 3.
    sqlAddCaseSolvabilityResponses.SetSQL(QStringLiteral(
        "INSERT INTO CaseSolvabilityResponses (UniqueKey, CaseNumber, QuestionFKey, Answer)\n"
        "SELECT TvAdmin.dbo.fntv_GetUniqueID(NEWID()), :CaseNumber, Q.UniqueKey, CONVERT(bit, 0)\n"
        "FROM CfgSolvabilityQuestions Q\n"
        "WHERE Q.Include = 1\n"
        "  AND NOT EXISTS (SELECT 1 FROM CaseSolvabilityResponses R WHERE R.CaseNumber = "
        ":CaseNumber AND R.QuestionFKey = Q.UniqueKey)"));
    // The dates the case pages show, as the pages show them.
    const auto dates = [](std::initializer_list<const char*> ANames, const char* AFormat) {
        // The names are copied into a vector because the array behind an initializer_list is gone
        // once the call ends, while the returned handler runs at each later open. The pointers
        // themselves stay valid, as the names and formats are string literals.
        return [ANames = std::vector<const char*>(ANames), AFormat](db::DataSet& d) {
            for (const char* name : ANames)
                F(d, name).SetDisplayFormat(QString::fromLatin1(AFormat));
        };
    };
    // The formats are set in AfterOpen, so they are applied again each time SetCaseNumber reopens
    // these datasets.
    qryCaseInvTeam.AfterOpen = dates({"DateAssigned"}, "dd mmm yyyy");
    qryCaseInvTasks.AfterOpen = dates({"DateDue", "DateAssigned", "DateCompleted"}, "mm/dd/yyyy");
    qryEvidence.AfterOpen = dates({"Recovered", "EnterD"}, "mm/dd/yyyy");
    // The helper is captured by copy, since the local one no longer exists when this handler runs.
    qryCaseSolvability.AfterOpen = [dates](db::DataSet& d) {
        // FindField lets the handler go on when the result has no Score column; the format shows
        // the score as a whole number.
        if (db::Field* score = d.FindField(QStringLiteral("Score")))
            score->SetDisplayFormat(QStringLiteral("0"));
        dates({"SuspenseDate", "ReviewDate"}, "mm/dd/yyyy")(d);
    };
}

// Three kinds of rules are hooked up here: values for new rows, re-reads after a change, and
// checks or notices before one. An event holds one handler, so a further rule for the same event
// belongs inside the existing lambda, not in a second assignment.
void TdtmVolkery::SetupEvents() {
    const auto defaults = [this](db::DataSet& d) { NewRowDefaults(d); };
    for (TTvMSQuery* q : {&qryCaseInvTeam, &qryCaseTeamDetails, &qryCaseInvTasks,
                          &qryCaseSolvability, &qryCaseSolvabilityResponses,
                          &qryCfgSolvabilityRecommendations, &qryRestrictedAccess})
        q->AfterInsert = defaults;
    // A new task starts as not completed instead of with no value.
    qryCaseTaskDetails.AfterInsert = [this](db::DataSet& d) {
        NewRowDefaults(d);
        F(d, "Completed").SetAsBoolean(false);
    };
    qryCaseInvTimeLog.AfterInsert = [this](db::DataSet& d) { qryCaseInvTimeLogAfterInsert(d); };

    // A post can change the member or the role, and name, unit and role description come from
    // joins, so the list is read again. The lookup holds each member once and may gain or lose one
    // by the same post.
    const auto refreshTeam = [this](db::DataSet&) {
        RefreshDataSetKeepPosition(qryCaseInvTeam);
        RefreshDataSetKeepPosition(qryCaseInvTeamLookup);
    };
    qryCaseInvTeam.AfterPost = refreshTeam;
    qryCaseTeamDetails.AfterPost = refreshTeam;
    // The deleted row has already left the team list, so only the lookup needs reading again.
    qryCaseInvTeam.AfterDelete = [this](db::DataSet&) {
        RefreshDataSetKeepPosition(qryCaseInvTeamLookup);
    };
    // Tasks are edited in a detail dataset of their own; without this re-read the list would go on
    // showing the old row and the old names.
    const auto refreshTasks = [this](db::DataSet&) { RefreshDataSetKeepPosition(qryCaseInvTasks); };
    qryCaseInvTasks.AfterPost = refreshTasks;
    qryCaseTaskDetails.AfterPost = refreshTasks;
    qryRestrictedAccess.AfterPost = [this](db::DataSet&) {
        RefreshDataSetKeepPosition(qryRestrictedAccess);
    };
    qryCaseInvTimeLog.BeforePost = [](db::DataSet& d) { qryCaseInvTimeLogBeforePost(d); };
    // The employee name and activity text are joined columns and follow the posted codes only
    // after a re-read.
    qryCaseInvTimeLog.AfterPost = [this](db::DataSet&) {
        RefreshDataSetKeepPosition(qryCaseInvTimeLog);
    };

    // The change handlers belong to the fields, so they are attached at each open of the dataset.
    // SetupDataSets gives this dataset no AfterOpen, so nothing is replaced here.
    qryCaseTaskDetails.AfterOpen = [this](db::DataSet& d) {
        F(d, "AssignedToPerNo").SetOnChange([this](db::Field& f) {
            qryCaseTaskDetailsAssignedToPerNoChange(f);
        });
        F(d, "Completed").SetOnChange([this](db::Field& f) {
            qryCaseTaskDetailsCompletedChange(f);
        });
    };
    // Runs before the post because the notice compares the new values with the row still stored in
    // the table.
    qryCaseTeamDetails.BeforePost = [this](db::DataSet& d) { qryCaseTeamDetailsBeforePost(d); };
    qryCaseInvTeam.BeforeDelete = [this](db::DataSet& d) { qryCaseInvTeamBeforeDelete(d); };
}

// Neither lookup depends on a case. The recommendations must be open before SetCaseNumber, which
// ends by walking through them.
void TdtmVolkery::DataModuleCreate() {
    if (!IsVolkeryVariation()) return;
    qryEmpMastInvTeamLookup.Open();
    qryCfgSolvabilityRecommendations.Open();
}

// ---------------------------------------------------------------------------
// The open case.

void TdtmVolkery::SetCaseNumber(const QString& AValue) {
    // Stored before the variation test, so the number is known to new rows and notices even where
    // nothing is opened.
    FCaseNumber = AValue;
    if (!IsVolkeryVariation()) return;
    // The missing rows are added before the reopening, so the datasets below already read them.
    AddCaseSolvability();
    ReopenDataSetsWithParams({&qryEvidence, &qryCaseInvTeam, &qryCaseInvTeamLookup,
                              &qryCaseInvTasks, &qryCaseSolvabilityResponses, &qryCaseSolvability},
                             QStringLiteral("CaseNumber"), FCaseNumber);
    // Places the recommendation on the stored score, which is 0 for a case whose solvability row
    // was just added.
    GoToSolvabilityRecommendation(F(qryCaseSolvability, "Score").AsInteger());
}

// Every included question gets its answer and the case its one solvability
// row in one transaction, so that two users opening a new case at once
// cannot write two. A case that has them all is only read: opening it takes
// no write lock.
void TdtmVolkery::AddCaseSolvability() {
    // Returns one row when something is missing and none otherwise. With five included questions,
    // five answers and a solvability row both tests fail and the routine ends; a sixth question
    // added later makes the first test true for the same case.
    const auto missing = dbOffense.Connection().Query(
        QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM CfgSolvabilityQuestions Q WHERE "
                       "Q.Include = 1 AND NOT EXISTS (SELECT 1 FROM CaseSolvabilityResponses R "
                       "WHERE R.CaseNumber = :CaseNumber AND R.QuestionFKey = Q.UniqueKey)) OR "
                       "NOT EXISTS (SELECT 1 FROM CaseSolvability WHERE CaseNumber = "
                       ":CaseNumber)"),
        {{QStringLiteral("CaseNumber"), FCaseNumber}});
    if (missing->RowCount() == 0) return;
    // Inside a transaction already open the inserts join it, and committing or rolling back is
    // left to whoever started it.
    const bool own = !dbOffense.InTransaction();
    if (own) dbOffense.StartTransaction();
    try {
        sqlAddCaseSolvabilityResponses.ParamByName(QStringLiteral("CaseNumber"))
            .SetValue(FCaseNumber);
        sqlAddCaseSolvabilityResponses.Execute();
        // The test for an existing row is repeated within the insert, because the check above ran
        // before the transaction and another user may have added the row since. The name
        // :CaseNumber appears twice in the statement but its value is given once.
        dbOffense.ExecSQL(QStringLiteral(
                              "INSERT INTO CaseSolvability (UniqueKey, CaseNumber, Score) "
                              "SELECT :UniqueKey, :CaseNumber, 0 WHERE NOT EXISTS (SELECT 1 FROM "
                              "CaseSolvability WHERE CaseNumber = :CaseNumber)"),
                          {CreateUniqueKey(), FCaseNumber});
        if (own) dbOffense.Commit();
    } catch (...) {
        // The error goes on to the caller in both cases; a transaction that was joined is not
        // ended here.
        if (own) dbOffense.Rollback();
        throw;
    }
}

// Each dataset is posted by itself, as a section's save posts its own: those
// posted before a failure stay, the rest keep the user's values.
void TdtmVolkery::PostCaseChanges() {
    if (!IsVolkeryVariation()) return;
    // The detail datasets, the restricted access and the time log are not among those posted here.
    // A dataset that is not being edited is skipped.
    for (TTvMSQuery* q :
         {&qryCaseInvTeam, &qryCaseInvTasks, &qryCaseSolvability, &qryCaseSolvabilityResponses})
        if (DataSetEditing(*q)) q->Post();
}

void TdtmVolkery::CloseQueries() {
    // The same six datasets that SetCaseNumber reopens. The lookups that do not depend on a case
    // stay open for the next one.
    for (TTvMSQuery* q : {&qryEvidence, &qryCaseInvTeam, &qryCaseInvTeamLookup, &qryCaseInvTasks,
                          &qryCaseSolvabilityResponses, &qryCaseSolvability})
        if (q->Active()) q->Close();
}

TTvAccessLevel TdtmVolkery::VolkeryAccessLevel(const QString& ASection) {
    // Outside the variation the answer is no access, without asking. Otherwise it depends on the
    // stored case number, so it holds for the open case and must be asked again after
    // SetCaseNumber.
    if (!IsVolkeryVariation()) return TTvAccessLevel::salNone;
    return StrToAccessLevel(dtmAccess->GetAccessLevelByReportNumber(
        LoginName(), QStringLiteral("RMS"), QStringLiteral("VOLKERY"), ASection, FCaseNumber));
}

void TdtmVolkery::SetTimeLogRights(bool ACanAdd, bool ACanEdit, bool ACanDelete) {
    FCanAddTimeLog = ACanAdd;
    FCanEditTimeLog = ACanEdit;
    FCanDeleteTimeLog = ACanDelete;
}

void TdtmVolkery::RefreshInvestigativeTeam() {
    RefreshDataSetKeepPosition(qryCaseInvTeam);
}

void TdtmVolkery::RefreshEvidence() {
    RefreshDataSetKeepPosition(qryEvidence);
}

void TdtmVolkery::AddCaseTimeLog(QWidget* AOwner, const QString& AOffenseNumber) {
    ViewCaseTimeLogForm(AOwner, AOffenseNumber, true);
}

void TdtmVolkery::ViewCaseTimeLog(QWidget* AOwner, const QString& AOffenseNumber) {
    ViewCaseTimeLogForm(AOwner, AOffenseNumber, false);
}

void TdtmVolkery::CloseDetails(TTvMSQuery& ADetails, bool APost) {
    // Pending changes are posted or dropped, as APost says, before the dataset closes. If the post
    // throws, the close is not reached, so the details stay open.
    if (DataSetEditing(ADetails)) APost ? ADetails.Post() : ADetails.Cancel();
    ADetails.Close();
}

// ---------------------------------------------------------------------------
// Solvability.

int TdtmVolkery::GetSolvabilityScore() {
    // Adds up the weights of the answers marked yes: weights 5, 3 and 7 with the second answered
    // no give 12. The sum is only returned; storing it in the case's Score is left to the caller.
    // The walk moves the cursor, so the current answer is remembered by key and found again.
    TTvMSQuery& answers = qryCaseSolvabilityResponses;
    const QString key = F(answers, "UniqueKey").AsString();
    const bool wasEditing = DataSetEditing(answers);
    // Posted first, so the answer being changed counts in the sum and moving through the rows
    // finds no pending edit.
    if (wasEditing) answers.Post();
    int score = 0;
    bool found = false;
    {
        // The question grid shows the walk once, back on the answer, not row by row.
        const db::ControlsDisabled quiet(answers);
        // The builtin stores the sum in score and returns true when it does not fit an int, so a
        // total out of range raises an error instead of wrapping round.
        for (answers.First(); !answers.Eof(); answers.Next())
            if (F(answers, "Answer").AsBoolean() &&
                __builtin_add_overflow(score, F(answers, "Weight").AsInteger(), &score))
                throw EIntOverflow();
        found = answers.Locate(QStringLiteral("UniqueKey"), key);
    }
    // Reached after the controls are enabled again, at the end of the block. Edit mode comes back
    // only if the answer was being edited and its row was found again.
    if (found && wasEditing) answers.Edit();
    return score;
}

// Both ends of a range belong to it: with ranges 0 - 10 and 11 - 20, a score of 11 stops on the
// second row. Rows come ordered by ScoreLow, so where ranges overlap the lower one wins. On a
// match the cursor stays there for AcceptSolvabilityRecommendations to read; without one it has
// run to the end, and recommendationFound_ keeps which of the two happened.
bool TdtmVolkery::GoToSolvabilityRecommendation(int AScore) {
    TTvMSQuery& recommendations = qryCfgSolvabilityRecommendations;
    const db::ControlsDisabled quiet(recommendations);
    recommendationFound_ = false;
    for (recommendations.First(); !recommendations.Eof(); recommendations.Next())
        if (F(recommendations, "ScoreLow").AsInteger() <= AScore &&
            AScore <= F(recommendations, "ScoreHigh").AsInteger())
            return recommendationFound_ = true;
    return false;
}

// Takes its values from the current recommendation row, so GoToSolvabilityRecommendation has to
// have found a match first.
void TdtmVolkery::AcceptSolvabilityRecommendations() {
    TTvMSQuery& recommendation = qryCfgSolvabilityRecommendations;
    TTvMSQuery& report = dtmOffense->tblOFFENSE;
    // True when this routine itself puts the report into edit mode, and only then does it post. A
    // report the user is already editing just receives the values, and they are saved or dropped
    // with the user's other changes.
    const bool reportEdited = !DataSetEditing(report);
    if (reportEdited) report.Edit();
    const int status = F(recommendation, "CaseStatusChoiceID").AsInteger();
    // Compared before the new status is written, so accepting the status the report already has
    // does not move its modification time.
    if (F(report, "OffenseStatus").AsInteger() != status)
        F(report, "OffenseStatusModifiedDateTime").SetAsDateTime(Now());
    F(report, "OffenseStatus").SetAsInteger(status);
    // With its audit row in one commit, as the editor posts it.
    if (reportEdited) PostInTransaction(dtmOffense->dbOffense, {report});

    TTvMSQuery& solvability = qryCaseSolvability;
    // The same rule as for the report: a row already being edited is left unposted.
    const bool solvabilityEdited = !DataSetEditing(solvability);
    if (solvabilityEdited) solvability.Edit();
    const int suspenseDays = F(recommendation, "SuspenseDays").AsInteger();
    const int reviewDays = F(recommendation, "ReviewDays").AsInteger();
    F(solvability, "SuspenseDays").SetAsInteger(suspenseDays);
    F(solvability, "ReviewDays").SetAsInteger(reviewDays);
    // The days count from midnight today by the program clock: on day 45000 with 30 suspense days
    // the date becomes day 45030, with no time of day.
    F(solvability, "SuspenseDate").SetAsDateTime(Today() + suspenseDays);
    F(solvability, "ReviewDate").SetAsDateTime(Today() + reviewDays);
    if (solvabilityEdited) solvability.Post();
}

bool TdtmVolkery::UpdateSuspenseDate(const QString& AOffenseNumber) {
    return UpdateDate(qryUpdateSuspenseDate, "SuspenseDays", AOffenseNumber);
}

bool TdtmVolkery::UpdateReviewDate(const QString& AOffenseNumber) {
    return UpdateDate(qryUpdateReviewDate, "ReviewDays", AOffenseNumber);
}

// False means only that the open case has zero days in the given field, so there is no date to
// work out. True also covers the case where the solvability dataset is closed and nothing was
// done.
bool TdtmVolkery::UpdateDate(TTvMSQuery& AUpdate, const char* ADaysField,
                             const QString& AOffenseNumber) {
    if (!qryCaseSolvability.Active()) return true;
    // The days are tested on the open row while the update goes by AOffenseNumber, so the number
    // passed must be that of the open case.
    if (F(qryCaseSolvability, ADaysField).AsInteger() == 0) return false;
    AUpdate.ParamByName(QStringLiteral("CaseNumber")).SetValue(AOffenseNumber);
    AUpdate.ExecSQL();
    // The statement changes the table directly, so the dataset shows the new date only after this
    // re-read.
    RefreshDataSetKeepPosition(qryCaseSolvability);
    return true;
}

// ---------------------------------------------------------------------------
// Row events.

void TdtmVolkery::NewRowDefaults(db::DataSet& DataSet) {
    // The key is made in the program, so a new row has one before it is posted. The case number is
    // the stored one, so SetCaseNumber has to come before an insert.
    F(DataSet, "UniqueKey").SetAsString(CreateUniqueKey());
    F(DataSet, "CaseNumber").SetAsString(FCaseNumber);
}

void TdtmVolkery::qryCaseInvTimeLogAfterInsert(db::DataSet& DataSet) {
    NewRowDefaults(DataSet);
    // The clock is read once so that the three times are equal: a new entry begins and ends at the
    // same moment until the user changes it.
    const TDateTime now = Now();
    for (const char* name : {"CreatedDateTime", "EventBeginDateTime", "EventEndDateTime"})
        F(DataSet, name).SetAsDateTime(now);
    F(DataSet, "PerNo").SetAsString(LoginPerNo());
}

// InvestigationHours is decimal(6,2): a value it cannot hold is refused with
// the row left as the user had it.
void TdtmVolkery::qryCaseInvTimeLogBeforePost(db::DataSet& DataSet) {
    const double hours = F(DataSet, "InvestigationHours").AsFloat();
    // Six digits with two after the point leave four before it: 9999.99 goes through, 10000 and
    // -10000 are refused. Throwing here, in BeforePost, keeps the row from being posted.
    if (hours >= 10000 || hours <= -10000)
        throw Exception(QStringLiteral("Hours must be from -9999.99 to 9999.99."));
}

void TdtmVolkery::qryCaseTaskDetailsAssignedToPerNoChange(db::Field& Sender) {
    db::DataSet& task = qryCaseTaskDetails;
    // A task without an assignee keeps neither an assignment date nor an assigner. Any other
    // change stamps both anew, so after a reassignment they tell of the latest one.
    if (Sender.AsString().trimmed().isEmpty()) {
        F(task, "DateAssigned").Clear();
        F(task, "AssignedByPerNo").Clear();
    } else {
        F(task, "DateAssigned").SetAsDateTime(Today());
        F(task, "AssignedByPerNo").SetAsString(LoginPerNo());
    }
}

void TdtmVolkery::qryCaseTaskDetailsCompletedChange(db::Field& Sender) {
    db::Field& completed = F(qryCaseTaskDetails, "DateCompleted");
    // Taking the mark off again removes the completion date, so a date stands only beside a
    // completed task.
    if (Sender.AsBoolean())
        completed.SetAsDateTime(Today());
    else
        completed.Clear();
}

// ---------------------------------------------------------------------------
// Team-change notices, through the offense module's mail hooks.

QString TdtmVolkery::RoleDescription(const QVariant& ARoleID) {
    // A member without a role has no number to look up.
    if (ARoleID.isNull() || ARoleID.toString().trimmed().isEmpty()) return QString();
    // qryMisc is shared with qryCaseTeamDetailsBeforePost and gets a new statement here, so a
    // caller must have taken its own values out of it before calling.
    qryMisc.Close();
    qryMisc.SetSQL(QStringLiteral("SELECT Description FROM CfgCaseRoles WHERE ChoiceID = :RoleID"));
    qryMisc.ParamByName(QStringLiteral("RoleID")).SetValue(ARoleID.toInt());
    qryMisc.Open();
    // A role number that is not in the table gives an empty text, just like a member without a
    // role.
    const QString description = qryMisc.IsEmpty() ? QString() : F(qryMisc, "Description").AsString();
    qryMisc.Close();
    return description;
}

// With desktop mail off there is no one to tell, so the stored row is not looked up either.
void TdtmVolkery::qryCaseTeamDetailsBeforePost(db::DataSet& DataSet) {
    if (!TdtmOffense::DesktopMailOn()) return;
    qryMisc.Close();
    qryMisc.SetSQL(
        QStringLiteral("SELECT UniqueKey, CaseNumber, PerNo, RoleID, DateAssigned FROM "
                       "CaseInvTeam WHERE UniqueKey = :UniqueKey"));
    qryMisc.ParamByName(QStringLiteral("UniqueKey")).SetValue(F(DataSet, "UniqueKey").AsString());
    qryMisc.Open();
    // A member being added has no stored row yet, so the old member and role stay empty and only
    // the assignment notice can follow.
    const bool stored = !qryMisc.IsEmpty();
    const QString oldMember = stored ? F(qryMisc, "PerNo").AsString().trimmed() : QString();
    const QVariant oldRoleID = stored ? F(qryMisc, "RoleID").Value() : QVariant();
    // Closed once the old values are copied out, because the RoleDescription calls below put
    // another statement into the same query.
    qryMisc.Close();
    const QString newMember = F(DataSet, "PerNo").AsString().trimmed();
    const QVariant newRoleID = F(DataSet, "RoleID").Value();
    const QString oldRole = RoleDescription(oldRoleID);
    const QString newRole = RoleDescription(newRoleID);
    const QString number = FCaseNumber;
    // A changed member means up to two notices: replacing one member by another tells the first of
    // the removal and the second of the assignment. Filling or emptying the member sends only the
    // one that applies. Both sides are trimmed, so padding in the column does not count as a
    // change.
    if (oldMember != newMember) {
        if (!oldMember.isEmpty())
            TdtmOffense::SendDesktop(oldMember, QStringLiteral("Removed from Case ") + number, 0,
                                     QStringLiteral("You have been removed from the role of ") +
                                         oldRole + QStringLiteral(" on case ") + number +
                                         QStringLiteral("."));
        if (!newMember.isEmpty())
            TdtmOffense::SendDesktop(
                newMember, QStringLiteral("You have been assigned to Case ") + number, 1,
                newRole.isEmpty()
                    ? QStringLiteral("You have been assigned as a team member on case ") +
                          number + QStringLiteral(".")
                    : QStringLiteral("You have been assigned the role of ") + newRole +
                          QStringLiteral(" on case ") + number + QStringLiteral("."));
    } else if (oldRole != newRole) {
        // The member is the same and the role texts differ, so at most one of them is empty: with
        // neither empty the role changed, with the old one empty it was given, otherwise it was
        // taken away. Texts are compared, not numbers, so two roles with the same description send
        // nothing.
        QString message;
        if (!oldRole.isEmpty() && !newRole.isEmpty())
            message = QStringLiteral("Your role of ") + oldRole + QStringLiteral(" has change to ") +
                      newRole + QStringLiteral(" on case ") + number + QStringLiteral(".");
        else if (oldRole.isEmpty())
            message = QStringLiteral("Your have been assigned the role of ") + newRole +
                      QStringLiteral(" on case ") + number + QStringLiteral(".");
        else
            message = QStringLiteral("Your assignment of role of ") + oldRole +
                      QStringLiteral(" on case ") + number + QStringLiteral(" has been removed.");
        TdtmOffense::SendDesktop(newMember, QStringLiteral("Role Assignment change on Case ") + number,
                                 0, message);
    }
}

void TdtmVolkery::qryCaseInvTeamBeforeDelete(db::DataSet& DataSet) {
    // Done before the delete, while the row still tells who the member is.
    if (!TdtmOffense::DesktopMailOn()) return;
    const QString member = F(DataSet, "PerNo").AsString().trimmed();
    if (member.isEmpty()) return;
    TdtmOffense::SendDesktop(member, QStringLiteral("Removed from Case ") + FCaseNumber, 0,
                             QStringLiteral("You have been removed from the case ") + FCaseNumber +
                                 QStringLiteral(" investigative team."));
}

// ---------------------------------------------------------------------------

void InstallVolkeryDataModule() {
    // Nothing is built here: the lambda runs when the hook is called, and it sets dtmVolkery so
    // that the two hooks below find the same module.
    CreateVolkeryDataModule.Install([](QObject* owner) -> QObject* {
        dtmVolkery = new TdtmVolkery(owner);
        return dtmVolkery;
    });
    // Gives null before the module is created and after it is destroyed, so a caller has to test
    // the result.
    VolkeryDataModule.Install([]() -> ICaseDataModule* { return dtmVolkery.data(); });
    CaseInvTeamRoles.Install([]() -> db::DataSet* {
        if (!dtmVolkery) return nullptr;
        // The roles are opened at the first request and stay open; later requests get the same
        // dataset without reading it again.
        if (!dtmVolkery->qryInvTeamRoles.Active()) dtmVolkery->qryInvTeamRoles.Open();
        return &dtmVolkery->qryInvTeamRoles;
    });
}
