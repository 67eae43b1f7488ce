#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace os {

enum class DriveKind { None, Fixed, Network, Removable };

struct Drive {
    QChar letter;  // upper case
    DriveKind kind = DriveKind::None;
    QString folder;  // fixed and removable drives: a folder of this machine
    QString share;   // network drives: the share it names, \\server\share[\sub]
};

struct Share {
    QString unc;     // \\server\share
    QString folder;  // a folder of this machine
};

// Where the drive letters and UNC shares of Windows-form paths live on this
// machine. Read from $TERVALA_DRIVES (entries separated by ';'), else from the
// file /etc/tervala/drives (one entry a line, '#' comments), else C: is the
// root. Entries:
//   C: fixed /             a drive letter, its kind and its folder
//   N: network \\srv\data  a network drive names its share
//   \\srv\data /srv/data   a share and its folder
class DriveTable {
public:
    static DriveTable Parse(const QString& entries);  // Exception on a bad entry
    static DriveTable RootOnly();

    // The table in force; tests install their own.
    static const DriveTable& Current();
    static void Install(const DriveTable& table);
    static void InstallFromEnvironment();
    // Counts the installations, so that what was derived from a table can
    // tell that another one is in force.
    static quint64 Generation();

    const std::vector<Drive>& Drives() const { return drives_; }
    const std::vector<Share>& Shares() const { return shares_; }
    std::optional<Drive> FindDrive(QChar letter) const;
    std::optional<Share> FindShare(const QString& unc) const;  // \\server\share, any case

private:
    std::vector<Drive> drives_;
    std::vector<Share> shares_;
};

}  // namespace os
