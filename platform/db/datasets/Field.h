#pragma once

#include "platform/core/DateTime.h"
#include "platform/db/Values.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

namespace db {

class DataSet;

// Unknown holds whatever the server gives (SQLite's storage class of each value).
enum class FieldType { Unknown, String, Integer, LargeInt, Float, Boolean, DateTime, Memo, Blob };
enum class FieldKind { Data, Calculated, Lookup };

FieldType FieldTypeOf(ValueType type);

// One column of a dataset, read and written through the dataset's current
// row. A field declared by a data module (persistent) keeps its settings
// across close and open; the others are made from the result at open.
class Field {
public:
    Field(DataSet& dataSet, QString name, FieldType type, int size, FieldKind kind,
          bool persistent);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& Owner() const { return dataSet_; }
    const QString& FieldName() const { return name_; }
    FieldType DataType() const { return type_; }
    int Size() const { return size_; }
    FieldKind Kind() const { return kind_; }
    bool Persistent() const { return persistent_; }
    // The field's place in its dataset's rows; -1 for a made field out of sight.
    int Index() const;
    bool IsBlob() const { return type_ == FieldType::Memo || type_ == FieldType::Blob; }

    // Null when the dataset has no current row. A memo's value is its text.
    QVariant Value() const;
    // Converts to the field's type: EDatabaseError for a value that does not
    // convert, or when the dataset is not editing or inserting.
    void SetValue(const QVariant& value);
    bool IsNull() const { return Value().isNull(); }
    void Clear() { SetValue(QVariant()); }
    // The value when the edit began; for an inserted row, null.
    QVariant OldValue() const;

    QString AsString() const;
    void SetAsString(const QString& value) { SetValue(value); }
    int AsInteger() const { return Value().toInt(); }
    void SetAsInteger(int value) { SetValue(value); }
    qint64 AsLargeInt() const { return Value().toLongLong(); }
    double AsFloat() const { return Value().toDouble(); }
    void SetAsFloat(double value) { SetValue(value); }
    bool AsBoolean() const { return Value().toBool(); }
    void SetAsBoolean(bool value) { SetValue(value); }
    TDateTime AsDateTime() const;  // 0 for null
    void SetAsDateTime(TDateTime value);
    QByteArray AsBytes() const;  // a memo's text as UTF-8
    void SetAsBytes(const QByteArray& value);

    // Blobs and memos (a memo as UTF-8) in blocks: reading past the end
    // gives what there is; writing past the end extends the value.
    qint64 BlobSize() const { return AsBytes().size(); }
    QByteArray ReadBlob(qint64 offset, qint64 count) const;
    void WriteBlob(qint64 offset, const QByteArray& data);

    // The text shown (display formats apply) and the text edited.
    QString DisplayText() const { return GetText(true); }
    QString Text() const { return GetText(false); }
    // Through OnSetText when there is one, else AsString.
    void SetText(const QString& text);

    // The runtime library's patterns: "mm/dd/yyyy", "ddddd" for dates,
    // "###,##0.00" for numbers.
    const QString& DisplayFormat() const { return displayFormat_; }
    void SetDisplayFormat(const QString& value);
    // The runtime library's edit mask ("!99:99;1; "), which the data-aware
    // edits apply while they change the field.
    const QString& EditMask() const { return editMask_; }
    void SetEditMask(const QString& value);
    // An SQL constant ("1", "'N'", "True") given to the field of a new row.
    const QString& DefaultExpression() const { return defaultExpression_; }
    void SetDefaultExpression(const QString& value);

    // A lookup field: its value is ResultField of the row of LookupDataSet
    // whose LookupKeyFields match this dataset's KeyFields (lists with ';').
    void SetLookup(DataSet* lookupDataSet, const QString& keyFields, const QString& lookupKeyFields,
                   const QString& resultField);

    using ChangeEvent = std::function<void(Field&)>;
    // (field, text, displayText): the handler sets the text.
    using GetTextEvent = std::function<void(Field&, QString&, bool)>;
    using SetTextEvent = std::function<void(Field&, const QString&)>;
    const ChangeEvent& OnChange() const { return onChange_; }
    void SetOnChange(ChangeEvent handler);
    const GetTextEvent& OnGetText() const { return onGetText_; }
    void SetOnGetText(GetTextEvent handler);
    const SetTextEvent& OnSetText() const { return onSetText_; }
    void SetOnSetText(SetTextEvent handler);

private:
    friend class DataSet;
    QString GetText(bool display) const;
    QString FormattedText(bool display) const;
    // The stored form of a value: the field's type, a memo as UTF-8 bytes.
    QVariant Stored(QVariant value) const;
    // Whether a value is in its stored form already, as rows read from the
    // server mostly are.
    bool IsStored(const QVariant& value) const;
    // A stored value as Value() gives it.
    QVariant Shown(const QVariant& stored) const;
    QVariant LookupValue() const;
    // The settings of a new field, for a made field that serves another open.
    void ResetSettings();
    // A setting that ResetSettings takes back was given.
    void Customized();

    DataSet& dataSet_;
    QString name_;
    FieldType type_;
    int storedTypeId_;  // the QMetaType of stored values
    int size_;
    FieldKind kind_;
    bool persistent_;
    bool customized_ = false;  // since the last ResetSettings
    int index_ = -1;           // in the dataset's row values, while in sight
    QString displayFormat_;
    QString editMask_;
    QString defaultExpression_;
    QPointer<DataSet> lookupDataSet_;  // may go before this field
    QString keyFields_;
    QString lookupKeyFields_;
    QString lookupResultField_;
    ChangeEvent onChange_;
    GetTextEvent onGetText_;
    SetTextEvent onSetText_;
};

}  // namespace db
