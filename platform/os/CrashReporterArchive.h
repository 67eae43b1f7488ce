#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace os {

struct ArchiveEntry {
    QString name;
    QByteArray data;
};

// A zip archive built in memory, every entry AES-encrypted with the password
// (none when it is empty); nothing touches the disk. Raises Exception when libzip fails.
QByteArray ZipInMemory(const std::vector<ArchiveEntry>& entries, const QString& password);

}  // namespace os
