#pragma once

#include "foundation/TvSectionLegend.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

enum class TTvButtonBarPosition { bbpTop, bbpBottom };
enum class TTvLegendPosition { lpAfterTitle, lpBottom };
enum class TTvSectionPanelStyle { splNone, splPaper, splWindows };

// A titled panel for one section of a report: a caption band, an optional
// button bar, legend and grid, in a "paper" or a "windows" look. The caption
// band is the panel's top contents margin, so children in layouts move with it.
// The button bar, legend and grid are not owned: the panel only holds them.
class TTvSectionPanel : public QWidget {
    Q_OBJECT

public:
    explicit TTvSectionPanel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& value);
    QColor Color() const { return color_; }
    void SetColor(const QColor& value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    bool Ctl3D() const { return ctl3D_; }
    void SetCtl3D(bool value);

    bool ButtonBarVisible() const { return buttonBarVisible_; }
    void SetButtonBarVisible(bool value) { buttonBarVisible_ = value; }
    TTvButtonBarPosition ButtonBarPosition() const { return buttonBarPosition_; }
    void SetButtonBarPosition(TTvButtonBarPosition value);
    bool CaptionVisible() const { return captionVisible_; }
    void SetCaptionVisible(bool value);
    int CaptionBorderWidth() const { return captionBorderWidth_; }
    void SetCaptionBorderWidth(int value);
    bool CaptionLineVisible() const { return captionLineVisible_; }
    void SetCaptionLineVisible(bool value);
    bool LegendVisible() const { return legendVisible_; }
    void SetLegendVisible(bool value) { legendVisible_ = value; }
    TTvLegendPosition LegendPosition() const { return legendPosition_; }
    void SetLegendPosition(TTvLegendPosition value);
    bool BorderLineVisible() const { return borderLineVisible_; }
    void SetBorderLineVisible(bool value);
    QColor HighlightColor() const { return highlightColor_; }
    void SetHighlightColor(const QColor& value);
    bool Highlighted() const { return highlighted_; }
    void SetHighlighted(bool value);
    TTvSectionButtonBar* ButtonBar() const { return buttonBar_; }
    void SetButtonBar(TTvSectionButtonBar* value);
    TTvSectionLegend* Legend() const { return legend_; }
    void SetLegend(TTvSectionLegend* value);
    QAbstractScrollArea* Grid() const { return grid_; }
    void SetGrid(QAbstractScrollArea* value);
    TTvSectionPanelStyle Style() const { return style_; }
    void SetStyle(TTvSectionPanelStyle value);
    QString About() const { return QStringLiteral("Tervala section controls 1.2"); }

    // Height of the caption band: the text height of "W" and the caption border twice.
    int CaptionHeight() const;

Q_SIGNALS:
    void StyleChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceButtonBar();
    void PlaceLegend();
    void UpdateLayout();
    void PlaceLegendAfterTitle();

    QString caption_;
    QColor color_ = Qt::white;
    int borderWidth_ = 10;
    bool ctl3D_ = false;
    bool buttonBarVisible_ = true;
    TTvButtonBarPosition buttonBarPosition_ = TTvButtonBarPosition::bbpBottom;
    bool captionVisible_ = true;
    int captionBorderWidth_ = 5;
    bool captionLineVisible_ = false;
    bool legendVisible_ = true;
    TTvLegendPosition legendPosition_ = TTvLegendPosition::lpAfterTitle;
    bool borderLineVisible_ = true;
    QColor highlightColor_;
    bool highlighted_ = false;
    QPointer<TTvSectionButtonBar> buttonBar_;
    QPointer<TTvSectionLegend> legend_;
    QPointer<QAbstractScrollArea> grid_;
    TTvSectionPanelStyle style_ = TTvSectionPanelStyle::splNone;
    QVBoxLayout* layout_;
};
