/*
 * Keeps program settings as text in the SharedINI table, where a group and an id together name one
 * setting. The typed readers fetch that text through GetStringValue and convert it, falling back
 * to the caller's default when it does not convert. The typed writers turn their value into text
 * and hand it to WriteVariableValue, which lets CheckIfExist choose between update and insert.
 * Reads and writes share the connection dbCFG, and a standard exception from the database ends in
 * a message box instead of reaching the caller.
 */
#include "foundation/dmSharedINI.h"

#include "platform/core/DialogService.h"

namespace {

// The procedure name is passed by hand, so it must be changed along with the method that reports
// it.
void ShowError(const std::exception& error, const char* procedure) {
    core::MessageDlg(QString::fromUtf8(error.what()) +
                         QStringLiteral(" / Procedure : TdtmSharedINI.") +
                         QString::fromLatin1(procedure),
                     core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// Works for the count, update and insert statements alike because all three use these two
// parameter names. The value is set separately, as the count has no parameter for it.
void SetKey(TTvMSQuery& query, const QString& group, const QString& id) {
    query.ParamByName(QStringLiteral("VariableGroup")).SetValue(group);
    query.ParamByName(QStringLiteral("VariableId")).SetValue(id);
}

}  // namespace

TdtmSharedINI::TdtmSharedINI(QObject* owner) : QObject(owner) {
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    dbCFG.setObjectName(QStringLiteral("dbCFG"));
    dbCFG.SetTvConfigInfo(&TvConfigInfo);
    dbCFG.SetProgramName(QStringLiteral("CFG"));
    // The entries hold references, so the loop below configures the member queries themselves and
    // not copies.
    const struct {
        TTvMSQuery& query;
        const char* name;
        const char* sql;
    } queries[] = {
        {qryCountVariableId, "qryCountVariableId",
         "Select Count(VariableId) as VariableCount from SharedINI where VariableGroup = "
         ":VariableGroup and VariableId = :VariableId"},
        {qryUpdateVariableValue, "qryUpdateVariableValue",
         "UPDATE SharedIni SET VariableGroup = :VariableGroup, VariableId = :VariableId, "
         "VariableValue = :VariableValue WHERE VariableGroup = :VariableGroup AND VariableId = "
         ":VariableId"},
        {qryInsertVariableValue, "qryInsertVariableValue",
         "INSERT INTO SharedIni (VariableGroup, VariableId, VariableValue,UniqueKey) VALUES "
         "(:VariableGroup, :VariableId, :VariableValue, tvadmin.dbo.fntv_GetUniqueID(NEWID()))"},
    };
    for (const auto& q : queries) {
        q.query.setObjectName(QString::fromLatin1(q.name));
        q.query.SetConnection(&dbCFG);
        q.query.SetSQL(QString::fromLatin1(q.sql));
        q.query.Loaded();
    }
}

// Read by one statement the connection keeps prepared, not through a dataset:
// some callers read several settings before every use.
QString TdtmSharedINI::GetStringValue(const QString& VariableGroup, const QString& VariableId,
                                      const QString& DefaultValue) {
    try {
        const auto rows = dbCFG.Connection().Query(
            QStringLiteral("Select [VariableValue] from SharedINI where VariableGroup = "
                           ":VariableGroup and VariableId = :VariableId"),
            {{QStringLiteral("VariableGroup"), VariableGroup},
             {QStringLiteral("VariableId"), VariableId}});
        // The default stands in only for a missing row; a row holding empty text gives that empty
        // text.
        return rows->RowCount() == 0 ? DefaultValue : rows->Value(0, 0).toString();
    } catch (const std::exception& e) {
        ShowError(e, "GetStringValue");
        // A failed read gives empty text, not DefaultValue. The boolean and integer readers cannot
        // convert that, so they still return their own default.
        return {};
    }
}

bool TdtmSharedINI::GetBooleanValue(const QString& VariableGroup, const QString& VariableId,
                                    bool DefaultValue) {
    // An empty default matches none of the accepted spellings, so a missing setting falls through
    // to DefaultValue. So does other text: "yes" or "2" gives the default, while "true" and "1"
    // give true.
    const QString text = GetStringValue(VariableGroup, VariableId, QString());
    if (text == u"0" || text.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0)
        return false;
    if (text == u"1" || text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return true;
    return DefaultValue;
}

int TdtmSharedINI::GetIntegerValue(const QString& VariableGroup, const QString& VariableId,
                                   int DefaultValue) {
    const QString text = GetStringValue(VariableGroup, VariableId, QString());
    bool ok = false;
    // The whole text must be a decimal number within the range of int: "18" gives 18, but "18.5"
    // or "18 years" leaves ok false and gives the default.
    const int value = text.toInt(&ok);
    return ok ? value : DefaultValue;
}

bool TdtmSharedINI::CheckIfExist(const QString& VariableGroup, const QString& VariableId) {
    try {
        qryCountVariableId.Close();
        SetKey(qryCountVariableId, VariableGroup, VariableId);
        qryCountVariableId.Open();
        const bool exists =
            qryCountVariableId.FieldByName(QStringLiteral("VariableCount")).AsInteger() > 0;
        qryCountVariableId.Close();
        return exists;
    } catch (const std::exception& e) {
        ShowError(e, "CheckIfExist");
        // The exception may have come after the Open, so the query is closed on this path too.
        qryCountVariableId.Close();
        // After an error the setting counts as present, which sends WriteVariableValue to the
        // update and never to an insert that could add a second row.
        return true;
    }
}

void TdtmSharedINI::WriteVariableValue(const QString& VariableGroup, const QString& VariableId,
                                       const QString& VariableValue) {
    try {
        TTvMSQuery& query = CheckIfExist(VariableGroup, VariableId) ? qryUpdateVariableValue
                                                                    : qryInsertVariableValue;
        SetKey(query, VariableGroup, VariableId);
        query.ParamByName(QStringLiteral("VariableValue")).SetValue(VariableValue);
        query.ExecSQL();
    } catch (const std::exception& e) {
        ShowError(e, "WriteVariableValue");
    }
}

void TdtmSharedINI::WriteStringValue(const QString& VariableGroup, const QString& VariableId,
                                     const QString& VariableValue) {
    WriteVariableValue(VariableGroup, VariableId, VariableValue);
}

void TdtmSharedINI::WriteIntegerValue(const QString& VariableGroup, const QString& VariableId,
                                      int VariableValue) {
    WriteVariableValue(VariableGroup, VariableId, QString::number(VariableValue));
}

void TdtmSharedINI::WriteBooleanValue(const QString& VariableGroup, const QString& VariableId,
                                      bool VariableValue) {
    WriteVariableValue(VariableGroup, VariableId,
                       VariableValue ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

// The argument's type picks the overload: true is stored as "TRUE", the int 1 as "1", and
// GetBooleanValue reads both as true. An int other than 0 or 1 is stored as it is, but reads back
// there as the default.
void TdtmSharedINI::WriteBooleanValue(const QString& VariableGroup, const QString& VariableId,
                                      int VariableValue) {
    WriteVariableValue(VariableGroup, VariableId, QString::number(VariableValue));
}
