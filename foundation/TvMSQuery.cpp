/*
 * Keeps one editor at a time on a row by creating a global temporary table named after the row,
 * which the server allows just once. Take resolves the table's owner with OwnerOf, gets the lock
 * name and SQL from StatementsOf, and runs the batch; if that fails, LockError reads the holder's
 * row from the existing table for the message. The name of the held lock stays in name_ until
 * Release drops the table. The locking datasets call Take before an edit or delete and Release
 * when it ends. Loaded separately refuses a plain query that carries index settings.
 */
#include "foundation/TvMSQuery.h"

#include "foundation/utAppInfo.h"

#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/SiteCatalogue.h"
#include "platform/os/System.h"

#include <QFileInfo>

ETvDBLockError::ETvDBLockError(QString message, QString databaseName, QString tableName,
                               QString uniqueKey, QString computerName, QString userName,
                               QString programName, QDateTime timeLocked)
    : EDatabaseError(std::move(message)),
      databaseName_(std::move(databaseName)),
      tableName_(std::move(tableName)),
      uniqueKey_(std::move(uniqueKey)),
      computerName_(std::move(computerName)),
      userName_(std::move(userName)),
      programName_(std::move(programName)),
      timeLocked_(std::move(timeLocked)) {}

namespace {

const QString LockRefused = QStringLiteral("The requested lock could not be granted.");

// The key A]1 of table Person in MNI gives [tempdb].[dbo].[##LOCK-MNI.Person.A]]1]. The bracket
// inside is doubled because a single one would end the quoted name early. The two # signs make the
// table visible to all sessions; with one, each session would get its own table and no lock would
// ever collide.
QString NameOfLock(const QString& databaseName, const QString& tableName, const QString& key) {
    const QString inner = databaseName + u'.' + tableName + u'.' + key;
    return QStringLiteral("[tempdb].[dbo].[##LOCK-") +
           QString(inner).replace(u']', QStringLiteral("]]")) + u']';
}

// The widths here match the left() cuts in Take, so change both together: a value wider than its
// column can fail the insert, and Take reports a failed batch as a refused lock.
QString CreateStatement(const QString& name) {
    return QStringLiteral("CREATE TABLE ") + name +
           QStringLiteral(
               "(  DatabaseName VARCHAR(30),  TableName    VARCHAR(100),  UniqueKey    "
               "VARCHAR(22),  ComputerName VARCHAR(30),  UserName     VARCHAR(30),  "
               "ProgramName  VARCHAR(30),  TimeLocked   DateTime)");
}

QString HolderStatement(const QString& name) {
    return QStringLiteral("INSERT INTO ") + name +
           QStringLiteral(
               "  (DatabaseName, TableName, UniqueKey, ComputerName, UserName, "
               "ProgramName, TimeLocked) VALUES   (:DatabaseName, :TableName, "
               ":UniqueKey, :ComputerName, :UserName, :ProgramName, :TimeLocked)");
}

// The error that names the holder, from the holder's row; the first sentence
// alone when the row cannot be read.
ETvDBLockError LockError(db::Connection& connection, const QString& name) {
    // The holder may drop its table between the refused create and this read. The SELECT then
    // fails, and the short message is used.
    try {
        const auto rows = connection.Query(QStringLiteral("SELECT * FROM ") + name);
        if (rows->RowCount() > 0) {
            auto text = [&](const QString& column) { return rows->Value(0, column).toString(); };
            const QString user = text(QStringLiteral("UserName"));
            const QString computer = text(QStringLiteral("ComputerName"));
            const QString program = text(QStringLiteral("ProgramName"));
            const QString table = text(QStringLiteral("TableName"));
            const QDateTime time = rows->Value(0, QStringLiteral("TimeLocked")).toDateTime();
            const TDateTime moment = QDateTimeToDateTime(time);
            const QString crlf = QStringLiteral("\r\n");
            const QString message =
                LockRefused + crlf + crlf + QStringLiteral("The record is already being edited.") +
                crlf + QStringLiteral("     User Name: ") + user + crlf +
                QStringLiteral("     Computer Name: ") + computer + crlf +
                QStringLiteral("     Program Name: ") + program + crlf +
                QStringLiteral("     Time Locked: ") + DateToStr(moment) + u' ' +
                TimeToStr(moment) + crlf + QStringLiteral("     Table Name: ") + table;
            return ETvDBLockError(message, text(QStringLiteral("DatabaseName")), table,
                                  text(QStringLiteral("UniqueKey")), computer, user, program, time);
        }
    } catch (const EDatabaseError&) {
        // The holder cannot be told: the first sentence is all there is.
    }
    return ETvDBLockError(LockRefused, {}, {}, {}, {}, {}, {}, {});
}

}  // namespace

bool RecordLock::Take(db::SqlDataSet& dataSet) {
    const db::Field* keyField = dataSet.FindField(QStringLiteral("UniqueKey"));
    // A dataset without a connection or a UniqueKey field is edited without a lock, and the caller
    // learns it from the false.
    if (!make_ || !dataSet.Connection() || !keyField) return false;
    // The key the row was read with, also when the edit has changed it.
    return Take(*dataSet.Connection(), dataSet.UpdatingTable(), keyField->OldValue().toString());
}

// One RecordLock remembers one lock. A successful Take overwrites name_, so release the earlier
// lock before taking one for another row.
bool RecordLock::Take(db::Database& database, const QString& table, const QString& key) {
    if (!make_) return false;
    db::Connection& connection = database.Connection();
    const Owner& owner = OwnerOf(connection, table);
    const Statements& statements = StatementsOf(owner, key);
    const QString& name = statements.name;
    // Creating the table again would collide with this object's own lock. The false also tells the
    // caller that it took nothing, so a delete that fails in edit state does not release the
    // edit's lock.
    if (name.compare(name_, Qt::CaseInsensitive) == 0) return false;
    // One batch: the table and its holder's row appear together to every
    // other session, so a refused edit always names the holder.
    try {
        connection.Execute(
            statements.make,
            {{QStringLiteral("DatabaseName"), owner.databaseName.left(30)},
             {QStringLiteral("TableName"), owner.tableName.left(100)},
             {QStringLiteral("UniqueKey"), key.left(22)},
             {QStringLiteral("ComputerName"), GetComputerNameStr().left(30)},
             {QStringLiteral("UserName"), os::UserName().left(30)},
             {QStringLiteral("ProgramName"), QFileInfo(os::ProgramFile()).fileName().left(30)},
             {QStringLiteral("TimeLocked"), DateTimeToQDateTime(Now())}});
    } catch (const EDatabaseError&) {
        throw LockError(connection, name);
    }
    // Set only after the batch has succeeded, so a refused lock is never dropped by a later
    // Release.
    name_ = name;
    return true;
}

// One row has one lock however a statement spells its table.
const RecordLock::Owner& RecordLock::OwnerOf(db::Connection& connection, const QString& table) {
    const db::SiteCatalogue& catalogue = connection.Catalogue();
    const quint64 version = catalogue.Version();
    // The table name alone is not enough for a hit: the same spelling can mean another table after
    // a schema change, on another connection or in another current database.
    if (owner_.catalogue == &catalogue && owner_.version == version &&
        owner_.database == catalogue.Database() && owner_.table == table)
        return owner_;
    // The last two values are fallbacks, the connection's database and the statement's own
    // spelling, which stand when the catalogue does not find the table.
    owner_ = {&catalogue, version, catalogue.Database(), table, catalogue.Database(), table};
    if (const auto info = catalogue.FindTable(table)) {
        owner_.databaseName = info->database;
        owner_.tableName = info->name;
    }
    return owner_;
}

const RecordLock::Statements& RecordLock::StatementsOf(const Owner& owner, const QString& key) {
    // The test for an empty name keeps the initial, unfilled statements_ from matching when the
    // owner and key are empty too. The returned reference is overwritten by the next call for
    // another row.
    if (statements_.key == key && statements_.tableName == owner.tableName &&
        statements_.databaseName == owner.databaseName && !statements_.name.isEmpty())
        return statements_;
    const QString name = NameOfLock(owner.databaseName, owner.tableName, key);
    statements_ = {owner.databaseName,
                   owner.tableName,
                   key,
                   name,
                   CreateStatement(name) + u' ' + HolderStatement(name),
                   QStringLiteral("DROP TABLE ") + name};
    return statements_;
}

void RecordLock::Release(db::SqlDataSet& dataSet) {
    // Without a connection there is no session left to drop the table on, so the name is just
    // forgotten.
    if (dataSet.Connection())
        Release(*dataSet.Connection());
    else
        name_.clear();
}

void RecordLock::Release(db::Database& database) {
    // The name is cleared before the drop, so a failed drop does not leave the lock marked as
    // held, and a second Release does nothing.
    const QString name = std::exchange(name_, QString());
    if (!make_ || name.isEmpty()) return;
    try {
        // A refused Take for another row replaces statements_ but not name_, so the prepared drop
        // is used only when it belongs to the held lock.
        database.Connection().Execute(
            name == statements_.name ? statements_.drop : QStringLiteral("DROP TABLE ") + name);
    } catch (const std::exception&) {
        // Only the creating connection drops its lock table; one that ended
        // took the table with it.
    }
}

void TTvMSQuery::Loaded() {
    TTvCustomMSQuery::Loaded();
    // Automatic loading is on by default, so turning it off counts as an index setting too.
    if (!indexDefs_.isEmpty() || !autoLoadIndexDefs_ || !indexName_.isEmpty() ||
        !tableName_.isEmpty())
        throw Exception(QStringLiteral("TTvMSQuery '%1' must be converted to TTvMSSearchQuery")
                            .arg(objectName()));
}
