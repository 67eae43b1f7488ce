/*
 * Reads zip archives from memory through libzip, so that tests can check names, contents and
 * compression. Each function opens the archive anew, asks its one question and discards the handle
 * on return; nothing is kept between calls.
 */
#include "tests/support/ZipReader.h"

#include <zip.h>

#include <memory>

namespace test {

namespace {

// Discarding closes the archive without writing anything back.
struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Zip = std::unique_ptr<zip_t, ZipCloser>;

Zip Open(const QByteArray& archive) {
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the bytes with the caller: libzip reads them in place, so the array must
    // outlive the handle.
    zip_source_t* source = zip_source_buffer_create(archive.constData(), archive.size(), 0, &error);
    if (!source) return nullptr;
    zip_t* zip = zip_open_from_source(source, ZIP_RDONLY, &error);
    // An opened archive owns its source; after a failed opening it still belongs to this function.
    if (!zip) zip_source_free(source);
    zip_error_fini(&error);
    return Zip(zip);
}

}  // namespace

QStringList ZipEntryNames(const QByteArray& archive) {
    QStringList names;
    const Zip zip = Open(archive);
    if (!zip) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip.get(), 0); ++i)
        names << QString::fromUtf8(zip_get_name(zip.get(), static_cast<zip_uint64_t>(i), 0));
    return names;
}

std::optional<QByteArray> ReadZipEntry(const QByteArray& archive, const QString& name,
                                       const QString& password) {
    const Zip zip = Open(archive);
    if (!zip) return std::nullopt;
    zip_stat_t stat;
    if (zip_stat(zip.get(), name.toUtf8().constData(), 0, &stat) != 0) return std::nullopt;
    zip_file_t* file =
        zip_fopen_encrypted(zip.get(), name.toUtf8().constData(), 0,
                            password.isEmpty() ? nullptr : password.toUtf8().constData());
    if (!file) return std::nullopt;
    QByteArray data(static_cast<qsizetype>(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    // A short or failed read, which returns -1, gives no value rather than partial data.
    if (read != static_cast<zip_int64_t>(stat.size)) return std::nullopt;
    return data;
}

std::optional<int> ZipEntryCompression(const QByteArray& archive, const QString& name) {
    const Zip zip = Open(archive);
    zip_stat_t stat;
    // The method field has a meaning only when libzip has set its bit in valid.
    if (!zip || zip_stat(zip.get(), name.toUtf8().constData(), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_COMP_METHOD))
        return std::nullopt;
    return static_cast<int>(stat.comp_method);
}

}  // namespace test
