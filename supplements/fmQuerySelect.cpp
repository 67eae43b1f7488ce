/*
 * Provides a general one-row picker over a query that the caller owns, and a variant with an
 * offense number label on top. A caller sets the data set and the column lines, then runs
 * ExecuteModal and reads the chosen row from its own query. A double-click and the OK button end
 * in the same accept, and UpdateOK ties that button to the state of the query.
 */
#include "supplements/fmQuerySelect.h"

#include "platform/db/datasets/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TfrmQuerySelect::TfrmQuerySelect(QWidget* owner) : TOrvThemeForm(owner) {
    dtsRecords = new ui::DataSource(this);
    grdRecords = new ui::DBGrid(this);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->SetDataSource(dtsRecords);
    grdRecords->SetReadOnly(true);
    grdRecords->SetRowSelect(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttonLayout_ = new QHBoxLayout;
    buttonLayout_->addStretch();
    buttonLayout_->addWidget(btnOK);
    buttonLayout_->addWidget(btnCancel);
    formLayout_ = new QVBoxLayout(this);
    formLayout_->addWidget(grdRecords, 1);
    formLayout_->addLayout(buttonLayout_);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdRecords, &QAbstractItemView::doubleClicked, this,
            &TfrmQuerySelect::grdRecordsDblClick);
}

TfrmQuerySelect::~TfrmQuerySelect() = default;

void TfrmQuerySelect::SetDataSet(db::Query* AValue) {
    dataSet_ = AValue;
    dtsRecords->SetDataSet(AValue);
}

void TfrmQuerySelect::SetSelected(const QStringList& AValue) {
    // The grid is read-only as a whole, so each line's read-only flag adds nothing.
    std::vector<ui::GridColumn> columns;
    // Example: "RACE", tab, "5", tab, "Race" gives field RACE, title Race and width 5.
    // QStringList::value returns an empty string past the end, so a missing group title stays
    // empty and a missing width becomes 0. The flags in parts[3] are skipped.
    for (const QString& line : AValue) {
        const QStringList parts = line.split(u'\t');
        columns.emplace_back(parts.value(0), parts.value(2), parts.value(1).toInt(), true,
                             parts.value(4));
    }
    grdRecords->SetColumns(std::move(columns));
}

void TfrmQuerySelect::SetTitleLines(int AValue) {
    QHeaderView* header = grdRecords->horizontalHeader();
    // AlignCenter and TextWordWrap belong to different Qt enums, so the combined value has to pass
    // through fromInt.
    header->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    // With 2 lines and a line spacing of 15 pixels the header is at least 2 * 15 + 6 = 36 pixels
    // high.
    header->setMinimumHeight(AValue * header->fontMetrics().lineSpacing() + 6);
}

bool TfrmQuerySelect::ExecuteModal() {
    return ui::ShowModal(*this) == QDialog::Accepted;
}

void TfrmQuerySelect::UpdateOK() {
    // The pointer test comes first, so calling this before SetDataSet simply disables OK.
    btnOK->setEnabled(dataSet_ && dataSet_->Active() && !dataSet_->IsEmpty());
}

void TfrmQuerySelect::grdRecordsDblClick() {
    if (btnOK->isEnabled()) btnOK->click();
}

TfrmOffenseRecordSelect::TfrmOffenseRecordSelect(QWidget* owner) : TfrmQuerySelect(owner) {
    lblOffenseNo = new QLabel(QStringLiteral("Offense No: "), this);
    lblOffenseNo->setObjectName(QStringLiteral("lblOffenseNo"));
    // The base constructor has already added the grid, so index 0 puts the label above it.
    FormLayout()->insertWidget(0, lblOffenseNo);
}

void TfrmOffenseRecordSelect::SetOffenseNo(const QString& AValue) {
    lblOffenseNo->setText(QStringLiteral("Offense No: ") + AValue);
}
