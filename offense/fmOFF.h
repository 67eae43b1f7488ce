#pragma once

#include "foundation/TvReportLibrary.h"
#include "foundation/utNamedLibrary.h"
#include "foundation/utThemeSupport.h"
#include "offense/utCICQueryClient.h"
#include "offense/utTervalaMailClient.h"
#include "platform/core/Hook.h"
#include "platform/ui/DataSetModel.h"

#include <QColor>
#include <QKeySequence>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QSplitter;
class QToolButton;
class TfraOFFSearch;
class TfrmColorLegend;
class TfraSavedSearches;
class TOffenseTransEvents;
class TTvGridSorter;
namespace ui {
class DBGrid;
}

// The status colour of a report row from its CombinedFinish,
// CombinedApproved and OffenseStatus.
QColor ReportStatusColor(const QString& CombinedFinish, const QString& CombinedApproved,
                         int OffenseStatus);

// The report list: search bar, saved searches, the grid of reports with
// their status colours, the sort menu and the commands on reports. It logs
// the user in at its first showing and keeps the user's values.
class TfrmOFF : public TOrvMainThemeForm {
    Q_OBJECT

public:
    explicit TfrmOFF(QWidget* owner = nullptr);
    ~TfrmOFF() override;


    // The values of the login.
    QString xsUserName, xsAccessLevel, xsUserPerNo, xsAgencyName, xsAgencyAbbrev, xsCallNo;
    QString xsSortOption = QStringLiteral("Offense Number");
    QString xsFilterOption = QStringLiteral("OFF");
    // The geo-area labels: the master configuration's, or a laptop's row.
    QString xsGeoAreaLabel, xsGeoSub1Label, xsGeoSub2Label, xsGeoSub3Label;

    // The audit events of a desktop login; null before it and on mobile.
    TOffenseTransEvents* TransEvents() const { return transEvents_.get(); }

    // The status a refusal at login ended the program with.
    std::optional<int> ExitStatus() const { return exitStatus_; }

    bool TervalaMailEnabled() const { return FTervalaMailEnabled; }
    void SetTervalaMailEnabled(bool Value);
    // The mail bridge while the switch is on; null otherwise.
    ITervalaMail* TervalaMail() const { return FTervalaMail.get(); }
    // The query switch and its client (null unless a caller gives one).
    bool TervalaCICEnabled() const { return FTervalaCICEnabled; }
    // Nothing in the program turns it on; a report opened afterwards shows
    // "&CIC Check" while it is on.
    void SetTervalaCICEnabled(bool Value) { FTervalaCICEnabled = Value; }
    ITervalaCIC* TervalaCIC() const { return FTervalaCICEx.get(); }
    void SetTervalaCIC(std::unique_ptr<ITervalaCIC> AClient) { FTervalaCICEx = std::move(AClient); }
    bool SearchVisible() const { return FSearchVisible; }
    void SetSearchVisible(bool Value);
    bool ToolbarVisible() const { return FToolbarVisible; }
    void SetToolbarVisible(bool Value);

    // Takes the screen's available area, frame included.
    void FitToScreen(const QRect& available);
    void UpdateCaption();
    void ApplyUnitFilter();
    void RefreshList();
    // Reopens the list and puts the same report (or its neighbour) on the
    // same screen row.
    void RefreshGridKeepingRow();

    // Handlers, by their component names.
    void FormShow();
    void FormActivate();
    void actNewExecute();
    void actOpenExecute();
    void actDeleteExecute();
    void actFindExecute();
    void actExitExecute() { close(); }
    void miUserSettingsClick();
    void miExportDataClick();
    void miTransmitClick();
    void miCheckOutClick();
    void miCheckInClick();
    void miUndoCheckOutClick();
    void miCheckOutStatusClick();
    void miChangeOffenseNumberClick();
    void miSortOrderClick();
    void miLegendClick();
    void miReportClick(int Index);
    void GridSorterAfterSort(TTvGridSorter& Sender);

    QMenuBar* MainMenu;
    QMenu *mnuFile, *mnuView, *mnuOptions, *mnuUtilities, *mnuReports, *mnuHelp, *pmSort;
    QAction *actNew, *actOpen, *actDelete, *actFind, *actExit;
    QAction *miSearchBar, *miSavedSearches, *miToolbar, *miSortOrder, *miRefresh, *miUserSettings,
        *miExportData, *miTransmit, *miCheckOut, *miCheckIn, *miUndoCheckOut, *miCheckOutStatus,
        *miChangeOffenseNumber, *miHelp, *miLegend, *miAbout;
    QActionGroup* agSort;
    QSplitter* splSearch;
    QWidget* pnlSearch;
    QGroupBox* gbSearch;
    TfraOFFSearch* fraOFFSearch;
    QSplitter* splSavedSearches;
    TfraSavedSearches* fraSavedSearches;
    ui::DBGrid* DBGridOFFENSE;
    QWidget* pnlToolbar;
    QToolButton *btnView, *btnAdd, *btnDelete, *btnFind, *btnExit;
    QLabel *StatusPanelUser, *StatusPanelAccess, *StatusPanelAgency, *StatusPanelVersion;
    ui::DataSource dtsOffenseMain;

protected:
    void setVisible(bool visible) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Esc is the Exit command: it asks before closing.
    void reject() override { close(); }
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void CreateMenus();
    void CreateGrid();
    void CreateSortMenu();
    void CreateReportsMenu();
    void WireSearch();
    void ApplyCellColors(const db::Field& field, bool highlight, ui::CellColors& colors);
    // The first showing's roads; a refusal ends the program.
    void DesktopLogin();
    void MobileLogin();
    // Ends the program at a refusal of the login: no later step runs, and the
    // event loop ends with the status.
    [[noreturn]] void EndProgram(int status);
    void FocusChanged(QWidget* now);
    void FirstActivation();
    bool RestrictedRefused(const QString& OffenseNo);
    // The user's OFF_USER row; none when the user has no unit yet.
    void OpenUserRow();
    QString CurrentOffenseNo() const;

    TTvGridSorter* FGridSorter;  // a child: the grid asks it for title images until it goes
    QPointer<TfrmColorLegend> colorLegend_;  // made on first use
    std::unique_ptr<TOffenseTransEvents> transEvents_;
    std::unique_ptr<ITervalaMail> FTervalaMail;
    std::unique_ptr<ITervalaCIC> FTervalaCICEx;
    std::unique_ptr<TNamedLibrary> reportLibrary_;  // the report library, kept once loaded
    TvReportGetParametersAndShow* xGetParametersAndShow = nullptr;
    QStringList slReports;
    QList<QKeySequence> OldDeleteShortCut, OldSearchShortCut;
    QMetaObject::Connection focusConnection_;
    std::optional<int> exitStatus_;
    bool shown_ = false;
    bool loggedIn_ = false;
    bool activated_ = false;
    bool FToolbarVisible = true;
    bool FSearchVisible = true;
    bool bOldSearchVisible = true;
    bool searchShortcutsRemoved_ = false;
    bool FTervalaMailEnabled = false;
    bool FTervalaCICEnabled = false;
};

// The main window; null until start-up creates it.
extern QPointer<TfrmOFF> frmOFF;
