/*
 * Shows one CIC_Entry row in a modal dialog and writes the user's changes back.
 * Create_ViewCICEntry fills the form's fields and shows it; the show opens both queries and lets
 * Arrange decide, from the access level and the row's Method, which controls can change anything.
 * Close pushes pending text into the row and posts it with its audit write in one transaction,
 * while the other ways out drop the edit in done. The key, access level and connection must
 * therefore be in place before the form is shown.
 */
#include "outside/fmCICInfo.h"

#include "foundation/TvSQLDatabase.h"
#include "foundation/utChoices.h"
#include "foundation/utDataRoutines.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"
#include "platform/ui/UserAction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Include is selected but not used as a filter, so Arrange can find the wording of a row's action
// whatever that choice's Include value is.
const QString ChoicesSQL = QStringLiteral(
    "SELECT ChoiceID, LongDescr, Include, GroupID FROM Cfg.dbo.CfgChoices WITH (NOLOCK) WHERE "
    "GroupID = 105 ORDER BY Priority, LongDescr");

// The joins are outer ones because a row need not have a matching employee, request or reply: an
// entry recorded by hand carries no RequestID or ResponseID, and an inner join would make it
// vanish from the dialog.
const QString EntrySQL = QStringLiteral(
    "SELECT C.ReportFKey, C.ReportNumber, C.ItemFKey, C.ItemCategory, C.ItemType, "
    "C.ItemDescription, C.UserPerNo, C.EventDateTime, C.EventCategory, C.Comments, C.NICNumber, "
    "C.StateTrackingNumber, C.ResponseMessageData, C.Method, C.UniqueKey, UserFullName = E.[Name], "
    "RequestMessage = Q.RawData, ResponseMessage = R.RawCICReturn FROM CIC_Entry C WITH (NOLOCK) "
    "LEFT JOIN EmpMast.dbo.EmpMast E WITH (NOLOCK) ON E.PerNo = C.UserPerNo LEFT JOIN "
    "TervalaCOM.dbo.CICRequests Q WITH (NOLOCK) ON Q.UniqueKey = C.RequestID LEFT JOIN "
    "TervalaCOM.dbo.CICReplies R WITH (NOLOCK) ON R.UniqueKey = C.ResponseID WHERE C.UniqueKey = "
    ":Uniquekey");

template <typename Control>
Control* Bound(QWidget* parent, const char* name, ui::DataSource* source, const char* field) {
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    control->SetDataSource(source);
    control->SetDataField(QLatin1String(field));
    return control;
}

// Stands apart from Bound because this control's constructor also wants a kind. The date editor
// and the time editor are both tied to EventDateTime, so they work on one and the same value.
ui::DBDateTimeEdit* DateTimeEdit(QWidget* parent, const char* name, ui::DataSource* source,
                                 ui::DBDateTimeEdit::Kind kind) {
    auto* control = new ui::DBDateTimeEdit(kind, parent);
    control->setObjectName(QLatin1String(name));
    control->SetDataSource(source);
    control->SetDataField(QStringLiteral("EventDateTime"));
    return control;
}

}  // namespace

// Builds the controls and wires the signals but opens no query, because the connection and the
// row's key arrive only after construction.
TfrmCICInfo::TfrmCICInfo(QWidget* owner) : TOrvThemeForm(owner), qryCICEntry(this), qryChoices(this) {
    setObjectName(QStringLiteral("frmCICInfo"));
    setWindowTitle(QStringLiteral("CIC Entry Details"));
    setMinimumSize(578, 450);

    qryChoices.setObjectName(QStringLiteral("qryChoices"));
    qryChoices.SetReadOnly(true);
    qryChoices.SetSQL(ChoicesSQL);
    qryCICEntry.setObjectName(QStringLiteral("qryCICEntry"));
    qryCICEntry.SetSQL(EntrySQL);
    qryCICEntry.AddField(QStringLiteral("MethodName"), db::FieldType::String, 10,
                         db::FieldKind::Calculated);
    qryCICEntry.AddField(QStringLiteral("ItemTypeName"), db::FieldType::String, 20,
                         db::FieldKind::Calculated);
    qryCICEntry.OnCalcFields = [](db::DataSet& d) {
        const auto number = [&d](const char* name) {
            return d.FieldByName(QLatin1String(name)).AsInteger();
        };
        d.FieldByName(QStringLiteral("MethodName"))
            .SetAsString(CICEntryMethodName(static_cast<TCICEntryMethod>(number("Method"))));
        // The number is checked before the cast, so a stored value outside the range from
        // ciUnknown to ciWantedPerson shows as an empty text. A type added after ciWantedPerson
        // stays blank until this bound moves.
        const int type = number("ItemType");
        d.FieldByName(QStringLiteral("ItemTypeName"))
            .SetAsString(type >= ciUnknown && type <= ciWantedPerson
                             ? CICItemTypeName(static_cast<TCICItemType>(type))
                             : QString());
    };
    qryCICEntry.AfterOpen = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("EventDateTime"))
            .SetDisplayFormat(QStringLiteral("m/d/yyyy hh:nn"));
    };
    dtsCICEntry = new ui::DataSource(this, &qryCICEntry);
    dtsChoices = new ui::DataSource(this, &qryChoices);

    pgcCICInfo = new QTabWidget(this);
    pgcCICInfo->setObjectName(QStringLiteral("pgcCICInfo"));
    tsDetails = new QWidget;
    tsDetails->setObjectName(QStringLiteral("tsDetails"));
    tsMessages = new QWidget;
    tsMessages->setObjectName(QStringLiteral("tsMessages"));
    pgcCICInfo->addTab(tsDetails, QStringLiteral("Details"));
    pgcCICInfo->addTab(tsMessages, QStringLiteral("Messages"));

    QWidget* d = tsDetails;
    txtReportNumber = Bound<ui::DBText>(d, "txtReportNumber", dtsCICEntry, "ReportNumber");
    txtCICDate = Bound<ui::DBText>(d, "txtCICDate", dtsCICEntry, "EventDateTime");
    dtpCICDate = DateTimeEdit(d, "dtpCICDate", dtsCICEntry, ui::DBDateTimeEdit::Kind::Date);
    dtpCICTime = DateTimeEdit(d, "dtpCICTime", dtsCICEntry, ui::DBDateTimeEdit::Kind::Time);
    dlcCICAction = Bound<ui::DBLookupCombo>(d, "dlcCICAction", dtsCICEntry, "EventCategory");
    dlcCICAction->SetListDataSet(&qryChoices);
    dlcCICAction->SetKeyField(QStringLiteral("ChoiceID"));
    dlcCICAction->SetListField(QStringLiteral("LongDescr"));
    dlcCICAction->SetTag(105);
    lblCICAction = new QLabel(d);
    lblCICAction->setObjectName(QStringLiteral("lblCICAction"));
    txtUserName = Bound<ui::DBText>(d, "txtUserName", dtsCICEntry, "UserFullName");
    txtDescription = Bound<ui::DBText>(d, "txtDescription", dtsCICEntry, "ItemDescription");
    txtMethod = Bound<ui::DBText>(d, "txtMethod", dtsCICEntry, "MethodName");
    txtItemType = Bound<ui::DBText>(d, "txtItemType", dtsCICEntry, "ItemTypeName");
    edtNICNumber = Bound<ui::DBEdit>(d, "edtNICNumber", dtsCICEntry, "NICNumber");
    edtNICNumber->SetUpperCase(true);
    edtNICNumber->setMaxLength(10);
    edtStateTrackingNumber =
        Bound<ui::DBEdit>(d, "edtStateTrackingNumber", dtsCICEntry, "StateTrackingNumber");
    edtStateTrackingNumber->SetUpperCase(true);
    edtStateTrackingNumber->setMaxLength(10);
    edtComments = Bound<ui::DBEdit>(d, "edtComments", dtsCICEntry, "Comments");
    edtComments->setMaxLength(100);
    memResponseMessage = Bound<ui::DBMemo>(d, "memResponseMessage", dtsCICEntry,
                                           "ResponseMessageData");
    // A scroll area gets the mouse's context menu events on its viewport and not on the memo
    // itself, so the filter is installed there.
    memResponseMessage->viewport()->installEventFilter(this);

    auto* date = new QHBoxLayout;
    date->addWidget(txtCICDate);
    date->addWidget(dtpCICDate);
    date->addWidget(dtpCICTime);
    date->addStretch();
    auto* action = new QHBoxLayout;
    action->addWidget(dlcCICAction, 1);
    action->addWidget(lblCICAction, 1);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Report Number"), txtReportNumber);
    fields->addRow(QStringLiteral("CIC Date"), date);
    fields->addRow(QStringLiteral("CIC Action"), action);
    fields->addRow(QStringLiteral("User Name"), txtUserName);
    fields->addRow(QStringLiteral("Description"), txtDescription);
    fields->addRow(QStringLiteral("CIC Entry Method"), txtMethod);
    lblItemType = new QLabel(QStringLiteral("Item Type"), d);
    lblItemType->setObjectName(QStringLiteral("lblItemType"));
    fields->addRow(lblItemType, txtItemType);
    fields->addRow(QStringLiteral("NIC Number"), edtNICNumber);
    fields->addRow(QStringLiteral("State Tracking Number"), edtStateTrackingNumber);
    fields->addRow(QStringLiteral("Extradition limits/distance/comments"), edtComments);
    auto* details = new QVBoxLayout(d);
    details->addLayout(fields);
    details->addWidget(new QLabel(QStringLiteral("Response Message"), d));
    details->addWidget(memResponseMessage, 1);

    memRequestMessageXML = new QPlainTextEdit(tsMessages);
    memRequestMessageXML->setObjectName(QStringLiteral("memRequestMessageXML"));
    memResponseMessageXML = new QPlainTextEdit(tsMessages);
    memResponseMessageXML->setObjectName(QStringLiteral("memResponseMessageXML"));
    auto* splitter = new QSplitter(Qt::Vertical, tsMessages);
    for (auto [caption, memo] : {std::pair{"Request Message XML", memRequestMessageXML},
                                 std::pair{"Response Message XML", memResponseMessageXML}}) {
        memo->setReadOnly(true);
        memo->setLineWrapMode(QPlainTextEdit::NoWrap);
        auto* pane = new QWidget(splitter);
        auto* box = new QVBoxLayout(pane);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(new QLabel(QLatin1String(caption), pane));
        box->addWidget(memo);
        splitter->addWidget(pane);
    }
    (new QVBoxLayout(tsMessages))->addWidget(splitter);

    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pgcCICInfo, 1);
    layout->addLayout(buttons);

    ui::ConnectUserAction(btnClose, &QPushButton::clicked, this, &TfrmCICInfo::btnCloseClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The combo's list is prepared on entering and restored on leaving. The form can also close
    // while the combo still has the focus, which is why done calls RestoreLookupFilter once more.
    connect(dlcCICAction, &ui::DBLookupCombo::Enter, this,
            [this] { PrepareLookupComboDropDown(*dlcCICAction); });
    connect(dlcCICAction, &ui::DBLookupCombo::Exit, this, [] { RestoreLookupFilter(); });
    // Backspace or the period key empties the action. The field may change only while the row is
    // in edit state, so if Edit refuses, the row stays as it was.
    connect(dlcCICAction, &ui::DBLookupCombo::KeyUp, this,
            [this](int key, Qt::KeyboardModifiers) {
                if (key != Qt::Key_Backspace && key != Qt::Key_Period) return;
                if (dtsCICEntry->Edit())
                    qryCICEntry.FieldByName(QStringLiteral("EventCategory")).Clear();
            });
}

TfrmCICInfo::~TfrmCICInfo() = default;

// Every field is set before ShowModal because showing the form already runs FormShow, which reads
// the connection and the key. An empty AAfterEdit is allowed and means that saving writes no audit
// row.
bool TfrmCICInfo::Create_ViewCICEntry(const QString& AUniqueKey, TCICReportType AReportType,
                                      const QString& AAccessLevel, TTvSQLDatabase& AConnection,
                                      const TCICEntryEvent& AAfterEdit) {
    TfrmCICInfo form;
    form.FUniqueKey = AUniqueKey;
    form.FReportType = AReportType;
    form.FAccessLevel = AAccessLevel;
    form.FConnection = &AConnection;
    form.FAfterEdit = AAfterEdit;
    return ui::ShowModal(form) == QDialog::Accepted;
}

// Copies the text token by token from a reader to an auto-formatting writer. The result is all or
// nothing: a text that breaks off halfway has by then filled part of the output, but the error
// makes the function return the whole input instead.
QString TfrmCICInfo::IndentXml(const QString& AText) {
    QString indented;
    QXmlStreamReader reader(AText);
    // Names keep the prefixes they were written with.
    reader.setNamespaceProcessing(false);
    QXmlStreamWriter writer(&indented);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError()) break;
        // Blank text between elements gives way to the writer's own layout,
        // and a text without a declaration gets none.
        if (reader.isWhitespace() ||
            (reader.isStartDocument() && reader.documentVersion().isEmpty()))
            continue;
        writer.writeCurrentToken(reader);
    }
    return reader.hasError() ? AText : indented.trimmed();
}

// A spontaneous show comes from the window system, for example when a minimised window is
// restored. Reading again then would close the query and lose an edit in progress, so only a show
// made by the program loads the row.
void TfrmCICInfo::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

// Arrange comes last because it reads the entry's Method and looks the action up in the choices,
// so both queries must be open by then.
void TfrmCICInfo::FormShow() {
    qryChoices.Close();
    qryChoices.SetConnection(FConnection);
    qryChoices.Open();
    qryCICEntry.Close();
    qryCICEntry.SetConnection(FConnection);
    qryCICEntry.ParamByName(QStringLiteral("Uniquekey")).SetValue(FUniqueKey);
    qryCICEntry.Open();
    // The date's pattern is set once the fields exist: the controls read again.
    qryCICEntry.DisableControls();
    qryCICEntry.EnableControls();
    memRequestMessageXML->setPlainText(
        IndentXml(qryCICEntry.FieldByName(QStringLiteral("RequestMessage")).AsString()));
    memResponseMessageXML->setPlainText(
        IndentXml(qryCICEntry.FieldByName(QStringLiteral("ResponseMessage")).AsString()));
    Arrange();
}

// Reads the current row, so it may be called only while qryCICEntry is open.
bool TfrmCICInfo::IsElectronic() const {
    return qryCICEntry.FieldByName(QStringLiteral("Method")).AsInteger() == cmElectronic;
}

// Two flags give three cases. Full access to a manual row opens every editor; full access to an
// electronic row leaves just the NIC number, the tracking number and the comments open; without
// full access everything is read-only.
void TfrmCICInfo::Arrange() {
    const bool full = FAccessLevel == u"FA";
    const bool readOnly = !full || IsElectronic();
    txtCICDate->setVisible(readOnly);
    dtpCICDate->setVisible(!readOnly);
    dtpCICTime->setVisible(!readOnly);
    dlcCICAction->setVisible(!readOnly);
    lblCICAction->setVisible(readOnly);
    QVariant description;
    // The label stands in for the combo where the action cannot be changed. If the row's
    // EventCategory matches no choice, description stays invalid and the label is empty.
    if (qryChoices.Locate(QStringLiteral("ChoiceID"),
                          qryCICEntry.FieldByName(QStringLiteral("EventCategory")).Value()))
        description = qryChoices.FieldByName(QStringLiteral("LongDescr")).Value();
    lblCICAction->setText(description.toString());
    for (ui::DBEdit* edit : {edtNICNumber, edtStateTrackingNumber, edtComments})
        edit->setReadOnly(!full);
    memResponseMessage->setReadOnly(readOnly);
    memResponseMessage->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    memResponseMessage->setFrameShape(readOnly ? QFrame::NoFrame : QFrame::StyledPanel);
    QFont font = memResponseMessage->font();
    font.setBold(readOnly);
    memResponseMessage->setFont(font);
    QPalette palette = memResponseMessage->palette();
    palette.setColor(QPalette::Base, palette.color(readOnly ? QPalette::Window : QPalette::Base));
    memResponseMessage->setPalette(palette);
    lblItemType->setVisible(IsElectronic());
    txtItemType->setVisible(IsElectronic());
    // The messages page stays out of reach until eventFilter brings the tab bar back.
    pgcCICInfo->tabBar()->hide();
    pgcCICInfo->setCurrentWidget(tsDetails);
}

bool TfrmCICInfo::eventFilter(QObject* watched, QEvent* event) {
    // The mouse's context menu of the reply with exactly Ctrl and Alt held.
    if (memResponseMessage && watched == memResponseMessage->viewport() &&
        event->type() == QEvent::ContextMenu) {
        const auto* menu = static_cast<QContextMenuEvent*>(event);
        // The modifiers are compared for equality, so Shift held in addition does not count. On a
        // manual row the event goes on to the memo as usual.
        if (menu->reason() == QContextMenuEvent::Mouse &&
            menu->modifiers() == (Qt::ControlModifier | Qt::AltModifier) && IsElectronic()) {
            pgcCICInfo->tabBar()->show();
            pgcCICInfo->setCurrentWidget(tsMessages);
            return true;
        }
    }
    return TOrvThemeForm::eventFilter(watched, event);
}

void TfrmCICInfo::btnCloseClick() {
    // Without an edit in progress nothing is posted and no audit row is written; the dialog just
    // accepts.
    if (dtsCICEntry->Editing()) {
        // Enter can trigger this default button while the caret is still in a field, so text that
        // has not yet reached the row is pushed into it before the values are read.
        for (ui::DBEdit* edit : {edtNICNumber, edtStateTrackingNumber, edtComments})
            edit->UpdateRecord();
        memResponseMessage->UpdateRecord();
        TCICEntryWrite audit;
        // The audit write is prepared after UpdateRecord, so it describes the row as it will be
        // saved. FAfterEdit may return an empty function, and then record does nothing.
        if (FAfterEdit) {
            const auto value = [this](const char* name) {
                return qryCICEntry.FieldByName(QLatin1String(name)).Value();
            };
            audit = FAfterEdit(std::make_shared<TCICEntryInfo>(
                value("ItemFKey").toString(),
                static_cast<TCICItemCategory>(value("ItemCategory").toInt()),
                value("ItemDescription").toString(),
                EntryTypeOfEventCategory(value("EventCategory"), ctUnknown),
                value("Comments").toString()));
        }
        // The row and its audit row commit together or not at all.
        const std::function<void()> record = [this, &audit] {
            if (audit) audit(*FConnection);
        };
        // An exception here skips accept, so the dialog is not reported as confirmed when its row
        // was not saved.
        PostInTransaction(*FConnection, {qryCICEntry, record});
    }
    accept();
}

// Accept and reject both end here, as do Escape and the window's close button, so an unsaved edit
// is cancelled on each way out but Close. The cancel must come before the query is closed.
void TfrmCICInfo::done(int result) {
    if (result != Accepted && dtsCICEntry->Editing()) qryCICEntry.Cancel();
    RestoreLookupFilter();
    qryCICEntry.Close();
    TOrvThemeForm::done(result);
}
