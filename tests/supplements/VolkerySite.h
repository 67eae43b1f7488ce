/*
 * Gives the tests a case data module over a prepared site and short ways to fill and read its
 * tables. The constructor chooses the identity and stores one report; a test then adds its
 * questions and recommendations, and its first call of Module() builds the module. Question,
 * Recommendation and Count go directly to the database, while Answers and Answer work through the
 * module's own dataset. Rows added directly after a case is open are therefore not picked up until
 * the module reads again.
 */
#pragma once

#include "offense/utApplicationIdentity.h"
#include "platform/core/DateTime.h"
#include "supplements/dmVolkery.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <memory>

namespace test {

inline const QString Case = QStringLiteral("SO2600000001");
inline const QString OffenseDb = QStringLiteral("OFFENSE");

// 14 March 2026 at that time of day.
inline TDateTime At(int hour, int minute, int second) {
    // The time is added as a fraction of a day: 9:30 is 34200 seconds, and 34200 / 86400.0 is
    // about 0.396. The divisor must be floating, as whole-number division would give 0.
    return EncodeDate(2026, 3, 14) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// The case data module over a site in the case-management variation, with
// report Case and the program clock stopped at 9:30 on 14 March 2026.
class VolkeryFixture : public OffenseTest {
protected:
    VolkeryFixture() {
        // The identity is set before any module exists; a test that needs another one changes it
        // before it calls Module().
        ConfigureApplicationIdentity(QStringLiteral("volkery"), {});
        site_.Execute(OffenseDb,
                      QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO, OffenseStatus) "
                                     "VALUES ('K1', :No, 8001)"),
                      {{QStringLiteral("No"), Case}});
    }
    ~VolkeryFixture() override {
        // The module is destroyed by hand, because as a member it would otherwise live on past the
        // change of identity below.
        module_.reset();
        ConfigureApplicationIdentity(QStringLiteral("offense"), {});
    }

    void Question(const char* key, int weight, bool include, int sortOrder = 0) {
        // The key also serves as the question's text. Tests that compare the order of the answers
        // pass a sort order.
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
        // The default status 8001 is the one the constructor gives the report, so accepting such a
        // row leaves the status as it is.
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
        // Only rows of Case are counted, so the table must have a CaseNumber column.
        return site_
            .Value(OffenseDb, QStringLiteral("SELECT COUNT(*) FROM ") + table +
                                QStringLiteral(" WHERE CaseNumber = :No"),
                   {{QStringLiteral("No"), Case}})
            .toInt();
    }
    TdtmVolkery& Module() {
        // Building on first use leaves a test time to prepare the tables. Offense() has to come
        // first, before the module is constructed.
        if (!module_) {
            Offense();
            module_ = std::make_unique<TdtmVolkery>();
        }
        return *module_;
    }
    QStringList Answers() {
        // Walking the rows moves the dataset's cursor and leaves it at the end, so a test must
        // locate its row again afterwards.
        QStringList answers;
        db::DataSet& d = Module().qryCaseSolvabilityResponses;
        for (d.First(); !d.Eof(); d.Next())
            answers << d.FieldByName(QStringLiteral("QuestionFKey")).AsString() + u'=' +
                           d.FieldByName(QStringLiteral("Answer")).AsString();
        return answers;
    }
    void Answer(const QString& key, bool yes) {
        db::DataSet& d = Module().qryCaseSolvabilityResponses;
        // A missing key ends this method only; the calling test goes on, with the failure
        // recorded.
        ASSERT_TRUE(d.Locate(QStringLiteral("QuestionFKey"), key));
        d.Edit();
        d.FieldByName(QStringLiteral("Answer")).SetAsBoolean(yes);
        d.Post();
    }

    // As a member the clock is stopped before the constructor's body runs.
    ScopedClock clock_{At(9, 30, 0)};
    std::unique_ptr<TdtmVolkery> module_;
};

}  // namespace test
