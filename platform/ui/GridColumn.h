#pragma once

#include <QString>
#include <utility>

namespace ui {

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

    QString fieldName;
    QString title;  // empty: the field name
    int width;
    bool readOnly;
    QString groupTitle;
};

}  // namespace ui
