#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace ui {

// One entry of a column's value-to-text list: the stored value and the text
// shown for it.
struct GridValueText {
    QString text;
    QString value;
};

// One column of a grid over a dataset. Width is in characters of the
// grid's font (0: the field's size, at most 30); a group title is shown above
// the titles of adjacent columns that share it.
struct GridColumn {
    GridColumn(QString fieldName, QString title = QString(), int width = 0, bool readOnly = false,
               QString groupTitle = QString())
        : fieldName(std::move(fieldName)),
          title(std::move(title)),
          width(width),
          readOnly(readOnly),
          groupTitle(std::move(groupTitle)) {}

    // The column shows the text listed for the stored value (the first
    // entry wins where two share a value); a value not listed shows as stored.
    GridColumn WithTexts(std::vector<GridValueText> list) && {
        texts = std::move(list);
        return std::move(*this);
    }
    // The column shows the grid's picture of the value's index, nothing for
    // an index below zero or one the list lacks, and never the number. Index
    // zero shows nothing unless the list keeps a picture there.
    GridColumn WithImages(bool pictureAtZero = false) && {
        images = true;
        imageAtZero = pictureAtZero;
        return std::move(*this);
    }

    // The column shows the field's truth as a check box; in an editable
    // column a click on it writes the other value into the current row.
    GridColumn WithCheckBox() && {
        checkBox = true;
        return std::move(*this);
    }

    QString fieldName;
    QString title;  // empty: the field name
    int width;
    bool readOnly;
    QString groupTitle;
    std::vector<GridValueText> texts;
    bool images = false;
    bool imageAtZero = false;
    bool checkBox = false;
};

}  // namespace ui
