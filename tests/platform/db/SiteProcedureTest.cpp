/*
 * Checks procedures that are stored as rows of CfgSiteProcedure and run by name: what a call
 * returns, which definitions are refused and when a change takes effect. The fixture makes that
 * table, an Items table with three rows and the definition ListItems. Define replaces a definition
 * by name, so a test can change it through the calling connection, through another one or from a
 * child process and then call again. Input goes in as @Name parameters; the outputs and the return
 * value come back through the same parameter set or the StoredProc, and rows come as a separate
 * result.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/StoredProc.h"
#include "platform/db/Registry.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>

namespace {

using test::SitePaths;

// Two statements that fill output parameters, then one that returns rows, the order a definition
// has to keep. The first ends with a semicolon and the second with a line break alone, so the body
// must be split correctly in both cases. A parameter declared as @Limit is written :Limit here.
const QString ListItemsBody = QStringLiteral(
    "SELECT :RecordCount = COUNT(*) FROM Items WHERE Id <= :Limit;\n"
    "SELECT :Newest = MAX(Name) FROM Items WHERE Id <= :Limit\n"
    "SELECT Id, Name FROM Items WHERE Id <= :Limit ORDER BY Id");

// Deletes before it inserts, so it serves for a first definition as well as for a change and
// leaves one row per name. The table is named without its database: connections to OFFENSE and to
// CFG both reach it.
void Define(db::Connection& connection, const QString& name, const QString& parameters,
            const QString& body) {
    connection.Execute(QStringLiteral("DELETE FROM CfgSiteProcedure WHERE ProcedureName = :Name"),
                       {{QStringLiteral("Name"), name}});
    // UniqueKey is 22 characters wide, so the key is the start of the name; two names alike in
    // their first 22 characters would get the same key.
    connection.Execute(
        QStringLiteral("INSERT INTO CfgSiteProcedure (UniqueKey, ProcedureName, Parameters, "
                       "Body, Enabled) VALUES (:Key, :Name, :Parameters, :Body, 1)"),
        {{QStringLiteral("Key"), name.left(22)},
         {QStringLiteral("Name"), name},
         {QStringLiteral("Parameters"), parameters},
         {QStringLiteral("Body"), body}});
}

// Redefines a procedure from a second process.
int Redefine(const QStringList& arguments) {
    // The arguments are the site's root folder, then the name, the parameters and the body in the
    // order Define takes them. The connection is a temporary that lives until Define has returned.
    Define(*SitePaths(arguments.at(0)).Connect(QStringLiteral("CFG")), arguments.at(1),
           arguments.at(2), arguments.at(3));
    return 0;
}
// The text has to match the name given to RunChild.
const test::ChildRoutineRegistrar redefine("redefine-site-procedure", Redefine);

// Adds an item from a second process.
int AddItem(const QStringList& arguments) {
    // The arguments are the site's root folder and the new Id as text. Id is the primary key, so
    // an Id already in the table makes the insert fail.
    SitePaths(arguments.at(0))
        .Connect(QStringLiteral("OFFENSE"))
        ->Execute(QStringLiteral("INSERT INTO Items (Id, Name) VALUES (:Id, 'added')"),
                  {{QStringLiteral("Id"), arguments.at(1).toInt()}});
    return 0;
}
const test::ChildRoutineRegistrar addItem("add-site-item", AddItem);

class SiteProcedureTest : public ::testing::Test {
protected:
    SiteProcedureTest() {
        site_.CreateTable(QStringLiteral("CFG"), QStringLiteral("CfgSiteProcedure"),
                          QStringLiteral("UniqueKey varchar(22) NOT NULL, ProcedureName "
                                         "varchar(128) NOT NULL, Parameters varchar(2000), Body "
                                         "varchar(max), Description varchar(255), Enabled bit"));
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Items"),
                          QStringLiteral("Id INT NOT NULL PRIMARY KEY, Name VARCHAR(40)"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        // The third name holds a quote, a semicolon and a comment mark. It can be stored and found
        // again only if values are bound and not pasted into the SQL.
        const QStringList names{QStringLiteral("first"), QStringLiteral("second"),
                                QStringLiteral("x'; DROP TABLE Items; --")};
        // Ids start at 1 and the list at 0, so "first" gets Id 1 and the last name gets Id 3.
        for (int id = 1; id <= names.size(); ++id)
            connection_->Execute(QStringLiteral("INSERT INTO Items (Id, Name) VALUES (:Id, :Name)"),
                                 {{QStringLiteral("Id"), id}, {QStringLiteral("Name"), names[id - 1]}});
        Define(*connection_, QStringLiteral("ListItems"),
               QStringLiteral("@Limit int, @RecordCount int OUTPUT, @Newest varchar(40) OUTPUT"),
               ListItemsBody);
    }

    // Declared before the connection, so it is destroyed after it: members go in reverse order,
    // and the connection must not outlive its site.
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
};

}  // namespace

TEST_F(SiteProcedureTest, ADefinedProcedureGivesItsOutputsAndReadsItsRowsOnlyWhenOpened) {
    // One way of running the procedure with its limit and what is expected. The last field counts
    // the body's statements that may run: 3 when rows are read, 2 when they are not asked for and
    // the final SELECT must be left out.
    struct Case {
        const char* run;
        int limit;
        int count;
        QVariant newest;
        int rows;  // -1: no result
        int statements;
    };
    // A limit of 2 counts two items, and MAX(Name) is "second" because it sorts after "first". A
    // limit of 0 gives a count of 0, but MAX over no rows is null; the result then still exists,
    // with 0 rows, which is not the same as the -1 for no result.
    const Case cases[] = {
        {"call", 2, 2, QStringLiteral("second"), 2, 3},
        {"call", 0, 0, QVariant(), 0, 3},
        {"outputs", 2, 2, QStringLiteral("second"), -1, 2},
        {"open", 1, 1, QStringLiteral("first"), 1, 3},
        {"execproc", 1, 1, QStringLiteral("first"), -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.run)).arg(c.limit).toStdString());
        std::vector<db::LoggedStatement> log;
        // The log is a local of this round, so it is taken off again right after the run, before
        // it goes out of scope.
        db::SetStatementLogForTesting(&log);
        const QString run = QLatin1String(c.run);
        QVariant count, newest, returnValue;
        int rows = -1;
        if (run == QLatin1String("call") || run == QLatin1String("outputs")) {
            // Only @Limit goes in. The call itself puts the outputs and the return value into the
            // same set, where they are read by name.
            db::Parameters parameters{{QStringLiteral("@Limit"), c.limit}};
            auto result = connection_->CallProcedure(
                QStringLiteral("dbo.ListItems"), parameters,
                run == QLatin1String("call") ? db::Connection::Rows::Wanted
                                             : db::Connection::Rows::Skipped);
            // When rows are skipped no result comes back, and rows keeps its -1.
            if (result) rows = static_cast<int>(result->RowCount());
            count = parameters.Value(QStringLiteral("@RecordCount"));
            newest = parameters.Value(QStringLiteral("@Newest"));
            returnValue = parameters.Value(db::ReturnValueName);
        } else {
            db::Database database(*connection_);
            db::StoredProc proc;
            // The StoredProc works through a Database laid over the fixture's connection, so both
            // ways of calling use the same session and the same definition.
            proc.SetConnection(&database);
            proc.SetStoredProcName(QStringLiteral("ListItems"));
            // No parameter is added by hand, so @Limit and the outputs have to come from the
            // stored declaration. Prepare therefore goes before the first ParamByName.
            proc.Prepare();
            proc.ParamByName(QStringLiteral("@Limit")).SetValue(c.limit);
            if (run == QLatin1String("open")) {
                proc.Open();
                rows = proc.RecordCount();
            } else {
                proc.ExecProc();
            }
            // Read after Open as well as after ExecProc: the outputs must be there whether or not
            // rows were fetched.
            count = proc.ParamByName(QStringLiteral("@RecordCount")).Value();
            newest = proc.ParamByName(QStringLiteral("@Newest")).Value();
            returnValue = proc.ParamByName(db::ReturnValueName).Value();
        }
        db::SetStatementLogForTesting(nullptr);
        EXPECT_EQ(count.toInt(), c.count);
        EXPECT_EQ(newest.toString(), c.newest.toString());
        // A null and an empty text both give an empty toString(), so whether the value is null is
        // compared separately.
        EXPECT_EQ(newest.isNull(), c.newest.isNull());
        EXPECT_EQ(returnValue, QVariant(0));
        EXPECT_EQ(rows, c.rows);
        // The log may also hold statements that are not part of the body. Each of the three body
        // statements contains "FROM Items", so that text picks them out.
        int bodyStatements = 0;
        for (const db::LoggedStatement& s : log)
            bodyStatements += s.sql.contains(QLatin1String("FROM Items")) ? 1 : 0;
        EXPECT_EQ(bodyStatements, c.statements);
    }
}

TEST_F(SiteProcedureTest, ARefusedDefinitionNamesTheProcedureAndTheStatement) {
    struct Case {
        const char* name;
        const char* parameters;
        const char* body;
        const char* message;
    };
    // Each definition breaks one rule: a name that is not declared, a statement after the one that
    // returns rows, a write, or a declaration without its @. Statements are numbered from 1, so in
    // Inserts the write behind the semicolon is statement 2.
    const Case cases[] = {
        {"Undeclared", "@Limit int", "SELECT Id FROM Items WHERE Id <= :Limit AND Name = :Name",
         "Site procedure Undeclared: statement 1 (\"SELECT Id FROM Items WHERE Id <= :Limit AND "
         "Name = :Name\") uses :Name, which is not declared."},
        {"RowsFirst", "@Count int OUTPUT",
         "SELECT Id FROM Items; SELECT :Count = COUNT(*) FROM Items",
         "Site procedure RowsFirst: only the last statement may return rows; statement 2 "
         "(\"SELECT :Count = COUNT(*) FROM Items\") follows one."},
        {"Deletes", "@Id int", "DELETE FROM Items WHERE Id = :Id",
         "Site procedure Deletes: statement 1 (\"DELETE FROM Items WHERE Id = :Id\") writes; a "
         "site procedure only reads."},
        {"Inserts", "@X int OUTPUT", "SELECT :X = 1; INSERT INTO Items (Id, Name) VALUES (9, 'x')",
         "Site procedure Inserts: statement 2 (\"INSERT INTO Items (Id, Name) VALUES (9, 'x')\") "
         "writes; a site procedure only reads."},
        {"Updates", "@Name varchar(40)", "UPDATE Items SET Name = :Name",
         "Site procedure Updates: statement 1 (\"UPDATE Items SET Name = :Name\") writes; a site "
         "procedure only reads."},
        {"BadList", "Limit int", "SELECT Id FROM Items",
         "Site procedure BadList: the parameter declaration \"Limit int\" is not \"@Name type "
         "[OUTPUT]\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storing a bad definition succeeds, since it is a plain write to the table. The refusal
        // comes when the procedure is called or checked.
        Define(*connection_, QLatin1String(c.name), QLatin1String(c.parameters),
               QLatin1String(c.body));
        db::Parameters parameters;
        try {
            connection_->CallProcedure(QLatin1String(c.name), parameters);
            ADD_FAILURE() << "ran";
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QLatin1String(c.message));
        }
        // The check of the site's definitions has to find the same fault without a call.
        EXPECT_THROW(connection_->CheckSiteProcedures(), EDatabaseError);
        // Takes the bad definition out again, so that the next case is judged by its own and the
        // last check finds ListItems alone.
        connection_->Execute(QStringLiteral("DELETE FROM CfgSiteProcedure WHERE ProcedureName = :N"),
                             {{QStringLiteral("N"), QLatin1String(c.name)}});
    }
    // Still the fixture's three rows: the DELETE, INSERT and UPDATE bodies were refused before
    // they touched the table.
    EXPECT_EQ(connection_->Query(QStringLiteral("SELECT COUNT(*) FROM Items"))->Value(0, 0), 3);
    connection_->CheckSiteProcedures();
}

TEST_F(SiteProcedureTest, ADefinitionUnderTheNameOfAProgramProcedureIsRefused) {
    // Puts a procedure of the program into the registry. Its handler returns no result, as it is
    // never called here; only its name counts.
    db::Registry::Instance().Register(db::MakeServerObject(
        db::ObjectKind::Procedure, QStringLiteral("sptv_Program"),
        {{db::ReturnValueName, db::ValueType::Int32, 0, db::ParameterDirection::ReturnValue}}, {},
        [](db::Connection&, db::Parameters&) { return std::unique_ptr<db::Result>(); }));
    // The body is a valid read without parameters, which leaves the name as the only ground for a
    // refusal.
    Define(*connection_, QStringLiteral("sptv_Program"), QString(), QStringLiteral("SELECT 1 AS One"));
    try {
        connection_->CheckSiteProcedures();
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Site procedure sptv_Program: the name belongs to a "
                                              "procedure of the program."));
    }
    // The registry is one instance for the whole process, so the entry has to be taken out or it
    // would stay for the tests that run later.
    db::Registry::Instance().Unregister(QStringLiteral("sptv_Program"));
}

TEST_F(SiteProcedureTest, AChangeByAnotherProcessIsSeenAtTheNextCall) {
    db::Parameters parameters{{QStringLiteral("@Limit"), 3}};
    // Makes the connection use the old definition once, so that anything it keeps from it would
    // show in the second call. The three items all have an Id of at most 3.
    EXPECT_EQ(connection_->CallProcedure(QStringLiteral("ListItems"), parameters)->RowCount(), 3);
    const test::ChildResult child = test::RunChild(
        QStringLiteral("redefine-site-procedure"),
        {site_.Root(), QStringLiteral("ListItems"), QStringLiteral("@Limit int"),
         QStringLiteral("SELECT Name FROM Items WHERE Id = :Limit")});
    ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
    db::Parameters again{{QStringLiteral("@Limit"), 3}};
    // Same connection, not reopened. The new body asks for one column of the item with Id 3, so
    // one row and one column must come where there were three rows and two columns.
    const auto result = connection_->CallProcedure(QStringLiteral("ListItems"), again);
    ASSERT_EQ(result->RowCount(), 1);
    EXPECT_EQ(result->Value(0, 0), QStringLiteral("x'; DROP TABLE Items; --"));
    EXPECT_EQ(result->ColumnCount(), 1);
}

TEST_F(SiteProcedureTest, ACallEndsItsReadSoAnotherProcessesRowsShowAfterIt) {
    // A call reads the definitions and runs its statements in one read; a read
    // left open would keep showing the site as it was.
    const QString calls[] = {QStringLiteral("ListItems"), QStringLiteral("NoSuchProcedure")};
    // Starts above the fixture's Ids 1 to 3 and goes up by one, so that neither child meets an Id
    // already in use.
    int id = 10;
    for (const QString& name : calls) {
        db::Parameters parameters{{QStringLiteral("@Limit"), 2}};
        // The unknown name throws. The error is not looked at here, only the state in which it
        // leaves the connection.
        try {
            connection_->CallProcedure(name, parameters);
        } catch (const EDatabaseError&) {
        }
        const test::ChildResult child =
            test::RunChild(QStringLiteral("add-site-item"), {site_.Root(), QString::number(id)});
        ASSERT_EQ(child.exitCode, 0) << child.output.toStdString();
        // Asked on the connection that made the call: 0 would mean that it still sees the site as
        // it was before the child's insert.
        EXPECT_EQ(connection_->Query(QStringLiteral("SELECT COUNT(*) FROM Items WHERE Id = :Id"),
                                     {{QStringLiteral("Id"), id}})
                      ->Value(0, 0),
                  1)
            << name.toStdString();
        ++id;
    }
}

TEST_F(SiteProcedureTest, HostileValuesAreBoundAndFoundLiterally) {
    Define(*connection_, QStringLiteral("FindItem"), QStringLiteral("@Name varchar(40)"),
           QStringLiteral("SELECT Id FROM Items WHERE Name = :Name"));
    const QStringList values{QStringLiteral("x'; DROP TABLE Items; --"), QStringLiteral("' OR 1=1 --"),
                             QStringLiteral(":Name"), QStringLiteral("first")};
    // The expected Ids by position, with an invalid QVariant for "no row". The second value would
    // match all items if it became part of the statement, and the third has to be compared as the
    // text ":Name", not read as a parameter.
    const QList<QVariant> ids{3, QVariant(), QVariant(), 1};
    for (qsizetype i = 0; i < values.size(); ++i) {
        db::Parameters parameters{{QStringLiteral("@Name"), values[i]}};
        const auto rows = connection_->CallProcedure(QStringLiteral("FindItem"), parameters);
        EXPECT_EQ(rows->RowCount() ? rows->Value(0, 0) : QVariant(), ids[i]) << values[i].toStdString();
    }
    // The table is still there with its three rows, after one value that spells out a DROP TABLE.
    EXPECT_EQ(connection_->Query(QStringLiteral("SELECT COUNT(*) FROM Items"))->Value(0, 0), 3);
}

TEST_F(SiteProcedureTest, AChangeThroughThisOrAnotherConnectionIsSeenAtTheNextCall) {
    const auto other = site_.Connect(QStringLiteral("CFG"));
    // First the connection that also makes the calls, then one that is open on another database of
    // the same site.
    db::Connection* const writers[] = {connection_.get(), other.get()};
    int limit = 1;
    for (db::Connection* writer : writers) {
        db::Parameters parameters{{QStringLiteral("@Limit"), limit}};
        // Two columns, Id and Name, show that ListItems is in its first form at the start of each
        // round.
        EXPECT_EQ(connection_->CallProcedure(QStringLiteral("ListItems"), parameters)->ColumnCount(), 2);
        Define(*writer, QStringLiteral("ListItems"), QStringLiteral("@Limit int"),
               QStringLiteral("SELECT Name FROM Items WHERE Id = :Limit"));
        // A new set, because the first call has filled the old one with outputs that the new
        // definition does not declare.
        db::Parameters again{{QStringLiteral("@Limit"), limit}};
        const auto result = connection_->CallProcedure(QStringLiteral("ListItems"), again);
        ASSERT_EQ(result->ColumnCount(), 1) << writer->Database().toStdString();
        // The limit is 1 in the first round and 2 in the second, and the new body takes it as the
        // Id, so the names differ and an answer left from round one would be noticed.
        EXPECT_EQ(result->Value(0, 0), limit == 1 ? QStringLiteral("first") : QStringLiteral("second"));
        // Puts the first form back, so that the second writer also starts from a definition that
        // has been in use.
        Define(*writer, QStringLiteral("ListItems"),
               QStringLiteral("@Limit int, @RecordCount int OUTPUT, @Newest varchar(40) OUTPUT"),
               ListItemsBody);
        ++limit;
    }
}
