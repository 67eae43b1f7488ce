#pragma once

#include "platform/ui/DBEdit.h"

namespace ui {

// A data-aware date or time edit. It shows the field in its pattern
// ("mm/dd/yyyy", "hh:nn") and writes what was typed as a date or a time: a
// date-time field keeps its other part, a text field takes the formatted
// text, an empty text clears the field. A text that is no date (or time)
// raises EDBEditError.
class DBDateTimeEdit : public DBEdit {
    Q_OBJECT

public:
    enum class Kind { Date, Time };

    explicit DBDateTimeEdit(Kind kind, QWidget* parent = nullptr);

    Kind EditKind() const { return kind_; }
    // The runtime library's pattern letters.
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& pattern);

protected:
    QString FieldText(const db::Field& field, bool editing) const override;
    void WriteText(db::Field& field, const QString& text) override;

private:
    Kind kind_;
    QString displayFormat_;
};

}  // namespace ui
