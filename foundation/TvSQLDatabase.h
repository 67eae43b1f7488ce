#pragma once

#include "foundation/utConfigInfo.h"

#include "platform/db/datasets/Database.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>

namespace db {
class Connection;
class Parameters;
}

enum class TProvider { prAuto, prSQL, prNativeClient, prCompact };

// The connection options. The provider means nothing to the embedded engine
// but is kept, and given back in the form it came in: an enumeration name
// (prSQL) or a provider string ('SQLOLEDB.1').
class TTvSQLDatabaseOptions {
public:
    QString Provider() const;
    void SetProvider(const QString& value);
    TProvider ProviderKind() const { return kind_; }
    void SetProviderKind(TProvider kind);

    // Milliseconds a write waits for another workstation's lock; -1 without limit.
    int DefaultLockTimeout() const { return defaultLockTimeout_; }
    void SetDefaultLockTimeout(int value) { defaultLockTimeout_ = value; }
    bool KeepDesignConnected() const { return keepDesignConnected_; }
    void SetKeepDesignConnected(bool value) { keepDesignConnected_ = value; }

private:
    TProvider kind_ = TProvider::prAuto;
    QString providerString_;  // set when the provider came as a string
    int defaultLockTimeout_ = -1;
    bool keepDesignConnected_ = false;
};

// The connection to one database of the site, named by its program name. The
// connection string comes from the configuration's ConnectLib row at every
// connect, so a change there takes effect at the next connect.
class TTvSQLDatabase : public db::Database {
    Q_OBJECT

public:
    explicit TTvSQLDatabase(QObject* owner = nullptr);
    ~TTvSQLDatabase() override;

    QString TvVersion() const { return QStringLiteral("2.1"); }
    QString ProgramName() const { return programName_; }
    void SetProgramName(const QString& value);
    // Not owned; cleared when the configuration goes first.
    TTvCustomConfigInfo* TvConfigInfo() const { return configInfo_; }
    void SetTvConfigInfo(TTvCustomConfigInfo* value);
    TTvSQLDatabaseOptions& Options() { return options_; }
    void SetOptions(const TTvSQLDatabaseOptions& value) { options_ = value; }
    QString HelpFilePath() const;
    QString LogFilePath() const;

    QString ConnectionString() const { return connectionString_; }
    void SetConnectionString(const QString& value) { connectionString_ = value; }
    // The database's name (Initial Catalog); lock-table names use it.
    QString Database() const;

    void Connect();
    void Disconnect();
    bool Connected() const;
    void SetConnected(bool value) { value ? Connect() : Disconnect(); }
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const;
    // Runs the statement with the values given to its parameters in the order
    // they first appear; the rows it changed.
    qint64 ExecSQL(const QString& sql, const QVariantList& values = {});

    // The engine's connection, for the datasets; connects first.
    db::Connection& Connection() override;
    // A locking query on this connection: the datasets that routines make
    // for themselves take record locks.
    std::unique_ptr<db::Query> CreateDataSet() override;

private:
    void TakeConnectionString();
    void DoConnect();

    QString programName_;
    QPointer<TTvCustomConfigInfo> configInfo_;
    TTvSQLDatabaseOptions options_;
    QString connectionString_;
    std::unique_ptr<db::Connection> connection_;
};

// The statement's parameters, each name once in the order it first appears,
// given the values in that order (null for those past the end).
db::Parameters ParametersInOrder(db::Connection& connection, const QString& sql,
                                 const QVariantList& values);
