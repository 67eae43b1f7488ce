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

}  // namespace test
