/*
 * Shows the CIC history of one report item and lets the user add, open and delete its rows. One
 * form, reached through frmCICList, serves each showing in turn: ShowHistory overwrites its fields
 * and shows it, setVisible has FormShow read the list, and UpdateActions sets what the access
 * level and the item's state allow. A new entry goes through DoCICAction, which either runs a
 * query through the facade and needs its reply or goes straight on by hand; AddHistoryEntry then
 * inserts the row and opens its details. Audit writes come from the caller's callbacks.
 */
#include "outside/fmCICList.h"

#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utDataRoutines.h"
#include "offense/utStartup.h"
#include "outside/TCICFacade.h"
#include "outside/fmCICInfo.h"
#include "outside/utCICOffenseHelper.h"
#include "outside/utWebServiceConfig.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

// Points to the form without owning it: the creator in InstallCICHistoryForms sets it and the
// form's destructor clears it.
TfrmCICList* frmCICList = nullptr;

namespace {

// The outer joins keep history rows whose action or employee has no match. Ascending time puts the
// newest row last, which is the row FormShow moves to.
const QString ListSQL = QStringLiteral(
    "SELECT C.*, EventCategoryName = F.LongDescr, UserFullName = E.Name FROM CIC_Entry C LEFT "
    "OUTER JOIN Cfg.dbo.CfgChoices F ON F.ChoiceID = C.EventCategory LEFT OUTER JOIN "
    "EmpMast.dbo.EmpMast E ON E.PerNo = C.UserPerNo WHERE ReportFKey = :ReportFKey AND ItemFKey = "
    ":ItemFKey ORDER BY EventDateTime");

// The event time comes from the server's GetDate and not from the workstation, so rows entered at
// different machines follow the database's clock.
const QString InsertSQL = QStringLiteral(
    "INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ReportNumber, ItemFKey, ItemCategory, "
    "ItemType, ItemDescription, ReportType, UserPerNo, EventDateTime, EventCategory, Method, "
    "NICNumber, StateTrackingNumber, RequestID, ResponseID, ResponseMessageData) VALUES "
    "(:UniqueKey, :ReportKey, :ReportNumber, :ItemFKey, :ItemCategory, :ItemType, "
    ":ItemDescription, :ReportType, :UserPerNo, GetDate(), :EventCategory, :Method, :NICNumber, "
    ":StateTrackingNumber, :RequestID, :ResponseID, :ResponseMessageData)");

// The values in order to the parameters named (';' between names).
void SetParamValues(db::Query& AQuery, const QString& ANames, const QVariantList& AValues) {
    const QStringList names = ANames.split(u';');
    // A list shorter than the names gives an invalid QVariant for the rest: the names A;B;C with
    // the values 1 and 2 set C to an invalid value instead of reading past the end.
    for (int i = 0; i < names.size(); ++i)
        AQuery.ParamByName(names[i]).SetValue(AValues.value(i));
}

QString LoggedInPerNo() {
    return dtmAccess ? dtmAccess->GetLoginPERNO(dtmAccess->UserName()) : QString();
}

// The form's own keys, which the grid would otherwise take for itself.
bool IsFormKey(const QKeyEvent& AKey) {
    // The standard sequences cover shortcuts of the actions: copy is Ctrl+C for Clear Entry,
    // select all is Ctrl+A for Cancel Entry, paste is Ctrl+V for Validate Entry. An action given
    // another shortcut needs its key here too.
    return AKey.matches(QKeySequence::Copy) || AKey.matches(QKeySequence::SelectAll) ||
           AKey.matches(QKeySequence::Paste) || AKey.key() == Qt::Key_Insert ||
           AKey.key() == Qt::Key_Delete || AKey.key() == Qt::Key_Return ||
           AKey.key() == Qt::Key_Enter ||
           (AKey.modifiers() == Qt::ControlModifier && AKey.key() == Qt::Key_M);
}

}  // namespace

// Builds the controls and actions, then lets FormCreate read the configuration. The list stays
// closed, because the item and the connection are known only when ShowHistory is called.
TfrmCICList::TfrmCICList(QWidget* owner) : TOrvThemeForm(owner), qryCICList(this) {
    setObjectName(QStringLiteral("frmCICList"));
    setWindowTitle(QStringLiteral("CIC History"));
    setMinimumSize(520, 150);
    // Room for the six columns.
    resize(760, 320);

    qryCICList.setObjectName(QStringLiteral("qryCICList"));
    qryCICList.SetSQL(ListSQL);
    qryCICList.AddField(QStringLiteral("MethodName"), db::FieldType::String, 10,
                        db::FieldKind::Calculated);
    qryCICList.OnCalcFields = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("MethodName"))
            .SetAsString(CICEntryMethodName(static_cast<TCICEntryMethod>(
                d.FieldByName(QStringLiteral("Method")).AsInteger())));
    };
    qryCICList.AfterOpen = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("EventDateTime"))
            .SetDisplayFormat(QStringLiteral("m/d/yyyy hh:nn"));
    };
    // A row change by the user updates the actions; the form's own opening
    // and reading again update them once at their end.
    qryCICList.AfterScroll = [this](db::DataSet&) {
        if (isVisible() && !reading_) UpdateActions();
    };
    dtsCICList = new ui::DataSource(this, &qryCICList);
    dtsCICList->setObjectName(QStringLiteral("dtsCICList"));

    grdCICList = new ui::DBGrid(this);
    grdCICList->setObjectName(QStringLiteral("grdCICList"));
    grdCICList->SetDataSource(dtsCICList);
    grdCICList->SetReadOnly(true);
    grdCICList->SetRowSelect(true);
    grdCICList->SetColumns({{QStringLiteral("EventDateTime"), QStringLiteral("Date"), 16},
                            {QStringLiteral("EventCategoryName"), QStringLiteral("Action"), 18},
                            {QStringLiteral("MethodName"), QStringLiteral("Method"), 10},
                            {QStringLiteral("NICNumber"), QStringLiteral("NIC Number"), 10},
                            {QStringLiteral("UserFullName"), QStringLiteral("Name"), 20},
                            {QStringLiteral("Comments"), QStringLiteral("Comments"), 30}});
    grdCICList->installEventFilter(this);

    actEnterIntoCIC = AddNamedAction("actEnterIntoCIC", QStringLiteral("&Enter into CIC"),
                                     QKeySequence(Qt::Key_Insert));
    actModifyEntry = AddNamedAction("actModifyEntry", QStringLiteral("&Modify Entry"),
                                    QKeySequence(Qt::CTRL | Qt::Key_M));
    actClearEntry = AddNamedAction("actClearEntry", QStringLiteral("&Clear Entry"),
                                   QKeySequence(Qt::CTRL | Qt::Key_C));
    actCancelEntry = AddNamedAction("actCancelEntry", QStringLiteral("C&ancel Entry"),
                                    QKeySequence(Qt::CTRL | Qt::Key_A));
    actValidateEntry = AddNamedAction("actValidateEntry", QStringLiteral("&Validate Entry"),
                                      QKeySequence(Qt::CTRL | Qt::Key_V));
    actDelete = AddNamedAction("actDelete", QStringLiteral("&Delete"), QKeySequence(Qt::Key_Delete));
    actEditView = AddNamedAction("actEditView", QStringLiteral("Edit/&View"));
    actEditView->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});

    mnuCICAction = new QMenu(this);
    mnuCICAction->setObjectName(QStringLiteral("mnuCICAction"));
    popCICList = new QMenu(this);
    popCICList->setObjectName(QStringLiteral("popCICList"));
    // The button's menu and the context menu hold the same action objects, so one setEnabled in
    // UpdateActions reaches both.
    for (QAction* action :
         {actEnterIntoCIC, actModifyEntry, actClearEntry, actCancelEntry, actValidateEntry}) {
        mnuCICAction->addAction(action);
        popCICList->addAction(action);
    }
    popCICList->addSeparator();
    popCICList->addAction(actEditView);
    popCICList->addAction(actDelete);
    grdCICList->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in viewport coordinates, so mapping it through
    // the grid itself would shift the menu.
    connect(grdCICList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popCICList->popup(grdCICList->viewport()->mapToGlobal(at)); });

    grpCICEntryMethod = new QGroupBox(QStringLiteral("CIC Entry Method"), this);
    grpCICEntryMethod->setObjectName(QStringLiteral("grpCICEntryMethod"));
    rbManual = new QRadioButton(QStringLiteral("&Manual"), grpCICEntryMethod);
    rbManual->setObjectName(QStringLiteral("rbManual"));
    rbManual->setChecked(true);
    rbElectronic = new QRadioButton(QStringLiteral("&Electronic"), grpCICEntryMethod);
    rbElectronic->setObjectName(QStringLiteral("rbElectronic"));
    auto* methods = new QHBoxLayout(grpCICEntryMethod);
    methods->addWidget(rbManual);
    methods->addWidget(rbElectronic);

    const auto button = [this](const char* name, const QString& caption) {
        auto* result = new QPushButton(caption, this);
        result->setObjectName(QLatin1String(name));
        // Without this the dialog would let a button answer the Return key, which here belongs to
        // Edit/View.
        result->setAutoDefault(false);
        return result;
    };
    btnCICAction = button("btnCICAction", QStringLiteral("CIC &Action"));
    btnCICAction->setMenu(mnuCICAction);
    btnDelete = button("btnDelete", QStringLiteral("&Delete"));
    btnEditView = button("btnEditView", QStringLiteral("Edit/&View"));
    btnClose = button("btnClose", QStringLiteral("&Close"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(grpCICEntryMethod);
    buttons->addStretch();
    buttons->addWidget(btnCICAction);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnEditView);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdCICList, 1);
    layout->addLayout(buttons);

    const auto entry = [this](QAction* action, TCICEntryType type) {
        ui::ConnectUserAction(action, &QAction::triggered, this, [this, type] { DoCICAction(type); });
    };
    entry(actEnterIntoCIC, ctEnter);
    entry(actModifyEntry, ctModify);
    entry(actClearEntry, ctClear);
    entry(actCancelEntry, ctCancel);
    ui::ConnectUserAction(actValidateEntry, &QAction::triggered, this,
                          &TfrmCICList::actValidateEntryExecute);
    ui::ConnectUserAction(actDelete, &QAction::triggered, this, &TfrmCICList::actDeleteExecute);
    ui::ConnectUserAction(actEditView, &QAction::triggered, this,
                          &TfrmCICList::actEditViewExecute);
    // The buttons and the double click go through the actions, and triggering a disabled action
    // does nothing, so the rules in UpdateActions hold on these ways too.
    connect(btnDelete, &QPushButton::clicked, actDelete, &QAction::trigger);
    connect(btnEditView, &QPushButton::clicked, actEditView, &QAction::trigger);
    connect(grdCICList, &QAbstractItemView::doubleClicked, actEditView, &QAction::trigger);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(rbManual, &QRadioButton::clicked, this, &TfrmCICList::rbManualClick);
    connect(rbElectronic, &QRadioButton::clicked, this, &TfrmCICList::rbElectronicClick);

    FormCreate();
}

TfrmCICList::~TfrmCICList() {
    // Another instance must not clear the pointer to the one in use.
    if (frmCICList == this) frmCICList = nullptr;
}

// Electronic entry needs both the shared setting and a facade. FCICFacade is assigned only after
// the state code is set, so if that or the creation fails, FacadeReady stays false and
// CICEntryMethod answers manual.
void TfrmCICList::FormCreate() {
    FElectronicEntryEnabled =
        MastCfg().SharedIniReadBool(QStringLiteral("CIC.Entry"),
                                    QStringLiteral("ElectronicEntryEnabled"), false);
    FResponseTimeoutSeconds = MastCfg().SharedIniReadInteger(
        QStringLiteral("CIC.Entry"), QStringLiteral("ResponseTimeoutSeconds"), 60);
    const TWebServiceConfig services{QString()};
    FCICServiceEndpoint = services.URLs().value(wsCIC);
    FConfigServiceEndpoint = services.URLs().value(wsConfig);
    FMessagingServiceEndpoint = services.URLs().value(wsMessaging);
    FSwitchServiceEndpoint = services.URLs().value(wsSwitch);
    if (!FElectronicEntryEnabled) return;
    // Only EClrIncorrectVersionException is absorbed here; any other exception leaves the
    // constructor.
    try {
        std::shared_ptr<ICICFacade> facade =
            TCICFacade::Create(FCICServiceEndpoint, FConfigServiceEndpoint,
                               FMessagingServiceEndpoint, FSwitchServiceEndpoint);
        facade->SetStateCode(GetAgencyInfo(QStringLiteral("STATE")));
        FCICFacade = std::move(facade);
        // The login event can fire after this form is gone, so the callback holds a QPointer,
        // which turns null with the form, and not a bare this.
        if (dtmAccess)
            dtmAccess->AddAfterLoginEvent([form = QPointer<TfrmCICList>(this)](QObject*) {
                if (form) form->AfterLogin();
            });
        FCICEntryMethod = cmElectronic;
    } catch (const EClrIncorrectVersionException&) {
        // Electronic entry is unavailable; the user records by hand.
    }
}

void TfrmCICList::AfterLogin() {
    if (FCICFacade) FCICFacade->LogIn(dtmAccess->UserName(), dtmAccess->Password());
}

void TfrmCICList::SetConnection(TTvSQLDatabase* AValue) {
    FConnection = AValue;
    qryCICList.SetConnection(AValue);
}

bool TfrmCICList::FacadeReady() const {
    return FCICFacade && FCICFacade->IsInitialized();
}

// FCICEntryMethod is the user's wish; it counts only where electronic entry is switched on,
// allowed for this item type and ready. The wish itself is not changed, so after an item that
// forces manual entry the next one goes back to the chosen method.
TCICEntryMethod TfrmCICList::CICEntryMethod() const {
    return FElectronicEntryEnabled && AllowsElectronicEntry(ItemType) && FacadeReady()
               ? FCICEntryMethod
               : cmManual;
}

// The form is reused, so the callbacks and keys of the previous item are overwritten here; a field
// left out would keep its old value. This must happen before ShowModal, since showing already
// reads the list.
void TfrmCICList::ShowHistory(const TCICHistoryShowing& AShowing) {
    if (!frmCICList) throw Exception(QStringLiteral("The CIC history form does not exist"));
    TfrmCICList& form = *frmCICList;
    form.SetConnection(AShowing.Connection);
    form.ItemDescription = AShowing.Item.Description;
    form.ItemKey = AShowing.Item.Key;
    form.ItemCategory = AShowing.Item.Category;
    form.ItemType = AShowing.Item.Type;
    form.OnGetCICEntryData = AShowing.OnGetCICEntryData;
    form.ReportType = AShowing.ReportType;
    form.ReportKey = AShowing.ReportKey;
    form.ReportNumber = AShowing.ReportNumber;
    form.AccessLevel = AShowing.AccessLevel;
    form.AfterAdd = AShowing.AfterAdd;
    form.AfterEdit = AShowing.AfterEdit;
    form.AfterDelete = AShowing.AfterDelete;
    // Centres the form on the active window: with that window's centre at (959, 539) and a form of
    // 760 by 320, whose rect centre is (379, 159), it moves to (580, 380). With no other window
    // active this step leaves the position alone.
    if (QWidget* owner = QApplication::activeWindow(); owner && owner != &form)
        form.move(owner->geometry().center() - form.rect().center());
    ui::ShowModal(form);
}

// The list is read before the form and its grid show, and closed after they
// hid: a hidden grid takes what changed meanwhile once, when it shows.
void TfrmCICList::setVisible(bool visible) {
    if (visible && isHidden()) FormShow();
    TOrvThemeForm::setVisible(visible);
}

void TfrmCICList::FormShow() {
    {
        // The flag is restored at the end of the block even if the query throws; otherwise later
        // row changes would no longer update the actions.
        const QScopedValueRollback reading(reading_, true);
        qryCICList.Close();
        qryCICList.ParamByName(QStringLiteral("ReportFKey")).SetValue(ReportKey);
        qryCICList.ParamByName(QStringLiteral("ItemFKey")).SetValue(ItemKey);
        qryCICList.Open();
        qryCICList.Last();
    }
    UpdateActions();
    // An unknown category is left out of the title, and trimming removes the blank that would
    // stand in its place: the description "Red bike" alone gives "CIC History - Red bike".
    const QString category = ItemCategory == ccUnknown ? QString() : CICItemCategoryName(ItemCategory);
    const QString item = (category + u' ' + ItemDescription.trimmed()).trimmed();
    setWindowTitle(item.isEmpty() ? QStringLiteral("CIC History")
                                  : QStringLiteral("CIC History - ") + item);
}

void TfrmCICList::done(int result) {
    TOrvThemeForm::done(result);
    qryCICList.Close();
}

// Asks the server and does not judge by the rows on the screen, so FConnection must be set. A null
// answer counts as not entered.
bool TfrmCICList::IsItemEntered() {
    return DBSelectValue(*FConnection,
                         QStringLiteral("SELECT EnteredInCIC FROM dbo.fntv_IsItemEnteredInCIC(:ItemKey)"),
                         {ItemKey})
        .toBool();
}

// Changes need full access, and the item's state splits the entries: Enter is open while the item
// is not entered, the other four while it is. With LA a row can be opened, but the details form
// lets nothing be edited. Each call queries the database through IsItemEntered.
void TfrmCICList::UpdateActions() {
    const bool full = AccessLevel == u"FA";
    const bool entered = IsItemEntered();
    const bool rows = qryCICList.Active() && !qryCICList.IsEmpty();
    btnCICAction->setEnabled(full);
    actEnterIntoCIC->setEnabled(full && !entered);
    for (QAction* action : {actModifyEntry, actClearEntry, actCancelEntry, actValidateEntry})
        action->setEnabled(full && entered);
    actDelete->setEnabled(full && rows);
    btnDelete->setEnabled(actDelete->isEnabled());
    actEditView->setEnabled((full || AccessLevel == u"LA") && rows);
    btnEditView->setEnabled(actEditView->isEnabled());
    grpCICEntryMethod->setVisible(FElectronicEntryEnabled && AllowsElectronicEntry(ItemType) &&
                                  full);
    // Checking a button in code emits no clicked signal, so showing Manual as a fallback does not
    // overwrite the method the user chose.
    rbElectronic->setEnabled(FacadeReady());
    (CICEntryMethod() == cmElectronic ? rbElectronic : rbManual)->setChecked(true);
}

// A click on Manual counts as a choice only where Electronic was available too.
void TfrmCICList::rbManualClick() {
    if (grpCICEntryMethod->isVisible() && rbElectronic->isEnabled()) FCICEntryMethod = cmManual;
}

void TfrmCICList::rbElectronicClick() {
    FCICEntryMethod = cmElectronic;
}

// Takes one entry from the choice of method to its row. By hand it goes straight to
// AddHistoryEntry; electronically it first needs the data callback to leave proceed set and then a
// reply, and without either no row is written. The list is refreshed in each case.
void TfrmCICList::DoCICAction(TCICEntryType AEntryType) {
    bool proceed = true;
    TCICEntryMethod method = CICEntryMethod();
    std::shared_ptr<ICICMessage> reply;
    if (method == cmElectronic) {
        const TCICQueryType queryType = CICQueryType(ItemType, AEntryType);
        // An item and action without a query type are recorded by hand even if Electronic was
        // chosen.
        if (queryType == TCICQueryType::qtUnknown) {
            method = cmManual;
        } else {
            TCICEntryDictionary data;
            if (OnGetCICEntryData) OnGetCICEntryData(ItemKey, AEntryType, data, proceed);
            data.CopyToIDictionary(FCICFacade->ParamStringDictionary());
            if (proceed) {
                reply = FCICFacade->PopUpQueryViewWait(static_cast<uint32_t>(winId()), queryType,
                                                       FResponseTimeoutSeconds);
                proceed = reply != nullptr;
            }
        }
    }
    if (proceed) AddHistoryEntry(AEntryType, method, reply);
    RefreshList();
}

// A validation is recorded by hand and without a reply, whatever method is chosen.
void TfrmCICList::actValidateEntryExecute() {
    AddHistoryEntry(ctValidate, cmManual, nullptr);
    RefreshList();
}

// The row is inserted before the dialog because the details form loads it by key. An electronic
// row stays, and gets its audit, even if the details were cancelled. The details get no edit
// callback, so changes made there fall under the AfterAdd audit alone.
void TfrmCICList::AddHistoryEntry(TCICEntryType AEntryType, TCICEntryMethod AMethod,
                                  const std::shared_ptr<ICICMessage>& AReply) {
    const QString key = InsertHistoryEntry(AEntryType, AMethod, AReply);
    const bool confirmed =
        TfrmCICInfo::Create_ViewCICEntry(key, ReportType, AccessLevel, *FConnection, nullptr);
    if (!confirmed && AMethod != cmElectronic) {
        // A manual action whose details were cancelled leaves no row.
        DeleteRecords(*FConnection, {QStringLiteral("CIC_Entry")},
                      QStringLiteral("UniqueKey = :UniqueKey"), {key});
        return;
    }
    // CurrentEntryInfo reads the list's current row, so the list must be read again and placed on
    // the new key first; otherwise the audit would describe another row.
    RefreshList();
    if (!qryCICList.Locate(QStringLiteral("UniqueKey"), key))
        throw EDatabaseError(
            QStringLiteral("CIC_Entry record not found for UniqueKey \"%1\"").arg(key));
    if (!AfterAdd) return;
    const TCICEntryWrite audit = AfterAdd(CurrentEntryInfo());
    if (audit)
        PostInTransaction(*FConnection,
                          {std::function<void()>([this, &audit] { audit(*FConnection); })});
}

QString TfrmCICList::InsertHistoryEntry(TCICEntryType AEntryType, TCICEntryMethod AMethod,
                                        const std::shared_ptr<ICICMessage>& AReply) {
    const QString key = CreateUniqueKey();
    db::Query insert;
    insert.SetConnection(FConnection);
    insert.SetSQL(InsertSQL);
    // Each parameter is cleared first, since five of them, the reply's two identifiers, its text
    // and the two tracking numbers, are filled only when there is a reply.
    for (int i = 0; i < insert.Params().Count(); ++i)
        insert.Params()[i].Clear();
    // A manual entry stores 0 as its item type, and the details form hides that line for it; an
    // electronic one stores the item's own type.
    SetParamValues(insert,
                   QStringLiteral("UniqueKey;ReportKey;ReportNumber;ItemFKey;ItemCategory;ItemType;"
                                  "ItemDescription;ReportType;UserPerNo;EventCategory;Method"),
                   {key, ReportKey, ReportNumber, ItemKey, static_cast<int>(ItemCategory),
                    AMethod == cmElectronic ? static_cast<int>(ItemType) : 0, ItemDescription,
                    CICReportTypeCode(ReportType), LoggedInPerNo(), CICEventCategory(AEntryType),
                    static_cast<int>(AMethod)});
    // RequestID and ResponseID are what the details form joins on to find the raw messages, while
    // the data become the response text shown there. The two numbers need a tag set, which a reply
    // may lack.
    if (AReply) {
        SetParamValues(insert, QStringLiteral("RequestID;ResponseID;ResponseMessageData"),
                       {AReply->RequestID(), AReply->ResponseID(), AReply->Data()});
        if (const std::shared_ptr<ICICTagSet> tags = AReply->TagSet())
            SetParamValues(insert, QStringLiteral("NICNumber;StateTrackingNumber"),
                           {tags->GetTag(QStringLiteral("NCICNumber"))->AsString(),
                            tags->GetTag(QStringLiteral("FCICProcessControlNumber"))->AsString()});
    }
    insert.ExecSQL();
    return key;
}

// The item's fields come from the current showing, the action and comments from the current row,
// so the list must be open and stand on the row meant.
std::shared_ptr<ICICEntryInfo> TfrmCICList::CurrentEntryInfo() const {
    return std::make_shared<TCICEntryInfo>(
        ItemKey, ItemCategory, ItemDescription,
        EntryTypeOfEventCategory(qryCICList.FieldByName(QStringLiteral("EventCategory")).Value(),
                                 ctUnknown),
        qryCICList.FieldByName(QStringLiteral("Comments")).AsString());
}

// Keeps the position, where FormShow goes to the last row. UpdateActions follows because a row
// added or deleted may alter whether the item counts as entered.
void TfrmCICList::RefreshList() {
    {
        const QScopedValueRollback reading(reading_, true);
        RefreshDataSetKeepPosition(qryCICList);
    }
    UpdateActions();
}

void TfrmCICList::actDeleteExecute() {
    if (!qryCICList.Active() || qryCICList.IsEmpty()) return;
    if (core::MessageDlg(QStringLiteral("Delete CIC history record?"), core::MsgDlgType::Warning,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    // The key and the entry's data are taken while the row is still current. AfterDelete is called
    // before the deletion, in spite of its name; only the function it returns runs afterwards,
    // inside the transaction.
    const std::shared_ptr<ICICEntryInfo> info = CurrentEntryInfo();
    const QString key = qryCICList.FieldByName(QStringLiteral("UniqueKey")).AsString();
    const TCICEntryWrite audit = AfterDelete ? AfterDelete(info) : nullptr;
    // The row goes under its record lock, with its audit row or not at all.
    const std::function<void()> remove = [this, &key] {
        DeleteRecords(*FConnection, {QStringLiteral("CIC_Entry")},
                      QStringLiteral("UniqueKey = :UniqueKey"), {key});
    };
    const std::function<void()> record = [this, &audit] {
        if (audit) audit(*FConnection);
    };
    PostInTransaction(*FConnection, {remove, record});
    RefreshList();
}

void TfrmCICList::actEditViewExecute() {
    if (!qryCICList.Active() || qryCICList.IsEmpty()) return;
    // A user with LA arrives here too and finds the details read-only. The dialog's result is
    // ignored and the list refreshed either way.
    TfrmCICInfo::Create_ViewCICEntry(qryCICList.FieldByName(QStringLiteral("UniqueKey")).AsString(),
                                     ReportType, AccessLevel, *FConnection, AfterEdit);
    RefreshList();
}

bool TfrmCICList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdCICList &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
        IsFormKey(*static_cast<QKeyEvent*>(event))) {
        // Not overridden: the form's shortcut takes the key.
        event->ignore();
        // A key press arrives here when no enabled action took it as a shortcut, for example
        // Delete on an empty list. Returning true keeps it from the grid; a shortcut override
        // still goes on to the grid.
        return event->type() == QEvent::KeyPress;
    }
    return TOrvThemeForm::eventFilter(watched, event);
}

void InstallCICHistoryForms() {
    // The creator gives up ownership with release, so the form belongs to whoever calls the hook,
    // while frmCICList only remembers it. ShowHistory throws if it runs before a form was created.
    CreateCICListForm.Install([]() -> QWidget* {
        auto form = std::make_unique<TfrmCICList>();
        frmCICList = form.get();
        return form.release();
    });
    ShowCICList.Install(&TfrmCICList::ShowHistory);
    ViewCICEntry.Install(&TfrmCICInfo::Create_ViewCICEntry);
}
