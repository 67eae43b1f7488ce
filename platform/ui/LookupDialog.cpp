/*
 * Joins a search box and a grid over one data source, so that a search in the box moves the row
 * the grid shows as current. The choice itself is not stored here: it is the dataset's current
 * row. OK, a double click and a successful add all end in accept, which lets the dialog close only
 * when there is a row to choose. Callers set the data source, columns and search field before
 * Execute.
 */
#include "platform/ui/LookupDialog.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/IncrementalSearchEdit.h"
#include "platform/ui/Modal.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui {

LookupDialog::LookupDialog(QWidget* parent) : QDialog(parent) {
    // The form's font, as its own controls have it.
    setAttribute(Qt::WA_WindowPropagation);
    if (parent) setFont(parent->font());
    edtSearch = new IncrementalSearchEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    grdLookup = new DBGrid(this);
    grdLookup->setObjectName(QStringLiteral("grdLookup"));
    grdLookup->SetReadOnly(true);
    grdLookup->SetRowSelect(true);
    btnExtra = new QPushButton(this);
    btnExtra->setObjectName(QStringLiteral("btnExtra"));
    // Without auto-default, this button does not take over Enter from OK when it has the focus;
    // Cancel is set the same way.
    btnExtra->setAutoDefault(false);
    btnExtra->hide();
    btnOK = new QPushButton(tr("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(tr("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnExtra);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edtSearch);
    layout->addWidget(grdLookup, 1);
    layout->addLayout(buttons);
    resize(480, 360);

    connect(btnOK, &QPushButton::clicked, this, &LookupDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &LookupDialog::reject);
    connect(btnExtra, &QPushButton::clicked, this, [this] {
        if (onExtra_) onExtra_();
    });
    // A double click goes through the same accept as OK, so it cannot close the dialog on an empty
    // list either.
    connect(grdLookup, &DBGrid::doubleClicked, this, &LookupDialog::accept);
}

ui::DataSource* LookupDialog::DataSource() const {
    return grdLookup->DataSource();
}

void LookupDialog::SetDataSource(ui::DataSource* dataSource) {
    // Both controls must get the same source, or the search would move a row in a dataset other
    // than the one shown.
    grdLookup->SetDataSource(dataSource);
    edtSearch->SetDataSource(dataSource);
}

void LookupDialog::SetColumns(std::vector<GridColumn> columns) {
    grdLookup->SetColumns(std::move(columns));
}

const QString& LookupDialog::SearchField() const {
    return edtSearch->SearchField();
}

void LookupDialog::SetSearchField(const QString& name) {
    edtSearch->SetSearchField(name);
    // With no field to search by, the box is hidden, and Execute then gives the focus to the grid.
    edtSearch->setVisible(!name.isEmpty());
}

void LookupDialog::SetExtraButton(const QString& caption, std::function<void()> onClick) {
    btnExtra->setText(caption);
    btnExtra->setVisible(!caption.isEmpty());
    onExtra_ = std::move(onClick);
}

void LookupDialog::SetAddButton(const QString& caption, std::function<void()> add) {
    SetExtraButton(caption, [this, add = std::move(add)] {
        // Whether a row was added is judged by the record count alone: 4 rows before and 5 after
        // accepts the dialog, while 4 and 4, as after a cancelled editor, leaves it open. The
        // count is read afresh through the data source each time, and a missing or inactive
        // dataset counts as 0. The editor must leave the new row current, since accept takes
        // whichever row is current.
        const auto rowCount = [this] {
            const ui::DataSource* source = DataSource();
            db::DataSet* dataSet = source ? source->DataSet() : nullptr;
            return dataSet && dataSet->Active() ? dataSet->RecordCount() : 0;
        };
        const int before = rowCount();
        add();
        if (rowCount() > before) accept();
    });
}

// OK closes only on a row: an empty list has nothing to choose.
void LookupDialog::accept() {
    const ui::DataSource* source = DataSource();
    const db::DataSet* dataSet = source ? source->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active() || dataSet->IsEmpty()) return;
    QDialog::accept();
}

bool LookupDialog::Execute() {
    // Clearing from code emits no textEdited, so the dataset stays on the row it had before.
    edtSearch->clear();
    // The dialog is not on screen yet, so isVisible would be false here; isVisibleTo tells whether
    // the box will show along with it.
    if (edtSearch->isVisibleTo(this))
        edtSearch->setFocus();
    else
        grdLookup->setFocus();
    return ShowModal(*this) == QDialog::Accepted;
}

}  // namespace ui
