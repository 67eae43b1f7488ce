/*
 * Declares a printable report and the list that builds, owns and prints such reports. The report
 * knows its file, parameter and handlers and can be used without a list. The list installs its own
 * handlers in the reports it builds, so outside code sets its handlers on the list, which passes
 * the calls on.
 */
#pragma once

#include "documents/utCrystalEx.h"
#include "offense/utReportEditorHooks.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;

// One catalogue report: printed in the report library's viewer or exported,
// with its one parameter.
class TTvReportInfo {
public:
    using TAfterPrintEvent =
        std::function<void(TTvReportInfo& Sender, const QString& Description,
                           const QString& ReportNo)>;
    using TNotifyEvent = std::function<void(TTvReportInfo& Sender)>;
    using TCancelPrint = std::function<bool()>;

    // AMenuItem may be null. The report does not own it until SetOwnsMenuItem(true) is called.
    TTvReportInfo(QString AFileName, QString AParamNames, QString ATitle, bool ASingleRecordRpt,
                  QAction* AMenuItem);
    ~TTvReportInfo();
    // A copy would carry the claim to free the menu item along; Assign copies without it.
    TTvReportInfo(const TTvReportInfo&) = delete;
    TTvReportInfo& operator=(const TTvReportInfo&) = delete;

    QString FileName() const { return FFileName; }
    void SetFileName(const QString& AValue) { FFileName = AValue; }
    // The program's folder and FileName, in drive form.
    QString FullFileName() const;
    QString ParamNames() const { return FParamNames; }
    void SetParamNames(const QString& AValue) { FParamNames = AValue; }
    QVariant ParamValues() const { return FParamValues; }
    void SetParamValues(const QVariant& AValue) { FParamValues = AValue; }
    QString Title() const { return FTitle; }
    bool SingleRecordRpt() const { return FSingleRecordRpt; }
    // Null when the report was built without a menu or the action is already gone.
    QAction* MenuItem() const { return FMenuItem; }
    // The item is freed with the report.
    void SetOwnsMenuItem(bool AValue) { ownsMenuItem_ = AValue; }
    void SetAfterPrint(TAfterPrintEvent AValue) { FAfterPrint = std::move(AValue); }
    void SetBeforePrint(TNotifyEvent AValue) { FBeforePrint = std::move(AValue); }
    // Answering true keeps Print from opening the report.
    void SetCancelPrint(TCancelPrint AValue) { FCancelPrint = std::move(AValue); }

    void Print();
    void SaveToFile(const QString& AFileName, TTvCrExportType AExportType);
    void Assign(const TTvReportInfo& Source);

private:
    // The first parameter value as text.
    QString FirstValue() const;
    // The checks made before the library is loaded.
    void CheckParameters() const;

    QString FFileName;
    QString FParamNames;
    QString FTitle;
    bool FSingleRecordRpt = false;
    QPointer<QAction> FMenuItem;
    // Either a single value or a QVariantList; checks and handlers use the first one.
    QVariant FParamValues;
    TAfterPrintEvent FAfterPrint;
    TNotifyEvent FBeforePrint;
    TCancelPrint FCancelPrint;
    bool ownsMenuItem_ = false;
};

// The catalogue reports of a program group, optionally as menu items.
class TTvReportList : public QObject, public IReportList {
public:
    explicit TTvReportList(QObject* AOwner = nullptr);
    ~TTvReportList() override;

    // Frees the reports, so pointers from DefaultReport and Reports are invalid afterwards. Do not
    // call it from a handler of a running print, which still uses its report.
    void Clear();
    void BuildReportsMenu(TTvSQLDatabase& AConnection, const QString& AReportGroup,
                          TTvReportKind AKind, QMenu* AParentMenu,
                          const QString& AReportTypeFilter) override;
    // Differs from the override in the order of menu and kind as well as in taking several types;
    // an empty list means no type filter.
    void BuildReportsMenu(TTvSQLDatabase& AConnection, const QString& AReportGroup,
                          const QStringList& AReportTypes, QMenu* AParentMenu,
                          TTvReportKind AReportKind);
    // Does nothing when no row was flagged as default.
    void PrintDefaultReport();

    QString ReportNum() const { return FReportNum; }
    void SetReportNum(const QString& AValue) override;
    QString UniqueKey() const { return FUniqueKey; }
    void SetUniqueKey(const QString& AValue) override;
    // AReportNo is the first parameter value, so a report whose parameter is UniqueKey hands over
    // the key instead of the number.
    void SetAfterPrint(std::function<void(const QString& ADescription, const QString& AReportNo)>
                           AHandler) override;
    void SetBeforePrint(std::function<void(TTvReportInfo& Sender)> AHandler) {
        FBeforePrint = std::move(AHandler);
    }
    bool CancelPrint() const { return FCancelPrint; }
    // Holds for one print: PrintReport clears it at the end, whether or not the print was
    // cancelled.
    void SetCancelPrint(bool AValue) { FCancelPrint = AValue; }
    TTvReportInfo* DefaultReport() const { return FDefaultReport; }
    const std::vector<std::unique_ptr<TTvReportInfo>>& Reports() const { return ReportList; }

private:
    QVariant ParamValueOf(const TTvReportInfo& AReport) const;
    void UpdateParamValues();
    void SetItemsEnabled(bool AEnabled);
    void PrintReport(TTvReportInfo& AReport);

    std::vector<std::unique_ptr<TTvReportInfo>> ReportList;
    QString FReportNum;
    QString FUniqueKey;
    std::function<void(const QString&, const QString&)> FAfterPrint;
    std::function<void(TTvReportInfo&)> FBeforePrint;
    // Not owned; points to an element of ReportList or is null.
    TTvReportInfo* FDefaultReport = nullptr;
    bool FCancelPrint = false;
};
