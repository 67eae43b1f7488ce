/*
 * Reads and writes one field of the dataset's active row, converting between the form the row
 * keeps and the forms callers use. The field holds no value itself: a read asks the dataset for
 * the row and then decodes, so it follows the cursor, and a write is converted by Stored, which
 * may raise, before the dataset takes it. The text and date accessors build on these two steps,
 * with the text handlers on top. Display formats, handlers and lookups mark the field as
 * customized, so that ResetSettings can take them back.
 */
#include "platform/db/datasets/Field.h"

#include "platform/db/tsql/Values.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatFloat.h"
#include "platform/db/datasets/DataSet.h"

namespace db {

// Text and Memo part here because their stored forms differ: a string is kept as QString, a memo
// as UTF-8 bytes.
FieldType FieldTypeOf(ValueType type) {
    switch (type) {
        case ValueType::Text:
            return FieldType::String;
        case ValueType::Memo:
            return FieldType::Memo;
        case ValueType::Int32:
            return FieldType::Integer;
        case ValueType::Int64:
            return FieldType::LargeInt;
        case ValueType::Float:
            return FieldType::Float;
        case ValueType::Boolean:
            return FieldType::Boolean;
        case ValueType::DateTime:
            return FieldType::DateTime;
        case ValueType::Bytes:
            return FieldType::Blob;
        case ValueType::Unknown:
            break;
    }
    return FieldType::Unknown;
}

// The active row is the one being calculated, else the current one, so a calculation reads its own
// row here. Read may first work out calculated fields that are due. Without a row the value is
// null.
QVariant Field::Value() const {
    auto* record = dataSet_.active();
    return record ? Shown(dataSet_.Read(*record, *this)) : QVariant();
}

// Only memos differ between row and reader: bytes C3 A9 in the row are shown as the one character
// é. A null memo stays null and does not become an empty string.
QVariant Field::Shown(const QVariant& stored) const {
    return type_ == FieldType::Memo && !stored.isNull() ? QString::fromUtf8(stored.toByteArray())
                                                        : stored;
}

// During an edit this is the value as the edit began; a row being inserted has no earlier value,
// so it gives null. In other states old and present value are the same.
QVariant Field::OldValue() const {
    if (dataSet_.State() == DataSetState::Edit) return Shown(dataSet_.OldValueOf(index_));
    return dataSet_.State() == DataSetState::Insert ? QVariant() : Value();
}

// The conversion runs first, so a value that does not fit raises before the dataset is asked to
// change anything.
void Field::SetValue(const QVariant& value) {
    dataSet_.SetField(*this, Stored(value));
}

namespace {

// The type a field's values are stored as.
QMetaType::Type StoredTypeOf(FieldType type) {
    switch (type) {
        case FieldType::String:
            return QMetaType::QString;
        case FieldType::Integer:
            return QMetaType::Int;
        case FieldType::LargeInt:
            return QMetaType::LongLong;
        case FieldType::Float:
            return QMetaType::Double;
        case FieldType::Boolean:
            return QMetaType::Bool;
        case FieldType::DateTime:
            return QMetaType::QDateTime;
        case FieldType::Memo:
        case FieldType::Blob:
            return QMetaType::QByteArray;
        case FieldType::Unknown:
            break;
    }
    return QMetaType::UnknownType;
}

}  // namespace

// The stored type is worked out once here, so that IsStored only has to compare type ids.
Field::Field(DataSet& dataSet, QString name, FieldType type, int size, FieldKind kind,
             bool persistent)
    : dataSet_(dataSet),
      name_(std::move(name)),
      type_(type),
      storedTypeId_(StoredTypeOf(type)),
      size_(size),
      kind_(kind),
      persistent_(persistent) {}

bool Field::IsStored(const QVariant& value) const {
    const int type = value.typeId();
    return type == QMetaType::UnknownType || type == storedTypeId_;  // null, or typed
}

// Gives the value in the type the field's rows keep, null when there is nothing to store, or
// raises EDatabaseError naming the value and the field.
QVariant Field::Stored(QVariant value) const {
    if (IsStored(value)) return value;
    // Empty text clears a field that is not textual: "" becomes null in an Integer field but stays
    // "" in a String field. Blanks alone are not empty, so " " in an Integer field goes on to the
    // conversion and raises.
    if (value.isNull() ||
        (value.typeId() == QMetaType::QString && value.toString().isEmpty() &&
         type_ != FieldType::String && type_ != FieldType::Memo && type_ != FieldType::Unknown))
        return {};
    // It always throws; the QVariant return type only lets it stand as the other branch of the
    // conditional returns below.
    auto invalid = [&](const char* kind) -> QVariant {
        throw EDatabaseError(QStringLiteral("'%1' is not a valid %2 value for field '%3'")
                                 .arg(value.toString(), QLatin1String(kind), name_));
    };
    bool ok = true;
    switch (type_) {
        case FieldType::Unknown:
            return value;
        case FieldType::String: {
            // Formatted here because QVariant's own conversion would give Qt's ISO text, not the
            // form AsString shows for dates.
            if (value.typeId() == QMetaType::QDateTime)
                return DateTimeToStr(QDateTimeToDateTime(value.toDateTime()));
            return value.toString();
        }
        case FieldType::Integer: {
            // Text is trimmed and must be a whole number in range: " 42 " gives 42, while "4.2"
            // and "3000000000" raise; the latter still fits a LargeInt field.
            const int v = value.typeId() == QMetaType::QString
                              ? value.toString().trimmed().toInt(&ok)
                              : value.toInt(&ok);
            return ok ? QVariant(v) : invalid("integer");
        }
        case FieldType::LargeInt: {
            const qint64 v = value.typeId() == QMetaType::QString
                                 ? value.toString().trimmed().toLongLong(&ok)
                                 : value.toLongLong(&ok);
            return ok ? QVariant(v) : invalid("integer");
        }
        case FieldType::Float: {
            // Text is read with a decimal point whatever the user's locale: "1.5" is accepted and
            // "1,5" raises.
            const double v = value.typeId() == QMetaType::QString
                                 ? value.toString().trimmed().toDouble(&ok)
                                 : value.toDouble(&ok);
            return ok ? QVariant(v) : invalid("floating point");
        }
        case FieldType::Boolean: {
            // Numbers count as true unless zero. Text must be one of four words after trimming and
            // lowering: " TRUE " gives true, "yes" raises.
            if (value.typeId() != QMetaType::QString) return value.toBool();
            const QString t = value.toString().trimmed().toLower();
            if (t == QLatin1String("true") || t == QLatin1String("1")) return true;
            if (t == QLatin1String("false") || t == QLatin1String("0")) return false;
            return invalid("boolean");
        }
        case FieldType::DateTime: {
            switch (value.typeId()) {
                case QMetaType::QDateTime:
                    return value;
                case QMetaType::QDate:
                    // A date alone becomes midnight, marked as UTC.
                    return QDateTime(value.toDate(), QTime(0, 0), Qt::UTC);
                case QMetaType::Double:
                    return DateTimeToQDateTime(value.toDouble());
                default:
                    break;
            }
            // The stored form, as a computed column gives it, else the user's text.
            const QByteArray text = value.toString().toUtf8();
            // The stored form is tried before the user's date format, so text in that form is not
            // put through the user's format first.
            if (QDateTime stored = tsql::StoredDateToDateTime(text.constData(), text.size());
                stored.isValid())
                return stored;
            TDateTime parsed;
            if (!TryStrToDateTime(value.toString(), parsed)) return invalid("date and time");
            return DateTimeToQDateTime(parsed);
        }
        case FieldType::Memo:
            // Bytes are taken as UTF-8 already and kept as they are; anything else is turned into
            // text and encoded.
            return value.typeId() == QMetaType::QByteArray ? value.toByteArray()
                                                           : value.toString().toUtf8();
        case FieldType::Blob:
            return value.toByteArray();
    }
    return value;
}

QString Field::AsString() const {
    const QVariant value = Value();
    if (value.isNull()) return {};
    switch (type_) {
        case FieldType::DateTime:
            return DateTimeToStr(QDateTimeToDateTime(value.toDateTime()));
        case FieldType::Boolean:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case FieldType::Blob:
            // Latin-1 maps each byte to one character, so bytes that are not valid UTF-8 still
            // come through one for one.
            return QString::fromLatin1(value.toByteArray());
        default:
            return value.toString();
    }
}

TDateTime Field::AsDateTime() const {
    const QVariant value = Value();
    // Null gives 0, which a caller cannot tell from a stored date whose value is 0; check Value
    // for null where that matters.
    return value.isNull() ? 0 : QDateTimeToDateTime(value.toDateTime());
}

void Field::SetAsDateTime(TDateTime value) {
    SetValue(DateTimeToQDateTime(value));
}

// Takes the value as the row keeps it, not through Value, so a memo's UTF-8 bytes come out without
// being decoded and encoded again.
QByteArray Field::AsBytes() const {
    auto* record = dataSet_.active();
    if (!record) return {};
    const QVariant& stored = dataSet_.Read(*record, *this);
    return stored.typeId() == QMetaType::QString ? stored.toString().toUtf8()
                                                 : stored.toByteArray();
}

void Field::SetAsBytes(const QByteArray& value) {
    SetValue(value);
}

// An offset past the end gives an empty array, and a count reaching past the end is cut to what is
// there.
QByteArray Field::ReadBlob(qint64 offset, qint64 count) const {
    return AsBytes().mid(offset, count);
}

// Overwrites from offset and grows the value where data runs past its end: "xyz" at 3 in "ABCDE"
// replaces the two bytes left and gives "ABCxyz". An offset beyond the end first fills the gap
// with zero bytes. The whole value is then set once.
void Field::WriteBlob(qint64 offset, const QByteArray& data) {
    QByteArray bytes = AsBytes();
    if (offset > bytes.size()) bytes.resize(offset, '\0');
    bytes.replace(offset, std::min<qint64>(data.size(), bytes.size() - offset), data);
    SetValue(bytes);
}

// The handler runs last and also for null values, receiving the formatted text, which it may
// replace.
QString Field::GetText(bool display) const {
    QString text = FormattedText(display);
    if (onGetText_) onGetText_(const_cast<Field&>(*this), text, display);
    return text;
}

QString Field::FormattedText(bool display) const {
    const QVariant value = Value();
    if (value.isNull()) return {};
    // The display format serves showing only; text for editing keeps the plain form of AsString.
    // Types without a case here ignore the format.
    if (display && !displayFormat_.isEmpty()) {
        switch (type_) {
            case FieldType::DateTime:
                return FormatDateTime(displayFormat_, AsDateTime());
            case FieldType::Integer:
            case FieldType::LargeInt:
            case FieldType::Float:
                return FormatFloat(displayFormat_, AsFloat());
            default:
                break;
        }
    }
    return AsString();
}

// A handler takes the place of the assignment: unless it sets the value itself, nothing is
// written.
void Field::SetText(const QString& text) {
    if (onSetText_)
        onSetText_(*this, text);
    else
        SetAsString(text);
}

// A made field keeps its index_ while the dataset is closed, ready to be taken back, but reports
// -1 until then.
int Field::Index() const {
    return persistent_ || dataSet_.madeFieldsInSight_ ? index_ : -1;
}

// The count rises on every call, also for a field already marked, because each new setting may
// change what controls show. The flag keeps a made field from entering customizedMade_ twice;
// persistent fields are not listed.
void Field::Customized() {
    ++dataSet_.fieldSettings_;
    if (customized_) return;
    customized_ = true;
    if (!persistent_) dataSet_.customizedMade_.push_back(this);
}

void Field::ResetSettings() {
    if (!customized_) return;
    // Cleared so that the next setting marks and lists the field again.
    customized_ = false;
    displayFormat_.clear();
    defaultExpression_.clear();
    if (lookupDataSet_) lookupDataSet_.clear();
    keyFields_.clear();
    lookupKeyFields_.clear();
    lookupResultField_.clear();
    onChange_ = nullptr;
    onGetText_ = nullptr;
    onSetText_ = nullptr;
}

// The mask is counted as a setting but does not mark the field as customized, and ResetSettings
// leaves it in place.
void Field::SetEditMask(const QString& value) {
    ++dataSet_.fieldSettings_;
    editMask_ = value;
}

void Field::SetDisplayFormat(const QString& value) {
    Customized();
    displayFormat_ = value;
}

void Field::SetDefaultExpression(const QString& value) {
    Customized();
    defaultExpression_ = value;
}

void Field::SetOnChange(ChangeEvent handler) {
    Customized();
    onChange_ = std::move(handler);
}

void Field::SetOnGetText(GetTextEvent handler) {
    Customized();
    onGetText_ = std::move(handler);
}

void Field::SetOnSetText(SetTextEvent handler) {
    Customized();
    onSetText_ = std::move(handler);
}

void Field::SetLookup(DataSet* lookupDataSet, const QString& keyFields,
                      const QString& lookupKeyFields, const QString& resultField) {
    Customized();
    lookupDataSet_ = lookupDataSet;
    keyFields_ = keyFields;
    lookupKeyFields_ = lookupKeyFields;
    lookupResultField_ = resultField;
}

// Finds the result in the other dataset by this row's key values, without moving that dataset's
// cursor. Null when no lookup dataset is set or it is closed; a key name this dataset lacks
// raises.
QVariant Field::LookupValue() const {
    if (!lookupDataSet_ || !lookupDataSet_->Active()) return {};
    QVariantList keys;
    // Names may have blanks around them: "A; B" gives the fields A and B.
    for (const QString& name : keyFields_.split(u';', Qt::SkipEmptyParts))
        keys << dataSet_.FieldByName(name.trimmed()).Value();
    // Lookup expects a bare value for one key field and a list for several.
    return lookupDataSet_->Lookup(
        lookupKeyFields_, keys.size() == 1 ? keys.front() : QVariant(keys), lookupResultField_);
}

}  // namespace db
