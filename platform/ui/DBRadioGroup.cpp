/*
 * Maps a field's text to one checked radio button and a click back to that item's text. Three
 * things share one index: the button's id, its place in items_ and its text in values_. Both
 * directions end in ShowField, so the buttons show what the field holds, not what was clicked.
 */
#include "platform/ui/DBRadioGroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

namespace ui {

DBRadioGroup::DBRadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), link_(this), buttons_(new QButtonGroup(this)) {
    new QGridLayout(this);
    link_.OnDataChange = [this] { ShowField(); };
    connect(buttons_, &QButtonGroup::idClicked, this, [this](int id) { Choose(id); });
}

QRadioButton* DBRadioGroup::AddItem(const QString& caption, const QString& value) {
    auto* item = new QRadioButton(caption, this);
    const int index = static_cast<int>(items_.size());
    auto* grid = static_cast<QGridLayout*>(layout());
    const int columns = qMax(1, columns_);
    // With 2 columns, item 3 goes to row 1, column 1. Items already placed are not moved, so the
    // column count has to be set before adding.
    grid->addWidget(item, index / columns, index % columns);
    buttons_->addButton(item, index);
    items_.append(item);
    values_.append(value);
    // The new item may be the one whose text the field already holds.
    ShowField();
    return item;
}

int DBRadioGroup::ItemIndex() const {
    link_.CatchUp();
    return buttons_->checkedId();
}

void DBRadioGroup::ShowField() {
    const db::Field* field = link_.Field();
    int chosen = -1;
    if (field && !field->IsNull()) {
        const QString text = field->AsString().trimmed();
        // The first match wins when two items store the same text.
        for (int i = 0; i < values_.size() && chosen < 0; ++i)
            if (text.compare(values_[i], Qt::CaseInsensitive) == 0) chosen = i;
    }
    // An exclusive group keeps one button checked: none is shown only
    // with exclusiveness off for the moment.
    buttons_->setExclusive(false);
    for (int i = 0; i < items_.size(); ++i)
        items_[i]->setChecked(i == chosen);
    buttons_->setExclusive(true);
}

void DBRadioGroup::Choose(int index) {
    db::Field* field = link_.Field();
    if (!field || !link_.BeginChange()) {
        // The click has already checked its button, so a refused choice must be undone on screen.
        ShowField();
        return;
    }
    FieldDataLink::WriteText(*field, values_.value(index));
    ShowField();
}

}  // namespace ui
