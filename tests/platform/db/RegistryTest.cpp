/*
 * Checks server objects written in C++ (procedures, scalar functions and table functions) that SQL
 * statements call by name. Each object is registered with its parameters, its columns and a
 * function, which gets the calling connection and the parameters, writes outputs and the return
 * value back into them and hands over its rows. The registry is one instance for the process, so
 * ScopedObject removes an object again when its test ends. The fixture registers three of them and
 * fills a table of three items; the last tests check only how names are matched.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/Registry.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>

namespace {

using db::ObjectKind;
using db::ParameterDirection;
using db::ValueType;

// Registers an object for the length of a test.
class ScopedObject {
public:
    // The name is copied before the body moves the object away; the destructor needs it to
    // unregister.
    explicit ScopedObject(std::shared_ptr<const db::ServerObject> object) : name_(object->Name()) {
        db::Registry::Instance().Register(std::move(object));
    }
    ~ScopedObject() { db::Registry::Instance().Unregister(name_); }

private:
    QString name_;
};

// The items whose Id is at most @Limit, a message naming their count, and
// the count as the return value.
std::unique_ptr<db::Result> ListItems(db::Connection& connection, db::Parameters& parameters) {
    // The parameter is declared as @Limit and read as @limit, since case does not count. When the
    // call gives no limit the value is null, and as Id <= NULL is never true, no rows come back.
    auto rows = connection.Query(
        QStringLiteral("SELECT Id, Name FROM Items WHERE Id <= :Limit ORDER BY Id"),
        {{QStringLiteral("Limit"), parameters.Value(QStringLiteral("@limit"))}});
    // The query uses no fetch mode, so all rows are already read and RowCount is the full number.
    parameters.Set(QStringLiteral("@Message"), QStringLiteral("%1 items").arg(rows->RowCount()));
    parameters.Set(db::ReturnValueName, static_cast<int>(rows->RowCount()));
    return rows;
}

std::unique_ptr<db::Result> Twice(db::Connection&, db::Parameters& parameters) {
    // A null value turns into 0 in toInt, so it passes the check for negatives and comes out as
    // null again instead of as 0.
    const QVariant value = parameters.Value(QStringLiteral("@Value"));
    if (value.toInt() < 0) throw EDatabaseError(QStringLiteral("negative"), 50000);
    parameters.Set(db::ReturnValueName, value.isNull() ? QVariant() : QVariant(value.toInt() * 2));
    return nullptr;
}

// The numbers 1 to @Upto with a date for each.
std::unique_ptr<db::Result> Numbers(db::Connection&, db::Parameters& parameters) {
    // The same columns, in the same order, as in the registration of fntv_Numbers.
    auto rows = std::make_unique<db::Result>(
        std::vector<db::Column>{{QStringLiteral("Number"), ValueType::Int32},
                                {QStringLiteral("Day"), ValueType::DateTime}});
    // The number is also the day of December, so @Upto must not exceed 31. A null @Upto counts as
    // 0 and gives no rows.
    for (int i = 1; i <= parameters.Value(QStringLiteral("@Upto")).toInt(); ++i)
        rows->AddRow({i, QDateTime(QDate(2026, 12, i), QTime(0, 0), Qt::UTC)});
    return rows;
}

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Items"),
                          QStringLiteral("Id INT NOT NULL PRIMARY KEY, Name VARCHAR(30)"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        for (int id = 1; id <= 3; ++id)
            connection_->Execute(QStringLiteral("INSERT INTO Items (Id, Name) VALUES (:Id, :Name)"),
                                 {{QStringLiteral("Id"), id},
                                  {QStringLiteral("Name"), QStringLiteral("item %1").arg(id)}});
        // Functions reach the connections opened after their registration.
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
    }

    // These objects are declared ahead of site_ and connection_, so they are registered before the
    // constructor's body connects and are removed only after the connection and the site are gone.
    ScopedObject procedure_{db::MakeServerObject(
        ObjectKind::Procedure, QStringLiteral("sptv_ListItems"),
        {{db::ReturnValueName, ValueType::Int32, 0, ParameterDirection::ReturnValue},
         {QStringLiteral("@Limit"), ValueType::Int32, 0, ParameterDirection::Input},
         {QStringLiteral("@Message"), ValueType::Text, 50, ParameterDirection::Output}},
        {}, ListItems)};
    ScopedObject scalar_{db::MakeServerObject(
        ObjectKind::ScalarFunction, QStringLiteral("fntv_Twice"),
        {{db::ReturnValueName, ValueType::Int32, 0, ParameterDirection::ReturnValue},
         {QStringLiteral("@Value"), ValueType::Int32, 0, ParameterDirection::Input}},
        {}, Twice)};
    ScopedObject table_{db::MakeServerObject(
        ObjectKind::TableFunction, QStringLiteral("fntv_Numbers"),
        {{QStringLiteral("@Upto"), ValueType::Int32, 0, ParameterDirection::Input}},
        {{QStringLiteral("Number"), ValueType::Int32},
         {QStringLiteral("Day"), ValueType::DateTime}},
        Numbers)};
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
};

}  // namespace

TEST_F(RegistryTest, AProcedureGivesItsRowsOutputAndReturnValueThroughEveryCallForm) {
    // The forms differ in letter case, database and owner prefix, brackets, the ;1 suffix and
    // spaces, and all reach the same procedure. The flag tells whether the call asks for the
    // return value; the last form passes no arguments and so gets 0 rows.
    struct Case {
        const char* sql;
        bool returnValue;
        int rows;
    } cases[] = {
        {"{:RETURN_VALUE = CALL sptv_ListItems;1(:Limit, :Message)}", true, 2},
        {"{:Return_Value = CALL tvadmin.dbo.SPTV_LISTITEMS (:Limit, :Message)}", true, 2},
        {"{CALL [dbo].[sptv_ListItems];1 (:Limit, :Message)}", false, 2},
        {"{:RETURN_VALUE = CALL sptv_ListItems }", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Only the limit is set. The query adds the message and the return value to this object,
        // which is why it is a named variable and made anew for each case.
        db::Parameters parameters{{QStringLiteral("Limit"), 2}};
        const auto result = connection_->Query(QString::fromLatin1(c.sql), parameters);
        ASSERT_EQ(result->RowCount(), c.rows);
        if (c.rows > 0) {
            // Index 1 is the second row, Id 2.
            EXPECT_EQ(result->Value(1, QStringLiteral("Name")), QStringLiteral("item 2"));
        }
        // The message comes back only where the call binds it.
        if (QByteArray(c.sql).contains(":Message")) {
            EXPECT_EQ(parameters.Value(QStringLiteral("Message")), QStringLiteral("2 items"));
        }
        if (c.returnValue) {
            // The procedure returns its number of rows, so 2 is expected here, or 0 for the call
            // without arguments.
            EXPECT_EQ(parameters.Value(QStringLiteral("@RETURN_VALUE")), c.rows);
        }
    }

    // A stored-procedure call names the parameters themselves.
    db::Parameters parameters{{QStringLiteral("@LIMIT"), 3}};
    // No SQL text and no placeholders here: @LIMIT is matched to the declared @Limit by name, and
    // the outputs can be read with or without the at sign.
    const auto result = connection_->CallProcedure(
        QStringLiteral("MobileFormsServer.dbo.sptv_listitems;1"), parameters);
    EXPECT_EQ(result->RowCount(), 3);
    EXPECT_EQ(parameters.Value(QStringLiteral("@Return_Value")), 3);
    EXPECT_EQ(parameters.Value(QStringLiteral("message")), QStringLiteral("3 items"));

    try {
        connection_->Execute(QStringLiteral("{CALL sptv_Missing}"));
        ADD_FAILURE() << "an unknown procedure ran";
    } catch (const EDatabaseError& e) {
        // 2812 is SQL Server's number for a stored procedure that cannot be found. The try block
        // is there because EXPECT_THROW could not check it.
        EXPECT_EQ(e.ErrorNumber(), 2812);
    }
}

TEST_F(RegistryTest, FunctionsRunInsideStatements) {
    auto result = connection_->Query(
        QStringLiteral("SELECT Id, fntv_Twice(Id) AS Twice FROM Items ORDER BY Id"));
    ASSERT_EQ(result->RowCount(), 3);
    // The row at index 2 has Id 3, which doubles to 6.
    EXPECT_EQ(result->Value(2, QStringLiteral("Twice")), QVariant::fromValue<qint64>(6));

    result = connection_->Query(QStringLiteral("SELECT Number, Day FROM fntv_Numbers(:N)"),
                                {{QStringLiteral("N"), 2}});
    ASSERT_EQ(result->RowCount(), 2);
    EXPECT_EQ(result->Value(1, 1), QDateTime(QDate(2026, 12, 2), QTime(0, 0), Qt::UTC));

    // A correlated argument: one set of rows per outer row.
    result = connection_->Query(QStringLiteral(
        "SELECT I.Id, F.Number FROM Items I, fntv_Numbers(I.Id) F ORDER BY I.Id, F.Number"));
    // The items 1, 2 and 3 give 1 + 2 + 3 = 6 rows. In the given order the last one pairs item 3
    // with number 3.
    ASSERT_EQ(result->RowCount(), 6);
    EXPECT_EQ(result->Value(5, 0), 3);
    EXPECT_EQ(result->Value(5, 1), 3);

    // A NULL argument is passed on as NULL.
    EXPECT_EQ(
        connection_->Query(QStringLiteral("SELECT Number FROM fntv_Numbers(NULL)"))->RowCount(), 0);

    // An error of the object reaches the caller unchanged.
    try {
        // The error is thrown in Twice, inside the running statement, and has to come through it
        // with both number and text intact.
        connection_->Query(QStringLiteral("SELECT fntv_Twice(-1) AS X FROM Items"));
        ADD_FAILURE() << "the function's error was lost";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.ErrorNumber(), 50000);
        EXPECT_EQ(e.Message(), QStringLiteral("negative"));
    }
}

TEST_F(RegistryTest, ObjectsRunInsideTheCallersTransaction) {
    // Registered while connection_ is already open; the call below still finds the procedure on
    // it.
    const ScopedObject insert(db::MakeServerObject(
        ObjectKind::Procedure, QStringLiteral("sptv_AddItem"),
        {{QStringLiteral("@Id"), ValueType::Int32, 0, ParameterDirection::Input}}, {},
        [](db::Connection& connection, db::Parameters& parameters) {
            // Writes through the connection it is handed, which puts the insert into the
            // transaction the caller has started.
            connection.Execute(QStringLiteral("INSERT INTO Items (Id, Name) VALUES (:Id, 'added')"),
                               {{QStringLiteral("Id"), parameters.Value(QStringLiteral("@Id"))}});
            // The lambda's return type is deduced from this line, so an empty pointer of the full
            // type is needed; a bare nullptr would give another type.
            return std::unique_ptr<db::Result>();
        }));
    connection_->StartTransaction();
    connection_->Execute(QStringLiteral("{CALL sptv_AddItem(:Id)}"), {{QStringLiteral("Id"), 4}});
    // Inside the transaction the added item makes 4 rows; the rollback takes it away again and
    // leaves the fixture's 3.
    EXPECT_EQ(connection_->Query(QStringLiteral("SELECT Id FROM Items"))->RowCount(), 4);
    connection_->Rollback();
    EXPECT_EQ(connection_->Query(QStringLiteral("SELECT Id FROM Items"))->RowCount(), 3);
}

TEST(RegistryNames, EveryFormOfANameReachesOneObject) {
    // Prefixes, brackets and the ;1 suffix fall away, while the letter case stays. A dot inside
    // brackets belongs to the name, as in sptv_Approve.Narrative, and the owner between two dots
    // may be empty.
    struct Case {
        const char* name;
        const char* base;
    } cases[] = {
        {"tvadmin.dbo.fntv_GetUniqueID", "fntv_GetUniqueID"},
        {"Arrest.dbo.fntv_GetBasePaperType", "fntv_GetBasePaperType"},
        {"MobileFormsServer.dbo.sptv_GetMFCfgLookupChoicesList;1",
         "sptv_GetMFCfgLookupChoicesList"},
        {"[dbo].[sptv_Approve.Narrative];1", "sptv_Approve.Narrative"},
        {"Offense..tvsp_GetNextNumber", "tvsp_GetNextNumber"},
        {"fntv_AgeOnDate", "fntv_AgeOnDate"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::ObjectBaseName(QString::fromLatin1(c.name)), QString::fromLatin1(c.base))
            << c.name;

    // Twice only fills the place of a function here; it is not run.
    const ScopedObject object(db::MakeServerObject(
        ObjectKind::ScalarFunction, QStringLiteral("fntv_GetUniqueID"), {}, {}, Twice));
    const auto found = db::Registry::Instance().Find(QStringLiteral("fntv_GetUniqueID"));
    // Without this check, lookups that all find nothing would compare equal below and the test
    // would pass.
    ASSERT_TRUE(found);
    // Finding ignores letter case, unlike ObjectBaseName, which keeps it. Equal pointers show that
    // each form gives the same object.
    for (const char* name :
         {"tvadmin.dbo.fntv_GetUniqueID", "TVADMIN.DBO.FNTV_GETUNIQUEID;1", "[fntv_getuniqueid]"})
        EXPECT_EQ(db::Registry::Instance().Find(QString::fromLatin1(name)), found) << name;
}

TEST(RegistryNames, ParameterNamesMatchWithOrWithoutTheAtSign) {
    // Case and one leading @ or colon are ignored. Only one sign is dropped: @@Key is left as @Key
    // and differs from Key. The rest has to match in full, so Key is not Keys.
    struct Case {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"@Return_Value", "RETURN_VALUE", true}, {"@PerNo", "perno", true}, {":Key", "@KEY", true},
        {"@ErrorMsg", "ErrorMsg", true},         {"Key", "Keys", false},    {"@@Key", "Key", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(db::SameParameterName(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.same)
            << c.a << " " << c.b;
}
