/*
 * Specialises the text edit for dates and times by overriding how a field becomes text and how
 * typed text is written back; focus, typing and cancelling stay with DBEdit. Parsing happens only
 * on writing, so a half-typed date raises nothing until then.
 */
#include "platform/ui/DBDateTimeEdit.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"

#include <cmath>

namespace ui {

DBDateTimeEdit::DBDateTimeEdit(Kind kind, QWidget* parent)
    : DBEdit(parent),
      kind_(kind),
      displayFormat_(kind == Kind::Date ? QStringLiteral("mm/dd/yyyy") : QStringLiteral("hh:nn")) {}

void DBDateTimeEdit::SetDisplayFormat(const QString& pattern) {
    displayFormat_ = pattern;
    link_.Reset();
}

QString DBDateTimeEdit::FieldText(const db::Field& field, bool) const {
    // Null and non-date fields show their own text, since there is no date-time to format.
    if (field.DataType() != db::FieldType::DateTime || field.IsNull()) return field.Text();
    return FormatDateTime(displayFormat_, field.AsDateTime());
}

void DBDateTimeEdit::WriteText(db::Field& field, const QString& text) {
    if (text.trimmed().isEmpty()) {
        FieldDataLink::WriteValue(field, QVariant());
        return;
    }
    TDateTime typed = 0;
    const bool date = kind_ == Kind::Date;
    if (!(date ? TryStrToDate(text, typed) : TryStrToTime(text, typed)))
        throw EDBEditError(
            QStringLiteral("'%1' is not a valid %2")
                .arg(text.trimmed(), date ? QStringLiteral("date") : QStringLiteral("time")));
    if (field.DataType() != db::FieldType::DateTime) {
        // The parsed value is formatted again, so text fields receive the display pattern however
        // the user typed it.
        FieldDataLink::WriteText(field, FormatDateTime(displayFormat_, typed));
        return;
    }
    // The day is the whole part of a date-time, the time of day its fraction.
    const TDateTime old = field.AsDateTime();
    // Typing day 45000 over 44000.75 gives 45000.75. Before day zero the fraction still counts
    // upwards in size, so day -2 with time 0.25 is -2.25, not -1.75.
    const double day = std::trunc(date ? typed : old);
    const double time = std::fabs(date ? old - std::trunc(old) : typed - std::trunc(typed));
    FieldDataLink::WriteValue(field, QVariant(day + (day < 0 ? -time : time)));
}

}  // namespace ui
