#pragma once

#include "foundation/utRelativeDateRangeFilter.h"

#include <QFrame>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

// A date criterion's controls: a read-only text of the range, spin buttons for
// the relative presets, two date pickers for a chosen range, and the preset menu.
class TfraRelativeDateRangeFilterControl : public QFrame {
    Q_OBJECT

public:
    explicit TfraRelativeDateRangeFilterControl(QWidget* parent = nullptr);
    ~TfraRelativeDateRangeFilterControl() override;

    // Made with its presets on first use.
    TRelativeDateRangeFilterUI* RelativeDateRangeFilter();
    // Hands the criterion to the filter list that will own it.
    std::unique_ptr<TRelativeDateRangeFilterUI> TakeRelativeDateRangeFilter();

    QMenu* PresetsMenu;
    QWidget* OuterPanel;
    QWidget* InnerPanel;
    QLineEdit* CustomEdit;
    QWidget* FromSpinButton;
    QWidget* ToSpinButton;
    QToolButton* MenuButton;
    ui::DatePicker* FromDatePicker;
    QLabel* ToLabel;
    ui::DatePicker* ToDatePicker;

    void PresetMenuItemClick(QAction* item);
    void DatePickerCloseUp();
    // One step of a preset's delta; refused when To would not lie after From.
    void SpinButtonClick(bool fromButton, bool up);

private:
    void CreateControls();
    void CreatePresets();
    QWidget* CreateSpinButton(const QString& name, bool fromButton);

    TRelativeDateRangeFilterUI* FRelativeDateRangeFilter = nullptr;
    std::unique_ptr<TRelativeDateRangeFilterUI> ownedFilter_;
};
