#pragma once

#include "foundation/TvSectionButtonBar.h"

#include <QColor>
#include <QString>

class QHBoxLayout;

// The legend of a section: what its colours and marks mean, each a coloured
// square and its text, left to right.
class TTvSectionLegend : public TTvSectionBar {
    Q_OBJECT

public:
    explicit TTvSectionLegend(QWidget* parent = nullptr) : TTvSectionBar(parent) {}

    // An invalid colour gives the text alone.
    void AddItem(const QColor& AColor, const QString& AText);
    int ItemCount() const { return count_; }

private:
    QHBoxLayout* row_ = nullptr;
    int count_ = 0;
};
