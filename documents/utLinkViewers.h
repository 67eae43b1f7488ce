#pragma once

#include "foundation/TvMSQuery.h"

#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QVariant>
#include <QtContainerFwd>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Database;
}
namespace ui {
class PageControl;
}
class QAction;
class QIcon;
class QMenu;
class TfrmIconLegend;
class TTvLinkViewCommandList;
class TTvLinkViewGrid;

using TTvSharedProperties = std::shared_ptr<QVariantMap>;

// A viewer's read-only procedure: its date-time fields show as DateFormat,
// then TimeFormat when the time is not midnight; nothing at 0 and below.
class TTvLinkViewStoredProc : public TTvMSStoredProc {
    Q_OBJECT

public:
    explicit TTvLinkViewStoredProc(QObject* owner = nullptr);
    QString DateFormat() const { return FDateFormat; }
    void SetDateFormat(const QString& AValue) { FDateFormat = AValue; }
    QString TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(const QString& AValue) { FTimeFormat = AValue; }

private:
    QString FDateFormat = QStringLiteral("m/d/yyyy");
    QString FTimeFormat = QStringLiteral("hh:nn");
};

// One detail level of a viewer: rows of its own procedure under each master
// row whose MasterKeyFieldNames equal its DetailKeyFieldNames.
class TTvMSLinkViewDetail : public QObject {
    Q_OBJECT

public:
    explicit TTvMSLinkViewDetail(QObject* owner = nullptr);

    QString Title() const { return FTitle; }
    void SetTitle(const QString& AValue) { FTitle = AValue; }
    void SetConnection(db::Database* AValue);
    QString StoredProcName() const { return FStoredProc.StoredProcName(); }
    // A name opens the procedure; empty leaves the detail without data.
    void SetStoredProcName(const QString& AValue);
    QString MasterKeyFieldNames() const { return FMasterKeyFieldNames; }
    void SetMasterKeyFieldNames(const QString& AValue) { FMasterKeyFieldNames = AValue; }
    QString DetailKeyFieldNames() const { return FDetailKeyFieldNames; }
    void SetDetailKeyFieldNames(const QString& AValue) { FDetailKeyFieldNames = AValue; }
    bool HideDetailKeyColumns() const { return FHideDetailKeyColumns; }
    void SetHideDetailKeyColumns(bool AValue) { FHideDetailKeyColumns = AValue; }
    QString KeyFieldNames() const { return FKeyFieldNames; }
    void SetKeyFieldNames(const QString& AValue) { FKeyFieldNames = AValue; }
    bool HideKeyColumns() const { return FHideKeyColumns; }
    void SetHideKeyColumns(bool AValue) { FHideKeyColumns = AValue; }
    TTvLinkViewStoredProc& StoredProc() { return FStoredProc; }

    // The columns the hide flags hide.
    QStringList HiddenFieldNames() const;
    // Sets the parameter when the procedure has it.
    void SetParamValue(const QString& AParamName, const QVariant& AValue);
    // Reads the rows again, when there is a procedure.
    void Reload();

private:
    QString FTitle;
    QString FMasterKeyFieldNames;
    QString FDetailKeyFieldNames;
    bool FHideDetailKeyColumns = false;
    QString FKeyFieldNames;
    bool FHideKeyColumns = false;
    TTvLinkViewStoredProc FStoredProc;
};

// A grid of the rows a procedure gives for the record shown, with the
// commands of its rows in a popup menu, icons with a legend, and detail levels.
class TTvMSLinkViewer : public QWidget {
    Q_OBJECT

public:
    explicit TTvMSLinkViewer(QWidget* owner = nullptr);
    ~TTvMSLinkViewer() override;

    QString Title() const { return FTitle; }
    void SetTitle(const QString& AValue) { FTitle = AValue; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& AValue) { FDescription = AValue; }
    QKeySequence ShortCut() const { return FShortCut; }
    void SetShortCut(const QKeySequence& AValue) { FShortCut = AValue; }
    void SetConnection(db::Database* AValue);
    QString StoredProcName() const { return FStoredProc.StoredProcName(); }
    void SetStoredProcName(const QString& AValue);
    QString KeyFieldNames() const { return FKeyFieldNames; }
    void SetKeyFieldNames(const QString& AValue);
    bool HideKeyColumns() const { return FHideKeyColumns; }
    void SetHideKeyColumns(bool AValue);
    QString IconStoredProcName() const { return FIconStoredProc.StoredProcName(); }
    void SetIconStoredProcName(const QString& AValue);
    QString IconKeyFieldName() const { return FIconKeyFieldName; }
    void SetIconKeyFieldName(const QString& AValue);
    bool IconLegendEnabled() const;
    void SetIconLegendEnabled(bool AValue);
    TTvLinkViewCommandList& CommandList() { return *FCommandList; }
    QMenu* PopupMenu() const { return FPopupMenu; }
    TTvLinkViewGrid* Grid() const { return FGrid; }
    TTvLinkViewStoredProc& StoredProc() { return FStoredProc; }
    db::DataSet* IconDataSet();
    const TTvSharedProperties& SharedProperties() const { return FSharedProperties; }
    void SetSharedProperties(TTvSharedProperties AValue) { FSharedProperties = std::move(AValue); }
    TTvMSLinkViewDetail* AddLinkViewDetail();
    const std::vector<TTvMSLinkViewDetail*>& LinkViewDetails() const { return FLinkViewDetails; }
    TfrmIconLegend* IconLegend() const;

    bool Active() const;
    void SetActive(bool AValue);
    int RecordCount();
    // A missing parameter raises naming the viewer when it must exist, and
    // is passed over otherwise. The value also goes to the shared
    // properties and to each detail that has the parameter.
    void SetParamValue(const QString& AParamName, const QVariant& AValue, bool AParamMustExist);
    QVariant GetParamValue(const QString& AParamName, bool AParamMustExist);
    bool GetBoolParam(const QString& AParamName, bool ADefaultValue, bool AParamMustExist);
    int GetIntParam(const QString& AParamName, int ADefaultValue, bool AParamMustExist);
    QString GetStrParam(const QString& AParamName, const QString& ADefaultValue, bool AParamMustExist);
    void Refresh();
    void UpdateStatus();

    // Reads the viewer's commands and puts them in the popup menu.
    void AddCommands(db::Database& AConnection, const QString& ALinkViewKey);
    // The answer to a command's lookup: the focused row's value of a column
    // of that name, else the shared property, else the value as passed.
    void DoGetLookupValue(QObject* Sender, const QString& AName, QVariant& AValue);
    void ShowIconLegend();

Q_SIGNALS:
    void StatusChange(TTvMSLinkViewer* Sender);

private:
    void BuildColumns();
    void LoadIcons();
    void ReloadDetails();
    void PopupMenuShow();
    void RunDefaultCommand();
    db::Param* Param(const QString& AParamName, bool AParamMustExist);

    QString FTitle;
    QString FDescription;
    QKeySequence FShortCut;
    QString FKeyFieldNames;
    bool FHideKeyColumns = false;
    QString FIconKeyFieldName;
    std::vector<TTvMSLinkViewDetail*> FLinkViewDetails;
    TTvLinkViewGrid* FGrid;
    QMenu* FPopupMenu;
    QAction* FIconLegendMenuItem;
    QPointer<TfrmIconLegend> FIconLegend;
    std::unique_ptr<TTvLinkViewCommandList> FCommandList;
    TTvSharedProperties FSharedProperties = std::make_shared<QVariantMap>();
    TTvLinkViewStoredProc FStoredProc;
    TTvLinkViewStoredProc FIconStoredProc;
    // The pictures of the icon rows last loaded, by their bytes: the rows are
    // read at every load, each picture decoded once.
    QHash<QByteArray, QIcon> FDecodedIcons;
};

// The viewers of a link type; the owner widget frees them.
class TTvMSLinkViewerList {
public:
    TTvMSLinkViewerList();
    // Builds the enabled viewers of the link type by Title, with their
    // details and commands.
    void AddLinkViewers(QWidget* AOwner, db::Database& AConnection, const QString& ALinkType);
    void SetParamValue(const QString& AParamName, const QVariant& AValue, bool AParamMustExist);
    void SetActive(bool AValue);
    void UpdateStatus();
    void Add(TTvMSLinkViewer* AViewer);
    int Count() const { return static_cast<int>(FItems.size()); }
    TTvMSLinkViewer* GetItem(int AIndex) const { return FItems.at(AIndex); }
    const TTvSharedProperties& SharedProperties() const { return FSharedProperties; }

private:
    std::vector<TTvMSLinkViewer*> FItems;
    TTvSharedProperties FSharedProperties = std::make_shared<QVariantMap>();
};

enum class TTvLinkViewNoAccessAction { lvnNone, lvnDisablePage, lvnHideTab };
enum class TTvLinkViewNoRecordsAction { lvrNone, lvrDisablePage, lvrHideTab };

// A page of a page control holding one viewer: showing it loads the rows,
// hiding it drops them; its image, enabled state and menu item follow the
// viewer's status.
class TTvLinkViewTabSheet : public QWidget {
    Q_OBJECT

public:
    TTvLinkViewTabSheet(ui::PageControl& APageControl, TTvMSLinkViewer& ALinkViewer);

    TTvMSLinkViewer& LinkViewer() const { return FLinkViewer; }
    int ImageIndexNoRecords = -1;
    int ImageIndexRecordsExist = -1;
    int ImageIndexHighPriorityRecords = -1;
    TTvLinkViewNoAccessAction NoAccessAction = TTvLinkViewNoAccessAction::lvnNone;
    TTvLinkViewNoRecordsAction NoRecordsAction = TTvLinkViewNoRecordsAction::lvrNone;
    QAction* MenuItem() const { return FMenuItem; }
    void SetMenuItem(QAction* AValue) { FMenuItem = AValue; }

    int HighPriorityRecords();
    bool UserHasAccess();
    bool JuvenileInfoRestricted();
    // Enabled state, menu item and image from the viewer's status.
    void UpdateState();
    // What the menu item does: makes the page the active one, unless the page
    // control's Changing refuses it.
    void Activate();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    ui::PageControl& FPageControl;
    TTvMSLinkViewer& FLinkViewer;
    QPointer<QAction> FMenuItem;
};

// The images of a link-view page's record state, at the image indexes the
// case editor gives its pages: 0 no records, 1 records, 2 high-priority records.
QList<QIcon> LinkViewRecordImages();

// One page per viewer of the list that has no parent yet, in list order.
void CreateLinkViewTabSheets(ui::PageControl& PageControl, TTvMSLinkViewerList& Viewers,
                             QMenu* ParentMenuItem, TTvLinkViewNoRecordsAction NoRecordsAction,
                             std::vector<TTvLinkViewTabSheet*>* TabSheets,
                             TTvLinkViewNoAccessAction NoAccessAction,
                             int ImageIndexHighPriorityRecords, int ImageIndexRecordsExist,
                             int ImageIndexNoRecords);
