/*
 * Packs files into a zip archive, encrypted when a password is given. FilesBelow turns a folder
 * into the entry list that ZipFiles takes. ZipFiles first registers names and sources with libzip;
 * the contents are read and the target is written in zip_close, so the listed files must stay in
 * place until then. ZipFiles reports failure by throwing Exception.
 */
#include "platform/os/ZipFile.h"

#include "platform/core/Exceptions.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>

#include <zip.h>

namespace os {

namespace {

[[noreturn]] void Fail(const QString& target, const QString& reason) {
    throw Exception(QStringLiteral("The zip file %1 could not be written: %2").arg(target, reason));
}

}  // namespace

void ZipFiles(const std::vector<ZipFileEntry>& entries, const QString& nativeTarget,
              const QString& password) {
    // libzip removes the target when it closes an archive without entries.
    if (entries.empty()) Fail(nativeTarget, QStringLiteral("there is nothing to put in it"));
    int code = 0;
    // An archive already at the target is replaced, not added to.
    zip_t* archive = zip_open(QFile::encodeName(nativeTarget).constData(),
                              ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString reason = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        Fail(nativeTarget, reason);
    }
    // Drops what was added; libzip has not touched the target yet.
    const auto discard = [&](const QString& reason) {
        zip_discard(archive);
        Fail(nativeTarget, reason);
    };
    const QByteArray key = password.toUtf8();
    for (const ZipFileEntry& entry : entries) {
        zip_source_t* source =
            zip_source_file(archive, QFile::encodeName(entry.nativePath).constData(), 0, -1);
        const zip_int64_t index =
            source ? zip_file_add(archive, entry.name.toUtf8().constData(), source,
                                  ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                   : -1;
        if (index < 0) {
            // A successful zip_file_add takes over the source; after a failed one it is still ours
            // to free. The error text is copied into a QString before discard frees the archive
            // that holds it.
            if (source) zip_source_free(source);
            discard(entry.nativePath + QStringLiteral(": ") +
                    QString::fromLocal8Bit(zip_strerror(archive)));
        }
        // Level 0 selects the default compression level, and an empty password leaves the entry
        // unencrypted.
        if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                     0) != 0 ||
            (!key.isEmpty() && zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index),
                                                       ZIP_EM_AES_256, key.constData()) != 0))
            discard(QString::fromLocal8Bit(zip_strerror(archive)));
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) discard(QString::fromLocal8Bit(zip_strerror(archive)));
}

// Names are relative to the folder: /a/b/c.txt below /a becomes b/c.txt. A folder without files
// gives an empty list, which ZipFiles refuses.
std::vector<ZipFileEntry> FilesBelow(const QString& nativeFolder) {
    const QDir root(nativeFolder);
    std::vector<ZipFileEntry> entries;
    // Linked files are left out and linked folders are not entered, so a link can neither pull in
    // files from elsewhere nor form a loop.
    QDirIterator it(nativeFolder, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.push_back({root.relativeFilePath(path), path});
    }
    // The order in which a folder lists its files is not fixed; sorting by name makes the entry
    // order repeatable.
    std::sort(entries.begin(), entries.end(),
              [](const ZipFileEntry& a, const ZipFileEntry& b) { return a.name < b.name; });
    return entries;
}

}  // namespace os
