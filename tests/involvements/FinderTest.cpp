#include "involvements/TSQLFinder.h"

#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <optional>
#include <vector>

// The key cache of the finders and the gateways they make over queries.

namespace {

const QString Statement = u"SELECT UniqueKey, Name FROM People WHERE UniqueKey = :Key"_qs;

// A gateway of the tests: the name of its row, kept until Refresh.
class TNameGateway : public TRowDataGateway {
public:
    using TRowDataGateway::TRowDataGateway;

    std::optional<QString> Name() {
        if (!name_) {
            OpenDataSet();
            if (DataSet().IsEmpty()) return std::nullopt;
            name_ = DataSet().FieldByName(u"Name"_qs).AsString();
        }
        return name_;
    }
    db::DataSet* Data() const { return &DataSet(); }

    void Refresh() override {
        if (DataSet().Active()) DataSet().Refresh();
        name_.reset();
    }
    void Delete() override {}
    void Insert() override {}
    void Update() override {}

private:
    std::optional<QString> name_;
};

class FinderTest : public ::testing::Test {
protected:
    FinderTest() {
        site_.CreateTable(u"MNI"_qs, u"People"_qs,
                          u"UniqueKey VARCHAR(22) PRIMARY KEY, Name VARCHAR(30)"_qs);
        connection_ = site_.Connect(u"MNI"_qs);
        database_.SetConnection(connection_.get());
        connection_->Execute(
            u"INSERT INTO People (UniqueKey, Name) VALUES ('abc', 'SMITH'), ('def', 'JONES')"_qs);
        db::SetStatementLogForTesting(&log_);
    }
    ~FinderTest() override { db::SetStatementLogForTesting(nullptr); }

    std::unique_ptr<TSQLFinder> MakeFinder() {
        return std::make_unique<TSQLFinder>(database_, Statement, u"Key"_qs,
                                            GatewayClass<TNameGateway>());
    }
    static std::shared_ptr<TNameGateway> Named(const std::shared_ptr<IGateway>& gateway) {
        return std::dynamic_pointer_cast<TNameGateway>(gateway);
    }
    // How often the finder's statement ran.
    int Runs() const {
        return static_cast<int>(std::count_if(log_.begin(), log_.end(), [](const auto& s) {
            return s.sql.contains(u"FROM People"_qs);
        }));
    }

    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
    std::vector<db::LoggedStatement> log_;
};

TEST_F(FinderTest, OneKeyHasOneGatewayAndOneQueryAndKeysKeepTheirCase) {
    const auto finder = MakeFinder();
    const auto first = Named(finder->Find(u"abc"_qs));
    EXPECT_EQ(Runs(), 0) << "the query waits for the first read";
    EXPECT_EQ(first->Name(), u"SMITH"_qs);
    const auto again = Named(finder->Find(u"abc"_qs));
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->Name(), u"SMITH"_qs);
    EXPECT_EQ(Runs(), 1);

    // The database ignores letter case; the cache does not.
    const auto upper = Named(finder->Find(u"ABC"_qs));
    EXPECT_NE(upper, first);
    EXPECT_EQ(upper->Name(), u"SMITH"_qs);
    EXPECT_EQ(Runs(), 2);
}

TEST_F(FinderTest, AnUnknownKeyKeepsAGatewayWithoutARow) {
    const auto finder = MakeFinder();
    const auto gateway = Named(finder->Find(u"none"_qs));
    EXPECT_EQ(gateway->Name(), std::nullopt);
    EXPECT_EQ(Named(finder->Find(u"none"_qs)), gateway);
    EXPECT_EQ(gateway->Name(), std::nullopt);
    EXPECT_EQ(Runs(), 1);
}

TEST_F(FinderTest, RefreshReadsAChangeMadeElsewhere) {
    const auto finder = MakeFinder();
    const auto gateway = Named(finder->Find(u"abc"_qs));
    ASSERT_EQ(gateway->Name(), u"SMITH"_qs);
    site_.Connect(u"MNI"_qs)->Execute(
        u"UPDATE People SET Name = 'BROWN' WHERE UniqueKey = 'abc'"_qs);
    EXPECT_EQ(gateway->Name(), u"SMITH"_qs) << "the finder never refreshes by itself";
    gateway->Refresh();
    EXPECT_EQ(gateway->Name(), u"BROWN"_qs);
}

TEST_F(FinderTest, TheFinderReleasesItsGatewaysAndQueriesUnlessACallerHoldsOne) {
    auto finder = MakeFinder();
    const std::weak_ptr<IGateway> released = finder->Find(u"abc"_qs);
    const QPointer<db::DataSet> releasedQuery = Named(released.lock())->Data();
    std::shared_ptr<TNameGateway> held = Named(finder->Find(u"def"_qs));
    const QPointer<db::DataSet> heldQuery = held->Data();
    ASSERT_EQ(held->Name(), u"JONES"_qs);

    finder.reset();
    EXPECT_TRUE(released.expired());
    EXPECT_TRUE(releasedQuery.isNull());
    EXPECT_FALSE(heldQuery.isNull());
    EXPECT_EQ(held->Name(), u"JONES"_qs);
    held.reset();
    EXPECT_TRUE(heldQuery.isNull());
}

TEST_F(FinderTest, AKeyIsAddedOnceAndAGatewayAnswersOnlyItsOwnInterfaces) {
    const auto finder = MakeFinder();
    const auto gateway = finder->Find(u"abc"_qs);
    EXPECT_THROW(finder->AddGateway(u"abc"_qs, gateway), Exception);
    EXPECT_EQ(finder->TryGetGateway(u"abc"_qs), gateway);
    EXPECT_EQ(finder->TryGetGateway(u"abc "_qs), nullptr);
    EXPECT_NE(finder->FindAs<TNameGateway>(u"abc"_qs), nullptr);
    EXPECT_THROW(finder->FindAs<IPersonGateway>(u"abc"_qs), Exception);
}

}  // namespace
