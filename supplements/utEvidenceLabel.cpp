/*
 * Lays out the evidence label in millimetres and paints it on a paged device. SetUpPage has to be
 * applied before Draw, because the fixed positions in Draw count from the corner inside the
 * margins it sets. Draw makes one TLabelPainter, which converts millimetres to device units and
 * owns the QPainter until the label is finished. The bar code gets its bar and space widths from
 * Code128. DrugText is called apart from the drawing, to prepare one of the label's texts.
 */
#include "supplements/utEvidenceLabel.h"

#include "platform/core/FormatFloat.h"
#include "supplements/utCode128.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace EvidenceLabel {

namespace {

// In millimetres; inside the margins 101.6 - 2 * 5.08 = 91.44 by 66.04 remain.
constexpr double PaperWidth = 101.6, PaperHeight = 76.2, Margin = 5.08;

// Millimetres on the device, from the band's top left corner.
class TLabelPainter {
public:
    // Painting begins here and ends when the object is destroyed, so the device must have no other
    // active painter meanwhile. The horizontal resolution serves both directions: at 300 dpi a
    // millimetre is 300 / 25.4 = 11.8 units.
    explicit TLabelPainter(QPagedPaintDevice& ADevice)
        : painter_(&ADevice), perMillimetre_(ADevice.logicalDpiX() / 25.4) {}

    double Px(double AMillimetres) const { return AMillimetres * perMillimetre_; }

    // A single line in a box of the font's height, clipped to the box.
    void Text(double ALeft, double ATop, double AWidth, const QString& AText, int APoints,
              bool ABold = false, Qt::Alignment AAlign = Qt::AlignLeft) {
        const QFont font = Font(APoints, ABold);
        painter_.setFont(font);
        // Measured for the painter's device, because a point size gives a different height at the
        // printer's resolution than on the screen.
        const double height = QFontMetricsF(font, painter_.device()).height();
        painter_.drawText(QRectF(Px(ALeft), Px(ATop), Px(AWidth), height),
                          AAlign | Qt::AlignTop | Qt::TextSingleLine, AText);
    }
    // Words wrapped inside the box and clipped there.
    void Memo(double ALeft, double ATop, double AWidth, double AHeight, const QString& AText,
              int APoints) {
        painter_.setFont(Font(APoints, false));
        painter_.drawText(QRectF(Px(ALeft), Px(ATop), Px(AWidth), Px(AHeight)),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, AText);
    }
    // A text as wide as it is.
    void AutoSizeText(double ALeft, double ATop, const QString& AText, int APoints) {
        // drawText with a point places the baseline there, so the ascent is added to make ATop the
        // top of the text. The font must be set first, as fontMetrics reads the current one.
        painter_.setFont(Font(APoints, false));
        painter_.drawText(QPointF(Px(ALeft), Px(ATop) + painter_.fontMetrics().ascent()), AText);
    }
    // A line along the bottom of a one-line box of the font.
    void BottomLine(double ALeft, double ATop, double AWidth, int APoints) {
        // The same height as in Text, so a line and a text with equal top and point size share
        // their lower edge.
        const double bottom =
            Px(ATop) + QFontMetricsF(Font(APoints, false), painter_.device()).height();
        painter_.setPen(QPen(Qt::black, Px(0.2)));
        painter_.drawLine(QPointF(Px(ALeft), bottom), QPointF(Px(ALeft + AWidth), bottom));
    }
    void BarCode(const QString& AText) {
        const std::vector<int> widths = Code128::Widths(AText);
        int modules = 0;
        for (const int w : widths) modules += w;
        // 45.21 / 0.254 is just under 178, so symbols of up to 177 modules keep the full module
        // width. One of 200 is drawn at 45.21 / 200 = 0.226 mm. The stop alone has modules, so the
        // divisor is never 0.
        const double module = std::min(ModuleWidth, BarCodeWidth / modules);
        double x = 0;
        bool bar = true;
        for (const int w : widths) {
            // The widths alternate, beginning with a bar; a space only moves x on.
            if (bar)
                painter_.fillRect(QRectF(Px(x), 0, Px(w * module), Px(BarCodeHeight)), Qt::black);
            x += w * module;
            bar = !bar;
        }
    }

private:
    // Drawing and measuring both build their font here, so measured heights fit the printed text.
    static QFont Font(int APoints, bool ABold) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(APoints);
        font.setBold(ABold);
        return font;
    }

    QPainter painter_;
    double perMillimetre_;
};

}  // namespace

// ExactMatch keeps Qt from replacing the size with a standard one that is merely close. Portrait
// takes width and height as given, although the label is wider than high; Landscape would swap
// them.
void SetUpPage(QPagedPaintDevice& ADevice) {
    ADevice.setPageLayout(QPageLayout(
        QPageSize(QSizeF(PaperWidth, PaperHeight), QPageSize::Millimeter, QString(),
                  QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(Margin, Margin, Margin, Margin), QPageLayout::Millimeter));
}

void Draw(const TEvidenceLabel& ALabel, QPagedPaintDevice& ADevice) {
    TLabelPainter p(ADevice);
    const bool bold = true;
    p.BarCode(ALabel.evpNo);
    // 10.85 equals BarCodeHeight, which puts the number directly under the bars; the two must
    // change together.
    p.AutoSizeText(0, 10.85, ALabel.evpNo, 14);
    p.Text(45.72, 0.53, 46.09, ALabel.propertyType, 9, bold, Qt::AlignRight);
    // Right-aligned captions end just before their value: 63.50 + 11.64 = 75.14, and the date's
    // box starts at 75.41.
    p.Text(63.50, 8.20, 11.64, QStringLiteral("Entered:"), 8, bold, Qt::AlignRight);
    p.Text(75.41, 8.20, 16.40, ALabel.entered, 8, false, Qt::AlignRight);
    p.Text(59.80, 12.44, 15.35, QStringLiteral("Recovered:"), 8, bold, Qt::AlignRight);
    p.Text(75.41, 12.44, 16.40, ALabel.recovered, 8, false, Qt::AlignRight);
    p.Text(0, 16.67, 14.82, QStringLiteral("Offense #:"), 8, bold);
    p.Text(0, 20.37, 91.55, ALabel.offenseNo, 26);
    p.Text(0, 31.24, 12.97, QStringLiteral("Exhibit #:"), 8, bold);
    p.Text(13.76, 31.24, 30.16, ALabel.exhibitNo, 8);
    p.Text(0, 34.54, 18.52, QStringLiteral("Article Type:"), 8, bold);
    p.Text(18.79, 34.54, 72.76, ALabel.article, 8);
    p.Text(0, 38.35, 9.26, QStringLiteral("Brand:"), 8, bold);
    p.Text(9.53, 38.35, 29.90, ALabel.brand, 8);
    p.Text(39.95, 38.35, 11.64, QStringLiteral("Serial #:"), 8, bold, Qt::AlignRight);
    p.Text(51.86, 38.35, 39.95, ALabel.serNo, 8);
    p.Text(0, 42.16, 10.05, QStringLiteral("Model:"), 8, bold);
    p.Text(9.79, 42.16, 32.02, ALabel.modelNo, 8);
    p.Text(42.11, 42.16, 9.48, QStringLiteral("OAN #:"), 8, bold, Qt::AlignRight);
    p.Text(51.86, 42.16, 39.95, ALabel.oan, 8);
    p.Text(0, 45.72, 17.73, QStringLiteral("Description:"), 8, bold);
    // The box ends at 45.72 + 6.88 = 52.60, above the next row at 52.96, so a long description is
    // cut and does not run into it.
    p.Memo(17.99, 45.72, 73.55, 6.88, ALabel.description, 8);
    p.Text(0, 52.96, 21.96, QStringLiteral("Drug Type/Qty:"), 8, bold);
    p.Text(22.23, 52.96, 69.32, ALabel.drugText, 8);
    p.Text(0, 56.90, 10.08, QStringLiteral("Officer:"), 8, bold);
    p.Text(10.34, 56.90, 16.93, ALabel.offRepNo, 8);
    p.Text(27.54, 56.90, 64.03, ALabel.offRepName, 8);
    p.Text(48.42, 60.71, 19.84, QStringLiteral("Officer Initials:"), 8, bold);
    // Same top and size as the caption before it, so the line lies at the caption's lower edge.
    p.BottomLine(69.59, 60.71, 21.70, 8);
}

// A quantity of 2.5 with the measure "GRAMS" gives the type followed by " / 2.5 GRAMS". With an
// empty measure the blank after the quantity remains.
QString DrugText(const QString& ADrugType, double AQuantity, const QString& AMeasurement) {
    if (AQuantity <= 0) return ADrugType;
    return ADrugType + QStringLiteral(" / ") +
           FloatToStrF(AQuantity, TFloatFormat::ffGeneral, 15, 0) + u' ' + AMeasurement;
}

}  // namespace EvidenceLabel
