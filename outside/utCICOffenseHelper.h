#pragma once

#include "common/CommonInterfaces.h"
#include "foundation/utTransLog.h"
#include "outside/utCICEntryData.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/Hook.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {
class DataSet;
}

// An item of the open report as its history and its entries name it.
struct TCICItem {
    QString Key;  // the item row's UniqueKey
    QString Description;
    TCICItemCategory Category = ccUnknown;
    TCICItemType Type = ciUnknown;
    // The procedure that gives an electronic entry its data; none for persons,
    // which are recorded by hand only.
    QString EntryDataProcedure;
};

// A column of the item's current row by name, in any letter case; null when
// the row has no such column.
using TCICItemRow = std::function<QVariant(const QString& AColumn)>;

// The items of each item list. A vessel row gives VesselMake and VesselType as
// the texts of their choices.
TCICItem CICPropertyItem(const TCICItemRow& ARow);
TCICItem CICVehicleItem(const TCICItemRow& ARow);
TCICItem CICVesselItem(const TCICItemRow& ARow);
TCICItem CICPersonItem(const TCICItemRow& ARow);

class TTvSQLDatabase;

// What the history form is shown with: one item of one report, the user's
// level, the reader of an electronic entry's data and the audits.
struct TCICHistoryShowing {
    TTvSQLDatabase* Connection = nullptr;  // the RMS connection
    QString ReportKey;
    QString ReportNumber;
    TCICReportType ReportType = crOffense;
    TCICItem Item;
    QString AccessLevel;
    TGetCICEntryDataEvent OnGetCICEntryData;  // none for persons
    TCICEntryEvent AfterAdd;
    TCICEntryEvent AfterEdit;
    TCICEntryEvent AfterDelete;
};

// The history forms, filled by the program's start.
extern core::Hook<void(const TCICHistoryShowing& AShowing)> ShowCICList;
// One history entry at an access level; true when it was closed with Close.
extern core::Hook<bool(const QString& AUniqueKey, TCICReportType AReportType,
                       const QString& AAccessLevel, TTvSQLDatabase& AConnection,
                       const TCICEntryEvent& AAfterEdit)>
    ViewCICEntry;

// The open report's link to the crime-information center, on the offense
// data module's report and item datasets.
class TCICOffenseHelper : public ICICOffenseHelper {
public:
    void SetCICFlagPanel(QWidget* APanel) override { FCICFlagPanel = APanel; }
    void SetReportNumber(const QString& AValue) override;
    QString ReportNumber() const override { return FReportNumber; }
    QString CICAccessLevel() const override { return FCICAccessLevel; }
    void UpdateCICFlags() override;
    void UpdateCICStatus() override;
    bool CheckCIC(const QString& AReportKey, const QString& AItemKey) override;
    void DeleteCIC(const QString& AReportKey, const QString& AItemKey) override;
    void ViewCICListPerson() override;
    void ViewCICListVehicle() override;
    void ViewCICListVessel() override;
    void ViewCICListProperty() override;
    bool ViewCICHistoryEntry(const QString& AUniqueKey, bool AReadOnly) override;

    // The audit of a history change: what it records is read now, the row
    // is written by the answer, inside the change's transaction.
    TCICEntryWrite WriteCICAuditEvent(TtvTransEventType AEventType,
                                      const ICICEntryInfo& AInfo) const;
    // An electronic entry's data from the item's procedure.
    static void GetCICEntryData(const QString& AProcedure, const QString& AItemKey,
                                TCICEntryType AEntryType, TCICEntryDictionary& AData);

private:
    // The user's level for the CIC section of that report.
    static QString AccessLevelFor(const QString& AReportNumber);
    // The history of the current item of a list read through ARow; nothing
    // for an empty list.
    void ShowCICHistory(const db::DataSet& AItems, TCICItem (*AItemOf)(const TCICItemRow&),
                        const TCICItemRow& ARow);

    QString FReportNumber;
    QString FCICAccessLevel;
    QPointer<QWidget> FCICFlagPanel;
};
