#include "foundation/utTransLog.h"

#include "foundation/TvSQLDatabase.h"

#include "platform/core/DialogService.h"
#include "platform/core/UniqueKey.h"
#include "platform/db/datasets/Table.h"

#include <QHash>
#include <QStringList>
#include <QUuid>
#include <array>

QString CreateUniqueKey() {
    return core::EncodeUniqueKey(QUuid::createUuid());
}

namespace {

const QString LogFailed =
    QStringLiteral("Error updating transaction log, please contact your system administrator.");
const QString UnexpectedDataSet =
    QStringLiteral("Fatal error.  WriteTransLog() called with an unexpected data set type.");

// A plain dataset with the settings of a closed log table or query that opens
// empty; nullptr for a dataset of another kind.
std::unique_ptr<db::Query> EmptyCopyOf(db::DataSet& dataSet) {
    std::unique_ptr<db::Query> copy;
    if (const auto* table = dynamic_cast<const db::Table*>(&dataSet)) {
        auto plain = std::make_unique<db::Table>();
        plain->SetTableName(table->TableName());
        copy = std::move(plain);
    } else if (auto* query = dynamic_cast<db::Query*>(&dataSet)) {
        copy = std::make_unique<db::Query>();
        copy->SetSQL(query->FinalSQL());
        for (int i = 0; i < query->Params().Count(); ++i)
            if (db::Param* param = copy->Params().FindParam(query->Params()[i].Name()))
                param->SetValue(query->Params()[i].Value());
    } else {
        return nullptr;
    }
    auto& source = static_cast<db::Query&>(dataSet);
    copy->setObjectName(source.objectName());
    copy->SetConnection(source.Connection());
    copy->SetUpdatingTable(source.UpdatingTable());
    copy->SetUpdateStatements(source.UpdateStatements());
    copy->SetTrimVarChar(source.TrimVarChar());
    copy->SetFilterSQL(QStringLiteral("1 = 2"));
    return copy;
}

// The audited change then belongs to the same transaction, which must not
// commit without its audit row.
bool InTransaction(db::DataSet& dataSet) {
    auto* sql = dynamic_cast<db::SqlDataSet*>(&dataSet);
    return sql && sql->Connection() && sql->Connection()->Connection().InTransaction();
}

// A key as a search of the log names it: without a fixed-width column's
// padding, whoever filled the event.
QString Key(const QString& AValue) {
    return AValue.trimmed();
}

}  // namespace

void WriteTransLog(db::DataSet& DataSet, const TtvTransEvent& Event) {
    std::unique_ptr<db::Query> copy;
    db::DataSet* log = &DataSet;
    bool appending = false;
    try {
        if (!DataSet.Active()) {
            copy = EmptyCopyOf(DataSet);
            if (!copy) {
                core::ShowMessage(UnexpectedDataSet);
                throw Exception(UnexpectedDataSet);
            }
            copy->Open();
            log = copy.get();
        }
        const TDateTime now = Now();
        // The caller's pending row is posted first, as Append would; from
        // here on a row in insert state is the log's own.
        log->CheckBrowseMode();
        appending = true;
        log->Append();
        auto set = [&](const char* name, const QVariant& value) {
            log->FieldByName(QString::fromLatin1(name)).SetValue(value);
        };
        set("KEY1", Key(Event.sKEY1));
        set("KEY2", Key(Event.sKEY2));
        set("KEY3", Key(Event.sKEY3));
        for (const char* name : {"EVENT_DATE", "EVENT_TIME", "EVENT_STAMP"})
            log->FieldByName(QString::fromLatin1(name)).SetAsDateTime(now);
        set("EVENT", static_cast<int>(Event.tvEVENT));
        set("EVENT_TABLE", Event.sEVENT_TABLE);
        set("USER_ID", Event.sUSER_ID);
        set("USER_KEY", Event.sUSER_KEY);
        set("NOTE1", Event.sNOTE1);
        set("NOTE2", Event.sNOTE2);
        set("NOTE3", Event.sNOTE3);
        set("UNIQUEKEY", CreateUniqueKey());
        log->Post();
    } catch (const std::exception&) {
        // A half-made log row must not be posted by the caller's next Append.
        if (appending && log->State() == db::DataSetState::Insert) {
            try {
                log->Cancel();
            } catch (const std::exception&) {
                // The error box below reports the failure; the row stays as it is.
            }
        }
        copy.reset();
        if (InTransaction(DataSet)) throw;
        core::MessageDlg(LogFailed, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    }
}

namespace {

// The log's columns, each bound by a parameter of its name.
const std::array<QString, 14>& LogColumns() {
    static const std::array<QString, 14> columns{
        QStringLiteral("KEY1"),        QStringLiteral("KEY2"),       QStringLiteral("KEY3"),
        QStringLiteral("EVENT_DATE"),  QStringLiteral("EVENT_TIME"), QStringLiteral("EVENT_STAMP"),
        QStringLiteral("EVENT"),       QStringLiteral("EVENT_TABLE"), QStringLiteral("USER_ID"),
        QStringLiteral("USER_KEY"),    QStringLiteral("NOTE1"),      QStringLiteral("NOTE2"),
        QStringLiteral("NOTE3"),       QStringLiteral("UNIQUEKEY")};
    return columns;
}

// Built once per log table: every save writes audit rows, and a connection
// finds a statement it ran at once when the text is the same string.
const QString& LogInsertStatement(const QString& TableName) {
    thread_local QHash<QString, QString> made;
    QString& sql = made[TableName];
    if (sql.isEmpty()) {
        QStringList names, values;
        for (const QString& column : LogColumns()) {
            names << column;
            values << u':' + column;
        }
        sql = QStringLiteral("INSERT ") + TableName + u'(' + names.join(QStringLiteral(", ")) +
              QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + u')';
    }
    return sql;
}

}  // namespace

void WriteTransLogByInsert(TTvSQLDatabase& Database, const QString& TableName,
                           const TtvTransEvent& Event) {
    const QDateTime now = DateTimeToQDateTime(Now());
    const QVariant values[] = {Key(Event.sKEY1),
                               Key(Event.sKEY2),
                               Key(Event.sKEY3),
                               now,
                               now,
                               now,
                               static_cast<int>(Event.tvEVENT),
                               Event.sEVENT_TABLE,
                               Event.sUSER_ID,
                               Event.sUSER_KEY,
                               Event.sNOTE1,
                               Event.sNOTE2,
                               Event.sNOTE3,
                               CreateUniqueKey()};
    std::vector<db::Parameter> parameters;
    parameters.reserve(LogColumns().size());
    for (std::size_t i = 0; i < LogColumns().size(); ++i)
        parameters.push_back({LogColumns()[i], values[i]});
    Database.Connection().Execute(LogInsertStatement(TableName),
                                  db::Parameters(std::move(parameters)));
}
