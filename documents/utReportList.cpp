/*
 * Reads the reports of a program group from the configuration tables, makes a report object of
 * each row, with a menu item where a menu is given, and prints through TTvCrystalEx. The list owns
 * the reports and hands them its report number or unique key as parameter, so a change of either
 * is pushed to them. A print runs from a menu item or the default report through PrintReport to
 * the report's Print, whose callbacks lead back to the list to disable the items, ask for a cancel
 * and inform the outside handlers. The number and key may be set before or after the build.
 */
#include "documents/utReportList.h"

#include "foundation/TvSQLDatabase.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/db/Connection.h"
#include "platform/os/System.h"

#include <QAction>
#include <QMenu>

// ---------------------------------------------------------------------------
// TTvReportInfo

TTvReportInfo::TTvReportInfo(QString AFileName, QString AParamNames, QString ATitle,
                             bool ASingleRecordRpt, QAction* AMenuItem)
    : FFileName(std::move(AFileName)),
      FParamNames(std::move(AParamNames)),
      FTitle(std::move(ATitle)),
      FSingleRecordRpt(ASingleRecordRpt),
      FMenuItem(AMenuItem) {}

TTvReportInfo::~TTvReportInfo() {
    // The QPointer is null once the action has been destroyed elsewhere, so an owned item is not
    // deleted twice.
    if (ownsMenuItem_ && FMenuItem) delete FMenuItem.data();
}

QString TTvReportInfo::FullFileName() const {
    // No separator is added here, so ExtractFilePath has to leave one at the end of the folder.
    return ExtractFilePath(os::ProgramFileWinPath()) + FFileName;
}

QString TTvReportInfo::FirstValue() const {
    // A list ("A1", "B2") gives "A1" and a plain "A1" gives itself. An empty list gives an empty
    // string, since value(0) then answers an invalid QVariant.
    if (FParamValues.typeId() == QMetaType::QVariantList)
        return FParamValues.toList().value(0).toString();
    return FParamValues.toString();
}

void TTvReportInfo::CheckParameters() const {
    // A blank number is refused for a single-record report alone; other reports may run without
    // one.
    if (FSingleRecordRpt && FirstValue().isEmpty())
        throw Exception(
            QStringLiteral("Report number parameter cannot be blank for a single-record report"));
    TTvCrystalEx::ParamText(FParamNames, FParamValues);
}

void TTvReportInfo::Print() {
    // Comes first, so that a bad parameter throws before a handler has run.
    CheckParameters();
    TTvCrystalEx crystal;
    if (FBeforePrint) FBeforePrint(*this);
    // Asked after FBeforePrint, so that handler can still cancel. Without a cancel function the
    // report prints. FAfterPrint follows a cancelled print too, but not one that threw.
    if (!(FCancelPrint && FCancelPrint())) {
        crystal.SetShowSummary(false);
        crystal.SetSelectPrinter(false);
        crystal.PassParamsAndOpen(nullptr, {}, FullFileName(), FParamNames, FParamValues);
    }
    if (FAfterPrint) FAfterPrint(*this, FTitle, FirstValue());
}

void TTvReportInfo::SaveToFile(const QString& AFileName, TTvCrExportType AExportType) {
    CheckParameters();
    TTvCrystalEx crystal;
    // Export calls the same handlers as Print but does not ask FCancelPrint.
    if (FBeforePrint) FBeforePrint(*this);
    crystal.PassParamsAndExport(nullptr, {}, FullFileName(), AFileName, AExportType, FParamNames,
                                FParamValues);
    if (FAfterPrint) FAfterPrint(*this, FTitle, FirstValue());
}

void TTvReportInfo::Assign(const TTvReportInfo& Source) {
    FFileName = Source.FFileName;
    FParamNames = Source.FParamNames;
    FParamValues = Source.FParamValues;
    FTitle = Source.FTitle;
    FSingleRecordRpt = Source.FSingleRecordRpt;
    // Both reports now point to one item. ownsMenuItem_ is not copied, so the source's claim to
    // free the item does not spread.
    FMenuItem = Source.FMenuItem;
    FBeforePrint = Source.FBeforePrint;
    FAfterPrint = Source.FAfterPrint;
}

// ---------------------------------------------------------------------------
// TTvReportList

TTvReportList::TTvReportList(QObject* AOwner) : QObject(AOwner) {}

TTvReportList::~TTvReportList() {
    Clear();
}

void TTvReportList::Clear() {
    // Points into ReportList, so it must not outlive the reports. Freeing them also deletes the
    // menu items they own, which takes those out of the menu.
    FDefaultReport = nullptr;
    ReportList.clear();
}

void TTvReportList::BuildReportsMenu(TTvSQLDatabase& AConnection, const QString& AReportGroup,
                                     TTvReportKind AKind, QMenu* AParentMenu,
                                     const QString& AReportTypeFilter) {
    // An empty filter becomes an empty list, which means all types, not the type "".
    BuildReportsMenu(AConnection, AReportGroup,
                     AReportTypeFilter.isEmpty() ? QStringList() : QStringList{AReportTypeFilter},
                     AParentMenu, AKind);
}

void TTvReportList::BuildReportsMenu(TTvSQLDatabase& AConnection, const QString& AReportGroup,
                                     const QStringList& AReportTypes, QMenu* AParentMenu,
                                     TTvReportKind AReportKind) {
    // Runs before the query: if that throws, the list stays empty rather than showing the old
    // group.
    Clear();
    // The two & marks are replaced in the text below, by a condition or by nothing; the group is
    // bound as a parameter.
    QString sql = QStringLiteral(
        "SELECT U.DefaultReport, R.Title, R.FileName, R.SingleRecordRpt, R.ReportNumParamName "
        "FROM Cfg..CfgReportApplicability U LEFT JOIN Cfg..CfgReports R ON U.FK_Report = "
        "R.UniqueKey WHERE U.ProgramGroup = :REPORTGROUP &REPORTTYPE &REPORTKIND ORDER BY "
        "R.Title");
    QString kind;
    if (AReportKind != TTvReportKind::rkAll)
        kind = QStringLiteral("AND R.SingleRecordRpt = ") +
               QuotedStr(AReportKind == TTvReportKind::rkSingleRecord ? QStringLiteral("1")
                                                                      : QStringLiteral("0"));
    QString types;
    if (!AReportTypes.isEmpty()) {
        // Types A and B give AND U.ReportType IN ('A','B').
        QStringList quoted;
        for (const QString& type : AReportTypes)
            quoted << QuotedStr(type);
        types = QStringLiteral("AND U.ReportType IN (") + quoted.join(u',') + u')';
    }
    sql.replace(QStringLiteral("&REPORTTYPE"), types);
    sql.replace(QStringLiteral("&REPORTKIND"), kind);
    db::Parameters parameters;
    parameters.Set(QStringLiteral("REPORTGROUP"), AReportGroup);
    const std::unique_ptr<db::Result> rows = AConnection.Connection().Query(sql, parameters);
    const int title = rows->ColumnIndex(QStringLiteral("Title"));
    const int file = rows->ColumnIndex(QStringLiteral("FileName"));
    const int single = rows->ColumnIndex(QStringLiteral("SingleRecordRpt"));
    const int param = rows->ColumnIndex(QStringLiteral("ReportNumParamName"));
    const int isDefault = rows->ColumnIndex(QStringLiteral("DefaultReport"));
    for (int row = 0; row < static_cast<int>(rows->RowCount()); ++row) {
        const QString caption = rows->Value(row, title).toString();
        QAction* item = nullptr;
        if (AParentMenu) {
            // A title's "&" is shown, not taken as a hot key.
            item = new QAction(QString(caption).replace(u'&', QStringLiteral("&&")));
            // The list was cleared and each row adds one report, so the row number is also the
            // index in ReportList.
            item->setData(row);
            AParentMenu->addAction(item);
        }
        auto report = std::make_unique<TTvReportInfo>(
            rows->Value(row, file).toString(), rows->Value(row, param).toString(), caption,
            rows->Value(row, single).toInt() != 0, item);
        // QMenu::addAction does not take ownership, so the report has to free the item.
        report->SetOwnsMenuItem(item != nullptr);
        // The reference stays valid when the vector grows, because the vector moves the unique_ptr
        // and not the report. The click handler and FDefaultReport rely on this.
        TTvReportInfo& info = *report;
        info.SetParamValues(ParamValueOf(info));
        info.SetBeforePrint([this](TTvReportInfo& Sender) {
            SetItemsEnabled(false);
            if (FBeforePrint) FBeforePrint(Sender);
        });
        // Reads the flag at the time of the print, so a cancel set in the before-print handler
        // counts.
        info.SetCancelPrint([this] { return FCancelPrint; });
        info.SetAfterPrint([this](TTvReportInfo&, const QString& Description,
                                  const QString& ReportNo) {
            if (FAfterPrint) FAfterPrint(Description, ReportNo);
        });
        if (item) QObject::connect(item, &QAction::triggered, this, [this, &info] {
            PrintReport(info);
        });
        // The first flagged row in title order wins; later ones are ignored, and a null flag
        // counts as 0.
        if (!FDefaultReport && rows->Value(row, isDefault).toInt() != 0) FDefaultReport = &info;
        ReportList.push_back(std::move(report));
    }
}

// Menu clicks and the default report both come through here, because the before-print callback
// disables the items and Print itself does not enable them again.
void TTvReportList::PrintReport(TTvReportInfo& AReport) {
    // However the print ends, the menu comes back and no cancel lingers.
    struct Restore {
        TTvReportList& list;
        ~Restore() {
            list.SetItemsEnabled(true);
            list.FCancelPrint = false;
        }
    } restore{*this};
    AReport.Print();
}

void TTvReportList::PrintDefaultReport() {
    if (FDefaultReport) PrintReport(*FDefaultReport);
}

QVariant TTvReportList::ParamValueOf(const TTvReportInfo& AReport) const {
    // The match is exact and case-sensitive; any other parameter name, even an empty one, gets the
    // report number.
    return AReport.ParamNames() == QLatin1String("UniqueKey") ? FUniqueKey : FReportNum;
}

void TTvReportList::UpdateParamValues() {
    for (const auto& report : ReportList)
        report->SetParamValues(ParamValueOf(*report));
}

void TTvReportList::SetReportNum(const QString& AValue) {
    // Stored first, since UpdateParamValues reads the field to refresh the reports already built.
    FReportNum = AValue;
    UpdateParamValues();
}

void TTvReportList::SetUniqueKey(const QString& AValue) {
    FUniqueKey = AValue;
    UpdateParamValues();
}

void TTvReportList::SetAfterPrint(
    std::function<void(const QString& ADescription, const QString& AReportNo)> AHandler) {
    FAfterPrint = std::move(AHandler);
}

void TTvReportList::SetItemsEnabled(bool AEnabled) {
    for (const auto& report : ReportList)
        if (QAction* item = report->MenuItem()) item->setEnabled(AEnabled);
}
