#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"

#include <QObject>

// The settings that every workstation of a site shares, in table SharedINI
// of CFG, by group and identifier like an ini file's section and key. Made
// per use and freed. Reading and writing never raise: an error is shown in an
// error box and the operation gives its fallback.
class TdtmSharedINI : public QObject {
    Q_OBJECT

public:
    explicit TdtmSharedINI(QObject* owner = nullptr);

    QString GetStringValue(const QString& VariableGroup, const QString& VariableId,
                           const QString& DefaultValue);
    // "0" and "FALSE", "1" and "TRUE" in any letter case; else the default.
    bool GetBooleanValue(const QString& VariableGroup, const QString& VariableId,
                         bool DefaultValue);
    int GetIntegerValue(const QString& VariableGroup, const QString& VariableId, int DefaultValue);
    // True also when the question failed, so that a write tries an update.
    bool CheckIfExist(const QString& VariableGroup, const QString& VariableId);

    void WriteVariableValue(const QString& VariableGroup, const QString& VariableId,
                            const QString& VariableValue);
    void WriteStringValue(const QString& VariableGroup, const QString& VariableId,
                          const QString& VariableValue);
    void WriteIntegerValue(const QString& VariableGroup, const QString& VariableId,
                           int VariableValue);
    // "TRUE" or "FALSE".
    void WriteBooleanValue(const QString& VariableGroup, const QString& VariableId,
                           bool VariableValue);
    // The number as it is.
    void WriteBooleanValue(const QString& VariableGroup, const QString& VariableId,
                           int VariableValue);

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbCFG;
    TTvMSQuery qryCountVariableId;
    TTvMSQuery qryUpdateVariableValue;
    TTvMSQuery qryInsertVariableValue;
};
