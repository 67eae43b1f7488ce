// The case data module over a real site in the case-management variation,
// with the program clock stopped.
#include "foundation/dmAccess.h"
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "offense/utTervalaMailClient.h"
#include "offense/utApplicationIdentity.h"
#include "outside/TervalaMAILEx.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"
#include "server/ServerObjects.h"
#include "supplements/dmVolkery.h"
#include "tests/supplements/VolkerySite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MailboxFolder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <limits>

using test::Case;
using test::OffenseDb;
using test::At;
using VolkeryModuleTest = test::VolkeryFixture;

namespace {

// Another workstation opening a case: arguments site root and case number.
// Says "opened" once it has read the case's solvability row, then waits for
// the parent's next line before it ends its open.
int OpenCase(const QStringList& arguments) {
    // This runs in a process of its own, where nothing the parent's fixture set up exists, so it
    // registers the server objects, names the program file under the shared root and chooses the
    // identity itself before it builds the module.
    server::RegisterServerObjects();
    os::SetProgramFile(arguments.at(0) + QStringLiteral("/Tervala.App/offense"));
    ConfigureApplicationIdentity(QStringLiteral("volkery"), {});
    TdtmVolkery module;
    // The handler the module installed is kept and called first; replacing it outright would drop
    // the module's own work after the open.
    const db::DataSet::Event afterOpen = module.qryCaseSolvability.AfterOpen;
    module.qryCaseSolvability.AfterOpen = [&](db::DataSet& d) {
        afterOpen(d);
        test::SendLine(QStringLiteral("opened"));
        // Waiting inside the event holds SetCaseNumber halfway through, which lets the parent's
        // open of the same case overlap this one.
        test::ReceiveLine();
    };
    module.SetCaseNumber(arguments.at(1));
    return 0;
}
// The name must match the one the test passes to ChildProcess.
const test::ChildRoutineRegistrar openCase("open-case", OpenCase);

}  // namespace

// The first open creates the missing rows and the second, on the same case number, must add only
// what is new. QOFF is excluded at first, so it has no answer until its Include is switched on.
TEST_F(VolkeryModuleTest, OpeningACaseGivesEachIncludedQuestionOneAnswerAndTheCaseOneSolvabilityRow) {
    Question("Q1", 5, true, 1);
    Question("Q2", 10, true, 2);
    Question("QOFF", 7, false, 3);
    Recommendation("R1", 0, 9);
    Recommendation("R2", 10, 99);
    Module().SetCaseNumber(Case);
    EXPECT_EQ(Answers(), (QStringList{QStringLiteral("Q1=False"), QStringLiteral("Q2=False")}));
    EXPECT_EQ(Count(QStringLiteral("CaseSolvability")), 1);
    EXPECT_EQ(Module().qryCaseSolvability.FieldByName(QStringLiteral("Score")).AsInteger(), 0);
    // A new case scores 0, which lies in R1's range of 0 to 9, so the open itself leaves the
    // recommendations on R1.
    EXPECT_EQ(Module().qryCfgSolvabilityRecommendations.FieldByName(QStringLiteral("UniqueKey"))
                  .AsString(),
              QLatin1String("R1"));

    // A question switched on later gets its answer; one switched off leaves
    // the list and the score, its rows kept.
    Answer(QStringLiteral("Q2"), true);
    // Both changes go straight to the database, so the module learns of them only when the case is
    // opened again.
    site_.Execute(OffenseDb,
                  QStringLiteral("UPDATE CfgSolvabilityQuestions SET Include = 1 WHERE "
                                 "UniqueKey = 'QOFF'; UPDATE CfgSolvabilityQuestions SET Include "
                                 "= 0 WHERE UniqueKey = 'Q2'"));
    Module().SetCaseNumber(Case);
    EXPECT_EQ(Answers(), (QStringList{QStringLiteral("Q1=False"), QStringLiteral("QOFF=False")}));
    // The rows are those of Q1, Q2 and QOFF. Q2 keeps its yes, but as an excluded question its
    // weight of 10 no longer counts, which leaves a score of 0.
    EXPECT_EQ(Count(QStringLiteral("CaseSolvabilityResponses")), 3);
    EXPECT_EQ(Count(QStringLiteral("CaseSolvability")), 1);
    EXPECT_EQ(Module().GetSolvabilityScore(), 0);
}

TEST_F(VolkeryModuleTest, TwoWorkstationsOpeningANewCaseAtOnceWriteOneSolvabilityRow) {
    Question("Q1", 5, true, 1);
    Question("Q2", 10, true, 2);
    Recommendation("R1", 0, 99);
    test::ChildProcess other(QStringLiteral("open-case"), {site_.Root(), Case});
    // Reading this line makes sure the child is already inside its open. The parent then opens the
    // case from start to end while the child is held, and only afterwards lets it go on; sending
    // the line earlier could let the two opens run one after the other and prove nothing.
    ASSERT_EQ(other.ReadLine(), QStringLiteral("opened"));
    Module().SetCaseNumber(Case);
    other.WriteLine(QStringLiteral("go"));
    EXPECT_EQ(other.Wait(), 0);
    // Two workstations must leave one solvability row and one answer for each of the two
    // questions, not a set from each of them.
    EXPECT_EQ(Count(QStringLiteral("CaseSolvability")), 1);
    EXPECT_EQ(Count(QStringLiteral("CaseSolvabilityResponses")), 2);
    EXPECT_EQ(Answers(), (QStringList{QStringLiteral("Q1=False"), QStringLiteral("Q2=False")}));
}

// The first open writes the solvability row and the answer to Q1. The second finds both in place
// and so must get by with reading alone.
TEST_F(VolkeryModuleTest, ACaseThatHasItsAnswersOpensWithoutTakingTheWriteLock) {
    Question("Q1", 5, true, 1);
    Recommendation("R1", 0, 99);
    Module().SetCaseNumber(Case);
    // Another connection of this process writing: a write of the open would
    // fail at once rather than wait.
    const auto writer = site_.Connect(OffenseDb);
    writer->StartTransaction();
    // The update stays uncommitted during the second open, so the writer still holds the lock; the
    // rollback leaves the weight at 5.
    writer->Execute(QStringLiteral("UPDATE CfgSolvabilityQuestions SET Weight = 6"));
    EXPECT_NO_THROW(Module().SetCaseNumber(Case));
    EXPECT_EQ(Answers(), QStringList{QStringLiteral("Q1=False")});
    writer->Rollback();
}

TEST_F(VolkeryModuleTest, InTheOffenseReportsVariationTheModuleOnlyStoresTheNumber) {
    // The fixture's constructor has already chosen the other identity. This replaces it before the
    // first call of Module(), which is what builds the module.
    ConfigureApplicationIdentity(QStringLiteral("offense"), {});
    Question("Q1", 5, true);
    Module().SetCaseNumber(Case);
    EXPECT_EQ(Module().CaseNumber(), Case);
    // Q1 is an included question, so an open in the other variation would have written rows here.
    EXPECT_EQ(Count(QStringLiteral("CaseSolvabilityResponses")), 0);
    EXPECT_EQ(Count(QStringLiteral("CaseSolvability")), 0);
    EXPECT_FALSE(Module().qryCaseSolvability.Active());
    EXPECT_FALSE(Module().qryCfgSolvabilityRecommendations.Active());
    for (const char* section : {"ATTACHMENTS", "SOLVABILITY", "TIME_ENTRY_ADD"})
        EXPECT_EQ(Module().VolkeryAccessLevel(QString::fromLatin1(section)),
                  TTvAccessLevel::salNone);
    // No dataset of the case was opened, and posting must accept that: an exception here would
    // fail the test.
    Module().PostCaseChanges();
}

// Q1 and Q2 are answered yes and Q3 is not, so the score is 5 + 10 = 15. The ranges share the
// value 10 on purpose, to show which row wins when two hold the score.
TEST_F(VolkeryModuleTest, TheScoreAddsTheWeightsAnsweredYesAndPicksTheFirstRangeThatHoldsIt) {
    Question("Q1", 5, true, 1);
    Question("Q2", 10, true, 2);
    Question("Q3", 3, true, 3);
    Recommendation("R1", 0, 10);
    Recommendation("R2", 10, 20);
    Module().SetCaseNumber(Case);
    Answer(QStringLiteral("Q1"), true);
    Answer(QStringLiteral("Q2"), true);
    // The answer being edited is posted, counted and edited again.
    db::DataSet& answers = Module().qryCaseSolvabilityResponses;
    // The score is asked for while Q3 is in edit. Afterwards the dataset must be back on the same
    // row and in the same state, so that a user's editing is not interrupted by the count.
    answers.Locate(QStringLiteral("QuestionFKey"), QStringLiteral("Q3"));
    answers.Edit();
    EXPECT_EQ(Module().GetSolvabilityScore(), 15);
    EXPECT_EQ(answers.State(), db::DataSetState::Edit);
    EXPECT_EQ(answers.FieldByName(QStringLiteral("QuestionFKey")).AsString(), QLatin1String("Q3"));
    answers.Cancel();

    TTvMSQuery& recommendations = Module().qryCfgSolvabilityRecommendations;
    // Both ends of a range belong to it. 10 fits R1 (0 to 10) and R2 (10 to 20) and gives R1; 15
    // fits R2 alone; 21 is above both, so the call returns false and leaves the query at its end.
    const struct {
        int score;
        bool found;
        const char* key;
    } cases[] = {{0, true, "R1"}, {10, true, "R1"}, {15, true, "R2"}, {21, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(Module().GoToSolvabilityRecommendation(c.score), c.found);
        // The key is null where no range fits, as there is then no row whose key could be
        // compared.
        if (c.key)
            EXPECT_EQ(recommendations.FieldByName(QStringLiteral("UniqueKey")).AsString(),
                      QLatin1String(c.key));
        else
            EXPECT_TRUE(recommendations.Eof());
    }
}

TEST_F(VolkeryModuleTest, AScoreBeyondAnIntegerIsAnOverflowError) {
    // The largest int plus a weight of 1 is one more than the score's type holds. The sum must be
    // refused and not wrap round to a negative score.
    Question("Q1", std::numeric_limits<int>::max(), true, 1);
    Question("Q2", 1, true, 2);
    Module().SetCaseNumber(Case);
    Answer(QStringLiteral("Q1"), true);
    Answer(QStringLiteral("Q2"), true);
    EXPECT_THROW(Module().GetSolvabilityScore(), EIntOverflow);
}

TEST_F(VolkeryModuleTest, AcceptingARecommendationSetsTheStatusAndTheDatesAndStampsOnlyAChange) {
    // The fixture stores the report with status 8001. SAME therefore recommends the status the
    // report already has, while OTHER moves it to 8003. Each has one of its day counts at 0, so
    // the zero case is covered for both dates.
    Recommendation("SAME", 0, 9, 8001, 0, 30);
    Recommendation("OTHER", 10, 99, 8003, 15, 0);
    Module().SetCaseNumber(Case);
    // The dtmOffense pointer is used only after Module() has been called, because that call runs
    // Offense() before it builds the module.
    TTvMSQuery& report = dtmOffense->tblOFFENSE;
    report.ParamByName(QStringLiteral("OffenseNo")).SetValue(Case);
    report.Open();
    const TDateTime today = EncodeDate(2026, 3, 14);
    // The values are read from the site's database and not from the module's datasets, so they
    // show what was really stored.
    const auto column = [&](const char* name) {
        return site_.Value(OffenseDb,
                           QStringLiteral("SELECT ") + QLatin1String(name) +
                               QStringLiteral(" FROM CaseSolvability WHERE CaseNumber = :No"),
                           {{QStringLiteral("No"), Case}});
    };
    const auto stamp = [&] {
        return site_.Value(OffenseDb,
                           QStringLiteral("SELECT OffenseStatusModifiedDateTime FROM Offense"));
    };

    ASSERT_TRUE(Module().GoToSolvabilityRecommendation(0));
    Module().AcceptSolvabilityRecommendations();
    // The status stays 8001, so no modification time is written, yet the dates are still set: 0
    // suspense days give today and 30 review days give 13 April.
    EXPECT_TRUE(stamp().isNull());
    EXPECT_EQ(column("SuspenseDays").toInt(), 0);
    EXPECT_EQ(column("SuspenseDate").toDateTime(), DateTimeToQDateTime(today));
    EXPECT_EQ(column("ReviewDate").toDateTime(), DateTimeToQDateTime(today + 30));

    ASSERT_TRUE(Module().GoToSolvabilityRecommendation(10));
    Module().AcceptSolvabilityRecommendations();
    // The clock stands still, so Now() here is the same instant the module used and the two can be
    // compared exactly.
    EXPECT_EQ(stamp().toDateTime(), DateTimeToQDateTime(Now()));
    EXPECT_EQ(site_.Value(OffenseDb, QStringLiteral("SELECT OffenseStatus FROM Offense")).toInt(),
              8003);
    // Accepting a second recommendation replaces both dates: 15 days give 29 March, and the review
    // date goes back from 13 April to today.
    EXPECT_EQ(column("SuspenseDate").toDateTime(), DateTimeToQDateTime(today + 15));
    EXPECT_EQ(column("ReviewDate").toDateTime(), DateTimeToQDateTime(today));
}

TEST_F(VolkeryModuleTest, TheServerDatesAreTodayPlusTheDaysAtAnyHour) {
    Module().SetCaseNumber(Case);
    // Both dates are emptied so that one found later must come from the call under test. The
    // refresh is needed because the row is changed behind the module's open dataset.
    const auto days = [&](int suspense, int review) {
        site_.Execute(OffenseDb,
                      QStringLiteral("UPDATE CaseSolvability SET SuspenseDays = :S, ReviewDays = "
                                     ":R, SuspenseDate = NULL, ReviewDate = NULL"),
                      {{QStringLiteral("S"), suspense}, {QStringLiteral("R"), review}});
        Module().qryCaseSolvability.Refresh();
    };
    const auto column = [&](const char* name) {
        return site_.Value(OffenseDb, QStringLiteral("SELECT ") + QLatin1String(name) +
                                        QStringLiteral(" FROM CaseSolvability"));
    };
    // The times are the first and last second of the day and both sides of noon. Seven days from
    // 14 March must give 21 March at midnight each time; a leftover time of day or a rounding up
    // to the next day would show.
    for (const auto& [h, n, s] : {std::tuple{0, 0, 0}, std::tuple{11, 59, 59},
                                  std::tuple{12, 0, 0}, std::tuple{23, 59, 59}}) {
        // The time is traced as one number, so 11:59:59 reads 115959.
        SCOPED_TRACE(h * 10000 + n * 100 + s);
        clock_.Set(At(h, n, s));
        days(7, 0);
        EXPECT_TRUE(Module().UpdateSuspenseDate(Case));
        EXPECT_EQ(column("SuspenseDate").toDateTime(),
                  QDateTime(QDate(2026, 3, 21), QTime(0, 0)));
        // Zero days here mean no date: the call returns false and the column stays null. That
        // differs from accepting a recommendation, where 0 days set the date to today.
        EXPECT_FALSE(Module().UpdateReviewDate(Case));
        EXPECT_TRUE(column("ReviewDate").isNull());
    }
    // Once the queries are closed the same call returns true although the column is still null, so
    // a caller cannot take true as a sign that a date was written.
    Module().CloseQueries();
    EXPECT_TRUE(Module().UpdateReviewDate(Case));
    EXPECT_TRUE(column("ReviewDate").isNull());
}

TEST_F(VolkeryModuleTest, TaskRulesStampTheAssignmentAndTheCompletion) {
    Module().SetCaseNumber(Case);
    TTvMSQuery& task = Module().qryCaseTaskDetails;
    // No row has this key, so the query opens empty and the append starts a fresh task.
    task.ParamByName(QStringLiteral("UniqueKey")).SetValue(QStringLiteral("none"));
    task.Open();
    task.Append();
    // The append alone fills in the case number, a key of 22 characters and an uncompleted state,
    // before the user has entered anything.
    EXPECT_EQ(task.FieldByName(QStringLiteral("CaseNumber")).AsString().trimmed(), Case);
    EXPECT_EQ(task.FieldByName(QStringLiteral("UniqueKey")).AsString().size(), 22);
    EXPECT_FALSE(task.FieldByName(QStringLiteral("Completed")).AsBoolean());
    // Setting the field triggers the rule at once, without a post. The date is the day alone,
    // although the clock stands at 9:30.
    task.FieldByName(QStringLiteral("AssignedToPerNo")).SetAsString(QStringLiteral("00400"));
    EXPECT_EQ(task.FieldByName(QStringLiteral("DateAssigned")).AsDateTime(), EncodeDate(2026, 3, 14));
    // An empty assignee clears the date again, so a task never keeps an assignment date without a
    // person.
    task.FieldByName(QStringLiteral("AssignedToPerNo")).SetAsString(QString());
    EXPECT_TRUE(task.FieldByName(QStringLiteral("DateAssigned")).IsNull());
    EXPECT_TRUE(task.FieldByName(QStringLiteral("AssignedByPerNo")).IsNull());
    task.FieldByName(QStringLiteral("Completed")).SetAsBoolean(true);
    EXPECT_EQ(task.FieldByName(QStringLiteral("DateCompleted")).AsDateTime(),
              EncodeDate(2026, 3, 14));
    // Taking the completion back clears its date in the same way.
    task.FieldByName(QStringLiteral("Completed")).SetAsBoolean(false);
    EXPECT_TRUE(task.FieldByName(QStringLiteral("DateCompleted")).IsNull());
    task.Post();
    EXPECT_EQ(Count(QStringLiteral("CaseInvTasks")), 1);
    // The list is read again after the post.
    EXPECT_EQ(Module().qryCaseInvTasks.RecordCount(), 1);
}

TEST_F(VolkeryModuleTest, ATimeLogEntryGetsItsDefaultsAndHoursTheColumnCannotHoldAreRefused) {
    Module().SetCaseNumber(Case);
    TTvMSQuery& log = Module().qryCaseInvTimeLog;
    log.ParamByName(QStringLiteral("CaseNumber")).SetValue(Case);
    log.Open();
    // The two refused values lie just outside the limits on either side. The accepted one comes
    // last and is negative, which shows that the sign is not what gets an entry refused.
    for (const double hours : {10000.0, -10000.0, -1.5}) {
        SCOPED_TRACE(hours);
        // A refused post leaves the entry in Insert, so the next round corrects that same entry.
        // Only the first round appends, which is why a single row is stored at the end.
        if (log.State() != db::DataSetState::Insert) log.Append();
        EXPECT_EQ(log.FieldByName(QStringLiteral("CaseNumber")).AsString().trimmed(), Case);
        EXPECT_EQ(log.FieldByName(QStringLiteral("EventBeginDateTime")).AsDateTime(), At(9, 30, 0));
        log.FieldByName(QStringLiteral("InvestigationHours")).SetAsFloat(hours);
        if (hours == -1.5) {
            log.Post();
        } else {
            try {
                log.Post();
                // This is reached only if the post did not throw.
                ADD_FAILURE() << "posted";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message(), QLatin1String("Hours must be from -9999.99 to 9999.99."));
            }
            EXPECT_EQ(log.State(), db::DataSetState::Insert);
        }
    }
    EXPECT_EQ(site_.Rows(OffenseDb, QStringLiteral("SELECT InvestigationHours FROM CaseInvTimeLog")),
              QStringList{QStringLiteral("-1.5")});
}

// Each pending dataset is posted by itself: a failure keeps those posted
// before it and leaves the rest with the user's values for the next call.
TEST_F(VolkeryModuleTest, PostingCaseChangesFailingAtEachWriteKeepsWhatWasPostedAndTheRestPending) {
    Question("Q1", 5, true);
    // k picks the write that fails: 1 the team, 2 the tasks, 3 the solvability row, 4 the answers.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        // The rows appended in the last round are removed so that each table holds this round's
        // value alone. The solvability row and the answer stay, as they are edited and not
        // appended.
        site_.Execute(OffenseDb, QStringLiteral("DELETE FROM CaseInvTeam; DELETE FROM CaseInvTasks"));
        Module().SetCaseNumber(Case);
        const QString value = QString::number(k);
        TdtmVolkery& m = Module();
        m.qryCaseInvTeam.Append();
        m.qryCaseInvTeam.FieldByName(QStringLiteral("PerNo")).SetAsString(value);
        m.qryCaseInvTasks.Append();
        m.qryCaseInvTasks.FieldByName(QStringLiteral("Description")).SetAsString(value);
        m.qryCaseSolvability.Edit();
        m.qryCaseSolvability.FieldByName(QStringLiteral("ReviewDays")).SetAsInteger(k);
        m.qryCaseSolvabilityResponses.Edit();
        // The answer alternates, true for odd k and false for even, so each round changes what the
        // round before stored.
        m.qryCaseSolvabilityResponses.FieldByName(QStringLiteral("Answer")).SetAsBoolean(k % 2);
        // This is the order in which PostCaseChanges must post; the check below relies on it.
        TTvMSQuery* order[] = {&m.qryCaseInvTeam, &m.qryCaseInvTasks, &m.qryCaseSolvability,
                               &m.qryCaseSolvabilityResponses};
        db::FailSiteWriteForTesting(k);
        EXPECT_THROW(m.PostCaseChanges(), EDatabaseError);
        // The failure is switched off before the second call, which has to succeed.
        db::FailSiteWriteForTesting(0);
        // With k = 3 the team and the tasks are back in Browse, while the solvability row and the
        // answers are still being edited.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(order[i]->State() == db::DataSetState::Browse, i < k - 1) << i;
        // The second call gets no new input, so the values found below are those the datasets kept
        // through the failure.
        m.PostCaseChanges();
        EXPECT_EQ(site_.Rows(OffenseDb, QStringLiteral("SELECT PerNo FROM CaseInvTeam")),
                  QStringList{value});
        EXPECT_EQ(site_.Rows(OffenseDb, QStringLiteral("SELECT Description FROM CaseInvTasks")),
                  QStringList{value});
        EXPECT_EQ(site_.Rows(OffenseDb, QStringLiteral("SELECT ReviewDays FROM CaseSolvability")),
                  QStringList{value});
        EXPECT_EQ(site_.Rows(OffenseDb,
                             QStringLiteral("SELECT Answer FROM CaseSolvabilityResponses")),
                  QStringList{k % 2 ? QStringLiteral("true") : QStringLiteral("false")});
    }
}

namespace {

// The team-change notices the module sends through the offense module's
// mail hooks, filled as the program fills them with a bridge over the mail
// library's stand-in, read back from its mailbox as "to|subject|priority|message".
class VolkeryNoticesTest : public VolkeryModuleTest {
protected:
    VolkeryNoticesTest() {
        // The members, mailbox_ among them, are initialized before this body runs. The host is set
        // before the bridge is created, and the hooks then send through that bridge.
        SetProgramLibraryHost(LibraryHost());
        bridge_ = TTervalaMAILEx::CreateBridge(test::BuildPath(MAIL_LIBRARY));
        TdtmOffense::DesktopMailOn.Install([this] { return mailOn_; });
        TdtmOffense::SendDesktop.Install([this](const QString& To, const QString& Subject,
                                                int Priority, const QString& Message) {
            // The hook takes the priority before the message and the bridge takes it after, so the
            // last two arguments change places.
            return bridge_->SendDesktop(To, Subject, Message, Priority) ? 1 : 0;
        });
        // The same number serves as key and as ChoiceID, and it is what Member stores as RoleID.
        // The descriptions are the role names expected in the notices.
        for (const auto& [id, description] :
             {std::pair{111002, "Assisting Investigator"}, std::pair{111003, "Analyst"}})
            site_.Execute(OffenseDb,
                          QStringLiteral("INSERT INTO CfgCaseRoles (UniqueKey, ChoiceID, "
                                         "Description, Include, Priority) VALUES (:Id, :Id, "
                                         ":Description, 1, 1)"),
                          {{QStringLiteral("Id"), id},
                           {QStringLiteral("Description"), QString::fromLatin1(description)}});
        Module().SetCaseNumber(Case);
    }

    // Posts the team row of the key with the member and role (0: none).
    void Member(const QString& key, const QString& perNo, int role) {
        TTvMSQuery& member = Module().qryCaseTeamDetails;
        // The query is opened again for each key, so that whether it is empty tells if the row is
        // to be added or edited.
        member.Close();
        member.ParamByName(QStringLiteral("UniqueKey")).SetValue(key);
        member.Open();
        if (member.IsEmpty()) {
            member.Append();
            // The row gets the test's own key, which lets a later call with that key find and edit
            // it.
            member.FieldByName(QStringLiteral("UniqueKey")).SetAsString(key);
        } else {
            member.Edit();
        }
        member.FieldByName(QStringLiteral("PerNo")).SetAsString(perNo);
        // No role is stored as null, not as 0.
        if (role)
            member.FieldByName(QStringLiteral("RoleID")).SetAsInteger(role);
        else
            member.FieldByName(QStringLiteral("RoleID")).Clear();
        member.Post();
    }

    ~VolkeryNoticesTest() override {
        // This body runs before the base fixture destroys the module, so the module outlives the
        // bridge. The hook is therefore taken away first, then the bridge, then the host.
        TdtmOffense::SendDesktop.Reset();
        bridge_.reset();
        SetProgramLibraryHost(nullptr);
    }

    // The notices sent since the last Forget.
    QStringList Sent() const {
        QStringList sent;
        const QList<test::MailboxFolder::Message> messages = mailbox_.Messages();
        // Messages before the mark are skipped; they stay in the mailbox.
        for (qsizetype i = seen_; i < messages.size(); ++i) {
            const test::MailboxFolder::Message& m = messages.at(i);
            EXPECT_EQ(m.kind, QLatin1String("SendDesktop"));
            sent << QStringList{m.to, m.subject, QString::number(m.priority), m.message}.join(u'|');
        }
        return sent;
    }
    // Nothing is deleted: the mark moves to the present end of the mailbox.
    void Forget() { seen_ = mailbox_.Messages().size(); }

    // The hook reads this at each call, so a test can turn the mail off after the constructor has
    // run.
    bool mailOn_ = true;
    // tree_ has to be declared before mailbox_, whose initializer makes its folder in it.
    test::TempTree tree_;
    test::MailboxFolder mailbox_{tree_.MakeFolder(QStringLiteral("mailbox"))};
    std::unique_ptr<ITervalaMail> bridge_;
    qsizetype seen_ = 0;
};

}  // namespace

TEST_F(VolkeryNoticesTest, EachTeamChangeTellsTheMembersConcerned) {
    // The steps build on one another and cannot be reordered: T1 and T2 join, T1 changes role, T2
    // gains a role and loses it, then T2's row passes to another member. That last step sends two
    // notices, first to the one who leaves and then to the one who joins. Joining has priority 1,
    // the other changes 0.
    const QString c = Case;
    const struct Step {
        const char* key;
        const char* perNo;
        int role;
        QStringList sent;
    } steps[] = {
        {"T1", "00400", 111002,
         {u"00400|You have been assigned to Case "_qs + c +
          u"|1|You have been assigned the role of Assisting Investigator on case "_qs + c +
          u"."_qs}},
        {"T2", "00500", 0,
         {u"00500|You have been assigned to Case "_qs + c +
          u"|1|You have been assigned as a team member on case "_qs + c + u"."_qs}},
        {"T1", "00400", 111003,
         {u"00400|Role Assignment change on Case "_qs + c +
          u"|0|Your role of Assisting Investigator has change to Analyst on case "_qs + c +
          u"."_qs}},
        {"T2", "00500", 111002,
         {u"00500|Role Assignment change on Case "_qs + c +
          u"|0|Your have been assigned the role of Assisting Investigator on case "_qs + c +
          u"."_qs}},
        {"T2", "00500", 0,
         {u"00500|Role Assignment change on Case "_qs + c +
          u"|0|Your assignment of role of Assisting Investigator on case "_qs + c +
          u" has been removed."_qs}},
        // A member without a role leaves: no role to look up, an empty text.
        {"T2", "00600", 111003,
         {u"00500|Removed from Case "_qs + c + u"|0|You have been removed from the role of  on case "_qs +
              c + u"."_qs,
          u"00600|You have been assigned to Case "_qs + c +
              u"|1|You have been assigned the role of Analyst on case "_qs + c + u"."_qs}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        // The mark is moved before the change, so each step is compared with its own notices
        // alone.
        Forget();
        Member(QString::fromLatin1(step.key), QString::fromLatin1(step.perNo), step.role);
        EXPECT_EQ(Sent(), step.sent);
    }

    Forget();
    // The deletion goes through the team list and not the details query that Member uses. Its
    // notice speaks of the whole team, although T1 has a role at that time.
    TTvMSQuery& team = Module().qryCaseInvTeam;
    ASSERT_TRUE(team.Locate(QStringLiteral("UniqueKey"), QStringLiteral("T1")));
    team.Delete();
    EXPECT_EQ(Sent(), QStringList{u"00400|Removed from Case "_qs + c +
                                 u"|0|You have been removed from the case "_qs + c +
                                 u" investigative team."_qs});
}

TEST_F(VolkeryNoticesTest, WithTheSwitchOffNothingIsSent) {
    mailOn_ = false;
    // The three changes cover joining, handing the row to another member and deleting it, each of
    // which sends a notice when the switch is on.
    Member(QStringLiteral("T1"), QStringLiteral("00400"), 111002);
    Member(QStringLiteral("T1"), QStringLiteral("00500"), 0);
    TTvMSQuery& team = Module().qryCaseInvTeam;
    ASSERT_TRUE(team.Locate(QStringLiteral("UniqueKey"), QStringLiteral("T1")));
    team.Delete();
    EXPECT_TRUE(Sent().isEmpty());
    // The query must also be left closed and without a statement, so a change made with the switch
    // off leaves no trace in it.
    EXPECT_FALSE(Module().qryMisc.Active());
    EXPECT_TRUE(Module().qryMisc.SQL().join(QString()).trimmed().isEmpty());
}
