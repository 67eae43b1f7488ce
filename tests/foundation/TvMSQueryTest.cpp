/*
 * Plays editors against each other over the rows of Off_Per and checks who gets a row, what the
 * refused one is told and when the row is free again. The rivals are datasets in the test process,
 * a child process driven line by line, and locks taken directly through the LockSite helpers. Most
 * tests take a lock with Edit, probe it from the other side, end it by Post, Cancel, Delete, Close
 * or a lost connection, and then ask Held whether it has gone. The last test needs no site and
 * checks which index settings a query refuses when it is loaded, and its defaults.
 */
#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utAppInfo.h"
#include "platform/core/FormatDateTime.h"
#include "platform/os/System.h"
#include "tests/foundation/LockSite.h"
#include "tests/support/ChildProcess.h"

#include <QFileInfo>
#include <functional>

// Record locks between workstations, as the locking datasets take them.

namespace {

using db::DataSetState;

// The dataset opens on the lowest UniqueKey, so a test that edits without moving edits K1, and one
// Next leads to K2. The caller keeps the database alive for as long as the query, which holds its
// address. The table argument lets a test spell the same table in another way.
std::unique_ptr<TTvMSQuery> Persons(db::Database& database,
                                    const QString& table = QStringLiteral("Off_Per")) {
    auto query = std::make_unique<TTvMSQuery>();
    query->setObjectName(QStringLiteral("tblOFF_PER"));
    query->SetConnection(&database);
    query->SetSQL(QStringLiteral("SELECT * FROM %1 ORDER BY UniqueKey").arg(table));
    query->Open();
    return query;
}

// The workstation of LockSite: edits and cancels rows of Off_Per as the
// parent says, as user and computer given by the parent.
int EditPersons(const QStringList& arguments) {
    // Argument 0 locates the site, 1 is the user and 2 the computer. The names are set before the
    // connection is made and before any lock can be taken under them.
    os::SetStandInNames(arguments.value(1), arguments.value(2));
    const test::SitePaths site(arguments.value(0));
    const auto connection = site.Connect(QStringLiteral("OFFENSE"));
    db::Database database(*connection);
    const auto query = Persons(database);
    // The program's file name goes out once, ahead of the command loop, so the parent has to read
    // it before the reply to its first command.
    test::SendLine(QFileInfo(os::ProgramFile()).fileName());
    for (;;) {
        // "edit K2" splits into the word and the key. An empty line still yields one empty
        // element, so command[0] exists, and any word other than edit or cancel ends the process
        // with 0.
        const QStringList command = test::ReceiveLine().split(u' ');
        try {
            if (command[0] == u"edit") {
                query->Locate(QStringLiteral("UniqueKey"), command.value(1));
                query->Edit();
                test::SendLine(QStringLiteral("editing"));
            } else if (command[0] == u"cancel") {
                query->Cancel();
                test::SendLine(QStringLiteral("cancelled"));
            } else {
                return 0;
            }
        } catch (const ETvDBLockError&) {
            // Only a lock refusal becomes a reply; any other exception leaves the loop. After a
            // refusal the loop goes on, so the same process can ask again later.
            test::SendLine(QStringLiteral("refused"));
        }
    }
}
// Built during static initialisation, so the name is tied to the routine before a test starts the
// child.
const test::ChildRoutineRegistrar editPersons("edit-persons", EditPersons);

class RecordLockTest : public test::LockSite {};

}  // namespace

// The child edits K2 while this process stands on the same row. Killing the child gives it no
// chance to cancel, so the lock has to end with its session.
TEST_F(RecordLockTest, ARefusalNamesTheHolderAndAKilledHolderFreesTheRow) {
    test::OtherWorkstation other(site_);
    ASSERT_EQ(other.Do(QStringLiteral("edit K2")), QStringLiteral("editing"));
    const auto query = Persons(database_);
    query->Next();
    try {
        query->Edit();
        FAIL() << "edited a row held elsewhere";
    } catch (const ETvDBLockError& e) {
        // The expected text is formatted from the error's own time, with the same two routines, so
        // it depends neither on the clock nor on the date settings of the machine.
        const TDateTime time = QDateTimeToDateTime(e.TimeLocked());
        EXPECT_TRUE(e.TimeLocked().isValid());
        EXPECT_EQ(e.Message(), QStringLiteral("The requested lock could not be granted.\r\n\r\n"
                                              "The record is already being edited.\r\n"
                                              "     User Name: jobrien\r\n"
                                              "     Computer Name: WS-RECORDS07\r\n"
                                              "     Program Name: %1\r\n"
                                              "     Time Locked: %2 %3\r\n"
                                              "     Table Name: Off_Per")
                                   .arg(other.ProgramName(), DateToStr(time), TimeToStr(time)));
        EXPECT_EQ(e.UniqueKey(), QStringLiteral("K2"));
        EXPECT_EQ(e.DatabaseName().toUpper(), QStringLiteral("OFFENSE"));
    }
    // A refused Edit must not leave the dataset half in Edit; the Delete that follows starts from
    // Browse and has to ask for the lock by itself.
    EXPECT_EQ(query->State(), DataSetState::Browse);

    // A delete of the held row deletes nothing.
    EXPECT_THROW(query->Delete(), ETvDBLockError);
    EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Off_Per WHERE UniqueKey = 'K2'")), 1);
    EXPECT_EQ(query->RecordCount(), 3);

    other.Kill();
    // The test neither waits nor tries twice here: the first Edit after the kill has to get the
    // row.
    query->Edit();
    EXPECT_EQ(query->State(), DataSetState::Edit);
    query->Cancel();
    EXPECT_FALSE(Held(QStringLiteral("K2")));
}

TEST_F(RecordLockTest, AFailedPostKeepsTheLockUntilCancel) {
    test::OtherWorkstation other(site_);
    const auto query = Persons(database_);
    query->Edit();
    query->FieldByName(QStringLiteral("LName")).Clear();  // NOT NULL
    // The server refuses the empty LName, so the row stays in Edit with its changes. The lock must
    // stay too, or the child could edit K1 while this user is still correcting it.
    EXPECT_THROW(query->Post(), EDatabaseError);
    EXPECT_EQ(query->State(), DataSetState::Edit);
    EXPECT_EQ(other.Do(QStringLiteral("edit K1")), QStringLiteral("refused"));
    query->Cancel();
    EXPECT_EQ(other.Do(QStringLiteral("edit K1")), QStringLiteral("editing"));
    EXPECT_EQ(other.Do(QStringLiteral("cancel")), QStringLiteral("cancelled"));
    EXPECT_FALSE(Held(QStringLiteral("K1")));
}

// With the row's lock held elsewhere, what may still write it.
TEST_F(RecordLockTest, RowsEditedInTurnAreEachHeldWhileEditedAndFreeAtOnceAfter) {
    test::OtherWorkstation other(site_);
    const auto query = Persons(database_);
    // The order matters: K1 comes back after another row and then twice in a row, so a lock that
    // was dropped once has to be taken afresh each time, even when the dataset has not moved.
    for (const char* key : {"K1", "K2", "K1", "K1", "K3"}) {
        query->Locate(QStringLiteral("UniqueKey"), QString::fromLatin1(key));
        query->Edit();
        EXPECT_EQ(other.Do(QStringLiteral("edit %1").arg(QLatin1String(key))),
                  QStringLiteral("refused"))
            << key;
        // Only the edited row may be blocked. While K1 is edited the child takes and cancels K2,
        // then K3, and so holds nothing when the next request comes.
        for (const char* free : {"K1", "K2", "K3"}) {
            if (qstrcmp(free, key) == 0) continue;
            EXPECT_EQ(other.Do(QStringLiteral("edit %1").arg(QLatin1String(free))),
                      QStringLiteral("editing"))
                << free << " while " << key << " is edited";
            EXPECT_EQ(other.Do(QStringLiteral("cancel")), QStringLiteral("cancelled"));
        }
        // The first round already stores "K1" in row K1, so its two later rounds set the value
        // that is there. Post has to give up the lock in either case.
        query->FieldByName(QStringLiteral("OffenseNo")).SetAsString(QString::fromLatin1(key));
        query->Post();
        EXPECT_FALSE(Held(QString::fromLatin1(key))) << key;
        EXPECT_EQ(other.Do(QStringLiteral("edit %1").arg(QLatin1String(key))),
                  QStringLiteral("editing"))
            << key;
        EXPECT_EQ(other.Do(QStringLiteral("cancel")), QStringLiteral("cancelled"));
    }
}

TEST_F(RecordLockTest, InsertsAndDatasetsWithoutLocksTakeNone) {
    // K4 has no row yet: a lock belongs to a key, whether or not a row with that key exists.
    ASSERT_TRUE(LockElsewhere(QStringLiteral("K4")));
    ASSERT_TRUE(LockElsewhere(QStringLiteral("K1")));
    const auto query = Persons(database_);

    query->Append();
    query->FieldByName(QStringLiteral("UniqueKey")).SetAsString(QStringLiteral("K4"));
    query->FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("New"));
    // The insert goes through although another holds the lock on K4, because Append and Post ask
    // for none. Editing the same row afterwards does ask, and is refused.
    query->Post();
    EXPECT_EQ(Select(QStringLiteral("SELECT LName FROM Off_Per WHERE UniqueKey = 'K4'")),
              QStringLiteral("New"));
    try {
        query->Edit();
        FAIL() << "the new row's lock is still the other's";
    } catch (const ETvDBLockError& e) {
        // The other's lock table has no holder row to tell of.
        EXPECT_EQ(e.Message(), QStringLiteral("The requested lock could not be granted."));
        EXPECT_TRUE(e.UserName().isEmpty());
        EXPECT_FALSE(e.TimeLocked().isValid());
    }

    query->SetRecordLocksCheck(false);  // the same flag as RecordLocksMake
    EXPECT_FALSE(query->RecordLocksMake());
    // The current row is K4, still locked elsewhere, yet with locks switched off the dataset
    // reports it as not locked.
    EXPECT_FALSE(query->IsLocked());
    // First moves to K1, whose lock is also held elsewhere, so the edit and the post below show
    // that nothing is asked for.
    query->First();
    query->Edit();
    query->FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Unlocked"));
    query->Post();
    EXPECT_EQ(Select(QStringLiteral("SELECT LName FROM Off_Per WHERE UniqueKey = 'K1'")),
              QStringLiteral("Unlocked"));
    UnlockElsewhere(QStringLiteral("K1"));
    UnlockElsewhere(QStringLiteral("K4"));

    // A dataset without UniqueKey has nothing to lock by.
    TTvMSQuery names;
    names.SetConnection(&database_);
    names.SetSQL(QStringLiteral("SELECT LName, Seq FROM Off_Per WHERE Seq = 1"));
    // The select list carries no UniqueKey, so Seq is named as the key that identifies the row.
    // Locks are left at their default, which is on, and the edit must still succeed.
    names.SetKeyFields(QStringLiteral("Seq"));
    names.Open();
    names.Edit();
    names.FieldByName(QStringLiteral("LName")).SetAsString(QStringLiteral("Plain"));
    names.Post();
    EXPECT_EQ(Select(QStringLiteral("SELECT LName FROM Off_Per WHERE Seq = 1")),
              QStringLiteral("Plain"));
}

// Both datasets share database_, so a lock kept per connection alone would let the second one in.
// The holder has to be the dataset.
TEST_F(RecordLockTest, TwoDatasetsOnOneConnectionAreTwoEditors) {
    const auto first = Persons(database_);
    const auto second = Persons(database_);
    first->Edit();
    EXPECT_TRUE(Held(QStringLiteral("K1")));
    try {
        second->Edit();
        FAIL() << "a second editor on the same connection";
    } catch (const ETvDBLockError& e) {
        // The refusal names this very user and computer, since the holder is the other dataset of
        // the same process.
        EXPECT_EQ(e.ComputerName(), GetComputerNameStr());
        EXPECT_EQ(e.UserName(), os::UserName());
    }
    EXPECT_TRUE(first->IsLocked());   // editing
    EXPECT_TRUE(second->IsLocked());  // held by the first
    EXPECT_EQ(second->State(), DataSetState::Browse);
    first->Post();  // nothing changed: no statement, but the lock goes
    EXPECT_FALSE(Held(QStringLiteral("K1")));

    // The lock test edits and cancels: it leaves no lock behind.
    EXPECT_FALSE(second->IsLocked());
    EXPECT_EQ(second->State(), DataSetState::Browse);
    EXPECT_FALSE(Held(QStringLiteral("K1")));

    // Locks switched off while one is held: that one stays with the connection.
    second->Edit();
    second->SetRecordLocksMake(false);
    second->Cancel();
    EXPECT_TRUE(Held(QStringLiteral("K1")));
    connection_->Close();
    EXPECT_FALSE(Held(QStringLiteral("K1")));
}

TEST_F(RecordLockTest, ARowHasOneLockHoweverItsTableIsSpelled) {
    // The bracket in the key is there because ] closes a quoted name in SQL Server; such a key has
    // to lock, and be reported, like a plain one.
    connection_->Execute(
        QStringLiteral("INSERT INTO Off_Per (UniqueKey, LName) VALUES ('K]9', 'Bracket')"));
    const auto rms = site_.Connect(QStringLiteral("RMS"));
    db::Database rmsDatabase(*rms);
    const auto local = Persons(database_);
    // The second connection starts in RMS and reaches the table by database name with the schema
    // left out, and in other letter case. Both datasets must still arrive at one lock for one row.
    const auto qualified = Persons(rmsDatabase, QStringLiteral("Offense..OFF_PER"));
    for (const QString& key : {QStringLiteral("K2"), QStringLiteral("K]9")}) {
        SCOPED_TRACE(key.toStdString());
        ASSERT_TRUE(local->Locate(QStringLiteral("UniqueKey"), key));
        ASSERT_TRUE(qualified->Locate(QStringLiteral("UniqueKey"), key));
        local->Edit();
        try {
            qualified->Edit();
            FAIL() << "two locks for one row";
        } catch (const ETvDBLockError& e) {
            // The refused dataset wrote the table as Offense..OFF_PER; the error gives it as
            // Off_Per, without the database and in the other spelling.
            EXPECT_EQ(e.TableName(), QStringLiteral("Off_Per"));
            EXPECT_EQ(e.UniqueKey(), key);
        }
        EXPECT_TRUE(Held(key));
        local->Cancel();
        EXPECT_FALSE(Held(key));
    }
}

TEST_F(RecordLockTest, ADeleteFromEditStateUsesTheEditsLock) {
    const auto query = Persons(database_);
    // Edit already holds K1, so Delete must neither be refused by its own lock nor leave it behind
    // once the row is gone.
    query->Edit();
    query->Delete();
    EXPECT_EQ(query->State(), DataSetState::Browse);
    EXPECT_EQ(Select(QStringLiteral("SELECT COUNT(*) FROM Off_Per WHERE UniqueKey = 'K1'")), 0);
    EXPECT_FALSE(Held(QStringLiteral("K1")));

    // A delete that fails leaves the edit and its lock until Cancel.
    query->Edit();  // K2
    // Plain SQL on another connection removes the row although its lock is held: the lock stops
    // only those who ask for it. The Delete below then finds no row to remove and throws.
    other_->Execute(QStringLiteral("DELETE FROM Off_Per WHERE UniqueKey = 'K2'"));
    EXPECT_THROW(query->Delete(), EDatabaseError);
    EXPECT_EQ(query->State(), DataSetState::Edit);
    // The lock is still held although K2 no longer exists as a row; it ends with the edit and not
    // with the row.
    EXPECT_TRUE(Held(QStringLiteral("K2")));
    query->Cancel();
    EXPECT_FALSE(Held(QStringLiteral("K2")));
}

TEST_F(RecordLockTest, AnEditErrorHandlerSeesTheLockErrorAndRetries) {
    const auto holder = Persons(database_);
    const auto waiting = Persons(database_);
    holder->Edit();
    int calls = 0;
    // The handler runs inside waiting->Edit and gets the error as its base class, hence the cast
    // to see its real type. It frees the row before it answers Retry; without that Cancel the
    // second attempt would meet the same lock.
    waiting->OnEditError = [&](db::DataSet&, const EDatabaseError& error, db::DataAction& action) {
        ++calls;
        EXPECT_NE(dynamic_cast<const ETvDBLockError*>(&error), nullptr);
        holder->Cancel();
        action = db::DataAction::Retry;
    };
    waiting->Edit();
    // One call means that the first attempt failed and the retry went through.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(waiting->State(), DataSetState::Edit);
    EXPECT_TRUE(Held(QStringLiteral("K1")));
    waiting->Close();  // closing releases
    EXPECT_FALSE(Held(QStringLiteral("K1")));
}

TEST_F(RecordLockTest, ADisconnectedConnectionHasLostItsLocks) {
    test::ScopedProgramFile program(site_.Root() + QStringLiteral("/Tervala.App/offense"));
    // The database is given the address of config, so config is declared first and thereby
    // destroyed last.
    TTvConfigInfo config;
    TTvSQLDatabase database;
    database.SetTvConfigInfo(&config);
    database.SetProgramName(QStringLiteral("OFFENSE"));
    // The connection's own datasets lock.
    const std::unique_ptr<db::Query> query = database.CreateDataSet();
    // CreateDataSet returns the base type; the cast makes sure that the object behind it is the
    // locking kind.
    ASSERT_NE(dynamic_cast<TTvMSQuery*>(query.get()), nullptr);
    query->SetSQL(QStringLiteral("SELECT * FROM Off_Per ORDER BY UniqueKey"));
    query->Open();
    query->Edit();
    EXPECT_TRUE(Held(QStringLiteral("K1")));

    database.Disconnect();
    // Another can take K1 at once, although the query has not left its edit: the lock went with
    // the connection and not with the dataset's state.
    ASSERT_TRUE(LockElsewhere(QStringLiteral("K1")));
    query->Cancel();  // its drop fails and is ignored; the other's lock stays
    EXPECT_EQ(query->State(), DataSetState::Browse);
    EXPECT_TRUE(Held(QStringLiteral("K1")));
}

TEST(TvMSQuery, IndexSettingsAskForTheSearchQuery) {
    // Each case touches one setting on a fresh query, so a refusal can come only from that
    // setting. AutoLoadIndexDefs is refused when set to false, while the untouched query further
    // down loads.
    const std::vector<std::pair<const char*, std::function<void(TTvMSQuery&)>>> cases{
        {"TableName", [](TTvMSQuery& q) { q.SetTableName(QStringLiteral("Offense")); }},
        {"IndexName", [](TTvMSQuery& q) { q.SetIndexName(QStringLiteral("IX_OffenseNo")); }},
        {"IndexDefs", [](TTvMSQuery& q) { q.IndexDefs() << QStringLiteral("IX_OffenseNo"); }},
        {"AutoLoadIndexDefs", [](TTvMSQuery& q) { q.SetAutoLoadIndexDefs(false); }},
    };
    for (const auto& [name, set] : cases) {
        TTvMSQuery query;
        query.setObjectName(QStringLiteral("qryX"));
        set(query);
        try {
            query.Loaded();
            // ADD_FAILURE lets the loop go on to the other settings, where FAIL would leave the
            // test at the first one.
            ADD_FAILURE() << name;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(),
                      QStringLiteral("TTvMSQuery 'qryX' must be converted to TTvMSSearchQuery"));
        }
    }
    TTvMSQuery plain;
    EXPECT_NO_THROW(plain.Loaded());
    EXPECT_TRUE(plain.RecordLocksMake());
    EXPECT_TRUE(plain.RefreshOptions().testFlag(db::RefreshOption::BeforeEdit));
    EXPECT_TRUE(plain.Options().TrimVarChar());
    EXPECT_TRUE(TTvMSStoredProc().RecordLocksMake());
    EXPECT_EQ(TTvMSTable().TvVersion(), QStringLiteral("2.1"));
}
