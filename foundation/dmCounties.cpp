/*
 * Keeps one open list of counties and narrows it by a dataset filter instead of a new query.
 * Construction opens it with nothing visible; FilterByState shows one state, ClearFilter shows
 * all, and ChangeState uses both around its check.
 */
#include "foundation/dmCounties.h"

#include "foundation/utDataRoutines.h"

#include "platform/ui/DBLookupCombo.h"

QPointer<TdtmCounties> dtmCounties;

namespace {

QString StateFilter(const QString& state) {
    // Doubles quotes so that one inside the value cannot end the literal: A'B gives State =
    // 'A''B'.
    return QStringLiteral("State = '") + QString(state).replace(u'\'', QStringLiteral("''")) +
           u'\'';
}

}  // namespace

TdtmCounties::TdtmCounties(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmCounties"));
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    dbCfg.setObjectName(QStringLiteral("dbCfg"));
    dbCfg.SetTvConfigInfo(&TvConfigInfo);
    dbCfg.SetProgramName(QStringLiteral("CFG"));
    dbCfg.Options().SetProvider(QStringLiteral("SQLOLEDB.1"));
    qryCfgCounties.setObjectName(QStringLiteral("qryCfgCounties"));
    qryCfgCounties.SetConnection(&dbCfg);
    qryCfgCounties.SetSQL(QStringList{QStringLiteral("SELECT *"),
                                      QStringLiteral("FROM CfgStateCounty"),
                                      QStringLiteral("ORDER BY"), QStringLiteral("County, State")});
    qryCfgCounties.Loaded();
    dtsCfgCounties.setObjectName(QStringLiteral("dtsCfgCounties"));
    dtsCfgCounties.SetDataSet(&qryCfgCounties);
    DataModuleCreate();
}

void TdtmCounties::DataModuleCreate() {
    // Matches no row, so the list is open but empty until FilterByState or ClearFilter is called.
    qryCfgCounties.SetFilter(QStringLiteral("2 = 1"));
    qryCfgCounties.SetFiltered(true);
    if (!qryCfgCounties.Active()) qryCfgCounties.Open();
}

// For a blank State the agency's ORG_STATE is used as it is when 2 long; otherwise CfgState
// supplies the code for that name, or an empty string without a match.
void TdtmCounties::FilterByState(const QString& State) {
    qryCfgCounties.SetFiltered(false);
    if (!State.trimmed().isEmpty())
        qryCfgCounties.SetFilter(StateFilter(State));
    else
        qryCfgCounties.SetFilter(StateFilter(
            DBSelectValue(
                dbCfg,
                QStringLiteral("SELECT CASE          WHEN Len(Agency.ORG_STATE) = 2          THEN "
                               "Agency.ORG_STATE        ELSE IsNull(State.Code, '')        END AS "
                               "State FROM CFGAGNCY Agency LEFT JOIN CfgState State   ON "
                               "Agency.Org_State = State.Descript WHERE [Primary] = 1"),
                {})
                .toString()));
    qryCfgCounties.SetFiltered(true);
}

void TdtmCounties::ClearFilter() {
    qryCfgCounties.SetFiltered(false);
}

void TdtmCounties::ChangeState(const QString& State, ui::DBLookupCombo* CountyControl) {
    FilterByState(State);
    // The lookup runs under the new state's filter, so null means the county shown is not in that
    // state. The tests before it leave a record that is not being edited unchanged.
    if (CountyControl && CountyControl->DataSource() && CountyControl->DataSource()->Editing() &&
        CountyControl->Field() &&
        qryCfgCounties
            .Lookup(QStringLiteral("County"), CountyControl->currentText(),
                    QStringLiteral("County"))
            .isNull())
        CountyControl->Field()->Clear();
    // Leaves all counties visible, not just the new state's.
    ClearFilter();
}
