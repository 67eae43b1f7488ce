/*
 * Exercises reading and writing binary column values in blocks against a temporary SQLite site
 * reached through SQL Server style statements. A writer is opened with the final size, fed blocks
 * in order and ended with Finish; without an open transaction it runs in one of its own, otherwise
 * it joins the open one. A reader returns blocks until it gives 0 and stays on the value it was
 * opened on. The tests force failures through a process-wide write counter, compare what other
 * connections see, and kill a child process to check that a finished value survives.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/Blob.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/db/Translation.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>
#include <csignal>
#include <functional>

// Large values moved in blocks through a connection: written in place after
// one statement sets their size, read from one snapshot.

namespace {

// The database is part of the name, so a connection opened on another database still reaches this
// table.
const QString Table = QStringLiteral("RMS..Files");
const QByteArray Earlier("earlier value");
// More than a connection's page cache holds by default, in blocks as the
// attachment store writes them.
constexpr qint64 LargeSize = 6 * 1000 * 1000 + 1;
// The large value takes twelve blocks: eleven full ones and a last one of 368,001 bytes.
constexpr qint64 LargeBlock = 512000;

// The bytes follow from their position alone, so the child process and the parent build the same
// value without passing it between them. The product is computed in 64 bits and stays far below
// overflow at this size.
QByteArray Large() {
    QByteArray value(LargeSize, Qt::Uninitialized);
    for (qint64 i = 0; i < LargeSize; ++i)
        value[i] = static_cast<char>((i * 2654435761u) >> 13);
    return value;
}

// The column names are in lower case while the table declares K and Data, so each use also relies
// on names matching without regard to case.
db::BlobAddress Address(const QString& key) {
    return {Table, QStringLiteral("data"), QStringLiteral("k"), key};
}

// Writes the value into the row in its blocks, running betweenBlocks after each.
void WriteLarge(db::Connection& connection, const QString& key, const QByteArray& value,
                const std::function<void()>& betweenBlocks = {}) {
    const auto writer = connection.WriteBlob(Address(key), value.size());
    for (qint64 at = 0; at < value.size(); at += LargeBlock) {
        writer->Write(value.constData() + at, std::min(LargeBlock, value.size() - at));
        // This also runs after the last block, while the value is still unfinished.
        if (betweenBlocks) betweenBlocks();
    }
    writer->Finish();
}

// Stores the large value in row "a" of the site, says "stored" once that
// returns, and dies at the parent's word with nothing closed.
int StoreLargeAndDie(const QStringList& arguments) {
    // No transaction is opened here, so the writer's own has ended by the time "stored" is sent.
    const auto connection = test::SitePaths(arguments.at(0)).Connect(QStringLiteral("RMS"));
    WriteLarge(*connection, QStringLiteral("a"), Large());
    test::SendLine(QStringLiteral("stored"));
    test::ReceiveLine();
    // SIGKILL cannot be caught, so no destructor runs and the connection gets no chance to tidy
    // up.
    raise(SIGKILL);
    return 1;
}
// The parent test starts the child by this name, so the two strings must stay equal.
const test::ChildRoutineRegistrar storeLargeAndDie("store-large-and-die", StoreLargeAndDie);

// Gives the number of the database error the action raises, or -1 when it raises none; other
// exceptions pass through and fail the test.
int ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EDatabaseError& e) {
        return e.ErrorNumber();
    }
    return -1;
}

// Gives each test a fresh site with two rows holding the same earlier value. One key contains a
// quote, which would break a statement that pasted the key in unescaped.
class BlobTest : public ::testing::Test {
protected:
    BlobTest() {
        // K has no unique constraint, which lets a later test insert a second row "a".
        site_.CreateTable(QStringLiteral("RMS"), QStringLiteral("Files"),
                          QStringLiteral("K VARCHAR(22), Note VARCHAR(20), Data VARBINARY(MAX)"));
        connection_ = site_.Connect(QStringLiteral("RMS"));
        for (const char* key : {"a", "O'Brien"})
            connection_->Execute(QStringLiteral("INSERT INTO Files (K, Data) VALUES (:K, :Data)"),
                                 {{QStringLiteral("K"), QString::fromLatin1(key)},
                                  {QStringLiteral("Data"), Earlier}});
    }
    ~BlobTest() override {
        // Both settings live outside the fixture, so one left behind by a failed test would reach
        // the next.
        db::FailSiteWriteForTesting(0);
        db::SetMaxBlobSizeForTesting(0);
    }

    // The value as a statement reads it, and its DATALENGTH.
    QByteArray Stored(db::Connection& connection, const QString& key = QStringLiteral("a")) {
        // A null value counts as length 0 and reads as an empty array, so the two columns still
        // agree; this helper cannot tell null from empty.
        const auto rows = connection.Query(
            QStringLiteral(
                "SELECT Data, ISNULL(DATALENGTH(Data), 0) AS Size FROM Files WHERE K = :K"),
            {{QStringLiteral("K"), key}});
        const QByteArray data = rows->Value(0, 0).toByteArray();
        EXPECT_EQ(rows->Value(0, 1).toLongLong(), data.size());
        return data;
    }

    static QByteArray ReadAll(db::BlobReader& reader, qint64 blockSize = 4) {
        QByteArray all;
        QByteArray block(blockSize, '\0');
        // Read gives the number of bytes it delivered and 0 at the end. The last block may be
        // short, so only its first n bytes are taken.
        while (const qint64 n = reader.Read(block.data(), blockSize))
            all += block.left(n);
        return all;
    }

    // Ten bytes go out as blocks of 4, 4 and 2, the three writes that the failure numbers and
    // write counts below build on.
    static void WriteInBlocks(db::BlobWriter& writer, const QByteArray& value) {
        for (qsizetype at = 0; at < value.size(); at += 4)
            writer.Write(value.constData() + at, std::min<qsizetype>(4, value.size() - at));
    }

    // Members are destroyed in reverse order, so the connection closes before the site goes away.
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
};

}  // namespace

TEST_F(BlobTest, AValueIsWrittenAndReadBackInBlocks) {
    // The literal is split because "\056" would be read as one octal escape. The explicit length
    // keeps the zero byte from ending the value early.
    const QByteArray value(
        "0123\0"
        "56789",
        10);
    const auto writer = connection_->WriteBlob(Address(QStringLiteral("O'Brien")), value.size());
    WriteInBlocks(*writer, value);
    writer->Finish();
    EXPECT_FALSE(connection_->InTransaction());
    EXPECT_EQ(Stored(*connection_, QStringLiteral("O'Brien")), value);
    EXPECT_EQ(Stored(*connection_), Earlier);  // the other row

    const auto reader = connection_->ReadBlob(Address(QStringLiteral("O'Brien")));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->Size(), value.size());
    EXPECT_EQ(ReadAll(*reader), value);

    // An empty value is empty, not null.
    connection_->WriteBlob(Address(QStringLiteral("a")), 0)->Finish();
    EXPECT_EQ(connection_
                  ->Query(QStringLiteral("SELECT K FROM Files WHERE Data IS NOT NULL AND "
                                         "DATALENGTH(Data) = 0"))
                  ->RowCount(),
              1);
    EXPECT_EQ(connection_->ReadBlob(Address(QStringLiteral("a")))->Size(), 0);
}

TEST_F(BlobTest, AWriterOfItsOwnKeepsTheEarlierValueWhenItFails) {
    const QByteArray value("0123456789");
    struct Case {
        const char* what;
        int failingWrite;  // 1: the statement that sets the size; 2, 3, 4: the blocks
        qsizetype bytes;   // how many bytes come
        bool finish;
    } cases[] = {
        {"the size cannot be set", 1, 10, true}, {"the first block fails", 2, 10, true},
        {"the last block fails", 4, 10, true},   {"too few bytes come", 0, 9, true},
        {"the writer is given up", 0, 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::FailSiteWriteForTesting(c.failingWrite);
        try {
            // The writer lives inside the try block, so it is gone before the checks below, and
            // its destruction has to undo an unfinished value.
            const auto writer = connection_->WriteBlob(Address(QStringLiteral("a")), value.size());
            WriteInBlocks(*writer, value.left(c.bytes));
            if (c.finish) writer->Finish();
            // Reached only when nothing was raised, which is right just for the writer that is
            // given up.
            EXPECT_FALSE(c.finish) << "no failure";
        } catch (const EDatabaseError&) {
        }
        db::FailSiteWriteForTesting(0);
        EXPECT_FALSE(connection_->InTransaction());
        EXPECT_EQ(Stored(*connection_), Earlier);
    }

    // More bytes than announced are refused before they are written.
    const auto writer = connection_->WriteBlob(Address(QStringLiteral("a")), 3);
    EXPECT_THROW(writer->Write("abcd", 4), EDatabaseError);
}

TEST_F(BlobTest, AWriterJoinsTheOpenTransactionAndCountsItsWrites) {
    const QByteArray value("0123456789");
    // The rollback round must come first: after a commit the earlier value would no longer be
    // there to return to.
    for (const bool commit : {false, true}) {
        connection_->StartTransaction();
        // Besides arming no failure, 0 restarts the count, so the fixture's inserts and the
        // previous round are left out of the four.
        db::FailSiteWriteForTesting(0);
        const auto writer = connection_->WriteBlob(Address(QStringLiteral("a")), value.size());
        WriteInBlocks(*writer, value);
        writer->Finish();
        EXPECT_EQ(db::SiteWritesForTesting(), 4);  // the size, then three blocks
        EXPECT_TRUE(connection_->InTransaction());
        EXPECT_EQ(Stored(*connection_), value);  // the transaction sees its own value
        commit ? connection_->Commit() : connection_->Rollback();
        EXPECT_EQ(Stored(*connection_), commit ? value : Earlier);
    }
}

TEST_F(BlobTest, AStatementBetweenBlocksLeavesTheWriterWhole) {
    connection_->StartTransaction();
    const auto writer = connection_->WriteBlob(Address(QStringLiteral("a")), 8);
    writer->Write("0123", 4);
    // This changes the very row being written. SQLite expires an open blob handle when its row
    // changes, yet the next block must still land at byte 4.
    connection_->Execute(QStringLiteral("UPDATE Files SET Note = 'seen' WHERE K = 'a'"));
    writer->Write("45", 2);
    // The value has its full size from the start, so the two bytes not yet written read as zeros.
    EXPECT_EQ(ReadAll(*connection_->ReadBlob(Address(QStringLiteral("a")))),
              QByteArray("012345\0\0", 8));
    writer->Write("67", 2);
    writer->Finish();
    connection_->Commit();
    EXPECT_EQ(Stored(*connection_), QByteArray("01234567"));
}

TEST_F(BlobTest, AReaderKeepsItsSnapshotWhileAnotherConnectionCommits) {
    // The reader stays open across the other connection's commit, which must neither wait for it
    // nor change what it gives: "earl" comes before the commit and "ier value" after.
    const auto reader = connection_->ReadBlob(Address(QStringLiteral("a")));
    char first[4];
    ASSERT_EQ(reader->Read(first, 4), 4);

    const auto other = site_.Connect(QStringLiteral("OFFENSE"));
    const auto writer = other->WriteBlob(Address(QStringLiteral("a")), 5);
    writer->Write("fresh", 5);
    writer->Finish();

    EXPECT_EQ(QByteArray(first, 4) + ReadAll(*reader), Earlier);
    EXPECT_EQ(ReadAll(*connection_->ReadBlob(Address(QStringLiteral("a")))), QByteArray("fresh"));
}

TEST_F(BlobTest, ReadsInTurnSeeEachCommitAndTheSchemaAsTheyStandAndHoldBackNoWriter) {
    const auto other = site_.Connect(QStringLiteral("RMS"));
    // The lengths 3, 12 and 1 grow and shrink, so a size remembered from an earlier read would
    // show.
    for (const char* text : {"one", "second value", "3"}) {
        const QByteArray value(text);
        const auto writer = other->WriteBlob(Address(QStringLiteral("a")), value.size());
        writer->Write(value.constData(), value.size());
        writer->Finish();
        EXPECT_EQ(ReadAll(*connection_->ReadBlob(Address(QStringLiteral("a")))), value);
    }
    // Two reads at once each keep their own snapshot.
    const auto first = connection_->ReadBlob(Address(QStringLiteral("a")));
    const auto second = connection_->ReadBlob(Address(QStringLiteral("O'Brien")));
    // With no WHERE clause this changes both rows while both readers are open.
    other->Execute(QStringLiteral("UPDATE Files SET Data = :D"), {{QStringLiteral("D"), Earlier}});
    EXPECT_EQ(ReadAll(*first), QByteArray("3"));
    EXPECT_EQ(ReadAll(*second), Earlier);
    EXPECT_EQ(connection_->ReadBlob(Address(QStringLiteral("none"))), nullptr);

    // The table appears after connection_ has already read, so its reads must notice the changed
    // schema.
    site_.CreateTable(QStringLiteral("RMS"), QStringLiteral("Later"),
                      QStringLiteral("K VARCHAR(22), Data VARBINARY(MAX)"));
    other->Execute(QStringLiteral("INSERT INTO Later (K, Data) VALUES ('a', :D)"),
                   {{QStringLiteral("D"), QByteArray("later")}});
    const db::BlobAddress later{QStringLiteral("RMS..Later"), QStringLiteral("Data"),
                                QStringLiteral("K"), QStringLiteral("a")};
    EXPECT_EQ(ReadAll(*connection_->ReadBlob(later)), QByteArray("later"));
    EXPECT_EQ(ReadAll(*connection_->ReadBlob(Address(QStringLiteral("a")))), Earlier);

    // A connection opened again reads through a twin of its own again.
    connection_ = site_.Connect(QStringLiteral("RMS"));
    EXPECT_EQ(ReadAll(*connection_->ReadBlob(Address(QStringLiteral("a")))), Earlier);
}

TEST_F(BlobTest, WritesFollowTheWriteLockRules) {
    const auto holder = site_.Connect(QStringLiteral("RMS"));
    holder->StartTransaction();
    holder->Execute(QStringLiteral("UPDATE Files SET Note = 'held' WHERE K = 'a'"));
    // The holder's uncommitted update keeps the write lock, so opening the writer already fails,
    // with 1205, and must leave no transaction behind.
    EXPECT_EQ(ErrorNumberOf([&] { connection_->WriteBlob(Address(QStringLiteral("a")), 1); }),
              1205);
    EXPECT_FALSE(connection_->InTransaction());
    holder->Rollback();
}

TEST_F(BlobTest, RowsAndNamesThatCannotBeWrittenAreRefused) {
    // A missing row is an error for a writer but a null reader for a read; two rows with the same
    // key are an error for both.
    EXPECT_THROW(connection_->WriteBlob(Address(QStringLiteral("none")), 1), EDatabaseError);
    EXPECT_EQ(connection_->ReadBlob(Address(QStringLiteral("none"))), nullptr);
    connection_->Execute(QStringLiteral("INSERT INTO Files (K) VALUES ('a')"));
    EXPECT_THROW(connection_->WriteBlob(Address(QStringLiteral("a")), 1), EDatabaseError);
    EXPECT_THROW(connection_->ReadBlob(Address(QStringLiteral("a"))), EDatabaseError);
    // An unknown table gives 208 and an unknown column 207, whether writing or reading.
    EXPECT_EQ(ErrorNumberOf([&] {
                  connection_->WriteBlob({QStringLiteral("Folders"), QStringLiteral("Data"),
                                          QStringLiteral("K"), QStringLiteral("a")},
                                         1);
              }),
              208);
    EXPECT_EQ(ErrorNumberOf([&] {
                  connection_->ReadBlob({Table, QStringLiteral("Contents"), QStringLiteral("K"),
                                         QStringLiteral("a")});
              }),
              207);
    EXPECT_FALSE(connection_->InTransaction());
}

TEST_F(BlobTest, AValueLargerThanARowCanHoldIsRefusedBeforeAnythingIsWritten) {
    EXPECT_GT(connection_->MaxBlobSize(), 0);
    EXPECT_LT(connection_->MaxBlobSize(), 2147483647);
    db::SetMaxBlobSizeForTesting(4);
    EXPECT_EQ(connection_->MaxBlobSize(), 4);
    db::FailSiteWriteForTesting(0);
    // Five bytes exceed the limit of four, and the count of 0 shows that not even the statement
    // setting the size ran. Exactly four bytes still pass.
    EXPECT_THROW(connection_->WriteBlob(Address(QStringLiteral("O'Brien")), 5), EDatabaseError);
    EXPECT_EQ(db::SiteWritesForTesting(), 0);
    const auto writer = connection_->WriteBlob(Address(QStringLiteral("O'Brien")), 4);
    writer->Write("four", 4);
    writer->Finish();
    EXPECT_EQ(Stored(*connection_, QStringLiteral("O'Brien")), QByteArray("four"));
}

// The list of a table of files shows each one's size: reading that size
// reads the row, not the file.
TEST_F(BlobTest, DataLengthOfABinaryColumnReadsNoneOfTheValue) {
    const QByteArray large(4 << 20, 'x');
    connection_->Execute(QStringLiteral("UPDATE Files SET Data = :Data WHERE K = 'a'"),
                         {{QStringLiteral("Data"), large}});
    connection_.reset();

    sqlite3* handle = nullptr;
    // A separate read-only handle starts with an empty page cache, so every page the statement
    // needs shows up as a miss.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(site_.SiteFile()).constData(), &handle,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    db::SiteDialect().ConfigureHandle(handle);
    const db::Translation translation = db::SiteDialect().Translate(
        QStringLiteral(
            "SELECT CONVERT(bigint, ISNULL(DATALENGTH(Data), 0)) AS Size FROM Files WHERE K = 'a'"),
        db::SiteCatalogue(handle, QStringLiteral("RMS")), {});
    sqlite3_stmt* stmt = nullptr;
    const QByteArray& sql = translation.steps.at(0).sql;
    ASSERT_EQ(sqlite3_prepare_v2(handle, sql.constData(), sql.size(), &stmt, nullptr), SQLITE_OK);
    int pages = 0, highest = 0;
    // The last argument resets the counter, which leaves out the pages read while preparing.
    sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &pages, &highest, 1);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int64(stmt, 0), large.size());
    sqlite3_db_status(handle, SQLITE_DBSTATUS_CACHE_MISS, &pages, &highest, 0);
    EXPECT_LT(pages, 16);  // the value spans a thousand pages
    // The statement must go first, since sqlite3_close refuses a handle that still has one.
    sqlite3_finalize(stmt);
    sqlite3_close(handle);
}

// A value larger than the connection's usual page cache is whole when its
// writer returns, even if the process dies next, and whole to the statements
// of a transaction that goes on after it; not there at all when its
// transaction fails or is rolled back.
TEST_F(BlobTest, ALargeValueIsStoredWholeOrNotAtAll) {
    const QByteArray value = Large();
    {
        test::ChildProcess child(QStringLiteral("store-large-and-die"), {site_.Root()});
        // This waits until the child's writer has returned, so the kill cannot come in the middle
        // of the store.
        ASSERT_EQ(child.ReadLine(), QStringLiteral("stored"));
        child.WriteLine(QStringLiteral("die"));
        EXPECT_NE(child.Wait(), 0);
    }
    EXPECT_EQ(Stored(*connection_), value);
    EXPECT_EQ(ReadAll(*connection_->ReadBlob(Address(QStringLiteral("a"))), LargeBlock), value);

    const QByteArray before = Stored(*connection_, QStringLiteral("O'Brien"));
    const auto writeOther = [&] {
        // Each block is followed by an update of the other row, so ordinary statements run on the
        // connection while the large value is incomplete.
        WriteLarge(*connection_, QStringLiteral("O'Brien"), value, [&] {
            connection_->Execute(QStringLiteral("UPDATE Files SET Note = 'seen' WHERE K = 'a'"));
        });
    };
    // The size is the first write, then each block and the statement after
    // it: the eighth is the fourth block of twelve.
    db::FailSiteWriteForTesting(8);
    EXPECT_THROW(writeOther(), EDatabaseError);
    db::FailSiteWriteForTesting(0);
    EXPECT_FALSE(connection_->InTransaction());
    EXPECT_EQ(Stored(*connection_, QStringLiteral("O'Brien")), before);

    for (const bool commit : {false, true}) {
        connection_->StartTransaction();
        writeOther();
        EXPECT_EQ(ReadAll(*connection_->ReadBlob(Address(QStringLiteral("O'Brien"))), LargeBlock),
                  value);
        commit ? connection_->Commit() : connection_->Rollback();
        // A new connection sees only what was committed, not what connection_ may still hold.
        const auto other = site_.Connect(QStringLiteral("RMS"));
        EXPECT_EQ(Stored(*other, QStringLiteral("O'Brien")), commit ? value : before) << commit;
    }
}
