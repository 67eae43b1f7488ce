/*
 * Narrows a shared table of choices to one group while a lookup combo has the focus, and answers
 * questions about single choices. Entering a combo opens its list dataset if needed, filters it by
 * the combo's Tag and sizes the drop-down; leaving it puts the earlier filter back. That filter
 * waits in one file-wide record, so a new group filter first undoes the last one. The search
 * routines keep their own copy of row and filter in a scope guard and leave that record alone.
 */
#include "foundation/utChoices.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DataSource.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <algorithm>
#include <cstdlib>

namespace {

// The one dataset whose filter the routines changed, with the filter it had.
struct RememberedFilter {
    // Turns null by itself when the dataset is destroyed, so a late restore finds nothing to do
    // instead of a dangling pointer.
    QPointer<db::DataSet> dataSet;
    QString filter;
    bool filtered = false;
};
RememberedFilter remembered;

void SetFilter(db::DataSet& dataSet, const QString& filter, bool filtered) {
    dataSet.SetFiltered(false);
    dataSet.SetFilter(filter);
    dataSet.SetFiltered(filtered);
}

// Keeps the row and the filter of a choice dataset across a search.
class ChoicePositionGuard {
public:
    explicit ChoicePositionGuard(db::DataSet& dataSet)
        : dataSet_(dataSet),
          bookmark_(dataSet.GetBookmark()),
          filter_(dataSet.Filter()),
          filtered_(dataSet.Filtered()) {}
    // The filter goes back before the row, because the search filter could hide the bookmarked
    // row. Exceptions stop here: one leaving a destructor would end the program.
    ~ChoicePositionGuard() {
        try {
            SetFilter(dataSet_, filter_, filtered_);
            if (bookmark_ != 0 && dataSet_.BookmarkValid(bookmark_))
                dataSet_.GotoBookmark(bookmark_);
        } catch (const std::exception&) {
            // The filter applied before; a row gone since stays gone.
        }
    }
    ChoicePositionGuard(const ChoicePositionGuard&) = delete;
    ChoicePositionGuard& operator=(const ChoicePositionGuard&) = delete;

private:
    db::DataSet& dataSet_;
    db::Bookmark bookmark_;
    QString filter_;
    bool filtered_;
};

// The filter is off during the search, so choices of other groups and excluded ones are found too.
// On false, value is left as it was.
bool ChoiceColumn(int ChoiceID, db::DataSet& Choices, const QString& column, int& value) {
    const ChoicePositionGuard guard(Choices);
    Choices.SetFiltered(false);
    if (!Choices.Locate(QStringLiteral("ChoiceID"), ChoiceID)) return false;
    const db::Field& field = Choices.FieldByName(column);
    if (field.IsNull()) return false;
    value = field.AsInteger();
    return true;
}

}  // namespace

void RestoreLookupFilter() {
    if (!remembered.dataSet) {
        remembered = {};
        return;
    }
    // The record is emptied before the filter is set, so a repeated call does nothing, even after
    // SetFilter has thrown.
    const RememberedFilter previous = remembered;
    remembered = {};
    SetFilter(*previous.dataSet, previous.filter, previous.filtered);
}

void FilterChoiceGroup(int GroupID, db::DataSet& Choices) {
    // Must run before the current filter is remembered: entering a second combo over the same
    // dataset would otherwise save the first combo's group filter as the one to bring back.
    RestoreLookupFilter();
    remembered = {&Choices, Choices.Filter(), Choices.Filtered()};
    SetFilter(Choices, QStringLiteral("Include = True and GroupID = ") + QString::number(GroupID),
              true);
}

// With a screen height of 1080 and a font height of 16, 1080 / 16 gives 67 and 67 / 3 gives 22: 40
// choices show 22 rows, 10 choices show 10. A negative font height counts by its size, and zero as
// 1, which avoids dividing by zero.
int ChoiceDropDownRows(int ScreenHeight, int FontHeight, int RecordCount) {
    const int fontHeight = std::max(1, std::abs(FontHeight));
    return std::min(ScreenHeight / fontHeight / 3, RecordCount);
}

void PrepareLookupComboDropDown(ui::DBLookupCombo& Combo) {
    db::DataSet* choices = Combo.ListDataSet();
    if (!choices) return;
    FilterChoiceGroup(Combo.Tag(), *choices);
    // -1 stands for a size not worked out yet; once set, later entries skip this. The record count
    // is that of the group, so the filter must already be on.
    if (Combo.DropDownRows() == -1) {
        const QScreen* screen = Combo.screen() ? Combo.screen() : QGuiApplication::primaryScreen();
        Combo.SetDropDownRows(ChoiceDropDownRows(screen ? screen->geometry().height() : 0,
                                                 QFontMetrics(Combo.font()).height(),
                                                 choices->RecordCount()));
    }
    // Takes the widest description plus the combo's height and 5, but never less than the combo
    // itself: a 150 wide text in a combo 120 wide and 21 high gives 176.
    if (Combo.DropDownWidth() == -1) {
        const QFontMetrics metrics(Combo.font());
        int width = Combo.width();
        for (choices->First(); !choices->Eof(); choices->Next())
            width =
                std::max(width, metrics.horizontalAdvance(
                                    choices->FieldByName(QStringLiteral("LongDescr")).AsString()) +
                                    Combo.height() + 5);
        Combo.SetDropDownWidth(width);
    }
}

bool GetChoiceGroupID(int ChoiceID, db::DataSet& Choices, int& GroupID) {
    return ChoiceColumn(ChoiceID, Choices, QStringLiteral("GroupID"), GroupID);
}

bool GetChoiceSubGroupID(int ChoiceID, db::DataSet& Choices, int& SubGroupID) {
    return ChoiceColumn(ChoiceID, Choices, QStringLiteral("SubGroupID"), SubGroupID);
}

bool GetDefaultChoiceID(int GroupID, db::DataSet& Choices, int& ChoiceID) {
    const ChoicePositionGuard guard(Choices);
    SetFilter(Choices,
              QStringLiteral("GroupID = ") + QString::number(GroupID) +
                  QStringLiteral(" and Default = True and Include = True"),
              true);
    if (Choices.IsEmpty()) return false;
    const db::Field& field = Choices.FieldByName(QStringLiteral("ChoiceID"));
    if (field.IsNull()) return false;
    ChoiceID = field.AsInteger();
    return true;
}

void ClearLookupOnKey(ui::DBLookupCombo& Combo, int Key, Qt::KeyboardModifiers Shift) {
    // Other modifiers are masked out, so Delete on the numeric keypad, which Qt reports with
    // KeypadModifier, still clears.
    const Qt::KeyboardModifiers held =
        Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held != Qt::NoModifier || (Key != Qt::Key_Backspace && Key != Qt::Key_Delete)) return;
    ui::DataSource* source = Combo.DataSource();
    db::Field* field = Combo.Field();
    if (!source || !field) return;
    // A dataset that cannot start editing makes the field raise the platform's error.
    source->Edit();
    field->Clear();
}

void ConnectChoiceLookup(ui::DBLookupCombo& Combo) {
    // The combo is also the context object, so Qt drops these connections with it and the captured
    // reference cannot outlive it.
    QObject::connect(&Combo, &ui::DBLookupCombo::Enter, &Combo, [&Combo] {
        if (db::DataSet* choices = Combo.ListDataSet(); choices && !choices->Active())
            choices->Open();
        PrepareLookupComboDropDown(Combo);
    });
    QObject::connect(&Combo, &ui::DBLookupCombo::Exit, &Combo, [] { RestoreLookupFilter(); });
    QObject::connect(&Combo, &ui::DBLookupCombo::KeyUp, &Combo,
                     [&Combo](int Key, Qt::KeyboardModifiers Shift) {
                         ClearLookupOnKey(Combo, Key, Shift);
                     });
}

ui::DBLookupCombo* NewChoiceLookup(QWidget* Parent, const QString& Name, ui::DataSource& Source,
                                   const QString& Field, db::DataSet& Choices, int GroupID) {
    auto* combo = new ui::DBLookupCombo(Parent);
    combo->setObjectName(Name);
    combo->SetDataSource(&Source);
    combo->SetDataField(Field);
    combo->SetListDataSet(&Choices);
    combo->SetKeyField(QStringLiteral("ChoiceID"));
    combo->SetListField(QStringLiteral("LongDescr"));
    // The group travels in the Tag, which is read again at each entry.
    combo->SetTag(GroupID);
    ConnectChoiceLookup(*combo);
    return combo;
}
