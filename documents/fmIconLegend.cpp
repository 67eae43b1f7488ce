/*
 * Shows the icons and descriptions held in a dataset as a modeless legend of fixed size. The
 * constructor only builds the empty grid and the Close button. Each show event then reads the rows
 * afresh and fits the window to them, in that order, because the fitting measures the filled grid.
 */
#include "documents/fmIconLegend.h"

#include "platform/core/Exceptions.h"
#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmIconLegend::TfrmIconLegend(QWidget* owner, db::DataSet* ADataSet)
    : TOrvThemeForm(owner), FDataSet(ADataSet) {
    setObjectName(QStringLiteral("frmIconLegend"));
    setWindowTitle(QStringLiteral("Legend"));
    setModal(false);
    grdIcons = new QTableWidget(0, 2, this);
    grdIcons->setObjectName(QStringLiteral("grdIcons"));
    // Shown, never used: no focus, selection or clicks, in its own colours.
    grdIcons->setFocusPolicy(Qt::NoFocus);
    grdIcons->setSelectionMode(QAbstractItemView::NoSelection);
    grdIcons->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIcons->setAttribute(Qt::WA_TransparentForMouseEvents);
    grdIcons->horizontalHeader()->hide();
    grdIcons->verticalHeader()->hide();
    grdIcons->setShowGrid(false);
    grdIcons->setFrameShape(QFrame::NoFrame);
    grdIcons->setIconSize(QSize(RowHeight, RowHeight));
    // Scroll bars can be off because FitSize makes the window large enough for the rows and the
    // description column.
    grdIcons->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdIcons->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Must stay the same RowHeight that FitSize multiplies by the row count.
    grdIcons->verticalHeader()->setDefaultSectionSize(RowHeight);
    grdIcons->setColumnWidth(0, IconColumnWidth);
    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    btnClose = new QPushButton(QStringLiteral("&Close"), pnlButtons);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* gridBox = new QVBoxLayout;
    gridBox->setContentsMargins(Margin, Margin, Margin, 0);
    gridBox->addWidget(grdIcons);
    layout->addLayout(gridBox);
    layout->addWidget(pnlButtons);
}

// The base class gets the event last, when the window already has its final size.
void TfrmIconLegend::showEvent(QShowEvent* event) {
    LoadIcons();
    FitSize();
    TOrvThemeForm::showEvent(event);
}

void TfrmIconLegend::LoadIcons() {
    // Emptied first, since the loop appends and a second showing would otherwise double the rows.
    // Without a dataset the grid stays empty.
    grdIcons->setRowCount(0);
    if (!FDataSet) return;
    // A dataset that was closed is opened for the reading and closed again; one already open stays
    // open.
    const bool wasActive = FDataSet->Active();
    if (!wasActive) FDataSet->Open();
    const db::Field& icon = FDataSet->FieldByName(QStringLiteral("Icon"));
    const db::Field& description = FDataSet->FieldByName(QStringLiteral("Description"));
    // Rows are numbered from 1. The two field references are taken once, and their values are read
    // inside the callback for each row.
    for (int row = 1; row <= FDataSet->RecordCount(); ++row)
        FDataSet->ReadRow(row, [&] {
            QImage image;
            // Bytes that cannot be decoded leave a null image, so the row shows its description
            // without an icon.
            image.loadFromData(icon.AsBytes());
            const int at = grdIcons->rowCount();
            grdIcons->insertRow(at);
            grdIcons->setItem(at, 0, new QTableWidgetItem(QIcon(QPixmap::fromImage(image)), QString()));
            grdIcons->setItem(at, 1, new QTableWidgetItem(description.AsString()));
        });
    if (!wasActive) FDataSet->Close();
}

void TfrmIconLegend::FitSize() {
    // Comes first because the width below uses this column's measured size.
    grdIcons->resizeColumnToContents(1);
    const int height = grdIcons->rowCount() * RowHeight + Margin + pnlButtons->sizeHint().height();
    int width = IconColumnWidth + 2 * Margin + grdIcons->columnWidth(1);
    // Widens a narrow window to about 4:3 and never narrows a wide one. With a height of 300, a
    // width of 390 gives 130 and becomes 399, while 400 gives 133 and is kept.
    if (width * 100 / height <= 132) width = height * 133 / 100;
    setFixedSize(width, height);
}
