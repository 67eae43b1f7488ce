#include "attachments/dmAttachments.h"

#include "attachments/utFileUtils.h"
#include "attachments/utNewFile.h"
#include "platform/core/IniFile.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/db/Blob.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The files that move between disk and the store's rows: loading, saving,
// opening, and the rows made from a web address or an image.

namespace {

// Files move in blocks of this size in both directions.
constexpr qint64 BlockSize = 512000;
// A web-address row holds an Internet shortcut; a larger ".url" row is a file.
constexpr qint64 MaxShortcutSize = 64 * 1024;

const QString ProgressMessage = QStringLiteral("Processing attachment...");
const QStringList WebSchemes{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("ftp"),
                             QStringLiteral("mailto")};

// The percentage of done in total, in 64 bits, at most 100.
void Progress(const TTvProgressEvent& onProgress, QObject* sender, qint64 done, qint64 total) {
    if (onProgress && total > 0)
        onProgress(sender, static_cast<quint8>(std::min<qint64>(done * 100 / total, 100)),
                   ProgressMessage);
}

// A file read for loading: opened without waiting, since a FIFO would block,
// and refused unless it is a regular file. Its size is the one at opening.
class SourceFile {
public:
    explicit SourceFile(const QString& fileName) : fileName_(fileName) {
        const QByteArray native = NativeFileName(fileName);
        fd_ = native.isEmpty() ? -1 : open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0)
            throw Exception(
                QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, SystemErrorText()));
        struct stat info {};
        if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
            close(fd_);
            throw Exception(
                QStringLiteral("[%1] is not a regular file and cannot be added as an attachment.")
                    .arg(fileName));
        }
        size_ = info.st_size;
    }
    ~SourceFile() { close(fd_); }
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    qint64 Size() const { return size_; }

    // Up to maxSize bytes; fewer only at the end of the file.
    qint64 Read(char* data, qint64 maxSize) {
        qint64 done = 0;
        while (done < maxSize) {
            const ssize_t n = read(fd_, data + done, static_cast<size_t>(maxSize - done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0)
                throw Exception(
                    QStringLiteral("Cannot read file \"%1\". %2").arg(fileName_, SystemErrorText()));
            if (n == 0) break;
            done += n;
        }
        return done;
    }

    [[noreturn]] void Changed() const {
        throw Exception(QStringLiteral("[%1] changed while it was read.").arg(fileName_));
    }

private:
    QString fileName_;
    int fd_ = -1;
    qint64 size_ = 0;
};


// Writes the value into the file that make gives and puts it in place; false,
// and no file, when the value is empty or the row missing.
bool WriteOut(db::BlobReader* reader, QObject* sender, const TTvProgressEvent& onProgress,
              const std::function<NewFile()>& make, const std::function<void(NewFile&)>& place) {
    if (!reader || reader->Size() < 1) return false;
    NewFile file = make();
    QByteArray block(BlockSize, Qt::Uninitialized);
    for (qint64 done = 0; done < reader->Size();) {
        Progress(onProgress, sender, done + 1, reader->Size());
        const qint64 n = reader->Read(block.data(), BlockSize);
        if (n == 0) throw EDatabaseError(QStringLiteral("The attachment ended before its size."));
        file.Write(block.constData(), n);
        done += n;
    }
    place(file);
    return true;
}

// The connection's open transaction, or one of the store's own that Commit
// ends and that rolls back when it is left by an exception.
class JoinedTransaction {
public:
    explicit JoinedTransaction(db::Connection& connection)
        : connection_(connection), own_(!connection.InTransaction()) {
        if (own_) connection_.StartTransaction();
    }
    ~JoinedTransaction() {
        if (!own_ || !connection_.InTransaction()) return;
        try {
            connection_.Rollback();
        } catch (const Exception&) {
            // Closing the connection ends the transaction anyway.
        }
    }
    JoinedTransaction(const JoinedTransaction&) = delete;
    JoinedTransaction& operator=(const JoinedTransaction&) = delete;

    void Commit() {
        if (own_) connection_.Commit();
    }

private:
    db::Connection& connection_;
    bool own_;
};

// The Windows-form path that a file address holds: a drive or UNC path, or a
// file: URL of one; empty for any other address.
QString WindowsFilePath(const QString& address) {
    if (IsAbsoluteWinPath(address)) return address;
    const QUrl url(address);
    if (url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) != 0) return {};
    if (!url.host().isEmpty())
        return QStringLiteral("\\\\") + url.host() + ToBackslashes(url.path());
    const QString path = url.path().mid(1);  // "/C:/docs/x.pdf"
    return IsAbsoluteWinPath(path) ? path : QString();
}

// What a web-address row may open: http, https, ftp and mailto addresses, and
// a file address of the drive table that names a regular file which is
// neither a program nor a launcher. Anything else would let another user's
// row start a program here. Empty, with the reason, when refused.
QString OpenableTarget(const QString& address, QString& refusal) {
    const QString winPath = WindowsFilePath(address);
    if (winPath.isEmpty()) {
        const QUrl url(address);
        if (url.isValid() && WebSchemes.contains(url.scheme(), Qt::CaseInsensitive))
            return url.toString(QUrl::FullyEncoded);
        refusal = QStringLiteral("only web, ftp and mail addresses and files are opened");
        return {};
    }
    const QString native = os::NativePath(os::ExpandFileName(winPath));
    const QString file = native.isEmpty() ? QString() : QFileInfo(native).canonicalFilePath();
    struct stat info {};
    if (file.isEmpty() || stat(QFile::encodeName(file).constData(), &info) != 0 ||
        !S_ISREG(info.st_mode)) {
        refusal = QStringLiteral("there is no such file");
        return {};
    }
    if ((info.st_mode & 0111) != 0 ||
        file.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive)) {
        refusal = QStringLiteral("the file is a program");
        return {};
    }
    return file;
}

QString ShellOpenFailure() {
    return QStringLiteral("xdg-open could not be started");
}

}  // namespace

std::unique_ptr<db::BlobWriter> TdtmAttachments::AttachmentWriter(const QString& AUniqueKey,
                                                                  qint64 ASize) {
    return Engine().WriteBlob(
        {FTableName, QStringLiteral("Attachment"), QStringLiteral("UniqueKey"), AUniqueKey}, ASize);
}

std::unique_ptr<db::BlobReader> TdtmAttachments::AttachmentReader(const QString& AUniqueKey) {
    return Engine().ReadBlob(
        {FTableName, QStringLiteral("Attachment"), QStringLiteral("UniqueKey"), AUniqueKey});
}

bool TdtmAttachments::LoadAttachmentFromFile(const QString& AUniqueKey, const QString& AFileName,
                                             const TTvProgressEvent& AOnProgress) {
    SourceFile source(AFileName);
    if (source.Size() > Engine().MaxBlobSize())
        throw Exception(
            QStringLiteral("[%1] is too large to be added as an attachment.").arg(AFileName));
    RequireVarbinaryField();
    // The name and the bytes change together, or neither does.
    JoinedTransaction transaction(Engine());
    OpenOneAttachment(AUniqueKey);
    if (qryOneAttachment.IsEmpty()) return false;
    qryOneAttachment.Edit();
    qryOneAttachment.FieldByName(QStringLiteral("FileName"))
        .SetAsString(ExtractFileName(AFileName));
    qryOneAttachment.Post();

    const auto writer = AttachmentWriter(AUniqueKey, source.Size());
    QByteArray block(BlockSize, Qt::Uninitialized);
    qint64 done = 0;
    while (const qint64 n = source.Read(block.data(), BlockSize)) {
        if (n > source.Size() - done) source.Changed();
        Progress(AOnProgress, this, done, source.Size());
        writer->Write(block.constData(), n);
        done += n;
    }
    if (done != source.Size()) source.Changed();
    writer->Finish();
    transaction.Commit();
    RefreshDataSet();
    LocateAttachment(AUniqueKey);
    return true;
}

bool TdtmAttachments::SaveAttachmentToFile(const QString& AUniqueKey, const QString& AFileName,
                                           const TTvProgressEvent& AOnProgress) {
    return WriteOut(
        AttachmentReader(AUniqueKey).get(), this, AOnProgress,
        [&] { return NewFile::Beside(AFileName); },
        [&](NewFile& file) { file.Replace(AFileName); });
}

bool TdtmAttachments::SaveAttachmentsToFolder(const QStringList& AUniqueKeys, const QString& APath,
                                              bool AMakeFileNamesUnique,
                                              const TTvProgressEvent& AOnProgress) {
    if (AUniqueKeys.isEmpty()) return false;
    QStringList keys;
    for (const QString& key : AUniqueKeys)
        keys << QuotedStr(key);
    const auto rows = Connection()->CreateDataSet();
    rows->SetReadOnly(true);
    rows->SetSQL(QStringLiteral("SELECT UniqueKey, FileName FROM %1 (readuncommitted) WHERE "
                                "UniqueKey IN (%2) ORDER BY FileName, DateAdded, UniqueKey")
                     .arg(FTableName, keys.join(QStringLiteral(", "))));
    rows->Open();
    bool written = false;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const QString key = rows->FieldByName(QStringLiteral("UniqueKey")).AsString();
        const QString target =
            IncludeTrailingPathDelimiter(APath) +
            CleanFileName(rows->FieldByName(QStringLiteral("FileName")).AsString());
        const bool saved = AMakeFileNamesUnique
                               ? WriteOut(
                                     AttachmentReader(key).get(), this, AOnProgress,
                                     [&] { return NewFile::Unique(target, false); },
                                     [](NewFile& file) { file.Keep(0600); })
                               : SaveAttachmentToFile(key, target, AOnProgress);
        written = saved || written;
    }
    return written;
}

bool TdtmAttachments::SaveAttachmentsToFolder(const TTvAttachmentInfoList& AAttachments,
                                              const QString& APath, bool AMakeFileNamesUnique,
                                              const TTvProgressEvent& AOnProgress) {
    QStringList keys;
    for (auto items = AAttachments.GetEnumerator(); items.MoveNext();)
        keys << items.Current()->UniqueKey;
    return SaveAttachmentsToFolder(keys, APath, AMakeFileNamesUnique, AOnProgress);
}

void TdtmAttachments::OpenAttachment(const QString& AUniqueKey,
                                     const TTvProgressEvent& AOnProgress) {
    OpenOneAttachment(AUniqueKey);
    if (qryOneAttachment.IsEmpty()) throw Exception(QStringLiteral("Attachment not found"));
    const QString name = qryOneAttachment.FieldByName(QStringLiteral("FileName")).AsString();
    if (ExtractFileExt(name).compare(QLatin1String(".url"), Qt::CaseInsensitive) == 0)
        if (const QString address = StoredURL(AUniqueKey); !address.isEmpty()) {
            QString refusal;
            const QString target = OpenableTarget(address, refusal);
            if (target.isEmpty() || !os::ShellOpen(target))
                throw ETvURLOpenError(
                    QStringLiteral("Error opening URL \"%1\": %2")
                        .arg(address, target.isEmpty() ? refusal : ShellOpenFailure()));
            return;
        }
    // A read-only copy: a script or a launcher is shown, never run.
    QString copy;
    WriteOut(
        AttachmentReader(AUniqueKey).get(), this, AOnProgress,
        [&] { return NewFile::Unique(CleanFileName(name), true); },
        [&](NewFile& file) { copy = file.Keep(0400); });
    if (copy.isEmpty()) return;
    FTempFiles << copy;
    if (!os::ShellOpen(os::NativePath(copy)))
        throw Exception(
            QStringLiteral("Error opening file \"%1\": %2").arg(copy, ShellOpenFailure()));
}

// The address of a web-address row; empty when it holds none.
QString TdtmAttachments::StoredURL(const QString& AUniqueKey) {
    const auto reader = AttachmentReader(AUniqueKey);
    if (!reader || reader->Size() > MaxShortcutSize) return {};
    QByteArray bytes(reader->Size(), Qt::Uninitialized);
    bytes.resize(reader->Read(bytes.data(), bytes.size()));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) text = QString::fromLatin1(bytes);
    return core::IniFile::Parse(text).ReadString(QStringLiteral("InternetShortcut"),
                                                 QStringLiteral("URL"), QString());
}

QString TdtmAttachments::AddURLAttachment(const QString& AURL) {
    return AddInOneTransaction(URLFileName(AURL), AURL, URLFileContents(AURL));
}

// What follows the address's last backslash or colon, as a ".url" name.
QString TdtmAttachments::URLFileName(const QString& AURL) {
    const QString name = AURL.mid(std::max(AURL.lastIndexOf(u'\\'), AURL.lastIndexOf(u':')) + 1);
    return ChangeFileExt(CleanFileName(name), QStringLiteral(".url"));
}

// An Internet shortcut, as UTF-8 bytes.
QByteArray TdtmAttachments::URLFileContents(const QString& AURL) {
    return QStringLiteral("[InternetShortcut]\r\nURL=%1").arg(AURL).toUtf8();
}

QString TdtmAttachments::AddImageAttachment(const QByteArray& AJPEGImage,
                                            const QString& AFileName) {
    return AddInOneTransaction(AFileName, QString(), AJPEGImage);
}

QString TdtmAttachments::AddInOneTransaction(const QString& AFileName, const QString& AComments,
                                             const QByteArray& ABytes) {
    RequireVarbinaryField();
    JoinedTransaction transaction(Engine());
    const QString key = AppendAttachmentRecord(AFileName, AComments);
    const auto writer = AttachmentWriter(key, ABytes.size());
    writer->Write(ABytes.constData(), ABytes.size());
    writer->Finish();
    transaction.Commit();
    RefreshDataSet();
    LocateAttachment(key);
    return key;
}
