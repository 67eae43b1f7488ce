/*
 * Takes one dataset row through view, edit and save or cancel, as a base for concrete editors.
 * ShowRow runs the form modally; the first show calls the derived FormShow and, for a new row,
 * goes straight to EnterEditMode. From there btnExitClick posts and btnCancelClick drops the edit,
 * and both leave through done. AddRow wraps this for new rows: the row is posted first and deleted
 * again if the form was not accepted. The edit state lives in the shared dataset, not in the form.
 */
#include "supplements/fmOFF_RowEditor.h"

#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void ShowError(const QString& message) {
    core::MessageDlg(message, core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // A dialog's push buttons are auto-default unless told otherwise, and Enter could then press
    // one instead of moving the focus.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TfrmOFF_RowEditor::TfrmOFF_RowEditor(QWidget* owner, TTvMSQuery& ARows, ui::DataSource& ASource,
                                     const QString& ATable)
    : TOrvThemeForm(owner), rows_(ARows), source_(ASource), table_(ATable) {
    SetKeyPreview(true);
    PanelEDIT = new QWidget(this);
    PanelEDIT->setObjectName(QStringLiteral("PanelEDIT"));
    PanelEDIT->setEnabled(false);
    btnEdit = Button(this, "btnEdit", QStringLiteral("&Edit"));
    btnCancel = Button(this, "btnCancel", QStringLiteral("&Cancel Changes"));
    btnCancel->setEnabled(false);
    btnExit = Button(this, "btnExit", QStringLiteral("E&xit"));
    sbErrorsAndWarnings = NewValidationIndicator(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sbErrorsAndWarnings);
    buttons->addStretch();
    for (QPushButton* b : {btnEdit, btnCancel, btnExit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PanelEDIT, 1);
    layout->addLayout(buttons);
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] { btnExitClick(); });
    connect(sbErrorsAndWarnings, &QToolButton::clicked, this, [] {
        if (frmValidationRulesMsg) frmValidationRulesMsg->ShowForm(false);
    });
}

TfrmOFF_RowEditor::~TfrmOFF_RowEditor() {
    // A form destroyed in mid-edit must not leave the shared dataset in edit state. The module is
    // tested first because rows_ belongs to it and is gone when it is.
    if (dtmOffense && Editing()) rows_.Cancel();
}

bool TfrmOFF_RowEditor::Editing() const {
    const db::DataSetState state = rows_.State();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

ui::DBEdit* TfrmOFF_RowEditor::Edit(QWidget* AParent, const char* AName, const char* AField) {
    auto* edit = new ui::DBEdit(AParent);
    edit->setObjectName(QLatin1String(AName));
    edit->SetDataSource(&source_);
    edit->SetDataField(QLatin1String(AField));
    edit->SetUpperCase(true);
    const int width = ColumnWidth(dtmOffense->dbOffense, table_, QLatin1String(AField));
    // A width of zero or less sets no limit; a column 20 wide gives an edit of at most 20
    // characters.
    if (width > 0) edit->setMaxLength(width);
    return edit;
}

ui::DBComboBox* TfrmOFF_RowEditor::CodeList(QWidget* AParent, const char* AName, const char* AField,
                                            const QString& ALookupName) {
    auto* combo = new ui::DBComboBox(AParent);
    combo->setObjectName(QLatin1String(AName));
    combo->setEditable(false);
    QStringList items;
    dtmOffense->LoadDBLookupComboBoxWithMFCfgLookupChoices(items, ALookupName);
    // The text before the first tab becomes the item's first part, in upper case, and all after it
    // the second: "Red", a tab and "RD" give "RED" and "RD". A line without a tab gets an empty
    // second part.
    for (const QString& line : items)
        combo->AddItem(line.section(u'\t', 0, 0).toUpper(), line.section(u'\t', 1));
    combo->SetDataSource(&source_);
    combo->SetDataField(QLatin1String(AField));
    return combo;
}

void TfrmOFF_RowEditor::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // Only the first show counts: a later one would run the derived steps again and put a new row
    // back into edit.
    if (event->spontaneous() || shown_) return;
    shown_ = true;
    ValidationEditorShown(this, sbErrorsAndWarnings);
    FormShow();
    if (FIsNew) EnterEditMode();
}

void TfrmOFF_RowEditor::EnterEditMode() {
    if (!Editing()) {
        try {
            rows_.Edit();
        } catch (const Exception& e) {
            // A row locked elsewhere: its holder is named, and view mode stays.
            ShowError(e.Message());
            return;
        }
    }
    PanelEDIT->setEnabled(true);
    btnExit->setText(QStringLiteral("Save and E&xit"));
    btnEdit->setEnabled(false);
    btnCancel->setEnabled(true);
    if (QWidget* first = FirstEditControl()) first->setFocus();
}

void TfrmOFF_RowEditor::btnEditClick() {
    if (!ReportEditorHost() || !ReportEditorHost()->CAN_EDIT(false)) return;
    EnterEditMode();
}

void TfrmOFF_RowEditor::btnExitClick() {
    if (Editing()) {
        // The focused control's pending text goes into this save.
        QWidget* focused = focusWidget();
        if (focused) focused->clearFocus();
        try {
            PostInTransaction(dtmOffense->dbOffense, {rows_});
        } catch (const Exception& e) {
            // The typed values stay for another try or a cancel.
            ShowError(e.Message());
            if (focused) focused->setFocus();
            return;
        }
    }
    // In view mode there is nothing to post, and leaving still counts as accepted.
    done(QDialog::Accepted);
}

void TfrmOFF_RowEditor::btnCancelClick() {
    if (Editing()) rows_.Cancel();
    // This calls done directly, since reject is overridden to save and exit.
    done(QDialog::Rejected);
}

bool TfrmOFF_RowEditor::FormKeyDown(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    return TOrvThemeForm::FormKeyDown(event);
}

void TfrmOFF_RowEditor::done(int result) {
    // Balances ValidationEditorShown from the first show, whichever way the form is left.
    ValidationEditorClosed(sbErrorsAndWarnings);
    TOrvThemeForm::done(result);
}

bool TfrmOFF_RowEditor::ShowRow(bool AIsNew) {
    FIsNew = AIsNew;
    return ui::ShowModal(*this) == QDialog::Accepted;
}

bool TfrmOFF_RowEditor::AddRow(TTvMSQuery& ARows, const QString& ATable, const QString& AReportKey,
                               const std::function<bool()>& AViewNew) {
    TdtmOffense& m = *dtmOffense;
    try {
        // Looked up before the append, so a failure here leaves no unfinished row in the dataset.
        const QString offenseNo = m.GetOffenseNoByUniqueKey(AReportKey);
        ARows.Append();
        ARows.FieldByName(QStringLiteral("OffenseNo")).SetAsString(offenseNo);
        ARows.FieldByName(QStringLiteral("OffenseNoB")).SetAsString(offenseNo);
        ARows.FieldByName(QStringLiteral("OffenseReportUniqueFKey")).SetAsString(AReportKey);
        PostInTransaction(m.dbOffense, {ARows});
    } catch (const Exception& e) {
        // After a failed post the dataset can still be in insert state; cancelling returns it to
        // browsing.
        if (ARows.State() != db::DataSetState::Browse) ARows.Cancel();
        ShowError(e.Message());
        return false;
    }
    // Read after the post and before the form opens, so the delete below names this row whatever
    // the dataset stands on by then.
    const QString key = ARows.FieldByName(QStringLiteral("UniqueKey")).AsString();
    if (AViewNew()) return true;
    try {
        // The row is already on the server, so dropping the form's edit is not enough to remove
        // it.
        DeleteRecords(m.dbOffense, {ATable}, QStringLiteral("UniqueKey = :Key"), {key});
    } catch (const Exception& e) {
        ShowError(e.Message());
    }
    // Runs after a failed delete as well, so the list shows what the table really holds.
    RefreshDataSetKeepPosition(ARows);
    return false;
}
