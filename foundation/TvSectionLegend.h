#pragma once

#include "foundation/TvSectionButtonBar.h"

// The legend of a section: what its colours and marks mean.
class TTvSectionLegend : public TTvSectionBar {
    Q_OBJECT

public:
    explicit TTvSectionLegend(QWidget* parent = nullptr) : TTvSectionBar(parent) {}
};
