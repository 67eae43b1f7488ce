#pragma once

#include "foundation/utThemeSupport.h"

#include <QColor>
#include <QFrame>

class QLabel;
class QPushButton;

enum class TFontStyle { fsBold = 0x1, fsItalic = 0x2, fsUnderline = 0x4, fsStrikeOut = 0x8 };
Q_DECLARE_FLAGS(TFontStyles, TFontStyle)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFontStyles)

// One row of the legend: a colour box and its description. An invalid
// colour (none) hides the box.
class TTvLegendPanel : public QFrame {
    Q_OBJECT

public:
    TTvLegendPanel(QWidget* AOwner, TFontStyles AFontStyle, const QColor& AColor,
                   const QString& ADescription);

    static constexpr int RowHeight = 32;

    void SetItemColor(const QColor& value);
    void SetItemDescription(const QString& value);
    void SetItemFontStyle(TFontStyles value);
    // The label's left edge on both sides of the label.
    int GetItemDescriptionWidth() const;

    QFrame* shpColorBox;
    QLabel* lblDescription;

private:
    QString FItemDescription;
    QColor FItemColor;
    TFontStyles FItemFontStyle;
};

// The legend of the report list's colours; its owner adds the rows.
class TfrmColorLegend : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmColorLegend(QWidget* owner = nullptr);

    void AddItem(const QString& ADescription, const QColor& AColor, TFontStyles AFontStyle);

    QWidget* pnlLegend;
    QWidget* pnlButtons;
    QPushButton* btnOK;

private:
    int iItemCount = 0;
};
