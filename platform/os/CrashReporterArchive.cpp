/*
 * Packs the report files into a zip archive held in memory, using libzip. ZipInMemory writes
 * through a buffer source on which it keeps a reference of its own, so the finished bytes can be
 * read back after zip_close has released the archive. Errors leave through the two Fail functions,
 * which copy libzip's text before freeing the object that owns it.
 */
#include "platform/os/CrashReporterArchive.h"

#include "platform/core/Exceptions.h"

#include <zip.h>

namespace os {

namespace {

[[noreturn]] void Fail(zip_error_t* error) {
    const QString text = QString::fromLocal8Bit(zip_error_strerror(error));
    zip_error_fini(error);
    throw Exception(QStringLiteral("The error report could not be archived: ") + text);
}

// Drops the unfinished archive and the buffer it writes into.
[[noreturn]] void Fail(zip_t* archive, zip_source_t* buffer) {
    const QString text = QString::fromLocal8Bit(zip_strerror(archive));
    zip_discard(archive);
    zip_source_free(buffer);
    throw Exception(QStringLiteral("The error report could not be archived: ") + text);
}

// Gives an empty array on any failure. A finished zip is never empty, so the caller can take that
// as the error sign.
QByteArray ReadAll(zip_source_t* source) {
    zip_stat_t stat;
    if (zip_source_stat(source, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return {};
    QByteArray data(static_cast<qsizetype>(stat.size), '\0');
    if (zip_source_open(source) != 0) return {};
    const zip_int64_t read = zip_source_read(source, data.data(), stat.size);
    zip_source_close(source);
    return read == static_cast<zip_int64_t>(stat.size) ? data : QByteArray();
}

}  // namespace

QByteArray ZipInMemory(const std::vector<ArchiveEntry>& entries, const QString& password) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) Fail(&error);
    zip_source_keep(buffer);  // zip_close hands it back with the finished archive
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        Fail(&error);
    }
    const QByteArray key = password.toUtf8();
    for (const ArchiveEntry& entry : entries) {
        // The 0 tells libzip not to take over the bytes. They are read during zip_close, so the
        // entries must stay unchanged until then.
        zip_source_t* data =
            zip_source_buffer(archive, entry.data.constData(), entry.data.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.name.toUtf8().constData(), data, ZIP_FL_ENC_UTF_8)
                 : -1;
        // The archive owns the source once it has been added; it is freed here just when adding
        // failed, for example on a duplicate name.
        if (index < 0) {
            if (data) zip_source_free(data);
            Fail(archive, buffer);
        }
        if (!key.isEmpty() &&
            zip_file_set_encryption(archive, index, ZIP_EM_AES_256, key.constData()) != 0)
            Fail(archive, buffer);
    }
    // A failed zip_close leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) Fail(archive, buffer);
    const QByteArray result = ReadAll(buffer);
    zip_source_free(buffer);
    if (result.isEmpty()) throw Exception(QStringLiteral("The error report could not be archived"));
    return result;
}

}  // namespace os
