#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace test {

// The entry names of a zip archive held in memory; empty when it is no archive.
QStringList ZipEntryNames(const QByteArray& archive);
// One entry, decrypted with the password; no value when it cannot be read.
std::optional<QByteArray> ReadZipEntry(const QByteArray& archive, const QString& name,
                                       const QString& password = {});

// How an entry is stored: libzip's compression method (8 for deflate); no
// value when there is no such entry.
std::optional<int> ZipEntryCompression(const QByteArray& archive, const QString& name);

}  // namespace test
