/*
 * Lets the user choose a date range from a menu of presets, with two date pickers, or by stepping
 * one relative bound up and down. Presets() holds each preset's range and the controls it needs; a
 * TRelativeDateRangeFilterUI gets these together with the widgets and keeps the current choice.
 * The menu, picker and step handlers change that filter. It is made on first use, and
 * TakeRelativeDateRangeFilter gives it to the caller while the frame goes on using it through a
 * plain pointer. The new owner must therefore keep it alive for as long as the frame can handle
 * input.
 */
#include "foundation/faRelativeDateRangeFilterControl.h"

#include "platform/ui/DatePicker.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The id is the key by which the filter and Step know the preset; the caption is used for the menu
// only. The range is made of the From bound, the To bound and a text whose bracketed parts name
// values of these bounds.
struct Preset {
    const char* id;
    const char* caption;
    TRelativeDateRange range;
    TFilterControlSet controls;
};

// The spin button in a set belongs to the bound that the preset lets the user move. Step must
// return a change for the same bound, or the button shown would do nothing.
const TFilterControlSet EditOnly{fcShowCustomEdit};
const TFilterControlSet EditFrom{fcShowCustomEdit, fcShowFromSpinButton};
const TFilterControlSet EditTo{fcShowCustomEdit, fcShowToSpinButton};

// Registration order: a menu item's Tag is its preset's position here.
const std::vector<Preset>& Presets() {
    // Makes a bound that counts from the current date. LastMonth uses a delta of -1 month for both
    // bounds, one at the start and one at the end, and so covers the whole month.
    const auto now = [](qint32 delta, TDateDeltaUnit unit, TDateUnitBoundary boundary) {
        return RelativeDate(RelativeDateNow, delta, unit, boundary);
    };
    // Built once, at the first call. The "past" presets with a number start at base 0 and the
    // "future" ones end at RelativeDateMax, so only their other bound moves with the date. A bound
    // in the past has a negative delta, which is why those texts use ".Neg". A new preset also
    // needs its position in MenuOrder, or the menu will not offer it.
    static const std::vector<Preset> presets{
        {"Range",
         "Range",
         {RelativeDate(0, 0, duDay, ubStart), RelativeDate(0, 0, duDay, ubEnd), {}},
         {fcShowFromDatePicker, fcShowToDatePicker}},
        {"PreviousXDays",
         "Previous x days(s)",
         {now(-1, duDay, ubStart), now(0, duDay, ubEnd),
          "Previous [From.Delta.Neg] [From.DeltaUnit.ToLower](s)"},
         EditFrom},
        {"NextXDays",
         "Next x day(s)",
         {now(0, duDay, ubStart), now(1, duDay, ubEnd),
          "Next [To.Delta] [To.DeltaUnit.ToLower](s)"},
         EditTo},
        {"OverXDaysPast",
         "Over x day(s) past",
         {RelativeDate(0, 0, duDay, ubStart), now(-1, duDay, ubEnd),
          "Over [To.Delta.Neg] [To.DeltaUnit.ToLower](s) past"},
         EditTo},
        {"OverXYearsPast",
         "Over x year(s) past",
         {RelativeDate(0, 0, duYear, ubStart), now(-1, duYear, ubCurrentDayEnd),
          "Over [To.Delta.Neg] [To.DeltaUnit.ToLower](s) past"},
         EditTo},
        {"OverXDaysFuture",
         "Over x day(s) future",
         {now(1, duDay, ubStart), RelativeDate(RelativeDateMax, 0, duDay, ubEnd),
          "Over [From.Delta] [From.DeltaUnit.ToLower](s) future"},
         EditFrom},
        {"OverXYearsFuture",
         "Over x year(s) future",
         {now(1, duYear, ubCurrentDayStart), RelativeDate(RelativeDateMax, 0, duYear, ubEnd),
          "Over [From.Delta] [From.DeltaUnit.ToLower](s) future"},
         EditFrom},
        {"Today", "Today", {now(0, duDay, ubStart), now(0, duDay, ubEnd), "Today"}, EditOnly},
        {"Yesterday",
         "Yesterday",
         {now(-1, duDay, ubStart), now(-1, duDay, ubEnd), "Yesterday"},
         EditOnly},
        {"Tomorrow",
         "Tomorrow",
         {now(1, duDay, ubStart), now(1, duDay, ubEnd), "Tomorrow"},
         EditOnly},
        {"ThisWeek",
         "This week",
         {now(0, duWeek, ubStart), now(0, duWeek, ubEnd), "This week"},
         EditOnly},
        {"ThisMonth",
         "This month",
         {now(0, duMonth, ubStart), now(0, duMonth, ubEnd), "This month"},
         EditOnly},
        {"ThisYear",
         "This year",
         {now(0, duYear, ubStart), now(0, duYear, ubEnd), "This year"},
         EditOnly},
        {"LastWeek",
         "Last week",
         {now(-1, duWeek, ubStart), now(-1, duWeek, ubEnd), "Last week"},
         EditOnly},
        {"LastMonth",
         "Last month",
         {now(-1, duMonth, ubStart), now(-1, duMonth, ubEnd), "Last month"},
         EditOnly},
        {"LastYear",
         "Last year",
         {now(-1, duYear, ubStart), now(-1, duYear, ubEnd), "Last year"},
         EditOnly},
    };
    return presets;
}

// The menu lists the year presets after the day presets.
constexpr int MenuOrder[] = {0, 1, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Gives the change to a bound's Delta for one click, or 0 when the button does not belong to the
// preset. Up makes the number of days or years larger, whichever way the range runs.
int Step(const QString& preset, bool fromButton, bool up) {
    const auto is = [&](const char* id) {
        return preset.compare(QLatin1String(id), Qt::CaseInsensitive) == 0;
    };
    const int sign = up ? 1 : -1;
    if (fromButton) {
        if (is("OverXDaysFuture") || is("OverXYearsFuture")) return sign;
        // The delta is negative here, so up has to lower it: from -1 to -2 turns one previous day
        // into two.
        if (is("PreviousXDays")) return -sign;
        return 0;
    }
    if (is("OverXDaysPast") || is("OverXYearsPast")) return -sign;
    if (is("NextXDays")) return sign;
    return 0;
}

ui::DatePicker* CreateDatePicker(QWidget* parent, const QString& name) {
    auto* picker = new ui::DatePicker(parent);
    picker->setObjectName(name);
    picker->setFixedSize(103, 21);
    return picker;
}

}  // namespace

TfraRelativeDateRangeFilterControl::TfraRelativeDateRangeFilterControl(QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("fraRelativeDateRangeFilterControl"));
    PresetsMenu = new QMenu(this);
    PresetsMenu->setObjectName(QStringLiteral("PresetsMenu"));
    // Each item carries its position in Presets(), since its place in the menu can differ: the
    // fifth item has tag 5, "Over x day(s) future", and the sixth has tag 4, "Over x year(s)
    // past".
    for (const int tag : MenuOrder) {
        QAction* item = PresetsMenu->addAction(QString::fromLatin1(Presets()[tag].caption));
        item->setData(tag);
    }
    connect(PresetsMenu, &QMenu::triggered, this,
            &TfraRelativeDateRangeFilterControl::PresetMenuItemClick);
    // Comes after the menu is made, because MenuButton is given PresetsMenu there.
    CreateControls();
}

TfraRelativeDateRangeFilterControl::~TfraRelativeDateRangeFilterControl() = default;

// Builds an up button above a down button in one widget, so that the pair is shown or hidden as a
// whole. InnerPanel must exist already. The buttons' names add "Up" or "Down" to the given one, as
// in "FromSpinButtonUp".
QWidget* TfraRelativeDateRangeFilterControl::CreateSpinButton(const QString& name,
                                                              bool fromButton) {
    auto* spin = new QWidget(InnerPanel);
    spin->setObjectName(name);
    auto* layout = new QVBoxLayout(spin);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* button = new QToolButton(spin);
        button->setObjectName(name + (up ? QStringLiteral("Up") : QStringLiteral("Down")));
        button->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        button->setFixedSize(16, 11);
        // Both flags are captured by value, as "up" changes with each pass of the loop and the
        // click comes much later.
        connect(button, &QToolButton::clicked, this,
                [this, fromButton, up] { SpinButtonClick(fromButton, up); });
        layout->addWidget(button);
    }
    return spin;
}

// Puts the controls of all presets side by side in InnerPanel; a preset uses only some of them.
void TfraRelativeDateRangeFilterControl::CreateControls() {
    OuterPanel = new QWidget(this);
    OuterPanel->setObjectName(QStringLiteral("OuterPanel"));
    OuterPanel->setFixedSize(250, 25);
    InnerPanel = new QWidget(OuterPanel);
    InnerPanel->setObjectName(QStringLiteral("InnerPanel"));
    // Made in the order of the layout, which is the order of the Tab key.
    FromDatePicker = CreateDatePicker(InnerPanel, QStringLiteral("FromDatePicker"));
    ToLabel = new QLabel(QStringLiteral("to"), InnerPanel);
    ToLabel->setObjectName(QStringLiteral("ToLabel"));
    ToDatePicker = CreateDatePicker(InnerPanel, QStringLiteral("ToDatePicker"));
    for (ui::DatePicker* picker : {FromDatePicker, ToDatePicker})
        connect(picker, &ui::DatePicker::CloseUp, this,
                &TfraRelativeDateRangeFilterControl::DatePickerCloseUp);
    CustomEdit = new QLineEdit(InnerPanel);
    CustomEdit->setObjectName(QStringLiteral("CustomEdit"));
    CustomEdit->setTextMargins(0, 2, 1, 2);
    FromSpinButton = CreateSpinButton(QStringLiteral("FromSpinButton"), true);
    ToSpinButton = CreateSpinButton(QStringLiteral("ToSpinButton"), false);
    MenuButton = new QToolButton(OuterPanel);
    MenuButton->setObjectName(QStringLiteral("MenuButton"));
    MenuButton->setText(QStringLiteral("..."));
    MenuButton->setFixedWidth(24);
    MenuButton->setMenu(PresetsMenu);
    // A plain click opens the menu at once; the button has no action of its own.
    MenuButton->setPopupMode(QToolButton::InstantPopup);
    // Hides the small arrow that Qt draws on a button with a menu, which would crowd the dots at
    // this width.
    MenuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));

    auto* inner = new QHBoxLayout(InnerPanel);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(2);
    inner->addWidget(FromDatePicker);
    inner->addWidget(ToLabel);
    inner->addWidget(ToDatePicker);
    // The only stretching item in the row, so the edit takes the width that the other controls
    // leave.
    inner->addWidget(CustomEdit, 1);
    inner->addWidget(FromSpinButton);
    inner->addWidget(ToSpinButton);
    auto* outer = new QHBoxLayout(OuterPanel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(InnerPanel, 1);
    outer->addWidget(MenuButton);
    auto* frame = new QHBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->addWidget(OuterPanel);
    // Keeps the frame at the size its layout asks for, which OuterPanel's fixed size decides.
    frame->setSizeConstraint(QLayout::SetFixedSize);
    setFocusProxy(FromDatePicker);
}

// Tests the plain pointer and not ownedFilter_, which is empty once the filter has been taken;
// otherwise a second filter would be made for the same controls.
TRelativeDateRangeFilterUI* TfraRelativeDateRangeFilterControl::RelativeDateRangeFilter() {
    if (!FRelativeDateRangeFilter) CreatePresets();
    return FRelativeDateRangeFilter;
}

std::unique_ptr<TRelativeDateRangeFilterUI>
TfraRelativeDateRangeFilterControl::TakeRelativeDateRangeFilter() {
    // Makes the filter if nobody has asked for it yet. The move then empties ownedFilter_, so a
    // second call returns null.
    RelativeDateRangeFilter();
    return std::move(ownedFilter_);
}

// Hands over the widgets, then the presets, and chooses "Range" last, when the filter knows both.
void TfraRelativeDateRangeFilterControl::CreatePresets() {
    ownedFilter_ = std::make_unique<TRelativeDateRangeFilterUI>();
    FRelativeDateRangeFilter = ownedFilter_.get();
    auto& filter = *FRelativeDateRangeFilter;
    filter.SetCustomEdit(CustomEdit);
    filter.SetFromSpinButton(FromSpinButton);
    filter.SetToSpinButton(ToSpinButton);
    filter.SetFromDatePicker(FromDatePicker);
    filter.SetToDatePicker(ToDatePicker);
    filter.SetContainerControl(OuterPanel);
    for (const Preset& preset : Presets())
        filter.AddPreset(QString::fromLatin1(preset.id), preset.range, preset.controls);
    filter.SetDefaultPresetID(QStringLiteral("Range"));
    filter.SetCurrentPresetID(QStringLiteral("Range"));
}

// Goes from the item's tag to the preset's id, which is all the filter needs to find the range and
// controls registered under it.
void TfraRelativeDateRangeFilterControl::PresetMenuItemClick(QAction* item) {
    RelativeDateRangeFilter()->SetCurrentPresetID(
        QString::fromLatin1(Presets().at(item->data().toInt()).id));
}

void TfraRelativeDateRangeFilterControl::DatePickerCloseUp() {
    // This call makes the filter if needed, so the next line can use the pointer directly. Writing
    // back after reading lets the controls show the range as the filter took it.
    RelativeDateRangeFilter()->UpdateFromControls();
    FRelativeDateRangeFilter->UpdateControls();
}

void TfraRelativeDateRangeFilterControl::SpinButtonClick(bool fromButton, bool up) {
    auto& filter = *RelativeDateRangeFilter();
    const int step = Step(filter.CurrentPresetID(), fromButton, up);
    if (step == 0) return;
    // Works on a copy, so that a refused step leaves the filter's range as it was.
    TRelativeDateRange range = filter.RelativeDateRange();
    (fromButton ? range.FromDate : range.ToDate).Delta += step;
    // Drops a step after which To is not later than From; equal bounds are refused too. NextXDays
    // starts today, so a To delta of -1 would make it end yesterday, and that click changes
    // nothing.
    if (!(CalcDate(range.ToDate) > CalcDate(range.FromDate))) return;
    filter.SetRelativeDateRange(range);
    filter.UpdateControls();
}
