#pragma once

#include "platform/core/Exceptions.h"
#include "platform/db/Result.h"
#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/FilterExpression.h"

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };
// The answer of an error event: raise the error, end silently, or run the step again.
enum class DataAction { Fail, Abort, Retry };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

// What the controls and grids bound to a dataset hear.
enum class DataChange {
    DataSet,  // opened, closed, refreshed, filtered, rows added or removed
    Record,   // a field of the current row changed
    Scroll,   // another row is current
    State,    // edit, insert or browse began
    // Before a post, or before a pending row is settled: controls write the
    // value they hold into their field (a control may raise to stop the post).
    // Sent also while controls are disabled.
    UpdateRecord,
};

// A row's identity for GotoBookmark; 0 is none.
using Bookmark = quint64;

// The classic dataset: states, a cursor over the fetched rows, typed fields,
// the before/after events and the error events. Subclasses supply the rows
// (InternalOpen) and write them (the internal post and delete steps). The
// internal steps are virtual so that a subclass can wrap them; each runs
// where the classic dataset put it among the events.
class DataSet : public QObject {
    Q_OBJECT

public:
    using Event = std::function<void(DataSet&)>;
    // (dataset, error, action): action starts as Fail.
    using ErrorEvent = std::function<void(DataSet&, const EDatabaseError&, DataAction&)>;

    explicit DataSet(QObject* owner = nullptr);
    ~DataSet() override;

    // Called by the owner once it has set the dataset's properties.
    virtual void Loaded() {}

    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    void SetActive(bool value) { value ? Open() : Close(); }
    DataSetState State() const { return state_; }
    bool Modified() const { return modified_; }
    // Fields changed by the pending edit or given a value in the pending insert.
    std::vector<Field*> ChangedFields() const;

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value) { readOnly_ = value; }

    // A fetched row's calculated and lookup fields are worked out when one of
    // them is first read, not as the row is fetched (the row an opening shows
    // is worked out at once): for calculations that read their row and
    // settings and do nothing else. Most rows of an opening are never read.
    bool CalculatesWhenRead() const { return calculatesWhenRead_; }
    void SetCalculatesWhenRead(bool value) { calculatesWhenRead_ = value; }

    // Moving the cursor first settles a pending row (CheckBrowseMode).
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);  // how far it moved
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    bool IsEmpty() const;
    int RecordCount();
    int RecNo() const;  // from 1; 0 when there is no current row
    void SetRecNo(int value);

    void Edit();
    void Insert();
    void Append();
    void Post();
    // Post for a caller that has just asked the controls to write what they
    // hold (UpdateRecord) and changed nothing since: they are not asked again.
    void PostUpdated();
    void Cancel();
    void Delete();
    void Refresh();
    // Posts a pending row when modified, cancels it otherwise.
    void CheckBrowseMode();
    // Asks the controls to write what they hold into the pending row.
    void UpdateRecord();

    // Grids read every row they show without moving the cursor: while read
    // runs, the fields give the row at recNo (from 1). False when there is no
    // such row (read does not run).
    bool ReadRow(int recNo, const std::function<void()>& read);

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    Field& Fields(int index) const { return *fields_[index]; }
    // Any letter case. FieldByName raises EDatabaseError naming the field and the dataset.
    Field& FieldByName(const QString& name) const;
    // As above, for a name spelled in the code: calculations read the same
    // fields on every row, so each such name is looked up once per field set.
    Field& FieldByName(QLatin1StringView name) const;
    Field* FindField(const QString& name) const;
    // Changes, to a number no other dataset has had, whenever FindField may
    // answer otherwise while the dataset is open: a reader that keeps a field
    // looks it up again then. Reopening with the same columns keeps it.
    quint64 FieldSet() const { return fieldSet_; }
    // Declares a persistent field (before open, or any time in an in-memory table).
    Field& AddField(const QString& name, FieldType type, int size = 0,
                    FieldKind kind = FieldKind::Data);

    Bookmark GetBookmark() const;
    bool BookmarkValid(Bookmark bookmark);
    void GotoBookmark(Bookmark bookmark);  // EDatabaseError when the row is gone

    // keyFields separated by ';'; values: one value, or a list for several fields.
    bool Locate(const QString& keyFields, const QVariant& values, LocateOptions options = {});
    // The result field's value (a list for several) of the matching row,
    // without moving; null when none matches.
    QVariant Lookup(const QString& keyFields, const QVariant& values, const QString& resultFields);

    // The filter language: comparisons, AND, OR, NOT, parentheses. Set
    // Filtered to apply it; the cursor goes to the first row that passes.
    const QString& Filter() const { return filterText_; }
    void SetFilter(const QString& text);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool value);
    bool FilterCaseInsensitive() const { return filterCaseInsensitive_; }
    void SetFilterCaseInsensitive(bool value);

    // While disabled (counted), no change notifications; enabling sends one DataSet change.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return controlsDisabled_ > 0; }
    // While enabling sends its change: the same row is current as when the
    // controls were last told, with the same fields and settings, and nothing
    // wrote another value into this field since they were disabled, so a
    // control of it shows what it showed. A field
    // whose text a handler or a calculation gives is never counted as kept.
    bool QuietlyKept(const Field& field) const;

    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Event BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    Event OnNewRecord, OnCalcFields;
    ErrorEvent OnEditError, OnPostError, OnDeleteError;

Q_SIGNALS:
    void DataChanged(db::DataChange change);

protected:
    // Reads the rows: calls SetResult or fills the rows itself.
    virtual void InternalOpen() = 0;
    // The steps of Edit, Post, Cancel, Delete and Close. The base steps keep
    // the rows in memory; the state is still the old one while they run.
    virtual void InternalEdit();
    virtual void InternalPost();
    virtual void InternalCancel();
    virtual void InternalDelete();
    virtual void InternalClose();
    // Reads the rows again; the base re-runs InternalOpen.
    virtual void InternalRefresh();

    // Text fields whose values lose their trailing blanks as rows are read
    // (per field of this open; fields beyond the list keep theirs).
    void SetTrimmedFields(std::vector<bool> trimmed) {
        trimmed_ = std::move(trimmed);
        columnReadsFound_ = false;
    }
    // The rows of a result: fields are made from its columns unless declared.
    // fetchOnDemand: rows are read as the cursor needs them. True when the
    // fields and their columns are those of the last open (the trimmed
    // fields stay as set then); false when they were worked out anew.
    bool SetResult(std::unique_ptr<Result> result, bool fetchOnDemand);
    // An error naming the dataset: "qryX: message".
    [[noreturn]] void Error(const QString& message) const;
    QString Described(const QString& message) const;
    void CheckActive() const;
    void CheckCanModify() const;
    bool HasCurrent() const { return current() != nullptr; }
    // Replaces the data values of the current row (a row read again).
    void ReplaceCurrentValues(const std::vector<std::pair<Field*, QVariant>>& values);
    // The same from a row of a result with the columns the rows were read with.
    void ReplaceCurrentRow(Result& result, qsizetype row);

private:
    friend class Field;
    // A fetched row's column values stay where the result read them; the
    // record holds the others (calculated and lookup fields). A row made here
    // holds every value itself.
    struct Record {
        Bookmark id;
        qsizetype row;  // in the result; -1 for a row made here
        QVariant* own;
        bool calculated;  // its calculated and lookup fields are worked out
    };
    // Rows made together (the rows of one fetch, or one new row) share one
    // allocation for their records and one for their own values.
    struct RowBlock {
        std::unique_ptr<Record[]> records;
        std::unique_ptr<QVariant[]> own;
        qsizetype count;
        qsizetype width;  // own values per record
    };

    Record* current() const;
    Record* active() const;  // the row fields read: the one calculated, else the current
    void Fire(const Event& event) {
        if (event) event(*this);
    }
    void RunStep(void (DataSet::*step)(), const ErrorEvent& onError);
    void Emit(DataChange change);
    void SetState(DataSetState state);
    void BeginInsert(bool append);
    void PostRow(bool askControls);
    void EndEdit();  // back to browse, forgetting the pending edit
    void Scroll(const std::function<void()>& move);
    void SetField(Field& field, const QVariant& stored);
    void ApplyDefaults();
    void ClearRows();
    // While controls are disabled: another value went into the current row's field.
    void WrittenQuietly(const Field& field);
    void NoteTold();

    // A fetched row's values made ready where they stand, column by column.
    void ReadColumns(QVariant* values);
    bool FetchMore();  // false at the end of the result
    bool EnsureVisible(qsizetype index);
    void FetchAll();
    void RebuildVisible();
    bool Passes(Record& record);
    void Calculate(Record& record);
    void CalculateCurrent();
    // A field's value in a row as readers see it: calculated first if due.
    const QVariant& Read(Record& record, const Field& field);
    // A value as the result gives it, made ready for the row in place.
    void ReadValue(const Field& field, QVariant& value) const;
    bool Trimmed(const Field& field) const;
    // Values of the row being edited as the edit began, by field index.
    using OldValues = std::vector<std::pair<int, QVariant>>;
    // A field's value in the row being edited as the edit began.
    const QVariant& OldValueOf(int field) const;
    // Where the field's kept value is, or would go.
    OldValues::const_iterator KeptOldValue(int field) const;
    // A field's value in a row.
    QVariant& Slot(const Record& record, int field) const;
    // In a block of their own, every value null: rows of the result from
    // firstRow, or (-1) one row made here.
    Record* NewRecords(qsizetype count, qsizetype firstRow);
    void DropRecord(Record* record);      // out of the rows, its values released
    void FindComputedFields();
    void MakeFields();
    void DropClosedFields();
    // Fields came or went: what an open worked out from them is worked out again.
    void FieldsChanged();
    // Where each field's values are, from the fields and the result's columns.
    void PlaceFields();
    std::optional<qsizetype> FindVisible(const QString& keyFields, const QVariant& values,
                                         LocateOptions options);
    qsizetype IndexOf(Bookmark bookmark);

    // A field's name as a key that ignores letter case, as FindField does.
    struct NameKey {
        QStringView name;
    };
    friend bool operator==(NameKey a, NameKey b) noexcept;
    friend size_t qHash(NameKey key, size_t seed) noexcept;

    std::vector<std::unique_ptr<Field>> fields_;
    // Every field and every closed one, keyed by a view of its name.
    QHash<NameKey, Field*> fieldsByName_;
    // The fields the last open made from its result's columns, out of sight
    // (index -1) while closed: opening the same statement again takes them
    // back, as their columns, instead of making new ones.
    std::vector<std::unique_ptr<Field>> closedFields_;
    // Names spelled in the code and their fields, kept until fields go; in the
    // order first asked for, as rows ask again.
    struct SpelledName {
        std::string name;
        Field* field;
    };
    mutable std::vector<SpelledName> spelledNames_;
    mutable std::size_t nextSpelledName_ = 0;
    Result::ColumnList madeFrom_;
    std::size_t madeCount_ = 0;       // made fields in sight, first in fields_
    bool madeFieldsInSight_ = false;  // else they are closedFields_
    // Made fields given settings that ResetSettings takes back.
    std::vector<Field*> customizedMade_;
    quint64 fieldSet_;
    // The columns the fields were placed in at the last open; null when they
    // must be placed again. A statement's results share their column list.
    Result::ColumnList placedIn_;
    std::vector<int> columnOfField_;  // result column per field, -1 for none
    std::vector<int> ownSlot_;        // per field without a column: its place in a fetched row's own
    qsizetype fetchedOwnWidth_ = 0;
    std::vector<bool> trimmed_;
    // What each column's values need as rows are fetched, found once per
    // placing of the fields: most are null or stored as the field keeps them.
    struct ColumnRead {
        int column;
        int storedTypeId;
        const Field* field;
        bool trimmed;
    };
    std::vector<ColumnRead> columnReads_;
    bool columnReadsFound_ = false;
    std::vector<int> computedFields_;  // indexes of the calculated and lookup fields
    std::unique_ptr<Result> result_;
    qsizetype resultRowsTaken_ = 0;
    bool fetchOnDemand_ = false;
    std::vector<RowBlock> blocks_;
    std::vector<Record*> records_;  // in order, in blocks_; visible_ points into them
    std::vector<Record*> visible_;
    qsizetype cursor_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    Bookmark nextBookmark_ = 1;

    DataSetState state_ = DataSetState::Inactive;
    Record* calcRecord_ = nullptr;
    Record* readRecord_ = nullptr;  // the row ReadRow shows
    bool modified_ = false;
    bool readOnly_ = false;
    bool calculatesWhenRead_ = false;
    // Of the row being edited: its calculated and lookup fields, and each data
    // field given a value, as it was before the first.
    OldValues oldValues_;
    std::vector<int> assigned_;        // fields given a value in the pending row, in order

    // The current row as the controls were last told of it, and the fields
    // given another value since they were disabled.
    struct ToldRow {
        Bookmark row = 0;
        quint64 fieldSet = 0;
        quint64 settings = 0;
        bool readOnly = false;
        std::vector<bool> written;
    };
    ToldRow toldRow_;
    bool tellingKept_ = false;   // enabling sends its change about the same row
    quint64 fieldSettings_ = 0;  // counts settings given to fields

    QString filterText_;
    std::unique_ptr<FilterExpression> filter_;
    bool filtered_ = false;
    bool filterCaseInsensitive_ = false;
    int controlsDisabled_ = 0;
};

// Turns the dataset's controls off for the length of a scope; they show the
// dataset once when it ends.
class ControlsDisabled {
public:
    explicit ControlsDisabled(DataSet& dataSet) : dataSet_(dataSet) { dataSet_.DisableControls(); }
    ~ControlsDisabled() { dataSet_.EnableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    DataSet& dataSet_;
};

}  // namespace db
