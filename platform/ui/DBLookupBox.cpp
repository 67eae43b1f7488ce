/*
 * Shows a list row's text for the key held in a data field, and lets the user pick another key
 * from a dialog. ShowKey does the display: it runs when the field's data, the list or the lookup
 * field names change, and again after a choice. OpenDialog carries the choice back, from the
 * list's current row through the link into the field.
 */
#include "platform/ui/DBLookupBox.h"

#include "platform/ui/LookupDialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace ui {

DBLookupBox::DBLookupBox(QWidget* parent) : QWidget(parent), link_(this) {
    edtText = new QLineEdit(this);
    edtText->setObjectName(QStringLiteral("edtText"));
    edtText->setReadOnly(true);
    btnLookup = new QToolButton(this);
    btnLookup->setObjectName(QStringLiteral("btnLookup"));
    btnLookup->setText(QStringLiteral("..."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edtText, 1);
    layout->addWidget(btnLookup);
    setFocusProxy(edtText);
    // The edit is the focus proxy, so key presses arrive there and the box sees them only through
    // this filter.
    edtText->installEventFilter(this);

    link_.OnDataChange = [this] { ShowKey(); };
    connect(btnLookup, &QToolButton::clicked, this, [this] { OpenDialog(); });
}

db::DataSet* DBLookupBox::List() const {
    const ui::DataSource* source = ListSource();
    return source ? source->DataSet() : nullptr;
}

void DBLookupBox::SetListSource(ui::DataSource* listSource) {
    // Dropped first, or the former list would go on refreshing the text.
    disconnect(listConnection_);
    listSource_ = listSource;
    if (dialog_) dialog_->SetDataSource(listSource);
    // The shown text follows the list: opened, closed or read again.
    if (listSource)
        listConnection_ =
            connect(listSource, &ui::DataSource::DataChanged, this, [this](db::DataChange change) {
                if (change == db::DataChange::DataSet) ShowKey();
            });
    ShowKey();
}

void DBLookupBox::SetDialogSetup(std::function<void(LookupDialog&)> setup) {
    dialogSetup_ = std::move(setup);
    if (dialog_ && dialogSetup_) dialogSetup_(*dialog_);
}

LookupDialog& DBLookupBox::Dialog() {
    if (!dialog_) {
        dialog_ = new LookupDialog(this);
        // The source is set before the setup runs, so the setup can override it.
        dialog_->SetDataSource(listSource_);
        if (dialogSetup_) dialogSetup_(*dialog_);
    }
    return *dialog_;
}

void DBLookupBox::SetKeyField(const QString& name) {
    keyField_ = name;
    ShowKey();
}

void DBLookupBox::SetListField(const QString& name) {
    listField_ = name;
    ShowKey();
}

QString DBLookupBox::Text() const {
    link_.CatchUp();
    return edtText->text();
}

// Without a key, an active list or both field names the text becomes empty, so no former row's
// text lingers.
void DBLookupBox::ShowKey() {
    const db::Field* field = link_.Field();
    const QVariant key = field ? field->Value() : QVariant();
    db::DataSet* list = List();
    QString text;
    if (!key.isNull() && list && list->Active() && !keyField_.isEmpty() && !listField_.isEmpty())
        text = list->Lookup(keyField_, key, listField_).toString();
    // setText would move the cursor and drop the selection even for equal text.
    if (text != edtText->text()) edtText->setText(text);
}

bool DBLookupBox::OpenDialog() {
    db::Field* field = link_.Field();
    db::DataSet* list = List();
    if (!field || !list || !list->Active() || !isEnabled()) return false;
    // A null field leaves the list on its present row.
    if (!field->IsNull()) list->Locate(keyField_, field->Value());
    Q_EMIT DialogOpening();
    if (!Dialog().Execute()) return false;
    const QVariant key = list->FieldByName(keyField_).Value();
    // The dialog's own buttons may have read the data source again.
    field = link_.Field();
    // A refused edit returns false even after OK: nothing is written and Chosen is not emitted.
    if (!field || !link_.BeginChange()) return false;
    FieldDataLink::WriteValue(*field, key);
    ShowKey();
    Q_EMIT Chosen();
    return true;
}

bool DBLookupBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtText && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down && key->modifiers() == Qt::AltModifier) {
            OpenDialog();
            // Alt+Down is consumed even when no dialog opens.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace ui
