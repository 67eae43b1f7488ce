/*
 * Declares a date filter criterion that keeps a relative range such as a span counted from the
 * current day, plus a variant that ties the same criterion to form controls. The base class holds
 * three ranges side by side: the current one, an old one and a default. The variant adds a list of
 * named presets, where a preset pairs an initial range with the set of controls that go with it.
 * Presets are registered through AddPreset before one is made current by its ID, as an unknown ID
 * raises an error.
 */
#pragma once

#include "foundation/utFilter.h"
#include "foundation/utRelativeDate.h"

#include <QSet>
#include <memory>
#include <utility>
#include <vector>

class QLineEdit;
namespace ui {
class DatePicker;
}

// A date criterion over a relative range, resolved each time the search runs.
class TRelativeDateRangeFilter : public TFilter {
public:
    explicit TRelativeDateRangeFilter(const QString& AFieldName);
    TRelativeDateRangeFilter(const QString& AFieldName,
                             const TRelativeDateRange& ADefaultRelativeDateRange);

    void SetModified(bool value) override;
    QString FilterStr() const override;
    QString StateStr() const override;
    QString Summary() const override;
    bool LoadStateValue(const QString& name, const QString& value) override;
    QString DisplayText() const override;
    void UndoChanges() override;
    void ResetValue() override;

    // Returned by reference, so a caller that wants to compare the range before and after a change
    // must take a copy first.
    const TRelativeDateRange& RelativeDateRange() const { return FRelativeDateRange; }
    void SetRelativeDateRange(const TRelativeDateRange& value);
    const TRelativeDateRange& DefaultRelativeDateRange() const { return FDefaultRelativeDateRange; }
    // Stores the default alone: the current range stays as it is, so a new default does not show
    // in RelativeDateRange() by this call.
    void SetDefaultRelativeDateRange(const TRelativeDateRange& value) {
        FDefaultRelativeDateRange = value;
    }

protected:
    void CheckState() const override;
    // Writes the range without marking the criterion modified (state loading, resets).
    void StoreRange(const TRelativeDateRange& value) { FRelativeDateRange = value; }

private:
    bool IsEmpty() const;

    TRelativeDateRange FOldRelativeDateRange;
    TRelativeDateRange FRelativeDateRange;
    TRelativeDateRange FDefaultRelativeDateRange;
};

// An unscoped enum: its names land in the surrounding scope, so they must not clash with names in
// files that include this header.
enum TFilterControls {
    fcShowCustomEdit,
    fcShowFromSpinButton,
    fcShowToSpinButton,
    fcShowFromDatePicker,
    fcShowToDatePicker
};
using TFilterControlSet = QSet<TFilterControls>;

// Has no setters and keeps its own copies of the range and the control set, so the arguments may
// go out of scope after construction.
class TRelativeDateRangeFilterUISettings {
public:
    TRelativeDateRangeFilterUISettings(const TRelativeDateRange& AInitialRelativeDateRange,
                                       const TFilterControlSet& AControls)
        : FInitialRelativeDateRange(AInitialRelativeDateRange), FControls(AControls) {}
    const TRelativeDateRange& InitialRelativeDateRange() const { return FInitialRelativeDateRange; }
    const TFilterControlSet& Controls() const { return FControls; }

private:
    TRelativeDateRange FInitialRelativeDateRange;
    TFilterControlSet FControls;
};

// The date-range criterion with presets and the controls that show them.
// An empty date picker holds no date.
class TRelativeDateRangeFilterUI : public TRelativeDateRangeFilter {
public:
    TRelativeDateRangeFilterUI();
    explicit TRelativeDateRangeFilterUI(const QString& AFieldName);
    ~TRelativeDateRangeFilterUI() override;

    void SetEnabled(bool value) override;
    QString StateStr() const override;
    bool LoadStateValue(const QString& name, const QString& value) override;
    void ResetValue() override;
    void UpdateControls() override;
    void UpdateFromControls() override;

    QLineEdit* CustomEdit() const { return FCustomEdit; }
    void SetCustomEdit(QLineEdit* value);
    QWidget* FromSpinButton() const { return FFromSpinButton; }
    void SetFromSpinButton(QWidget* value);
    QWidget* ToSpinButton() const { return FToSpinButton; }
    void SetToSpinButton(QWidget* value);
    ui::DatePicker* FromDatePicker() const { return FFromDatePicker; }
    void SetFromDatePicker(ui::DatePicker* value);
    ui::DatePicker* ToDatePicker() const { return FToDatePicker; }
    void SetToDatePicker(ui::DatePicker* value);
    QWidget* ContainerControl() const { return FContainerControl; }
    void SetContainerControl(QWidget* value);

    const TRelativeDateRangeFilterUISettings& Settings() const;
    // Registration order; the ID is looked up without regard to letter case.
    void AddPreset(const QString& id, const TRelativeDateRange& initialRange,
                   const TFilterControlSet& controls);
    int PresetCount() const { return static_cast<int>(FPresets.size()); }
    // The index runs from 0 to PresetCount() - 1; at() throws std::out_of_range for others, and -1
    // fails too, as it becomes a huge unsigned value. The reference points into the list, so copy
    // the ID before a call that adds presets.
    const QString& PresetID(int index) const { return FPresets.at(index).first; }
    const QString& CurrentPresetID() const { return FCurrentPresetID; }
    // Unknown IDs raise "Preset ID '%s' not found".
    void SetCurrentPresetID(const QString& value);
    const QString& DefaultPresetID() const { return FDefaultPresetID; }
    // Takes the ID without looking it up, so it may be set before the preset of that name is
    // registered.
    void SetDefaultPresetID(const QString& value) { FDefaultPresetID = value; }

private:
    void UpdateControlStates();

    // The control pointers start as null and stay so until a setter supplies one; code that uses
    // them must allow for a control the form does not have.
    QLineEdit* FCustomEdit = nullptr;
    QWidget* FFromSpinButton = nullptr;
    ui::DatePicker* FToDatePicker = nullptr;
    ui::DatePicker* FFromDatePicker = nullptr;
    QWidget* FToSpinButton = nullptr;
    QWidget* FContainerControl = nullptr;
    // Starts with a default-constructed range and an empty control set.
    TRelativeDateRangeFilterUISettings FDefaultSettings{{}, {}};
    // A plain pointer that owns nothing: the settings it points to must outlive its use.
    const TRelativeDateRangeFilterUISettings* FSettings = nullptr;
    QString FDefaultPresetID;
    QString FCurrentPresetID;
    // A vector keeps the order of registration, which a map would lose. The settings sit behind
    // unique_ptr so that their addresses hold when the vector grows and moves its pairs.
    std::vector<std::pair<QString, std::unique_ptr<TRelativeDateRangeFilterUISettings>>> FPresets;
};
