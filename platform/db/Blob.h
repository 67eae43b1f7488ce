#pragma once

#include <QString>
#include <QVariant>

namespace db {

// A large value moved in blocks, so that neither the program nor the engine
// holds it whole: one column of the one row whose key column holds the key.
// The table in any form of its name ("RMS..SRR_Attachments").
struct BlobAddress {
    QString table;
    QString column;
    QString keyColumn;
    QVariant key;
};

// Writes a value whose size is known in advance. Made by
// Connection::WriteBlob, which has set the value to that many zero bytes;
// the blocks follow in order. SQLite sets the zero bytes in place only when
// no later column of the row holds data: a table of large values keeps them
// in its last column, or the engine builds the whole value in memory once. It joins the connection's open transaction;
// with none open it runs in one of its own (statements run on the connection
// meanwhile join it), which Finish commits and an unfinished writer rolls
// back, so that a failure leaves the row's earlier value. The setting
// statement and each block count as site writes. A writer must not outlive
// its connection.
class BlobWriter {
public:
    virtual ~BlobWriter() = default;
    // EDatabaseError past the announced size.
    virtual void Write(const char* data, qint64 size) = 0;
    // EDatabaseError unless exactly the announced size came.
    virtual void Finish() = 0;
};

// Reads a value in blocks, all from one snapshot: a value that another
// connection commits meanwhile is not seen. Inside the connection's write
// transaction it reads what that transaction wrote. A reader must not
// outlive its connection.
class BlobReader {
public:
    virtual ~BlobReader() = default;
    virtual qint64 Size() const = 0;  // 0 for a null value
    // The next bytes, up to maxSize; 0 at the end.
    virtual qint64 Read(char* data, qint64 maxSize) = 0;
};

}  // namespace db
