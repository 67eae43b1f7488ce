#pragma once

#include "foundation/TvMSQuery.h"
#include "platform/core/Exceptions.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class BlobReader;
class BlobWriter;
class Connection;
class Database;
}  // namespace db

// One listed attachment as the list showed it when the snapshot was taken.
class TTvAttachmentInfo {
public:
    QString UniqueKey;
    QString FileName;
    qint64 Size = 0;  // bytes
    QDateTime DateAdded;
    QString Comments;
    QString AddedByFKey;
    QIcon Icon;
};

class TTvAttachmentListEnumerator;

// Snapshots, owned by the list.
class TTvAttachmentInfoList {
public:
    int Add(std::unique_ptr<TTvAttachmentInfo> AObject);  // its index
    // Takes the item out of the list and hands it over; nullptr when not listed.
    std::unique_ptr<TTvAttachmentInfo> Extract(TTvAttachmentInfo* Item);
    void Insert(int Index, std::unique_ptr<TTvAttachmentInfo> AObject);
    TTvAttachmentInfo* First() const;  // nullptr when empty
    TTvAttachmentInfo* Last() const;
    TTvAttachmentInfo* Items(int Index) const;
    // Replaces the item at the index, freeing the one there.
    void SetItems(int Index, std::unique_ptr<TTvAttachmentInfo> AObject);
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }
    TTvAttachmentListEnumerator GetEnumerator() const;

private:
    std::vector<std::unique_ptr<TTvAttachmentInfo>> items_;
};

// Walks a list: MoveNext, then Current, until MoveNext gives false.
class TTvAttachmentListEnumerator {
public:
    explicit TTvAttachmentListEnumerator(const TTvAttachmentInfoList& AList) : list_(AList) {}
    bool MoveNext() { return ++index_ < list_.Count(); }
    TTvAttachmentInfo* Current() const { return list_.Items(index_); }

private:
    const TTvAttachmentInfoList& list_;
    int index_ = -1;
};

// How far a file has moved: the store passes itself and "Processing attachment...".
using TTvProgressEvent =
    std::function<void(QObject* Sender, quint8 APercentDone, const QString& AMsg)>;

// A web address that could not, or may not, be opened.
class ETvURLOpenError : public Exception {
public:
    using Exception::Exception;
};

// The attachments of one owner record: files kept in the site database, one
// row per file in the table the caller names, tied to the owner by one or
// more key columns. Files move between disk and database in blocks of 512000
// bytes through the connection's blob channel, so that a file of hundreds of
// megabytes is never held whole. Each user makes its own store on its own
// connection and frees it; the copies made for opening go with the store.
class TdtmAttachments : public QObject {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TdtmAttachments(QObject* owner = nullptr);
    ~TdtmAttachments() override;  // deletes the copies made for opening

    // The connection of both queries and of the blob channel.
    db::Database* Connection() const { return qryAttachmentList.Connection(); }
    void SetConnection(db::Database* Value);
    const QString& TableName() const { return FTableName; }
    void SetTableName(const QString& Value);
    // Owner key columns, ";" between them; "AttachedToFKey" by default.
    QString AttachedToFKeyFields() const { return FKeyFields.join(u';'); }
    void SetAttachedToFKeyFields(const QString& Value);
    // Owner key values in the order of the columns; reopens the list (empty:
    // closes it).
    const QString& AttachedToFKey() const { return FAttachedToFKey; }
    void SetAttachedToFKey(const QString& Value);
    // Further columns to list, ";" between them; they become fields at the
    // next opening.
    const QString& AdditionalFieldsForDisplay() const { return FAdditionalFieldsForDisplay; }
    void SetAdditionalFieldsForDisplay(const QString& Value);
    // Written as AddedByFKey of new rows.
    const QString& UserFKey() const { return FUserFKey; }
    void SetUserFKey(const QString& Value) { FUserFKey = Value; }

    int RecordCount();
    // Snapshots of the listed rows, kept until the list is read again.
    TTvAttachmentInfoList& AttachmentList();
    // A snapshot of the list's current row.
    TTvAttachmentInfo& CurrentAttachment();

    // After and before a new row is appended to qryOneAttachment (Sender: that query).
    TNotifyEvent OnAttachmentAdded;
    TNotifyEvent OnAttachmentBeforeInsert;
    // Before a listed row is deleted (Sender: qryAttachmentList).
    TNotifyEvent OnAttachmentBeforeDelete;
    // Whenever the snapshots are dropped (no sender).
    TNotifyEvent OnAttachmentsUpdated;

    // A new row of the owner, without bytes; its key. Listed after the next refresh.
    QString CreateAttachmentRecord();
    // Writes the file into the row: false when there is no such row.
    // Exception, before the row is touched, for anything but a regular file
    // and for a file larger than the connection's MaxBlobSize(); also when
    // the file changes size while it is read. Runs in the connection's open
    // transaction, else in one of its own.
    bool LoadAttachmentFromFile(const QString& AUniqueKey, const QString& AFileName,
                                const TTvProgressEvent& AOnProgress = {});
    // Writes the row's bytes to the file, replacing it only once they are all
    // written: false, and no file, when the row holds no bytes.
    bool SaveAttachmentToFile(const QString& AUniqueKey, const QString& AFileName,
                              const TTvProgressEvent& AOnProgress = {});
    // Each row to the folder under its cleaned name, in the order of file
    // name, date added and key; with unique names a name taken gets a number,
    // else a later row replaces an earlier file. True when a file was written.
    bool SaveAttachmentsToFolder(const QStringList& AUniqueKeys, const QString& APath,
                                 bool AMakeFileNamesUnique,
                                 const TTvProgressEvent& AOnProgress = {});
    bool SaveAttachmentsToFolder(const TTvAttachmentInfoList& AAttachments, const QString& APath,
                                 bool AMakeFileNamesUnique,
                                 const TTvProgressEvent& AOnProgress = {});
    // A ".url" row opens its web address; any other row (and a ".url" row
    // without an address) opens a read-only copy in the temporary folder with
    // the desktop's program for its type. A row without bytes opens nothing.
    void OpenAttachment(const QString& AUniqueKey, const TTvProgressEvent& AOnProgress = {});
    // A row named after the address, holding it as an Internet shortcut; its key.
    QString AddURLAttachment(const QString& AURL);
    // The name and the bytes of such a row.
    static QString URLFileName(const QString& AURL);
    static QByteArray URLFileContents(const QString& AURL);
    // A row holding the encoded JPEG bytes as they are; its key.
    QString AddImageAttachment(const QByteArray& AJPEGImage, const QString& AFileName);

    void RefreshDataSet();  // keeps the current row
    bool DataSetActive() const { return qryAttachmentList.Active(); }
    bool LocateAttachment(const QString& AUniqueKey);
    // A name that stays one file inside any folder it is written to: without
    // \ / : * ? < > | and control characters, "Attachment" for a name of
    // nothing but dots and blanks, and at most 255 bytes, cut before its
    // extension.
    static QString CleanFileName(const QString& AFileName);
    // Whether the table's Attachment column is varbinary, as the catalogue says.
    bool IsVarbinaryField();

    TTvMSQuery qryAttachmentList;
    TTvMSQuery qryOneAttachment;
    // The icons of IconIndex, 16 pixels; index 0 is the default icon.
    QList<QIcon> ilAttachmentIcons;

private:
    db::Database& Database() const;
    db::Connection& Engine() const;
    void RequireVarbinaryField();
    void OpenOneAttachment(const QString& AUniqueKey);
    QString AppendAttachmentRecord(const QString& AFileName = QString(),
                                   const QString& AComments = QString());
    QString AddInOneTransaction(const QString& AFileName, const QString& AComments,
                                const QByteArray& ABytes);
    std::unique_ptr<db::BlobWriter> AttachmentWriter(const QString& AUniqueKey, qint64 ASize);
    std::unique_ptr<db::BlobReader> AttachmentReader(const QString& AUniqueKey);
    QString StoredURL(const QString& AUniqueKey);
    void CalcIconIndex(db::DataSet& DataSet);
    int IconIndex(const QString& AFileName);
    void ClearAttachmentList();

    QStringList FTempFiles;
    QHash<QString, int> FIconTypes;  // upper-case extension with its dot
    QString FAttachedToFKey;
    QString FTableName;
    QString FUserFKey;
    QString FAdditionalFieldsForDisplay;
    QStringList FKeyFields{QStringLiteral("AttachedToFKey")};
    QStringList FKeyValues;
    TTvAttachmentInfoList FAttachmentList;
    TTvAttachmentInfo FCurrentAttachment;
};
