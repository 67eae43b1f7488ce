// The case data module over a real site in the case-management variation,
// with the program clock stopped.
#include "foundation/dmAccess.h"
#include "offense/utApplicationIdentity.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "supplements/dmVolkery.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QDateTime>
#include <limits>

namespace {

const QString Case = QStringLiteral("SO2600000001");
const QString OffenseDb = QStringLiteral("OFFENSE");

// 14 March 2026 at that time of day.
TDateTime At(int hour, int minute, int second) {
    return EncodeDate(2026, 3, 14) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

class VolkeryModuleTest : public test::OffenseTest {
protected:
    VolkeryModuleTest() {
        ConfigureApplicationIdentity(QStringLiteral("volkery"), {});
        site_.Execute(OffenseDb,
                      QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO, OffenseStatus) "
                                     "VALUES ('K1', :No, 8001)"),
                      {{QStringLiteral("No"), Case}});
    }
    ~VolkeryModuleTest() override {
        module_.reset();
        ConfigureApplicationIdentity(QStringLiteral("offense"), {});
    }

    void Question(const char* key, int weight, bool include, int sortOrder = 0) {
        site_.Execute(OffenseDb,
                      QStringLiteral("INSERT INTO CfgSolvabilityQuestions (UniqueKey, QuestionText, "
                                     "Weight, SortOrder, Include) VALUES (:Key, :Key, :Weight, "
                                     ":Sort, :Include)"),
                      {{QStringLiteral("Key"), QString::fromLatin1(key)},
                       {QStringLiteral("Weight"), weight},
                       {QStringLiteral("Sort"), sortOrder},
                       {QStringLiteral("Include"), include}});
    }
    void Recommendation(const char* key, int low, int high, int status = 8001,
                        int suspenseDays = 10, int reviewDays = 30) {
        site_.Execute(OffenseDb,
                      QStringLiteral("INSERT INTO CfgSolvabilityRecommendations (UniqueKey, "
                                     "ScoreLow, ScoreHigh, CaseStatusChoiceID, SuspenseDays, "
                                     "ReviewDays) VALUES (:Key, :Low, :High, :Status, :S, :R)"),
                      {{QStringLiteral("Key"), QString::fromLatin1(key)},
                       {QStringLiteral("Low"), low},
                       {QStringLiteral("High"), high},
                       {QStringLiteral("Status"), status},
                       {QStringLiteral("S"), suspenseDays},
                       {QStringLiteral("R"), reviewDays}});
    }
    int Count(const QString& table) {
        return site_
            .Value(OffenseDb, QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                QStringLiteral(" WHERE CaseNumber = :No"),
                   {{QStringLiteral("No"), Case}})
            .toInt();
    }
    TdtmVolkery& Module() {
        if (!module_) {
            Offense();
            module_ = std::make_unique<TdtmVolkery>();
        }
        return *module_;
    }
    QStringList Answers() {
        QStringList answers;
        db::DataSet& d = Module().qryCaseSolvabilityResponses;
        for (d.First(); !d.Eof(); d.Next())
            answers << d.FieldByName(QStringLiteral("QuestionFKey")).AsString() + u'=' +
                           d.FieldByName(QStringLiteral("Answer")).AsString();
        return answers;
    }
    void Answer(const QString& key, bool yes) {
        db::DataSet& d = Module().qryCaseSolvabilityResponses;
        ASSERT_TRUE(d.Locate(QStringLiteral("QuestionFKey"), key));
        d.Edit();
        d.FieldByName(QStringLiteral("Answer")).SetAsBoolean(yes);
        d.Post();
    }

    test::ScopedClock clock_{At(9, 30, 0)};
    std::unique_ptr<TdtmVolkery> module_;
};

}  // namespace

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
    EXPECT_EQ(Module().qryCfgSolvabilityRecommendations.FieldByName(QStringLiteral("UniqueKey"))
                  .AsString(),
              QLatin1String("R1"));

    // A question switched on later gets its answer; one switched off leaves
    // the list and the score, its rows kept.
    Answer(QStringLiteral("Q2"), true);
    site_.Execute(OffenseDb,
                  QStringLiteral("UPDATE CfgSolvabilityQuestions SET Include = 1 WHERE "
                                 "UniqueKey = 'QOFF'; UPDATE CfgSolvabilityQuestions SET Include "
                                 "= 0 WHERE UniqueKey = 'Q2'"));
    Module().SetCaseNumber(Case);
    EXPECT_EQ(Answers(), (QStringList{QStringLiteral("Q1=False"), QStringLiteral("QOFF=False")}));
    EXPECT_EQ(Count(QStringLiteral("CaseSolvabilityResponses")), 3);
    EXPECT_EQ(Count(QStringLiteral("CaseSolvability")), 1);
    EXPECT_EQ(Module().GetSolvabilityScore(), 0);
}

TEST_F(VolkeryModuleTest, InTheOffenseReportsVariationTheModuleOnlyStoresTheNumber) {
    ConfigureApplicationIdentity(QStringLiteral("offense"), {});
    Question("Q1", 5, true);
    Module().SetCaseNumber(Case);
    EXPECT_EQ(Module().CaseNumber(), Case);
    EXPECT_EQ(Count(QStringLiteral("CaseSolvabilityResponses")), 0);
    EXPECT_EQ(Count(QStringLiteral("CaseSolvability")), 0);
    EXPECT_FALSE(Module().qryCaseSolvability.Active());
    EXPECT_FALSE(Module().qryCfgSolvabilityRecommendations.Active());
    for (const char* section : {"ATTACHMENTS", "SOLVABILITY", "TIME_ENTRY_ADD"})
        EXPECT_EQ(Module().VolkeryAccessLevel(QString::fromLatin1(section)),
                  TTvAccessLevel::salNone);
    Module().PostCaseChanges();
}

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
    answers.Locate(QStringLiteral("QuestionFKey"), QStringLiteral("Q3"));
    answers.Edit();
    EXPECT_EQ(Module().GetSolvabilityScore(), 15);
    EXPECT_EQ(answers.State(), db::DataSetState::Edit);
    EXPECT_EQ(answers.FieldByName(QStringLiteral("QuestionFKey")).AsString(), QLatin1String("Q3"));
    answers.Cancel();

    TTvMSQuery& recommendations = Module().qryCfgSolvabilityRecommendations;
    const struct {
        int score;
        bool found;
        const char* key;
    } cases[] = {{0, true, "R1"}, {10, true, "R1"}, {15, true, "R2"}, {21, false, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(Module().GoToSolvabilityRecommendation(c.score), c.found);
        if (c.key)
            EXPECT_EQ(recommendations.FieldByName(QStringLiteral("UniqueKey")).AsString(),
                      QLatin1String(c.key));
        else
            EXPECT_TRUE(recommendations.Eof());
    }
}

TEST_F(VolkeryModuleTest, AScoreBeyondAnIntegerIsAnOverflowError) {
    Question("Q1", std::numeric_limits<int>::max(), true, 1);
    Question("Q2", 1, true, 2);
    Module().SetCaseNumber(Case);
    Answer(QStringLiteral("Q1"), true);
    Answer(QStringLiteral("Q2"), true);
    EXPECT_THROW(Module().GetSolvabilityScore(), EIntOverflow);
}

TEST_F(VolkeryModuleTest, AcceptingARecommendationSetsTheStatusAndTheDatesAndStampsOnlyAChange) {
    Recommendation("SAME", 0, 9, 8001, 0, 30);
    Recommendation("OTHER", 10, 99, 8003, 15, 0);
    Module().SetCaseNumber(Case);
    TTvMSQuery& report = dtmOffense->tblOFFENSE;
    report.ParamByName(QStringLiteral("OffenseNo")).SetValue(Case);
    report.Open();
    const TDateTime today = EncodeDate(2026, 3, 14);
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
    EXPECT_TRUE(stamp().isNull());
    EXPECT_EQ(column("SuspenseDays").toInt(), 0);
    EXPECT_EQ(column("SuspenseDate").toDateTime(), DateTimeToQDateTime(today));
    EXPECT_EQ(column("ReviewDate").toDateTime(), DateTimeToQDateTime(today + 30));

    ASSERT_TRUE(Module().GoToSolvabilityRecommendation(10));
    Module().AcceptSolvabilityRecommendations();
    EXPECT_EQ(stamp().toDateTime(), DateTimeToQDateTime(Now()));
    EXPECT_EQ(site_.Value(OffenseDb, QStringLiteral("SELECT OffenseStatus FROM Offense")).toInt(),
              8003);
    EXPECT_EQ(column("SuspenseDate").toDateTime(), DateTimeToQDateTime(today + 15));
    EXPECT_EQ(column("ReviewDate").toDateTime(), DateTimeToQDateTime(today));
}

TEST_F(VolkeryModuleTest, TheServerDatesAreTodayPlusTheDaysAtAnyHour) {
    Module().SetCaseNumber(Case);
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
    for (const auto& [h, n, s] : {std::tuple{0, 0, 0}, std::tuple{11, 59, 59},
                                  std::tuple{12, 0, 0}, std::tuple{23, 59, 59}}) {
        SCOPED_TRACE(h * 10000 + n * 100 + s);
        clock_.Set(At(h, n, s));
        days(7, 0);
        EXPECT_TRUE(Module().UpdateSuspenseDate(Case));
        EXPECT_EQ(column("SuspenseDate").toDateTime(),
                  QDateTime(QDate(2026, 3, 21), QTime(0, 0)));
        EXPECT_FALSE(Module().UpdateReviewDate(Case));
        EXPECT_TRUE(column("ReviewDate").isNull());
    }
    Module().CloseQueries();
    EXPECT_TRUE(Module().UpdateReviewDate(Case));
    EXPECT_TRUE(column("ReviewDate").isNull());
}

TEST_F(VolkeryModuleTest, TaskRulesStampTheAssignmentAndTheCompletion) {
    Module().SetCaseNumber(Case);
    TTvMSQuery& task = Module().qryCaseTaskDetails;
    task.ParamByName(QStringLiteral("UniqueKey")).SetValue(QStringLiteral("none"));
    task.Open();
    task.Append();
    EXPECT_EQ(task.FieldByName(QStringLiteral("CaseNumber")).AsString().trimmed(), Case);
    EXPECT_EQ(task.FieldByName(QStringLiteral("UniqueKey")).AsString().size(), 22);
    EXPECT_FALSE(task.FieldByName(QStringLiteral("Completed")).AsBoolean());
    task.FieldByName(QStringLiteral("AssignedToPerNo")).SetAsString(QStringLiteral("00400"));
    EXPECT_EQ(task.FieldByName(QStringLiteral("DateAssigned")).AsDateTime(), EncodeDate(2026, 3, 14));
    task.FieldByName(QStringLiteral("AssignedToPerNo")).SetAsString(QString());
    EXPECT_TRUE(task.FieldByName(QStringLiteral("DateAssigned")).IsNull());
    EXPECT_TRUE(task.FieldByName(QStringLiteral("AssignedByPerNo")).IsNull());
    task.FieldByName(QStringLiteral("Completed")).SetAsBoolean(true);
    EXPECT_EQ(task.FieldByName(QStringLiteral("DateCompleted")).AsDateTime(),
              EncodeDate(2026, 3, 14));
    task.FieldByName(QStringLiteral("Completed")).SetAsBoolean(false);
    EXPECT_TRUE(task.FieldByName(QStringLiteral("DateCompleted")).IsNull());
    task.Post();
    EXPECT_EQ(Count(QStringLiteral("CaseInvTasks")), 1);
    // The list is read again after the post.
    EXPECT_EQ(Module().qryCaseInvTasks.RecordCount(), 1);
}
