/*
 * Filters a field by a relative date range, as an SQL condition, as display text and as saved
 * state, and ties that range to a set of controls. The base filter keeps three copies of the
 * range: the current one, the one to undo to and the default. The UI class adds presets, each of
 * which brings an initial range and the set of controls to show. Data goes out through
 * UpdateControls and comes back through UpdateFromControls, which touches only the start dates.
 * Loading state fills the range item by item, and CheckState judges the result as a whole.
 */
#include "foundation/utRelativeDateRangeFilter.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DatePicker.h"

#include <QLineEdit>
#include <cmath>

namespace {

bool Named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// Spaces around the number are accepted, so " 7 " gives 7; empty text or "7d" throws.
int StateInt(const QString& value) {
    bool ok = false;
    const int result = value.trimmed().toInt(&ok);
    if (!ok) throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value));
    return result;
}

// An ordinal from 0 to last.
int StateOrdinal(const QString& value, const QString& name, int last) {
    // The range is checked on the plain integer, before the caller casts it to an enum whose value
    // later indexes the name arrays.
    const int result = StateInt(value);
    if (result < 0 || result > last) StateOutOfRange(value, name);
    return result;
}

// A start of now, or none, leaves the picker empty.
void SetPickerDate(ui::DatePicker* picker, TDateTime value) {
    picker->SetDate(value > 0 ? value : 0);
}

}  // namespace

// ---------------------------------------------------------------- TRelativeDateRangeFilter

TRelativeDateRangeFilter::TRelativeDateRangeFilter(const QString& AFieldName)
    : TRelativeDateRangeFilter(AFieldName, TRelativeDateRange{}) {}

// Old, current and default range start out equal, so an undo before any change gives the default.
TRelativeDateRangeFilter::TRelativeDateRangeFilter(
    const QString& AFieldName, const TRelativeDateRange& ADefaultRelativeDateRange)
    : TFilter(AFieldName),
      FOldRelativeDateRange(ADefaultRelativeDateRange),
      FRelativeDateRange(ADefaultRelativeDateRange),
      FDefaultRelativeDateRange(ADefaultRelativeDateRange) {}

// Clearing the mark accepts the current range: from then on UndoChanges returns to it.
void TRelativeDateRangeFilter::SetModified(bool value) {
    TFilter::SetModified(value);
    if (!value) FOldRelativeDateRange = FRelativeDateRange;
}

// Marks the filter modified even when the value is equal to the current one, and does not check
// the delta; that is left to CheckState.
void TRelativeDateRangeFilter::SetRelativeDateRange(const TRelativeDateRange& value) {
    FRelativeDateRange = value;
    SetModified(true);
}

// Only the start dates decide. A delta or description alone leaves the filter empty, while a start
// of now on either side fills it.
bool TRelativeDateRangeFilter::IsEmpty() const {
    return FRelativeDateRange.FromDate.StartDate == RelativeDateUnset &&
           FRelativeDateRange.ToDate.StartDate == RelativeDateUnset;
}

QString TRelativeDateRangeFilter::FilterStr() const {
    QString C;
    if (!IsEmpty()) {
        const TRelativeDate& from = FRelativeDateRange.FromDate;
        const TRelativeDate& to = FRelativeDateRange.ToDate;
        QString condition;
        // The form is chosen by the start markers, but the dates come from CalcDate at each call.
        // On 10 January 2024, from now with -3 days at ubStart, to now with 0 days at ubEnd, gives
        // BETWEEN 7 January 00:00 and 10 January 23:59:59.999.
        if (from.StartDate == RelativeDateUnset)
            condition = QStringLiteral("<= ") + SQLDateTimeStr(CalcDate(to));
        else if (to.StartDate != RelativeDateMax)
            condition = QStringLiteral("BETWEEN ") + SQLDateTimeStr(CalcDate(from)) +
                        QStringLiteral(" AND ") + SQLDateTimeStr(CalcDate(to));
        else
            condition = QStringLiteral(">= ") + SQLDateTimeStr(CalcDate(from));
        C = u'(' + FilterStrPrefix() + FieldName() + u' ' + condition + FilterStrSuffix() + u')';
    }
    // An OR null option needs a condition to join.
    if (C.isEmpty() && (NullOption() == fnoIsNull_Or || NullOption() == fnoIsNotNull_Or)) return {};
    // For the other null options C may still be empty here, so an empty range can still yield a
    // condition on null.
    return ApplyNullOption(C);
}

// Shows the dates as calculated now. A description "Last [From.Delta.Neg] days" with a from delta
// of -3 becomes "Last 3 days", followed by the actual dates in brackets.
QString TRelativeDateRangeFilter::DisplayText() const {
    if (IsEmpty()) return {};
    const QString range =
        DateRangeText(CalcDate(FRelativeDateRange.FromDate), CalcDate(FRelativeDateRange.ToDate));
    if (FRelativeDateRange.Description.isEmpty()) return range;
    return ExpandRangeDescription(FRelativeDateRange) + QStringLiteral(" (") + range + u')';
}

QString TRelativeDateRangeFilter::Summary() const {
    if (IsEmpty()) return {};
    const TDateTime from = FRelativeDateRange.FromDate.StartDate;
    const TDateTime to = FRelativeDateRange.ToDate.StartDate;
    // Fixed starts are printed as they stand, without delta or boundary. Once either side is now,
    // the rule is described instead, so the summary does not depend on the day it is made.
    if (from != RelativeDateNow && to != RelativeDateNow)
        return SummaryLine(DateRangeText(from, to));
    if (!FRelativeDateRange.Description.isEmpty())
        return SummaryLine(ExpandRangeDescription(FRelativeDateRange));
    return SummaryLine(RelativeDateRangeInWords(FRelativeDateRange));
}

// Units and boundaries are written as ordinals, so reordering either enum would change the meaning
// of states already saved.
QString TRelativeDateRangeFilter::StateStr() const {
    QString text = TFilter::StateStr();
    const auto add = [&](const QString& prefix, const TRelativeDate& date) {
        text += StateItem(prefix + QStringLiteral("StartDate"), DateToStr(date.StartDate)) +
                StateItem(prefix + QStringLiteral("Delta"), QString::number(date.Delta)) +
                StateItem(prefix + QStringLiteral("DeltaUnit"), QString::number(date.DeltaUnit)) +
                StateItem(prefix + QStringLiteral("DateUnitBoundary"),
                          QString::number(date.DateUnitBoundary));
    };
    add(QStringLiteral("From."), FRelativeDateRange.FromDate);
    add(QStringLiteral("To."), FRelativeDateRange.ToDate);
    return text + StateItem(QStringLiteral("Description"), FRelativeDateRange.Description);
}

// Returns true once a name has been consumed, with the base class asked first. Each call sets a
// single field, so the range can be half old and half new until the last item is in; a delta makes
// sense only together with its unit and start, which is why it is not judged here.
bool TRelativeDateRangeFilter::LoadStateValue(const QString& name, const QString& value) {
    if (TFilter::LoadStateValue(name, value)) return true;
    if (Named(name, "Description")) {
        FRelativeDateRange.Description = value;
        return true;
    }
    for (const char* prefix : {"From.", "To."}) {
        const QString p = QLatin1String(prefix);
        if (!name.startsWith(p, Qt::CaseInsensitive)) continue;
        TRelativeDate& date =
            p == u"From." ? FRelativeDateRange.FromDate : FRelativeDateRange.ToDate;
        // "From.DeltaUnit" with value "2" leaves the item "DeltaUnit" and sets FromDate.DeltaUnit
        // to duMonth.
        const QString item = name.mid(p.size());
        if (Named(item, "StartDate"))
            date.StartDate = StrToDate(value);
        else if (Named(item, "Delta"))
            date.Delta = StateInt(value);
        else if (Named(item, "DeltaUnit"))
            date.DeltaUnit = static_cast<TDateDeltaUnit>(StateOrdinal(value, name, duYear));
        else if (Named(item, "DateUnitBoundary"))
            date.DateUnitBoundary =
                static_cast<TDateUnitBoundary>(StateOrdinal(value, name, ubNoTimeAdjustment));
        else
            return false;
        return true;
    }
    return false;
}

// A delta that moves a date out of the calendar would break every search
// and every display of the range.
void TRelativeDateRangeFilter::CheckState() const {
    // Both ends are checked, even one whose start is unset, and a bad one is reported under the
    // name its delta has in the state.
    const auto check = [](const TRelativeDate& date, const QString& name) {
        if (!RelativeDateInCalendar(date)) StateOutOfRange(QString::number(date.Delta), name);
    };
    check(FRelativeDateRange.FromDate, QStringLiteral("From.Delta"));
    check(FRelativeDateRange.ToDate, QStringLiteral("To.Delta"));
}

void TRelativeDateRangeFilter::UndoChanges() {
    // Restoring the range marks the filter modified, so the base class's own undo has to come
    // after it.
    SetRelativeDateRange(FOldRelativeDateRange);
    TFilter::UndoChanges();
}

void TRelativeDateRangeFilter::ResetValue() {
    SetRelativeDateRange(FDefaultRelativeDateRange);
}

// ---------------------------------------------------------------- TRelativeDateRangeFilterUI

TRelativeDateRangeFilterUI::TRelativeDateRangeFilterUI() : TRelativeDateRangeFilterUI(QString()) {}

TRelativeDateRangeFilterUI::TRelativeDateRangeFilterUI(const QString& AFieldName)
    : TRelativeDateRangeFilter(AFieldName) {}

TRelativeDateRangeFilterUI::~TRelativeDateRangeFilterUI() = default;

// Until a preset has been chosen the default settings apply, so callers need no null check.
const TRelativeDateRangeFilterUISettings& TRelativeDateRangeFilterUI::Settings() const {
    return FSettings ? *FSettings : FDefaultSettings;
}

void TRelativeDateRangeFilterUI::AddPreset(const QString& id,
                                           const TRelativeDateRange& initialRange,
                                           const TFilterControlSet& controls) {
    // The settings are held by pointer, so their address survives when FPresets grows and
    // FSettings stays valid. If an ID is added twice, the lookup finds the first.
    FPresets.emplace_back(
        id, std::make_unique<TRelativeDateRangeFilterUISettings>(initialRange, controls));
}

// Chooses a preset by ID, ignoring case, and throws when there is none, so AddPreset must have run
// before. Outside state loading, the preset's initial range replaces whatever range was set.
void TRelativeDateRangeFilterUI::SetCurrentPresetID(const QString& value) {
    FCurrentPresetID = value;
    const auto found = std::find_if(FPresets.begin(), FPresets.end(), [&](const auto& preset) {
        return preset.first.compare(value, Qt::CaseInsensitive) == 0;
    });
    if (found == FPresets.end())
        throw Exception(QStringLiteral("Preset ID '%1' not found").arg(value));
    // Must be set before UpdateControlStates, which reads the shown controls through Settings().
    FSettings = found->second.get();
    UpdateControlStates();
    if (LoadingState()) return;  // the range from the state stays in force
    SetRelativeDateRange(FSettings->InitialRelativeDateRange());
    UpdateControls();
}

// A control is visible when the preset lists it, and enabled when the filter is enabled as well.
// Controls that were not supplied are skipped, so a form may offer just some of them.
void TRelativeDateRangeFilterUI::UpdateControlStates() {
    const TFilterControlSet& shown = Settings().Controls();
    const auto apply = [&](QWidget* control, TFilterControls flag) {
        if (!control) return;
        control->setVisible(shown.contains(flag));
        control->setEnabled(shown.contains(flag) && Enabled());
    };
    // The container goes first, so that the rules for the single controls below have the last
    // word.
    if (FContainerControl) SetControlsEnabled(FContainerControl, Enabled());
    apply(FCustomEdit, fcShowCustomEdit);
    apply(FFromSpinButton, fcShowFromSpinButton);
    apply(FToSpinButton, fcShowToSpinButton);
    apply(FFromDatePicker, fcShowFromDatePicker);
    apply(FToDatePicker, fcShowToDatePicker);
    // The edit only displays the text of the range; nothing typed there would be read back.
    if (FCustomEdit) FCustomEdit->setReadOnly(true);
}

void TRelativeDateRangeFilterUI::SetEnabled(bool value) {
    TRelativeDateRangeFilter::SetEnabled(value);
    UpdateControlStates();
}

// Like the other control setters, this applies visibility and enabling at once, so controls can be
// attached in any order, before or after a preset is chosen. The content is not filled in until
// UpdateControls runs.
void TRelativeDateRangeFilterUI::SetCustomEdit(QLineEdit* value) {
    FCustomEdit = value;
    UpdateControlStates();
}

void TRelativeDateRangeFilterUI::SetFromSpinButton(QWidget* value) {
    FFromSpinButton = value;
    UpdateControlStates();
}

void TRelativeDateRangeFilterUI::SetToSpinButton(QWidget* value) {
    FToSpinButton = value;
    UpdateControlStates();
}

void TRelativeDateRangeFilterUI::SetFromDatePicker(ui::DatePicker* value) {
    FFromDatePicker = value;
    UpdateControlStates();
}

void TRelativeDateRangeFilterUI::SetToDatePicker(ui::DatePicker* value) {
    FToDatePicker = value;
    UpdateControlStates();
}

void TRelativeDateRangeFilterUI::SetContainerControl(QWidget* value) {
    FContainerControl = value;
    UpdateControlStates();
}

QString TRelativeDateRangeFilterUI::StateStr() const {
    return TRelativeDateRangeFilter::StateStr() +
           StateItem(QStringLiteral("PresetID"), FCurrentPresetID);
}

// The preset may come before or after the range items: while state is loading, SetCurrentPresetID
// changes the settings and the visible controls but leaves the range alone. An ID that matches no
// preset throws.
bool TRelativeDateRangeFilterUI::LoadStateValue(const QString& name, const QString& value) {
    if (TRelativeDateRangeFilter::LoadStateValue(name, value)) return true;
    if (!Named(name, "PresetID")) return false;
    SetCurrentPresetID(value);
    return true;
}

// The default range goes in first and the default preset second, so outside state loading the
// preset's initial range is the one that stays.
void TRelativeDateRangeFilterUI::ResetValue() {
    StoreRange(DefaultRelativeDateRange());
    SetCurrentPresetID(FDefaultPresetID);
}

void TRelativeDateRangeFilterUI::UpdateControls() {
    TRelativeDateRangeFilter::UpdateControls();
    UpdateControlStates();
    if (FCustomEdit) {
        FCustomEdit->setText(DisplayText());
        FCustomEdit->setToolTip(DisplayText());
    }
    // The pickers are filled only as a pair, and with the raw start dates; the calculated dates
    // appear in the edit's text.
    if (FFromDatePicker && FToDatePicker) {
        SetPickerDate(FFromDatePicker, RelativeDateRange().FromDate.StartDate);
        SetPickerDate(FToDatePicker, RelativeDateRange().ToDate.StartDate);
    }
}

void TRelativeDateRangeFilterUI::UpdateFromControls() {
    TRelativeDateRangeFilter::UpdateFromControls();
    const TFilterControlSet& shown = Settings().Controls();
    // Both pickers must exist and be shown by the preset. Otherwise their contents say nothing
    // about the range, and it stays as it is.
    if (!FFromDatePicker || !FToDatePicker || !shown.contains(fcShowFromDatePicker) ||
        !shown.contains(fcShowToDatePicker))
        return;
    // Working on a copy of the whole range keeps deltas, units, boundaries and description. With
    // delta 0, unit day and ubEnd, an end start date of 10 January therefore still covers that day
    // up to 23:59:59.999.
    TRelativeDateRange range = RelativeDateRange();
    const TDoubleRange ordered =
        OrderRange(DoubleRange(range.FromDate.StartDate, range.ToDate.StartDate),
                   DoubleRange(FFromDatePicker->Date(), FToDatePicker->Date()));
    range.FromDate.StartDate = ordered.FromDouble;
    range.ToDate.StartDate = ordered.ToDouble;
    StoreRange(range);
}
