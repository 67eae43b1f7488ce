#pragma once

#include <QFrame>

enum class TBevelCut { bvNone, bvLowered, bvRaised };

// A plain bar in the section's colour, without caption, with optional bevels:
// the common part of a section's button bar and legend.
class TTvSectionBar : public QFrame {
    Q_OBJECT

public:
    explicit TTvSectionBar(QWidget* parent = nullptr);

    TBevelCut BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TBevelCut value);
    TBevelCut BevelInner() const { return bevelInner_; }
    void SetBevelInner(TBevelCut value);
    QString About() const;

private:
    void UpdateFrame();

    TBevelCut bevelOuter_ = TBevelCut::bvNone;
    TBevelCut bevelInner_ = TBevelCut::bvNone;
};

// The bar that holds a section's buttons; 41 high.
class TTvSectionButtonBar : public TTvSectionBar {
    Q_OBJECT

public:
    explicit TTvSectionButtonBar(QWidget* parent = nullptr);
    static constexpr int BarHeight = 41;
};
