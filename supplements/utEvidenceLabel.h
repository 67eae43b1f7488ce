#pragma once

#include <QString>

class QPagedPaintDevice;

// The printed evidence label: 4 by 3 inches, the evidence number as a Code
// 128 bar code and as text, the report number large, the item's details and
// the submitting officer with a line for the initials. Plain texts, already
// formatted as printed.
struct TEvidenceLabel {
    QString evpNo;
    QString propertyType;  // "EVIDENCE" or "FOUND PROPERTY"
    QString entered, recovered;
    QString offenseNo, exhibitNo, article, brand, serNo, modelNo, oan, description, drugText;
    QString offRepNo, offRepName;
};

namespace EvidenceLabel {

// The label's paper (101.6 by 76.2 mm) and margins (5.08 mm).
void SetUpPage(QPagedPaintDevice& ADevice);
// Draws the label on the device's first page, set up as above.
void Draw(const TEvidenceLabel& ALabel, QPagedPaintDevice& ADevice);
// The drug text: the type alone without a quantity above 0, else the type,
// " / ", the quantity in its shortest decimal form, a blank and the measure.
QString DrugText(const QString& ADrugType, double AQuantity, const QString& AMeasurement);

// The bar code's box: its module narrows to fit a longer symbol.
inline constexpr double BarCodeWidth = 45.21;
inline constexpr double BarCodeHeight = 10.85;
inline constexpr double ModuleWidth = 0.254;

}  // namespace EvidenceLabel
