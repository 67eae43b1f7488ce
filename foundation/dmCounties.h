#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"

#include "platform/ui/DataSource.h"

#include <QObject>
#include <QPointer>

namespace ui {
class DBLookupCombo;
}

// The counties by state, for county lookup combos: filtered to one state
// while a county is chosen, and to none before a state is.
class TdtmCounties : public QObject {
    Q_OBJECT

public:
    explicit TdtmCounties(QObject* owner = nullptr);

    // An empty state means the primary agency's state.
    void FilterByState(const QString& State);
    void ClearFilter();
    // After the state of an address changed: clears the county of the record
    // being edited when it is not a county of the new state.
    void ChangeState(const QString& State, ui::DBLookupCombo* CountyControl);

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbCfg;
    TTvMSQuery qryCfgCounties;
    ui::DataSource dtsCfgCounties;

private:
    void DataModuleCreate();
};

extern QPointer<TdtmCounties> dtmCounties;
