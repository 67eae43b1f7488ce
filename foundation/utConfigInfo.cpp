#include "foundation/utConfigInfo.h"

#include "foundation/utTvUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/IniFile.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/db/Connection.h"
#include "platform/os/DriveTable.h"
#include "platform/os/Paths.h"
#include "platform/os/System.h"

#include <QDir>
#include <QMutex>
#include <optional>
#include <vector>

namespace {

const QString MobileIniName = QStringLiteral("TervalaMCT.ini");
const QString SiteIniName = QStringLiteral("Tervala.ini");

QString ProgramFolder(const QString& programFile = os::ProgramFileWinPath()) {
    return TrimBoth(ExtractFilePath(programFile));
}

// The site file in the configuration folder beside the program's
// "Tervala.App" folder, or in the current folder without one.
QString ConfigFolderFile(const QString& programFolder) {
    const QString path = ToBackslashes(programFolder);
    const qsizetype marker = path.toUpper().indexOf(QLatin1String("TERVALA.APP"));
    return os::ExpandFileName((marker >= 0 ? path.left(marker) : QString()) +
                              QStringLiteral("Tervala.Cfg\\")) +
           SiteIniName;
}

// A path of this machine ("/srv/site/Help") names the same folder in the
// drive form the program works with; any other value stays as written.
QString ReadPath(const core::IniFile& ini, const QString& key) {
    const QString value = ini.ReadString(QStringLiteral("Paths"), key, QString());
    return value.startsWith(u'/') ? os::DrivePath(value) : value;
}

}  // namespace

// What the configuration takes from a site file.
struct SiteIniSettings {
    QString helpFilePath;
    QString logFilePath;
    bool pagingEnabled = false;
    QString serverKey;
    QString libPathUnexpanded;
    QString connectionString;

    explicit SiteIniSettings(const core::IniFile& ini)
        : helpFilePath(ReadPath(ini, QStringLiteral("HelpPath"))),
          logFilePath(ReadPath(ini, QStringLiteral("LogPath"))),
          pagingEnabled(ini.ReadBool(QStringLiteral("Paging"), QStringLiteral("Enabled"), false)),
          serverKey(ini.ReadString(QStringLiteral("Server"), QStringLiteral("ServerKey"), QString())),
          libPathUnexpanded(ReadPath(ini, QStringLiteral("LibPath"))),
          connectionString(ini.ReadString(QStringLiteral("DataProvider"), QStringLiteral("ConnStr"),
                                          QString())) {}
};

namespace {

// Its settings are read as the file is, and kept with it: every data module
// makes a configuration.
struct SiteFile {
    bool isMobile = false;
    QString fileName;
    SiteIniSettings settings;
};

// The site file as the search found and read it, kept for every configuration
// made later in the process: searching tests files in several folders and
// reading parses the file, so both are done again only when the program file,
// the drive table or the current folder is another, or when the program's
// folder (where a laptop's file would appear), the file's folder or the file
// changed. Kept only when the file is one of the first two the search tries.
class KeptSiteFile {
public:
    SiteFile Get() {
        const Key key{os::ProgramFile(), os::DriveTable::Generation(), QDir::currentPath()};
        {
            const QMutexLocker lock(&mutex_);
            if (kept_ && kept_->key == key && Stamps(kept_->folders) == kept_->stamps)
                return kept_->file;
        }
        const QString program = os::ProgramFileWinPath();
        const QString fileName = FindSiteIniFile(program);
        const QString mobile = ProgramFolder(program) + MobileIniName;
        const QStringList folders{os::NativePath(ProgramFolder(program)),
                                  os::NativePath(ExtractFilePath(fileName)),
                                  os::NativePath(fileName)};
        const Stamped before = Stamps(folders);
        timespec readAt{};
        clock_gettime(CLOCK_REALTIME, &readAt);
        const bool isMobile = os::FileExists(mobile);
        const SiteFile file{isMobile, fileName, SiteIniSettings(os::ReadIniFile(fileName))};
        const bool searchedFirstTwo =
            file.isMobile ? file.fileName == mobile
                          : file.fileName == ConfigFolderFile(ExtractFilePath(program));
        if (searchedFirstTwo && Settled(before, readAt) && Stamps(folders) == before) {
            const QMutexLocker lock(&mutex_);
            kept_ = Kept{key, folders, before, file};
        }
        return file;
    }

private:
    struct Key {
        QString programFile;
        quint64 drives = 0;
        QString currentDir;
        bool operator==(const Key&) const = default;
    };
    using Stamped = std::vector<std::optional<os::FileStamp>>;
    struct Kept {
        Key key;
        QStringList folders;
        Stamped stamps;
        SiteFile file;
    };

    static Stamped Stamps(const QStringList& paths) {
        Stamped stamps;
        for (const QString& path : paths)
            stamps.push_back(os::StampOf(path));
        return stamps;
    }
    static bool Settled(const Stamped& stamps, const timespec& readAt) {
        for (const auto& stamp : stamps)
            if (!stamp || !os::SettledBefore(*stamp, readAt)) return false;
        return true;
    }

    QMutex mutex_;
    std::optional<Kept> kept_;
};

// "A=1;B=2;" gives two items, "A=1;;B=2" three, and an empty text one empty item.
QStringList SplitItems(const QString& text) {
    QStringList items = text.split(u';');
    if (items.size() > 1 && items.last().isEmpty()) items.removeLast();
    return items;
}

qsizetype IndexOfName(const QStringList& items, const QString& name) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        const qsizetype eq = items[i].indexOf(u'=');
        if (eq >= 0 && items[i].left(eq).compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

}  // namespace

TTervalaIni::TTervalaIni(QObject* owner) : QObject(owner) {
    Load();
}

void TTervalaIni::Load() {
    static KeptSiteFile kept;
    const SiteFile file = kept.Get();
    isMobile_ = file.isMobile;
    tervalaIni_ = file.fileName;
    TakeSettings(file.settings);
}

void TTervalaIni::DetectMobile() {
    isMobile_ = os::FileExists(ProgramFolder() + MobileIniName);
}

void TTervalaIni::ReadFile() {
    if (!overrideSettings_) TakeSettings(SiteIniSettings(os::ReadIniFile(tervalaIni_)));
}

void TTervalaIni::TakeSettings(const SiteIniSettings& settings) {
    helpFilePath_ = settings.helpFilePath;
    logFilePath_ = settings.logFilePath;
    pagingEnabled_ = settings.pagingEnabled;
    serverKey_ = settings.serverKey;
    libPathUnexpanded_ = settings.libPathUnexpanded;
    connectionString_ = settings.connectionString;
    if (connectionString_.isEmpty())
        throw EIniFileException(QStringLiteral("Database connection information not found in ") +
                                tervalaIni_ + QStringLiteral(" (DataProvider.ConnStr)"));
}

void TTervalaIni::RequireOverrideSettings(const char* property) const {
    if (!overrideSettings_)
        throw Exception(QStringLiteral("Cannot set %1 when OverrideSettings is False")
                            .arg(QLatin1String(property)));
}

void TTervalaIni::SetOverrideSettings(bool value) {
    overrideSettings_ = value;
    if (!value) ReadFile();
}

void TTervalaIni::SetOverrideIniFileName(bool value) {
    overrideIniFileName_ = value;
    DetectMobile();
    if (!value) {
        tervalaIni_ = FindSiteIniFile(os::ProgramFileWinPath());
        ReadFile();
    }
}

void TTervalaIni::SetTervalaIni(const QString& fileName) {
    if (!overrideIniFileName_)
        throw Exception(QStringLiteral("Cannot set TervalaIni when OverrideIniFileName is False"));
    if (!os::FileExists(fileName))
        throw EIniFileException(QStringLiteral("File not found: ") + QuotedStr(fileName));
    tervalaIni_ = fileName;
    ReadFile();
}

void TTervalaIni::SetPagingEnabled(bool value) {
    RequireOverrideSettings("PagingEnabled");
    pagingEnabled_ = value;
}

void TTervalaIni::SetIsMobile(bool value) {
    RequireOverrideSettings("IsMobile");
    isMobile_ = value;
}

QString TTervalaIni::ConnectionString() const {
    return ApplyConnectionStringOverlay(connectionString_, connectionStringOverlay_);
}

void TTervalaIni::SetConnectionString(const QString& value) {
    RequireOverrideSettings("ConnectionString");
    connectionString_ = value;
}

void TTervalaIni::SetHelpFilePath(const QString& value) {
    RequireOverrideSettings("HelpFilePath");
    helpFilePath_ = value;
}

void TTervalaIni::SetLogFilePath(const QString& value) {
    RequireOverrideSettings("LogFilePath");
    logFilePath_ = value;
}

void TTervalaIni::SetServerKey(const QString& value) {
    RequireOverrideSettings("ServerKey");
    serverKey_ = value;
}

void TTervalaIni::SetLibPathUnexpanded(const QString& value) {
    RequireOverrideSettings("LibPathUnexpanded");
    libPathUnexpanded_ = value;
}

QString TTervalaIni::LibPath() const {
    const QString path = ToBackslashes(libPathUnexpanded_);
    if (path.size() >= 2 && (path.startsWith(QLatin1String("\\\\")) || path[1] == u':'))
        return path;
    if (path.startsWith(u'\\')) return ExtractFileDrive(tervalaIni_) + path;
    return os::ExpandUNCFileName(ExtractFilePath(tervalaIni_) + path);
}

QString TTervalaIni::ApplyConnectionStringOverlay(const QString& base,
                                                  const QString& overlay) const {
    // Without an overlay only the one trailing ';' goes; every connection asks so.
    if (overlay.isEmpty()) return base.endsWith(u';') ? base.chopped(1) : base;
    QStringList items = SplitItems(base);
    for (const QString& item : SplitItems(overlay)) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0) continue;
        const QString name = item.left(eq);
        const QString value = item.mid(eq + 1);
        const qsizetype at = IndexOfName(items, name);
        if (value.isEmpty()) {
            if (at >= 0) items.removeAt(at);
        } else if (at >= 0) {
            items[at] = name + u'=' + value;
        } else {
            items.append(name + u'=' + value);
        }
    }
    return items.join(u';');
}

QString TTvCustomConfigInfo::GetConnectString(const QString& programId) {
    if (ConnectionString().isEmpty() || programId.isEmpty()) return {};
    const QString result =
        LookupColumn(programId, QStringLiteral("ConnString"), ConnectionString());
    return result.isEmpty() ? result
                            : ApplyConnectionStringOverlay(result, ConnectionStringOverlay());
}

QString TTvCustomConfigInfo::GetHelpPath(const QString& programId) {
    if (ConnectionString().isEmpty() || programId.isEmpty()) return {};
    return LookupColumn(programId, QStringLiteral("HelpFile"), HelpFilePath());
}

QString TTvCustomConfigInfo::GetLogPath(const QString& programId) {
    if (ConnectionString().isEmpty() || programId.isEmpty()) return {};
    return LookupColumn(programId, QStringLiteral("LogFile"), LogFilePath());
}

TTvConfigInfo::TTvConfigInfo(QObject* owner) : TTvCustomConfigInfo(owner) {}

TTvConfigInfo::~TTvConfigInfo() = default;

// Lookups run on a private connection, which waits for locks without limit;
// each reads the latest committed rows. Every configuration object of a thread
// shares it while the connection string and the configuration's folder stay:
// data modules are made per use, and opening one each time cost more than
// their lookups.
db::Connection& TTvConfigInfo::LookupConnection() {
    // The drive table counts too: a drive letter of the string may name another folder now.
    struct Kept {
        QString connectionString;
        QString folder;
        quint64 drives = 0;
        std::unique_ptr<db::Connection> connection;
    };
    thread_local Kept kept;
    const QString connectionString = ConnectionString();
    const QString folder = ExtractFilePath(TervalaIni());
    const quint64 drives = os::DriveTable::Generation();
    if (!kept.connection || connectionString != kept.connectionString ||
        folder != kept.folder || drives != kept.drives) {
        kept.connection.reset();
        auto lookup = std::make_unique<db::Connection>();
        lookup->SetLockTimeout(-1);
        lookup->Open(connectionString, folder);
        kept = {connectionString, folder, drives, std::move(lookup)};
    }
    return *kept.connection;
}

QString TTvConfigInfo::LookupColumn(const QString& programId, const QString& column,
                                    const QString& defaultValue) {
    // The program as a parameter: one kept statement per column serves every program.
    const auto rows = LookupConnection().Query(
        QStringLiteral("SELECT ") + column +
            QStringLiteral(", UseInitial FROM ConnectLib (readuncommitted) WHERE ProgramID = "
                           ":ProgramID"),
        {{QStringLiteral("ProgramID"), programId}});
    if (rows->RowCount() == 0) return {};
    return rows->Value(0, 1).toBool() ? defaultValue : rows->Value(0, 0).toString();
}

void TTvConfigInfo::GetProgramList(QStringList& programs) {
    const auto rows = LookupConnection().Query(
        QStringLiteral("SELECT ProgramID FROM ConnectLib (readuncommitted) ORDER BY ProgramID"));
    programs.clear();
    for (qsizetype row = 0; row < rows->RowCount(); ++row)
        programs.append(rows->Value(row, 0).toString());
}

QString FindSiteIniFile(const QString& fileName) {
    const QString folder =
        ExtractFilePath(fileName.isEmpty() ? os::ProgramFileWinPath() : fileName);

    const QString mobile = folder + MobileIniName;
    if (os::FileExists(mobile)) {
        // The original tests twice; the file may vanish in between.
        if (!os::FileExists(mobile))
            throw EIniFileException(QStringLiteral("TervalaMCT.ini not found"));
        return mobile;
    }

    const QString inConfigFolder = ConfigFolderFile(folder);
    if (os::FileExists(inConfigFolder)) return inConfigFolder;

    const QString onDrive = QStringLiteral(":\\Tervala.Cfg\\") + SiteIniName;
    if (!folder.isEmpty() && folder[0].isLetter() && os::FileExists(folder[0] + onDrive))
        return folder[0] + onDrive;

    for (char16_t letter = u'C'; letter <= u'Z'; ++letter) {
        const os::DriveKind kind = os::GetDriveType(QChar(letter));
        if (kind != os::DriveKind::Fixed && kind != os::DriveKind::Network) continue;
        if (os::FileExists(QChar(letter) + onDrive)) return QChar(letter) + onDrive;
    }
    throw EIniFileException(QStringLiteral("Tervala.ini not found."));
}

QString GetLibFolder() {
    return IncludeTrailingPathDelimiter(TTervalaIni().LibPath());
}

QString ResolveLibraryFile(const QString& fileName) {
    if (os::FileExists(fileName) || !ExtractFilePath(fileName).isEmpty())
        return os::ExpandFileName(fileName);
    return GetLibFolder() + fileName;
}
