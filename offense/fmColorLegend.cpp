/*
 * Shows a small window that stays on top and explains colours and font styles, one row for each.
 * The owner calls AddItem per row; it builds a TTvLegendPanel, places it below the earlier ones
 * and enlarges the window to fit. The panel positions its box and label by hand, so its setters
 * also keep the label's size up to date.
 */
#include "offense/fmColorLegend.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TTvLegendPanel::TTvLegendPanel(QWidget* AOwner, TFontStyles AFontStyle, const QColor& AColor,
                               const QString& ADescription)
    : QFrame(AOwner) {
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(RowHeight);
    shpColorBox = new QFrame(this);
    shpColorBox->setObjectName(QStringLiteral("shpColorBox"));
    shpColorBox->setGeometry(16, 8, 16, 16);
    shpColorBox->setFrameShape(QFrame::Box);
    shpColorBox->setAutoFillBackground(true);
    lblDescription = new QLabel(this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    // Plain text shows a description with characters such as < exactly as given.
    lblDescription->setTextFormat(Qt::PlainText);
    lblDescription->move(39, 9);
    // The setters work on the box and the label, so both must exist by now.
    SetItemFontStyle(AFontStyle);
    SetItemColor(AColor);
    SetItemDescription(ADescription);
}

// The box fills its own background, and the palette's Window colour is what that fill uses.
void TTvLegendPanel::SetItemColor(const QColor& value) {
    FItemColor = value;
    shpColorBox->setVisible(value.isValid());
    QPalette palette = shpColorBox->palette();
    palette.setColor(QPalette::Window, value);
    shpColorBox->setPalette(palette);
}

void TTvLegendPanel::SetItemDescription(const QString& value) {
    FItemDescription = value;
    lblDescription->setText(value);
    // No layout manages the label, so it has to be resized here; GetItemDescriptionWidth depends
    // on its width.
    lblDescription->adjustSize();
}

// Replaces the whole style: a flag missing from value is switched off. Bold text can be wider, so
// the label is measured again.
void TTvLegendPanel::SetItemFontStyle(TFontStyles value) {
    FItemFontStyle = value;
    QFont font = lblDescription->font();
    font.setBold(value.testFlag(TFontStyle::fsBold));
    font.setItalic(value.testFlag(TFontStyle::fsItalic));
    font.setUnderline(value.testFlag(TFontStyle::fsUnderline));
    font.setStrikeOut(value.testFlag(TFontStyle::fsStrikeOut));
    lblDescription->setFont(font);
    lblDescription->adjustSize();
}

// With the label at 39 and 120 wide, the result is 39 + 120 + 39 = 198.
int TTvLegendPanel::GetItemDescriptionWidth() const {
    return lblDescription->x() + lblDescription->width() + lblDescription->x();
}

TfrmColorLegend::TfrmColorLegend(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmColorLegend"));
    setWindowTitle(QStringLiteral("Legend"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    pnlLegend = new QWidget(this);
    pnlLegend->setObjectName(QStringLiteral("pnlLegend"));
    auto* rows = new QVBoxLayout(pnlLegend);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The stretch takes the spare height and so holds the rows at the top. It must remain the last
    // item, as AddItem inserts just before it.
    rows->addStretch();
    pnlButtons = new QWidget(this);
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    pnlButtons->setFixedHeight(41);
    btnOK = new QPushButton(QStringLiteral("&OK"), pnlButtons);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout(pnlButtons);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pnlLegend, 1);
    layout->addWidget(pnlButtons);
    // OK is also the cancel button: Escape closes the window as OK does.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(242, pnlButtons->height() + 8);
}

void TfrmColorLegend::AddItem(const QString& ADescription, const QColor& AColor,
                              TFontStyles AFontStyle) {
    auto* row = new TTvLegendPanel(pnlLegend, AFontStyle, AColor, ADescription);
    // Counted before the resize, so the height includes the new row: three rows give 41 + 3 * 32 +
    // 8 = 145.
    ++iItemCount;
    auto* rows = static_cast<QVBoxLayout*>(pnlLegend->layout());
    rows->insertWidget(rows->count() - 1, row);
    // The width grows for a longer description and never shrinks for a shorter one.
    resize(std::max(width(), row->GetItemDescriptionWidth()),
           pnlButtons->height() + TTvLegendPanel::RowHeight * iItemCount + 8);
}
