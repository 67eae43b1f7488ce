/*
 * Turns rows of link-view configuration into grid widgets that are filled by stored procedures,
 * and puts each on a tab page with a menu item. The list reads the configuration, creates the
 * viewers with their details and commands, and gives them one shared property map. Showing a page
 * opens its viewer's procedure, fills the grid and reloads the details; hiding it closes the
 * procedure. Each change ends in StatusChange, from which the page works out its image and enabled
 * state. A connection has to be set before a detail gets its procedure name, because the name
 * opens it at once.
 */
#include "documents/utLinkViewers.h"

#include "documents/fmIconLegend.h"
#include "documents/utLinkViewCommands.h"
#include "documents/utLinkViewGrid.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/UserAction.h"

#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QIcon>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Splits on semicolons, trims each part and drops blank ones, so " A; ;B;" gives "A" and "B".
// Order and duplicates are kept.
QStringList NameList(const QString& ANames) {
    QStringList names;
    for (const QString& name : ANames.split(u';', Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty()) names << name.trimmed();
    return names;
}

// Null becomes an empty string, and padding around a key is cut, so keys that differ only in outer
// blanks share one icon entry.
QString KeyText(const QVariant& AValue) {
    return AValue.isNull() ? QString() : AValue.toString().trimmed();
}

}  // namespace

// --- TTvLinkViewStoredProc ---

TTvLinkViewStoredProc::TTvLinkViewStoredProc(QObject* owner) : TTvMSStoredProc(owner) {
    // The text handlers are attached after every open, when the fields of the result can be
    // walked. They read the formats through this when a text is asked for, not when the procedure
    // opens.
    AfterOpen = [this](db::DataSet&) {
        for (int i = 0; i < FieldCount(); ++i) {
            db::Field& field = Fields(i);
            if (field.DataType() != db::FieldType::DateTime) continue;
            field.SetOnGetText([this](db::Field& AField, QString& AText, bool) {
                const TDateTime value = AField.AsDateTime();
                if (AField.IsNull() || value <= 0) {
                    AText.clear();
                    return;
                }
                // The whole part of the value is the day and the fraction is the time. With the
                // default formats 2.5 uses "m/d/yyyy hh:nn", 2.0 only "m/d/yyyy", and 0.25, which
                // has no day, only "hh:nn" once the leading blank is trimmed.
                double day = 0;
                const double time = std::modf(value, &day);
                QString pattern = day != 0 ? FDateFormat : QString();
                if (time != 0) pattern += u' ' + FTimeFormat;
                AText = FormatDateTime(pattern.trimmed(), value);
            });
        }
    };
}

// --- TTvMSLinkViewDetail ---

TTvMSLinkViewDetail::TTvMSLinkViewDetail(QObject* owner) : QObject(owner) {}

void TTvMSLinkViewDetail::SetConnection(db::Database* AValue) {
    FStoredProc.SetConnection(AValue);
}

// Opens the procedure at once through Reload, so the connection must already be set. An empty name
// only closes what was open.
void TTvMSLinkViewDetail::SetStoredProcName(const QString& AValue) {
    FStoredProc.SetStoredProcName(AValue);
    Reload();
}

// A field named in both lists appears twice when both flags are set.
QStringList TTvMSLinkViewDetail::HiddenFieldNames() const {
    QStringList names;
    if (FHideDetailKeyColumns) names << NameList(FDetailKeyFieldNames);
    if (FHideKeyColumns) names << NameList(FKeyFieldNames);
    return names;
}

// Changes the parameter only; the rows follow at the next Reload, which the viewer runs when it is
// activated. The early return keeps Prepare from running without a procedure name.
void TTvMSLinkViewDetail::SetParamValue(const QString& AParamName, const QVariant& AValue) {
    if (FStoredProc.StoredProcName().isEmpty()) return;
    FStoredProc.Prepare();
    if (db::Param* param = FStoredProc.Params().FindParam(AParamName)) param->SetValue(AValue);
}

// Closing first makes the open run the procedure again with the current parameter values.
void TTvMSLinkViewDetail::Reload() {
    FStoredProc.Close();
    if (!FStoredProc.StoredProcName().isEmpty()) FStoredProc.Open();
}

// --- TTvMSLinkViewer ---

TTvMSLinkViewer::TTvMSLinkViewer(QWidget* owner)
    : QWidget(owner),
      FGrid(new TTvLinkViewGrid(this)),
      FPopupMenu(new QMenu(this)),
      FCommandList(std::make_unique<TTvLinkViewCommandList>()) {
    FCommandList->SetOnGetLookupValue(
        [this](QObject* Sender, const QString& AName, QVariant& AValue) {
            DoGetLookupValue(Sender, AName, AValue);
        });
    FGrid->setObjectName(QStringLiteral("FGrid"));
    // The grid gets a function and not a finished list, so details added or changed after
    // construction are seen whenever it asks. The dataset pointers point into the detail objects,
    // which are children of this viewer.
    FGrid->SetDetailTables([this] {
        std::vector<TTvLinkViewDetailTable> tables;
        for (TTvMSLinkViewDetail* detail : FLinkViewDetails)
            tables.push_back({detail->Title(), &detail->StoredProc(),
                              NameList(detail->MasterKeyFieldNames()),
                              NameList(detail->DetailKeyFieldNames()), detail->HiddenFieldNames()});
        return tables;
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FGrid);
    FPopupMenu->setObjectName(QStringLiteral("FPopupMenu"));
    FIconLegendMenuItem = FPopupMenu->addAction(QStringLiteral("Legend"));
    FIconLegendMenuItem->setObjectName(QStringLiteral("FIconLegendMenuItem"));
    // The visible state of this item is also the stored value of IconLegendEnabled, so the legend
    // is off until it is set.
    FIconLegendMenuItem->setVisible(false);
    ui::ConnectUserAction(FIconLegendMenuItem, &QAction::triggered, this,
                          &TTvMSLinkViewer::ShowIconLegend);
    connect(FPopupMenu, &QMenu::aboutToShow, this, &TTvMSLinkViewer::PopupMenuShow);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as this tree, Qt gives the position in viewport coordinates, so it is
    // mapped from the viewport; mapping from the grid would shift the menu by the header height.
    connect(FGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FPopupMenu->popup(FGrid->viewport()->mapToGlobal(at)); });
    connect(FGrid, &TTvLinkViewGrid::DefaultAction, this, &TTvMSLinkViewer::RunDefaultCommand);
}

// The procedure is a member and is destroyed before the base class deletes the child grid.
// Detaching the model here keeps it from holding a pointer to a dataset that is already gone.
TTvMSLinkViewer::~TTvMSLinkViewer() {
    FGrid->Model()->SetDataSet(nullptr);
}

void TTvMSLinkViewer::SetConnection(db::Database* AValue) {
    FStoredProc.SetConnection(AValue);
    FIconStoredProc.SetConnection(AValue);
}

// Does not open the procedure; while it is closed, BuildColumns just leaves the grid empty.
void TTvMSLinkViewer::SetStoredProcName(const QString& AValue) {
    FStoredProc.SetStoredProcName(AValue);
    BuildColumns();
}

void TTvMSLinkViewer::SetKeyFieldNames(const QString& AValue) {
    FKeyFieldNames = AValue;
    BuildColumns();
}

void TTvMSLinkViewer::SetHideKeyColumns(bool AValue) {
    FHideKeyColumns = AValue;
    BuildColumns();
}

void TTvMSLinkViewer::SetIconStoredProcName(const QString& AValue) {
    FIconStoredProc.SetStoredProcName(AValue);
}

void TTvMSLinkViewer::SetIconKeyFieldName(const QString& AValue) {
    FIconKeyFieldName = AValue;
}

bool TTvMSLinkViewer::IconLegendEnabled() const {
    return FIconLegendMenuItem->isVisible();
}

void TTvMSLinkViewer::SetIconLegendEnabled(bool AValue) {
    FIconLegendMenuItem->setVisible(AValue);
}

// Null means that no icon procedure is named; LoadIcons then leaves the column alone.
db::DataSet* TTvMSLinkViewer::IconDataSet() {
    return FIconStoredProc.StoredProcName().isEmpty() ? nullptr : &FIconStoredProc;
}

// The viewer is the parent of the detail and frees it, so callers must not delete the returned
// pointer.
TTvMSLinkViewDetail* TTvMSLinkViewer::AddLinkViewDetail() {
    auto* detail = new TTvMSLinkViewDetail(this);
    FLinkViewDetails.push_back(detail);
    return detail;
}

bool TTvMSLinkViewer::Active() const {
    return FStoredProc.Active();
}

void TTvMSLinkViewer::SetActive(bool AValue) {
    if (AValue && !FStoredProc.StoredProcName().isEmpty()) {
        // Asks for rows, where UpdateStatus passes false to get by without them. The parameter is
        // optional, so a procedure without it is opened as it is.
        if (db::Param* param = Param(QStringLiteral("ReturnRecordSet"), false)) param->SetValue(true);
        FStoredProc.Open();
        // Details are read again here so that they use parameter values set since their last load.
        ReloadDetails();
    } else {
        // Also reached when activation is asked for but no procedure is named; the viewer then
        // stays closed without an error.
        FStoredProc.Close();
    }
    BuildColumns();
    // Sent last, so that a listener asking for the record count or a parameter sees the new state.
    Q_EMIT StatusChange(this);
}

// An open viewer counts its rows. A closed one relies on the RecordCount parameter, which must
// exist or Param raises; a null value counts as 0.
int TTvMSLinkViewer::RecordCount() {
    if (Active()) return FStoredProc.RecordCount();
    return GetIntParam(QStringLiteral("RecordCount"), 0, true);
}

db::Param* TTvMSLinkViewer::Param(const QString& AParamName, bool AParamMustExist) {
    try {
        // Preparing comes before the lookup and inside the try, so a failure to prepare is also
        // reported with the viewer's title.
        FStoredProc.Prepare();
        return AParamMustExist ? &FStoredProc.ParamByName(AParamName)
                               : FStoredProc.Params().FindParam(AParamName);
    } catch (const EDatabaseError& e) {
        throw EDatabaseError(QStringLiteral("Link viewer \"%1\": %2").arg(FTitle, e.Message()));
    }
}

void TTvMSLinkViewer::SetParamValue(const QString& AParamName, const QVariant& AValue,
                                    bool AParamMustExist) {
    // The procedure's own parameter comes first: if a required one is missing, the raise leaves
    // the shared properties and the details unchanged.
    if (db::Param* param = Param(AParamName, AParamMustExist)) param->SetValue(AValue);
    // Stored even when the procedure lacks the parameter, so commands can still look it up. After
    // the viewer joins a list, the map is common to all viewers of that list.
    FSharedProperties->insert(AParamName, AValue);
    for (TTvMSLinkViewDetail* detail : FLinkViewDetails)
        detail->SetParamValue(AParamName, AValue);
}

QVariant TTvMSLinkViewer::GetParamValue(const QString& AParamName, bool AParamMustExist) {
    const db::Param* param = Param(AParamName, AParamMustExist);
    return param ? param->Value() : QVariant();
}

// The default stands in both for an optional parameter that is missing and for one whose value is
// null. The integer and string variants work the same way.
bool TTvMSLinkViewer::GetBoolParam(const QString& AParamName, bool ADefaultValue,
                                   bool AParamMustExist) {
    const QVariant value = GetParamValue(AParamName, AParamMustExist);
    return value.isNull() ? ADefaultValue : value.toBool();
}

int TTvMSLinkViewer::GetIntParam(const QString& AParamName, int ADefaultValue,
                                 bool AParamMustExist) {
    const QVariant value = GetParamValue(AParamName, AParamMustExist);
    return value.isNull() ? ADefaultValue : value.toInt();
}

QString TTvMSLinkViewer::GetStrParam(const QString& AParamName, const QString& ADefaultValue,
                                     bool AParamMustExist) {
    const QVariant value = GetParamValue(AParamName, AParamMustExist);
    return value.isNull() ? ADefaultValue : value.toString();
}

// A closed viewer only gets its status updated. An open one is closed and activated again, which
// also rereads the details and sends StatusChange.
void TTvMSLinkViewer::Refresh() {
    if (!Active()) {
        UpdateStatus();
        return;
    }
    FStoredProc.Close();
    SetActive(true);
}

// This and Refresh call each other, but not in a loop: Refresh comes back here only when the
// viewer is closed, and this method calls Refresh only when it is open.
void TTvMSLinkViewer::UpdateStatus() {
    if (Active()) {
        Refresh();
        return;
    }
    if (db::Param* param = Param(QStringLiteral("ReturnRecordSet"), false)) param->SetValue(false);
    // Runs the procedure without opening a row set, so that output such as the record count can be
    // read from the parameters while the viewer stays closed.
    FStoredProc.ExecProc();
    Q_EMIT StatusChange(this);
}

void TTvMSLinkViewer::ReloadDetails() {
    for (TTvMSLinkViewDetail* detail : FLinkViewDetails)
        detail->Reload();
}

void TTvMSLinkViewer::BuildColumns() {
    TTvLinkViewModel& model = *FGrid->Model();
    model.SetHasDetails(!FLinkViewDetails.empty());
    // The model gets the dataset only while it is open. Every path that opens or closes the
    // procedure must therefore end here, or the grid would show rows of the earlier state.
    model.SetDataSet(FStoredProc.Active() ? &FStoredProc : nullptr);
    if (!FStoredProc.Active()) return;
    // Icons come before the widths are fitted, so the icon column is measured with its pictures.
    LoadIcons();
    // Hidden columns are shown again first, since a column hidden by an earlier pass would stay
    // hidden after the flag or the key names change.
    for (int column = 0; column < model.columnCount(); ++column)
        FGrid->setColumnHidden(column, false);
    // Key names without a matching column give -1 and are passed over.
    if (FHideKeyColumns)
        for (const QString& name : NameList(FKeyFieldNames))
            if (const int column = model.ColumnOf(name); column >= 0) FGrid->setColumnHidden(column, true);
    for (int column = 0; column < model.columnCount(); ++column)
        FGrid->resizeColumnToContents(column);
}

// Maps each icon row's key to its picture and hands the map to the model for the column of the
// same name. Without such a column or an icon procedure it does nothing.
void TTvMSLinkViewer::LoadIcons() {
    const int column = FGrid->Model()->ColumnOf(FIconKeyFieldName);
    db::DataSet* icons = IconDataSet();
    if (column < 0 || !icons) return;
    icons->Open();
    QHash<QString, QIcon> images;
    QHash<QByteArray, QIcon> decoded;
    // The fields are looked up and checked only when there are rows, so an empty icon set raises
    // nothing.
    if (!icons->IsEmpty()) {
        const db::Field& icon = icons->FieldByName(QStringLiteral("Icon"));
        const db::Field& key = icons->FieldByName(FIconKeyFieldName);
        if (icon.DataType() != db::FieldType::Blob) {
            // Closed before the throw, because the normal close at the end would be skipped and
            // the icon dataset would stay open.
            icons->Close();
            throw Exception(
                QStringLiteral("Field \"%1\" is not a supported binary type.").arg(icon.FieldName()));
        }
        // Rows are numbered from 1 here, so the loop includes RecordCount itself.
        for (int row = 1; row <= icons->RecordCount(); ++row)
            icons->ReadRow(row, [&] {
                const QByteArray bytes = icon.AsBytes();
                auto known = FDecodedIcons.constFind(bytes);
                // Bytes that do not decode leave a null image and so an empty icon, which is kept
                // like the others and not tried again while it stays in use.
                if (known == FDecodedIcons.constEnd()) {
                    QImage image;
                    image.loadFromData(bytes);
                    known = FDecodedIcons.insert(bytes, QIcon(QPixmap::fromImage(image)));
                }
                decoded.insert(bytes, *known);
                // When two rows have the same key, the later one replaces the earlier.
                images.insert(KeyText(key.Value()), *known);
            });
    }
    icons->Close();
    // Only pictures seen in this load are kept. With A and B held and rows A, A and C read, A is
    // reused, C is decoded and B is dropped, so the store does not grow from load to load.
    FDecodedIcons = std::move(decoded);
    if (!images.isEmpty()) FGrid->Model()->SetIconColumn(column, images);
}

void TTvMSLinkViewer::AddCommands(db::Database& AConnection, const QString& ALinkViewKey) {
    FCommandList->AddCommandsFromTable(AConnection, QStringLiteral("Cfg..CfgLinkViewCommand"),
                                       ALinkViewKey);
    // Goes over the whole command list and not just the commands this call added, so it is meant
    // to run once per viewer.
    for (int i = 0; i < FCommandList->Count(); ++i) {
        TTvLinkViewCommand* command = FCommandList->GetItem(i);
        auto* item = new QAction(command->Title(), FPopupMenu);
        item->setToolTip(command->Description());
        item->setStatusTip(command->Description());
        item->setShortcut(command->ShortCut());
        connect(item, &QAction::triggered, this, [command, item] { command->ControlClick(item); });
        if (command == FCommandList->DefaultCommand()) {
            // The default command goes before whatever is first in the menu; the others are
            // appended in list order.
            FPopupMenu->insertAction(FPopupMenu->actions().value(0), item);
            FPopupMenu->setDefaultAction(item);
        } else {
            FPopupMenu->addAction(item);
        }
    }
}

// Puts the legend back at the end each time the menu opens, since commands are appended after it.
// A menu of Legend, A, B becomes A, B, separator, Legend.
void TTvMSLinkViewer::PopupMenuShow() {
    // The loop runs over a copy of the action list, so removing actions from the menu does not
    // disturb it.
    for (QAction* action : FPopupMenu->actions())
        if (action->isSeparator()) FPopupMenu->removeAction(action);
    FPopupMenu->removeAction(FIconLegendMenuItem);
    // The separator is hidden along with the legend, so no line is left at the bottom without an
    // item below it.
    FPopupMenu->addSeparator()->setVisible(FIconLegendMenuItem->isVisible());
    FPopupMenu->addAction(FIconLegendMenuItem);
}

void TTvMSLinkViewer::RunDefaultCommand() {
    if (TTvLinkViewCommand* command = FCommandList->DefaultCommand()) command->ControlClick(FGrid);
}

void TTvMSLinkViewer::DoGetLookupValue(QObject*, const QString& AName, QVariant& AValue) {
    // A column of that name wins even when no row is focused: the answer is then null, and the
    // shared property is not tried.
    if (FGrid->Model()->ColumnOf(AName) >= 0) {
        const int row = FGrid->FocusedRow();
        AValue = row >= 0 ? FGrid->Model()->Value(row, AName) : QVariant();
    } else if (FSharedProperties->contains(AName)) {
        AValue = FSharedProperties->value(AName);
    }
}

TfrmIconLegend* TTvMSLinkViewer::IconLegend() const {
    return FIconLegend;
}

void TTvMSLinkViewer::ShowIconLegend() {
    // The window is made at the first call and reused. The guarded pointer turns null when the
    // window is destroyed, so the next call makes a new one. The caption takes the title as it is
    // at creation.
    if (!FIconLegend) {
        FIconLegend = new TfrmIconLegend(this, IconDataSet());
        FIconLegend->setWindowTitle(FTitle.trimmed() + QStringLiteral(" Legend"));
    }
    FIconLegend->show();
}

// --- TTvMSLinkViewerList ---

TTvMSLinkViewerList::TTvMSLinkViewerList() = default;

// Reads the views first, then for each one its details and commands by the view's key. The single
// details query is closed and opened again with a new key for every view.
void TTvMSLinkViewerList::AddLinkViewers(QWidget* AOwner, db::Database& AConnection,
                                         const QString& ALinkType) {
    TTvMSQuery views;
    views.SetConnection(&AConnection);
    views.SetSQL(QStringLiteral(
        "SELECT   UniqueKey,   Title,   Description,   ShortCut,   StoredProcName,   "
        "KeyFieldNames,   HideKeyColumns,   IconStoredProcName,   IconKeyFieldName,   "
        "IconLegendEnabled FROM   Cfg..CfgLinkView WHERE   Enabled = 1 AND LinkType = :LinkType "
        "ORDER BY   Title"));
    views.ParamByName(QStringLiteral("LinkType")).SetValue(ALinkType);
    views.Open();
    TTvMSQuery details;
    details.SetConnection(&AConnection);
    details.SetSQL(QStringLiteral(
        "SELECT   Title,   StoredProcName,   MasterKeyFieldNames,   DetailKeyFieldNames,   "
        "HideDetailKeyColumns,   KeyFieldNames,   HideKeyColumns FROM   Cfg..CfgLinkViewDetail "
        "WHERE   LinkViewFKey = :LinkViewFKey AND   Enabled = 1 ORDER BY   Title"));
    const auto text = [](db::DataSet& d, const char* name) {
        return d.FieldByName(QLatin1String(name)).AsString().trimmed();
    };
    const auto flag = [](db::DataSet& d, const char* name) {
        return d.FieldByName(QLatin1String(name)).AsBoolean();
    };
    for (; !views.Eof(); views.Next()) {
        // Owned, not parented: a viewer has no parent until a sheet takes it.
        auto* viewer = new TTvMSLinkViewer;
        // The owner frees the viewer even if no page ever takes it. If a page has already deleted
        // it, the guarded pointer is null and the delete does nothing.
        QObject::connect(AOwner, &QObject::destroyed, [held = QPointer<TTvMSLinkViewer>(viewer)] {
            delete held.data();
        });
        viewer->SetTitle(text(views, "Title"));
        viewer->SetDescription(text(views, "Description"));
        viewer->SetShortCut(QKeySequence::fromString(text(views, "ShortCut")));
        // The following setters rebuild the columns, but the viewer's procedure is still closed,
        // so no rows are read while it is being set up.
        viewer->SetConnection(&AConnection);
        viewer->SetStoredProcName(text(views, "StoredProcName"));
        viewer->SetKeyFieldNames(text(views, "KeyFieldNames"));
        viewer->SetHideKeyColumns(flag(views, "HideKeyColumns"));
        viewer->SetIconStoredProcName(text(views, "IconStoredProcName"));
        viewer->SetIconKeyFieldName(text(views, "IconKeyFieldName"));
        viewer->SetIconLegendEnabled(flag(views, "IconLegendEnabled"));
        const QString key = text(views, "UniqueKey");
        details.Close();
        details.ParamByName(QStringLiteral("LinkViewFKey")).SetValue(key);
        details.Open();
        for (; !details.Eof(); details.Next()) {
            TTvMSLinkViewDetail* detail = viewer->AddLinkViewDetail();
            // Must come before the procedure name, which opens the detail's procedure straight
            // away.
            detail->SetConnection(&AConnection);
            detail->SetTitle(text(details, "Title"));
            detail->SetStoredProcName(text(details, "StoredProcName"));
            detail->SetMasterKeyFieldNames(text(details, "MasterKeyFieldNames"));
            detail->SetDetailKeyFieldNames(text(details, "DetailKeyFieldNames"));
            detail->SetHideDetailKeyColumns(flag(details, "HideDetailKeyColumns"));
            detail->SetKeyFieldNames(text(details, "KeyFieldNames"));
            detail->SetHideKeyColumns(flag(details, "HideKeyColumns"));
        }
        viewer->AddCommands(AConnection, key);
        Add(viewer);
    }
}

// Replaces the viewer's own property map with the list's. Values set on the viewer before this
// call stay in the old map and are not carried over.
void TTvMSLinkViewerList::Add(TTvMSLinkViewer* AViewer) {
    AViewer->SetSharedProperties(FSharedProperties);
    FItems.push_back(AViewer);
}

// When the parameter must exist, the first viewer without it raises and the viewers after it do
// not get the value.
void TTvMSLinkViewerList::SetParamValue(const QString& AParamName, const QVariant& AValue,
                                        bool AParamMustExist) {
    for (TTvMSLinkViewer* viewer : FItems)
        viewer->SetParamValue(AParamName, AValue, AParamMustExist);
}

void TTvMSLinkViewerList::SetActive(bool AValue) {
    for (TTvMSLinkViewer* viewer : FItems)
        viewer->SetActive(AValue);
}

void TTvMSLinkViewerList::UpdateStatus() {
    for (TTvMSLinkViewer* viewer : FItems)
        viewer->UpdateStatus();
}

// --- TTvLinkViewTabSheet ---

TTvLinkViewTabSheet::TTvLinkViewTabSheet(ui::PageControl& APageControl, TTvMSLinkViewer& ALinkViewer)
    : FPageControl(APageControl), FLinkViewer(ALinkViewer) {
    setToolTip(ALinkViewer.Description());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding to the layout makes the page the viewer's parent. CreateLinkViewTabSheets relies on
    // this to tell which viewers already have a page.
    layout->addWidget(&ALinkViewer);
    connect(&ALinkViewer, &TTvMSLinkViewer::StatusChange, this, &TTvLinkViewTabSheet::UpdateState);
}

int TTvLinkViewTabSheet::HighPriorityRecords() {
    return FLinkViewer.GetIntParam(QStringLiteral("HighPriorityRecords"), 0, false);
}

// The parameter must exist, but a null value counts as access granted.
bool TTvLinkViewTabSheet::UserHasAccess() {
    return FLinkViewer.GetBoolParam(QStringLiteral("UserHasAccess"), true, true);
}

bool TTvLinkViewTabSheet::JuvenileInfoRestricted() {
    return FLinkViewer.GetBoolParam(QStringLiteral("JuvenileInfoRestricted"), false, false);
}

void TTvLinkViewTabSheet::UpdateState() {
    const bool noAccess = !UserHasAccess();
    // Comes from the open rows or, while the page is hidden, from the RecordCount parameter, so
    // the state can be worked out without loading rows.
    const bool empty = FLinkViewer.RecordCount() <= 0;
    const bool hideEmpty = NoRecordsAction == TTvLinkViewNoRecordsAction::lvrHideTab && empty;
    // With lvrHideTab and 0 records the page is disabled. Without access it is disabled only under
    // lvnDisablePage.
    const bool enabled =
        !((noAccess && NoAccessAction == TTvLinkViewNoAccessAction::lvnDisablePage) || hideEmpty);
    setEnabled(enabled);
    // The item is optional and may have been destroyed with its menu. It is hidden whenever access
    // is missing, whatever NoAccessAction says, so with lvnNone the page stays enabled while its
    // item is gone.
    if (FMenuItem) {
        FMenuItem->setVisible(!(noAccess || hideEmpty));
        FMenuItem->setEnabled(enabled);
    }
    // High priority is tested first, so it wins even when the record count is 0; after that comes
    // the empty image, then the one for existing records.
    FPageControl.SetImageIndex(this, HighPriorityRecords() > 0 ? ImageIndexHighPriorityRecords
                                     : empty                   ? ImageIndexNoRecords
                                                               : ImageIndexRecordsExist);
}

void TTvLinkViewTabSheet::Activate() {
    FPageControl.SelectPage(this);
}

// Opening the viewer sends StatusChange, which brings the page through UpdateState with the real
// row count.
void TTvLinkViewTabSheet::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ui::RunUserAction([this] { FLinkViewer.SetActive(true); });
}

// Closing sends StatusChange too, so the state is worked out again, now from the parameters and
// not from rows.
void TTvLinkViewTabSheet::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    ui::RunUserAction([this] { FLinkViewer.SetActive(false); });
}

// Drawn shapes, not letters: the pages may be made where no font is at hand.
QList<QIcon> LinkViewRecordImages() {
    const auto image = [](const std::function<void(QPainter&)>& draw) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter);
        // Painting is ended before the icon is made, so the pixmap is no longer in use by a
        // painter when it is copied.
        painter.end();
        return QIcon(pixmap);
    };
    // No records: an empty ring.
    const QIcon none = image([](QPainter& painter) {
        painter.setPen(QPen(QColor(128, 128, 128), 1.5));
        // From 3.5 a width of 9 ends at 12.5, which centres the ring on 8, the middle of the 16
        // pixels. The disc, from 2.5 to 13.5, has the same centre.
        painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
    });
    // Records: a filled green disc.
    const QIcon records = image([](QPainter& painter) {
        painter.setPen(QColor(0, 100, 0));
        painter.setBrush(QColor(0, 160, 0));
        painter.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    });
    // High-priority records: a red warning triangle with a white bar and dot.
    const QIcon highPriority = image([](QPainter& painter) {
        painter.setPen(QColor(140, 0, 0));
        painter.setBrush(QColor(220, 0, 0));
        painter.drawPolygon(QPolygonF{{8, 1.5}, {15, 14.5}, {1, 14.5}});
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        // The bar runs from 5.5 to 10.5 and the dot from 11.5 to 13.5, leaving a gap of 1 between
        // them and 1 above the triangle's base at 14.5.
        painter.drawRect(QRectF(7, 5.5, 2, 5));
        painter.drawRect(QRectF(7, 11.5, 2, 2));
    });
    return {none, records, highPriority};
}

// The image indexes are passed with high priority first and no records last, so the list from
// LinkViewRecordImages corresponds to 2, 1, 0 in this order.
void CreateLinkViewTabSheets(ui::PageControl& PageControl, TTvMSLinkViewerList& Viewers,
                             QMenu* ParentMenuItem, TTvLinkViewNoRecordsAction NoRecordsAction,
                             std::vector<TTvLinkViewTabSheet*>* TabSheets,
                             TTvLinkViewNoAccessAction NoAccessAction,
                             int ImageIndexHighPriorityRecords, int ImageIndexRecordsExist,
                             int ImageIndexNoRecords) {
    if (TabSheets) TabSheets->clear();
    for (int i = 0; i < Viewers.Count(); ++i) {
        TTvMSLinkViewer* viewer = Viewers.GetItem(i);
        // A viewer with a parent already sits on a page. A later call therefore makes pages only
        // for viewers added since, and TabSheets then holds just those.
        if (viewer->parentWidget()) continue;
        auto* sheet = new TTvLinkViewTabSheet(PageControl, *viewer);
        PageControl.AddPage(sheet, viewer->Title());
        sheet->ImageIndexHighPriorityRecords = ImageIndexHighPriorityRecords;
        sheet->ImageIndexRecordsExist = ImageIndexRecordsExist;
        sheet->ImageIndexNoRecords = ImageIndexNoRecords;
        sheet->NoAccessAction = NoAccessAction;
        sheet->NoRecordsAction = NoRecordsAction;
        if (ParentMenuItem) {
            QAction* item = ParentMenuItem->addAction(viewer->Title());
            item->setToolTip(viewer->Description());
            item->setStatusTip(viewer->Description());
            item->setShortcut(viewer->ShortCut());
            // The sheet is the receiver, so Qt drops the connection when the page is destroyed and
            // the menu item cannot call a page that is gone.
            QObject::connect(item, &QAction::triggered, sheet, &TTvLinkViewTabSheet::Activate);
            sheet->SetMenuItem(item);
        }
        if (TabSheets) TabSheets->push_back(sheet);
    }
}
