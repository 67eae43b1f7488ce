#include "foundation/utConfigInfo.h"

#include "foundation/utTvUtils.h"
#include "platform/core/Exceptions.h"
#include "platform/core/IniFile.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/db/Connection.h"
#include "platform/os/Paths.h"
#include "platform/os/System.h"

namespace {

const QString MobileIniName = QStringLiteral("TervalaMCT.ini");
const QString SiteIniName = QStringLiteral("Tervala.ini");

QString ProgramFolder() {
    return TrimBoth(ExtractFilePath(os::ProgramFileWinPath()));
}

// "A=1;B=2;" gives two items, "A=1;;B=2" three, and an empty text one empty item.
QStringList SplitItems(const QString& text) {
    QStringList items = text.split(u';');
    if (items.size() > 1 && items.last().isEmpty()) items.removeLast();
    return items;
}

// A path of this machine ("/srv/site/Help") names the same folder in the
// drive form the program works with; any other value stays as written.
QString ReadPath(const core::IniFile& ini, const QString& key) {
    const QString value = ini.ReadString(QStringLiteral("Paths"), key, QString());
    return value.startsWith(u'/') ? os::DrivePath(value) : value;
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
    if (!overrideSettings_) DetectMobile();
    if (!overrideIniFileName_) tervalaIni_ = FindSiteIniFile(os::ProgramFileWinPath());
    ReadFile();
}

void TTervalaIni::DetectMobile() {
    isMobile_ = os::FileExists(ProgramFolder() + MobileIniName);
}

void TTervalaIni::ReadFile() {
    if (overrideSettings_) return;
    const core::IniFile ini = os::ReadIniFile(tervalaIni_);
    helpFilePath_ = ReadPath(ini, QStringLiteral("HelpPath"));
    logFilePath_ = ReadPath(ini, QStringLiteral("LogPath"));
    pagingEnabled_ = ini.ReadBool(QStringLiteral("Paging"), QStringLiteral("Enabled"), false);
    serverKey_ = ini.ReadString(QStringLiteral("Server"), QStringLiteral("ServerKey"), QString());
    libPathUnexpanded_ = ReadPath(ini, QStringLiteral("LibPath"));
    connectionString_ =
        ini.ReadString(QStringLiteral("DataProvider"), QStringLiteral("ConnStr"), QString());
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

// Lookups run on a private connection of their own, which waits for locks
// without limit; each reads the latest committed rows.
db::Connection& TTvConfigInfo::LookupConnection() {
    const QString connectionString = ConnectionString();
    const QString folder = ExtractFilePath(TervalaIni());
    if (!lookup_ || connectionString != lookupConnectionString_ || folder != lookupFolder_) {
        lookup_.reset();
        auto lookup = std::make_unique<db::Connection>();
        lookup->SetLockTimeout(-1);
        lookup->Open(connectionString, folder);
        lookup_ = std::move(lookup);
        lookupConnectionString_ = connectionString;
        lookupFolder_ = folder;
    }
    return *lookup_;
}

QString TTvConfigInfo::LookupColumn(const QString& programId, const QString& column,
                                    const QString& defaultValue) {
    const auto rows = LookupConnection().Query(
        QStringLiteral("SELECT ") + column + QStringLiteral(", UseInitial ") +
        QStringLiteral("FROM ConnectLib (readuncommitted) WHERE ProgramID = ") +
        QuotedStr(programId));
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

    const QString path = ToBackslashes(folder);
    const qsizetype marker = path.toUpper().indexOf(QLatin1String("TERVALA.APP"));
    const QString configFolder = os::ExpandFileName((marker >= 0 ? path.left(marker) : QString()) +
                                                    QStringLiteral("Tervala.Cfg\\"));
    if (os::FileExists(configFolder + SiteIniName)) return configFolder + SiteIniName;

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
