/*
 * Keeps the connection string in step with the program name and the configuration, and opens the
 * engine's connection with it. Connect, Connection, StartTransaction and ExecSQL all reach
 * DoConnect when the connection is closed, and DoConnect first takes the string afresh. Disconnect
 * closes the connection but keeps the object, so the same one is opened again later. The options
 * turn a provider given as an enumeration name or as free text into a kind, and back.
 */
#include "foundation/TvSQLDatabase.h"

#include "foundation/TvMSQuery.h"

#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"

namespace {

// In the order of TProvider: both Provider and SetProvider convert between index and enumeration
// value by a cast.
const char* const ProviderNames[] = {"prAuto", "prSQL", "prNativeClient", "prCompact"};

// Compares only the beginning, so a version suffix does not matter: 'sqloledb.1' gives prSQL.
// Unknown text gives prAuto.
TProvider KindOfProviderString(const QString& text) {
    const QString upper = text.toUpper();
    if (upper.startsWith(QLatin1String("SQLOLEDB"))) return TProvider::prSQL;
    if (upper.startsWith(QLatin1String("SQLNCLI")) || upper.startsWith(QLatin1String("MSOLEDBSQL")))
        return TProvider::prNativeClient;
    if (upper.startsWith(QLatin1String("MICROSOFT.SQLSERVER.CE"))) return TProvider::prCompact;
    return TProvider::prAuto;
}

}  // namespace

QString TTvSQLDatabaseOptions::Provider() const {
    return providerString_.isEmpty() ? QLatin1String(ProviderNames[static_cast<int>(kind_)])
                                     : providerString_;
}

void TTvSQLDatabaseOptions::SetProvider(const QString& value) {
    for (int i = 0; i < 4; ++i) {
        if (value.compare(QLatin1String(ProviderNames[i]), Qt::CaseInsensitive) == 0) {
            SetProviderKind(static_cast<TProvider>(i));
            return;
        }
    }
    // Not an enumeration name, so the text is kept for Provider to give back: 'SQLNCLI11' sets the
    // kind prNativeClient but still reads as 'SQLNCLI11'.
    kind_ = KindOfProviderString(value);
    providerString_ = value;
}

void TTvSQLDatabaseOptions::SetProviderKind(TProvider kind) {
    kind_ = kind;
    // A text left here would hide the new kind, since Provider prefers it.
    providerString_.clear();
}

TTvSQLDatabase::TTvSQLDatabase(QObject* owner)
    : db::Database(owner), connection_(std::make_unique<db::Connection>()) {}

// Defined here because the header only declares db::Connection, and unique_ptr needs the complete
// type to delete it.
TTvSQLDatabase::~TTvSQLDatabase() = default;

// An open connection stays as it is; the new name counts from the next DoConnect. Clearing a name
// drops its string, but a string set by hand while there was no name survives.
void TTvSQLDatabase::SetProgramName(const QString& value) {
    const QString old = programName_;
    programName_ = value;
    if (!value.isEmpty())
        TakeConnectionString();
    else if (!old.isEmpty())
        connectionString_.clear();
}

void TTvSQLDatabase::SetTvConfigInfo(TTvCustomConfigInfo* value) {
    configInfo_ = value;
    if (programName_.isEmpty()) return;
    if (value)
        TakeConnectionString();
    else
        connectionString_.clear();
}

QString TTvSQLDatabase::HelpFilePath() const {
    return configInfo_ ? configInfo_->GetHelpPath(programName_) : QString();
}

QString TTvSQLDatabase::LogFilePath() const {
    return configInfo_ ? configInfo_->GetLogPath(programName_) : QString();
}

QString TTvSQLDatabase::Database() const {
    return Connected() ? connection_->Database()
                       : db::ConnectionSettings::Parse(connectionString_).initialCatalog;
}

// Without a configuration the string stays, so one given to SetConnectionString is used; with one
// it is overwritten at every connect.
void TTvSQLDatabase::TakeConnectionString() {
    if (configInfo_) connectionString_ = configInfo_->GetConnectString(programName_);
}

void TTvSQLDatabase::DoConnect() {
    TakeConnectionString();
    if (connectionString_.isEmpty())
        throw EDatabaseError(
            QStringLiteral(
                "The site has no connection settings for the database %1 (table ConnectLib)")
                .arg(programName_));
    // Name and lock timeout are handed over only here, so a timeout changed in the options while
    // connected waits for the next connect.
    connection_->SetProgramName(programName_);
    connection_->SetLockTimeout(options_.DefaultLockTimeout());
    connection_->Open(connectionString_,
                      configInfo_ ? ExtractFilePath(configInfo_->TervalaIni()) : QString());
}

void TTvSQLDatabase::Connect() {
    if (!Connected()) DoConnect();
}

void TTvSQLDatabase::Disconnect() {
    connection_->Close();
}

bool TTvSQLDatabase::Connected() const {
    return connection_->IsOpen();
}

db::Connection& TTvSQLDatabase::Connection() {
    Connect();
    return *connection_;
}

std::unique_ptr<db::Query> TTvSQLDatabase::CreateDataSet() {
    auto query = std::make_unique<TTvMSQuery>();
    query->SetConnection(this);
    return query;
}

void TTvSQLDatabase::StartTransaction() {
    Connection().StartTransaction();
}

// Goes to the engine's connection directly: Connection() would open a closed one, which has no
// transaction to commit.
void TTvSQLDatabase::Commit() {
    connection_->Commit();
}

void TTvSQLDatabase::Rollback() {
    connection_->Rollback();
}

bool TTvSQLDatabase::InTransaction() const {
    return connection_->IsOpen() && connection_->InTransaction();
}

qint64 TTvSQLDatabase::ExecSQL(const QString& sql, const QVariantList& values) {
    db::Connection& connection = Connection();
    const QStringList names = connection.ParameterNames(sql);
    // A statement names each of its parameters once.
    std::vector<db::Parameter> items;
    items.reserve(static_cast<std::size_t>(names.size()));
    // Values pair with names by position: for the names A and B and the single value 5, A gets 5
    // and B null. Surplus values are ignored.
    for (qsizetype i = 0; i < names.size(); ++i)
        items.push_back({names[i], i < values.size() ? values[i] : QVariant()});
    db::Parameters parameters(std::move(items));
    return connection.Execute(sql, parameters);
}
