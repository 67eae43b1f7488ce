/*
 * Turns the text of a drive table into drives and shares and keeps one table in force for the
 * process. Parse builds and checks a table as a whole, throwing on the first bad entry. Current
 * loads a table on first use from the environment, the file or the built-in default, and Install
 * replaces it and raises the count that Generation reports.
 */
#include "platform/os/DriveTable.h"

#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace os {

namespace {

// An unknown word gives None, which Parse turns into an error.
DriveKind KindFromName(const QString& name) {
    if (name.compare(QLatin1String("fixed"), Qt::CaseInsensitive) == 0) return DriveKind::Fixed;
    if (name.compare(QLatin1String("network"), Qt::CaseInsensitive) == 0) return DriveKind::Network;
    if (name.compare(QLatin1String("removable"), Qt::CaseInsensitive) == 0)
        return DriveKind::Removable;
    return DriveKind::None;
}

[[noreturn]] void BadEntry(const QString& entry, const QString& why) {
    throw Exception(QStringLiteral("Drive table entry \"%1\": %2").arg(entry, why));
}

// Empty until the first Install, which is how Current knows that it must load a table.
std::optional<DriveTable>& Installed() {
    static std::optional<DriveTable> table;
    return table;
}

quint64& Installations() {
    static quint64 count = 0;
    return count;
}

// At most count fields parted by blanks; the last takes the rest of the entry,
// so a folder may hold blanks.
QStringList Fields(const QString& entry, int count) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList fields;
    QString rest = entry;
    // With a count of 3, "D: fixed /my disk" becomes "D:", "fixed" and "/my disk". Too few words
    // give a shorter list, which Parse rejects by its size.
    while (fields.size() + 1 < count) {
        const QRegularExpressionMatch blank = blanks.match(rest);
        if (!blank.hasMatch()) break;
        fields << rest.left(blank.capturedStart());
        rest = rest.mid(blank.capturedEnd());
    }
    fields << rest;
    return fields;
}

}  // namespace

DriveTable DriveTable::Parse(const QString& entries) {
    DriveTable table;
    for (const QString& raw : entries.split(QRegularExpression(QStringLiteral("[;\\n]")))) {
        const QString entry = raw.trimmed();
        if (entry.isEmpty() || entry.startsWith(u'#')) continue;
        const bool share = entry.startsWith(QLatin1String("\\\\"));
        const QStringList words = Fields(entry, share ? 2 : 3);
        if (share) {
            if (words.size() != 2 || ExtractFileDrive(words[0]) != words[0])
                BadEntry(entry, QStringLiteral("a share takes the form \\\\server\\share folder"));
            table.shares_.push_back({words[0], QDir::cleanPath(words[1])});
            continue;
        }
        if (words.size() != 3 || words[0].size() != 2 || words[0][1] != u':' ||
            !words[0][0].isLetter())
            BadEntry(entry, QStringLiteral("a drive takes the form X: kind folder"));
        Drive drive{words[0][0].toUpper(), KindFromName(words[1]), {}, {}};
        if (drive.kind == DriveKind::None)
            BadEntry(entry, QStringLiteral("the kind is fixed, network or removable"));
        if (drive.kind == DriveKind::Network)
            drive.share = ToBackslashes(words[2]);
        else
            drive.folder = QDir::cleanPath(words[2]);
        // A later entry for a letter replaces the earlier one. Repeated shares all stay in the
        // list, and FindShare returns the first.
        std::erase_if(table.drives_, [&](const Drive& d) { return d.letter == drive.letter; });
        table.drives_.push_back(drive);
    }
    // Checked after the loop so that a network drive may stand before the share it names.
    for (const Drive& d : table.drives_)
        if (d.kind == DriveKind::Network && !table.FindShare(ExtractFileDrive(d.share)))
            throw Exception(
                QStringLiteral("Drive %1: names the share %2, which the drive table does not map")
                    .arg(d.letter)
                    .arg(d.share));
    return table;
}

DriveTable DriveTable::RootOnly() {
    return Parse(QStringLiteral("C: fixed /"));
}

const DriveTable& DriveTable::Current() {
    // If loading throws, nothing is installed and the next call tries again.
    if (!Installed()) InstallFromEnvironment();
    return *Installed();
}

void DriveTable::Install(const DriveTable& table) {
    Installed() = table;
    ++Installations();
}

quint64 DriveTable::Generation() {
    // Forces the first load before counting; otherwise the number would rise from 0 to 1 later
    // without a change that the caller caused.
    Current();
    return Installations();
}

void DriveTable::InstallFromEnvironment() {
    const QString fromEnvironment = qEnvironmentVariable("TERVALA_DRIVES");
    if (!fromEnvironment.trimmed().isEmpty()) {
        // A bad entry throws here and does not fall through to the file or the default.
        Install(Parse(fromEnvironment));
        return;
    }
    QFile file(QStringLiteral("/etc/tervala/drives"));
    if (file.open(QIODevice::ReadOnly)) {
        Install(Parse(QString::fromUtf8(file.readAll())));
        return;
    }
    Install(RootOnly());
}

std::optional<Drive> DriveTable::FindDrive(QChar letter) const {
    for (const Drive& d : drives_)
        if (d.letter == letter.toUpper()) return d;
    return std::nullopt;
}

// Matches the whole name of the share, so a path to a folder below it finds nothing; callers cut
// it down first, as Parse does.
std::optional<Share> DriveTable::FindShare(const QString& unc) const {
    const QString wanted = ToBackslashes(unc);
    for (const Share& s : shares_)
        if (s.unc.compare(wanted, Qt::CaseInsensitive) == 0) return s;
    return std::nullopt;
}

}  // namespace os
