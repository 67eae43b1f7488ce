#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/utThemeSupport.h"
#include "outside/utCICEntryData.h"

#include <memory>

class ICICFacade;
class ICICMessage;
class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class QRadioButton;
class TTvSQLDatabase;
struct TCICHistoryShowing;
namespace ui {
class DataSource;
class DBGrid;
}  // namespace ui

// "CIC History": the history of one item of a report, and the actions that
// enter, modify, clear, cancel or validate it, by hand or through the
// center's query window. One instance for the whole run.
class TfrmCICList : public TOrvThemeForm {
    Q_OBJECT

public:
    // Reads the "CIC.Entry" settings and the endpoints; with electronic entry
    // enabled, makes the facade and logs it in after every login. Any
    // failure but the runtime's wrong version raises.
    explicit TfrmCICList(QWidget* owner = nullptr);
    ~TfrmCICList() override;

    // Set before each showing.
    TTvSQLDatabase* Connection() const { return FConnection; }
    void SetConnection(TTvSQLDatabase* AValue);
    QString AccessLevel;
    QString ReportKey;
    QString ReportNumber;
    TCICReportType ReportType = crNone;
    QString ItemKey;
    TCICItemCategory ItemCategory = ccUnknown;
    TCICItemType ItemType = ciUnknown;
    QString ItemDescription;
    TGetCICEntryDataEvent OnGetCICEntryData;
    TCICEntryEvent AfterAdd;
    TCICEntryEvent AfterEdit;
    TCICEntryEvent AfterDelete;
    // The method an action takes now; writing stores the preference.
    TCICEntryMethod CICEntryMethod() const;
    void SetCICEntryMethod(TCICEntryMethod AValue) { FCICEntryMethod = AValue; }
    // The facade, when electronic entry could be set up.
    std::shared_ptr<ICICFacade> CICFacade() const { return FCICFacade; }

    // The global form's properties set from the showing, then shown.
    static void ShowHistory(const TCICHistoryShowing& AShowing);

    ui::DBGrid* grdCICList = nullptr;
    QGroupBox* grpCICEntryMethod;
    QRadioButton* rbManual;
    QRadioButton* rbElectronic;
    QPushButton* btnCICAction;
    QPushButton* btnDelete;
    QPushButton* btnEditView;
    QPushButton* btnClose;
    QMenu* mnuCICAction;
    QMenu* popCICList;
    QAction *actEnterIntoCIC, *actModifyEntry, *actClearEntry, *actCancelEntry, *actValidateEntry,
        *actDelete, *actEditView;
    TTvMSQuery qryCICList;
    ui::DataSource* dtsCICList;

    void FormShow();
    void UpdateActions();
    void DoCICAction(TCICEntryType AEntryType);
    void actValidateEntryExecute();
    void actDeleteExecute();
    void actEditViewExecute();
    void rbManualClick();
    void rbElectronicClick();
    // Logs the facade in as the access module's current user.
    void AfterLogin();

protected:
    void setVisible(bool visible) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void AddHistoryEntry(TCICEntryType AEntryType, TCICEntryMethod AMethod,
                         const std::shared_ptr<ICICMessage>& AReply);
    QString InsertHistoryEntry(TCICEntryType AEntryType, TCICEntryMethod AMethod,
                               const std::shared_ptr<ICICMessage>& AReply);
    bool IsItemEntered();
    bool FacadeReady() const;
    // The entry info of the list's current row.
    std::shared_ptr<ICICEntryInfo> CurrentEntryInfo() const;
    void RefreshList();

    TTvSQLDatabase* FConnection = nullptr;
    std::shared_ptr<ICICFacade> FCICFacade;
    bool FElectronicEntryEnabled = false;
    int FResponseTimeoutSeconds = 60;
    QString FCICServiceEndpoint;
    QString FConfigServiceEndpoint;
    QString FMessagingServiceEndpoint;
    QString FSwitchServiceEndpoint;
    TCICEntryMethod FCICEntryMethod = cmManual;
    bool reading_ = false;  // the form reads its list again
};

extern TfrmCICList* frmCICList;

// The history forms behind their hooks: the start-up's creator of
// frmCICList, the helper's showing of it and of one entry.
void InstallCICHistoryForms();
