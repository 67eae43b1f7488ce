#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}
struct SiteIniSettings;

// The site configuration: finds "Tervala.ini" (or a laptop's "TervalaMCT.ini")
// by the fixed search and exposes its paths, server key, paging switch and base
// connection string. A component created in code is loaded on return.
class TTervalaIni : public QObject {
    Q_OBJECT

public:
    explicit TTervalaIni(QObject* owner = nullptr);

    bool OverrideIniFileName() const { return overrideIniFileName_; }
    void SetOverrideIniFileName(bool value);
    bool OverrideSettings() const { return overrideSettings_; }
    void SetOverrideSettings(bool value);
    bool PagingEnabled() const { return pagingEnabled_; }
    void SetPagingEnabled(bool value);
    bool IsMobile() const { return isMobile_; }
    void SetIsMobile(bool value);
    // Full path of the configuration file in use.
    QString TervalaIni() const { return tervalaIni_; }
    void SetTervalaIni(const QString& fileName);
    // The base connection string with the overlay applied; setting it sets the base.
    QString ConnectionString() const;
    void SetConnectionString(const QString& value);
    QString ConnectionStringOverlay() const { return connectionStringOverlay_; }
    void SetConnectionStringOverlay(const QString& value) { connectionStringOverlay_ = value; }
    QString HelpFilePath() const { return helpFilePath_; }
    void SetHelpFilePath(const QString& value);
    QString LogFilePath() const { return logFilePath_; }
    void SetLogFilePath(const QString& value);
    QString ServerKey() const { return serverKey_; }
    void SetServerKey(const QString& value);
    // LibPathUnexpanded resolved against the configuration file's folder.
    QString LibPath() const;
    QString LibPathUnexpanded() const { return libPathUnexpanded_; }
    void SetLibPathUnexpanded(const QString& value);

    // Merges "name=value;..." overlay items over the base items: a value
    // replaces or appends, an empty value deletes.
    QString ApplyConnectionStringOverlay(const QString& base, const QString& overlay) const;

private:
    void Load();
    void DetectMobile();
    void ReadFile();
    void TakeSettings(const SiteIniSettings& settings);
    void RequireOverrideSettings(const char* property) const;

    bool overrideSettings_ = false;
    bool overrideIniFileName_ = false;
    bool pagingEnabled_ = false;
    QString logFilePath_;
    QString helpFilePath_;
    QString libPathUnexpanded_;
    QString tervalaIni_;
    bool isMobile_ = false;
    QString serverKey_;
    QString connectionString_;
    QString connectionStringOverlay_;
};

// Adds the per-program lookups in table ConnectLib, which give each database
// (each "program") its own connection string, help file and log file.
class TTvCustomConfigInfo : public TTervalaIni {
    Q_OBJECT

public:
    explicit TTvCustomConfigInfo(QObject* owner = nullptr) : TTervalaIni(owner) {}

    // Each empty when the base connection string or the program name is empty.
    virtual QString GetConnectString(const QString& programId);
    virtual QString GetHelpPath(const QString& programId);
    virtual QString GetLogPath(const QString& programId);
    virtual void GetProgramList(QStringList& programs) = 0;

protected:
    // One column of the program's ConnectLib row: defaultValue when the row
    // says to use the site file's own value, empty when there is no row.
    virtual QString LookupColumn(const QString& programId, const QString& column,
                                 const QString& defaultValue) = 0;
};

// The site configuration every data module owns and points its connections at.
class TTvConfigInfo : public TTvCustomConfigInfo {
    Q_OBJECT

public:
    explicit TTvConfigInfo(QObject* owner = nullptr);
    ~TTvConfigInfo() override;

    QString TvVersion() const { return QStringLiteral("2.1"); }
    void GetProgramList(QStringList& programs) override;

protected:
    QString LookupColumn(const QString& programId, const QString& column,
                         const QString& defaultValue) override;

private:
    db::Connection& LookupConnection();
};

// The site-file search from the folder of fileName, or of the program file
// when fileName is empty. EIniFileException "Tervala.ini not found." when none.
QString FindSiteIniFile(const QString& fileName = QString());
// The library folder of the site configuration, with a trailing delimiter.
QString GetLibFolder();
// An existing file's or a path's expanded name; a bare name in the library folder.
QString ResolveLibraryFile(const QString& fileName);
