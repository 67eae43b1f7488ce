#include "server/Site.h"

#include "platform/db/SiteFile.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/UniqueKey.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "server/SiteSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <cerrno>
#include <cstring>

namespace server {

namespace {

// A folder of this machine in the drive form the program reads back to it.
QString DriveForm(const QString& folder) {
    const QString path = os::DrivePath(folder);
    if (os::NativePath(path) != QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
        throw Exception(
            QStringLiteral("No drive of the drive table holds the folder %1.").arg(folder));
    return path;
}

}  // namespace

std::unique_ptr<db::Connection> SiteFolder::Connect(const QString& database) const {
    auto connection = std::make_unique<db::Connection>();
    connection->SetProgramName(database);
    connection->Open(QStringLiteral("Provider=SQLite;Data Source=%1;Initial Catalog=%2")
                         .arg(SiteFile(), database));
    return connection;
}

QStringList ProgramNames(SiteKind kind) {
    QStringList names = db::ProgramDatabases();
    if (kind == SiteKind::Mobile) names << QStringLiteral("MOBILE");
    return names;
}

QDateTime Now() {
    // Wall-clock time held as UTC, as the engine hands date-times out; the
    // program's clock, which the engine's GETDATE() reads too.
    return DateTimeToQDateTime(::Now());
}

QString ConnectionString(const QString& database) {
    return QStringLiteral("Provider=SQLite;Data Source=..\\Data\\Tervala.db;Initial Catalog=") +
           database;
}

void WriteSiteConfiguration(const SiteFolder& site, const QString& serverKey,
                            const QString& libPath) {
    // The site's own library folder is named relative to Tervala.Cfg, so that a
    // copy of the site finds its own. The text is complete before the old file
    // is replaced.
    const QString text =
        QStringLiteral(
            "[DataProvider]\nConnStr=%1\n\n[Server]\nServerKey=%2\n\n"
            "[Paths]\nLibPath=%3\nHelpPath=%4\nLogPath=%5\n")
            .arg(ConnectionString(QStringLiteral("CFG")), serverKey,
                 libPath.isEmpty() ? QStringLiteral("..\\Lib") : DriveForm(libPath),
                 DriveForm(site.HelpFolder()), DriveForm(site.LogFolder()));
    // A new file is the site's users' alone; one there already keeps its mode.
    if (!os::MakeGroupOnlyFile(site.IniFile()))
        throw Exception(QStringLiteral("Cannot create %1: %2")
                            .arg(site.IniFile(), QString::fromLocal8Bit(std::strerror(errno))));
    QFile file(site.IniFile());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(
            QStringLiteral("Cannot write %1: %2").arg(site.IniFile(), file.errorString()));
    file.write(text.toUtf8());
}

QString CreateSite(const QString& folder, const QString& libPath, SiteKind kind) {
    const SiteFolder site(QDir(folder).absolutePath());
    // The site's data is its users' alone: the folders in the site folder
    // take its group, and so does what is made in them. A folder made for the
    // site, or an empty one given to it, takes a site folder's mode; one that
    // holds something else keeps its own.
    const bool own =
        !QFileInfo::exists(site.Root()) ||
        QDir(site.Root())
            .isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (!QDir().mkpath(site.Root()) || (own && !os::SetGroupOnlyFolder(site.Root())))
        throw Exception(QStringLiteral("Cannot create the folder %1.").arg(site.Root()));
    for (const char* sub : {"Tervala.Cfg", "Data", "Help", "Log", "Lib"})
        if (!os::MakeGroupOnlyFolder(site.Root() + u'/' + QLatin1String(sub)))
            throw Exception(QStringLiteral("Cannot create the folder %1/%2: %3")
                                .arg(site.Root(), QLatin1String(sub),
                                     QString::fromLocal8Bit(std::strerror(errno))));
    const QString helpFolder = DriveForm(site.HelpFolder());
    const QString logFolder = DriveForm(site.LogFolder());
    CreateSiteDatabases(site.SiteFile(), kind);

    const QString serverKey = core::EncodeUniqueKey(QUuid::createUuid());
    const auto cfg = site.Connect(QStringLiteral("CFG"));
    cfg->StartTransaction();
    cfg->Execute(QStringLiteral("INSERT INTO CfgServer (UniqueKey) VALUES (:ServerKey)"),
                 {{QStringLiteral("ServerKey"), serverKey}});
    for (const QString& program : ProgramNames(kind))
        cfg->Execute(
            QStringLiteral("INSERT INTO ConnectLib (ProgramID, UseInitial, ConnString, "
                           "HelpFile, LogFile) VALUES (:ProgramID, 0, :ConnString, "
                           ":HelpFile, :LogFile)"),
            {{QStringLiteral("ProgramID"), program},
             {QStringLiteral("ConnString"), ConnectionString(program)},
             {QStringLiteral("HelpFile"), helpFolder + QStringLiteral("\\Tervala.chm")},
             {QStringLiteral("LogFile"), logFolder + QStringLiteral("\\%1.log").arg(program)}});
    cfg->Commit();
    WriteSiteConfiguration(site, serverKey, libPath);
    // The spell checker's switch, which the login copies: it names the
    // Hunspell dictionary.
    const QString switchFile = site.Root() + QStringLiteral("/Tervala.Cfg/American.adm");
    QFile dictionary(switchFile);
    if (!os::MakeGroupOnlyFile(switchFile) ||
        !dictionary.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        dictionary.write("[Dictionary]\nName=en_US\n") < 0)
        throw Exception(QStringLiteral("Cannot write %1.").arg(switchFile));
    return serverKey;
}

}  // namespace server
