/*
 * Keeps a cursor over the rows of a query result and edits, filters and searches them. FetchMore
 * turns fetched result rows into records: records_ holds the rows read, visible_ those that pass
 * the filter, and the cursor is an index into visible_. A fetched row's data values stay in the
 * result, while calculated values and inserted rows live in blocks owned here; Slot hides the
 * difference. The state decides which fields may be written, and in which row. Cursor moves settle
 * a pending edit through CheckBrowseMode, and Emit tells the controls of changes unless they are
 * disabled.
 */
#include "platform/db/datasets/DataSet.h"

#include <QScopeGuard>
#include <algorithm>
#include <atomic>
#include <limits>
#include <string_view>

namespace db {

namespace {

// Field names compare as Qt's case-blind comparison does, which folds one
// code unit to one (a surrogate only with its pair), so equal names have
// equal lengths. Names are nearly always ASCII, which folds here.
char16_t FoldedUnit(QChar c) {
    const char16_t unit = c.unicode();
    if (unit < 0x80) return unit >= u'A' && unit <= u'Z' ? unit + (u'a' - u'A') : unit;
    return c.isSurrogate() ? 0 : QChar::toCaseFolded(unit);
}

bool SameValue(const QVariant& a, const QVariant& b) {
    // Most columns of a wide row are null, held without a type.
    const bool aNull = !a.isValid() || a.isNull();
    const bool bNull = !b.isValid() || b.isNull();
    if (aNull || bNull) return aNull && bNull;
    return a == b;
}

// One atomic counter serves the whole process, so the numbers stay distinct across data sets and
// threads. The first is 1.
quint64 NextFieldSet() {
    static std::atomic<quint64> last{0};
    return ++last;
}

QStringList SplitFieldList(const QString& fields) {
    QStringList names = fields.split(u';', Qt::SkipEmptyParts);
    for (QString& name : names)
        name = name.trimmed();
    return names;
}

}  // namespace

DataSet::DataSet(QObject* owner) : QObject(owner), fieldSet_(NextFieldSet()) {}

DataSet::~DataSet() = default;

QString DataSet::Described(const QString& message) const {
    return objectName().isEmpty() ? message : objectName() + QStringLiteral(": ") + message;
}

void DataSet::Error(const QString& message) const {
    throw EDatabaseError(Described(message));
}

void DataSet::CheckActive() const {
    if (!Active()) Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void DataSet::CheckCanModify() const {
    if (readOnly_) Error(QStringLiteral("Cannot modify a read-only dataset"));
}

// A change made while controls are disabled is not queued. EnableControls sends a single DataSet
// change in its place, and WrittenQuietly records which fields were written.
void DataSet::Emit(DataChange change) {
    if (controlsDisabled_ > 0) return;
    tellingKept_ = false;  // a change while enabling tells: the controls show it whole
    NoteTold();
    Q_EMIT DataChanged(change);
}

void DataSet::NoteTold() {
    const Record* record = Active() ? current() : nullptr;
    toldRow_.row = record ? record->id : 0;
    toldRow_.fieldSet = fieldSet_;
    toldRow_.settings = fieldSettings_;
    toldRow_.readOnly = readOnly_;
}

// Calls nest. The outermost one starts a fresh set of flags, one per field, for the fields written
// while the controls hear nothing.
void DataSet::DisableControls() {
    if (controlsDisabled_++ == 0) toldRow_.written.assign(fields_.size(), false);
}

void DataSet::EnableControls() {
    if (controlsDisabled_ == 0 || --controlsDisabled_ > 0) return;
    const Record* record = Active() ? current() : nullptr;
    // A setting given since the controls were last told counts too: enabling
    // them again is how a form has them show a new display format.
    tellingKept_ = record && record->id == toldRow_.row && fieldSet_ == toldRow_.fieldSet &&
                   fieldSettings_ == toldRow_.settings && readOnly_ == toldRow_.readOnly &&
                   toldRow_.written.size() == fields_.size();
    NoteTold();
    // QuietlyKept can say yes during this one signal; the guard ends that also when a receiver
    // throws.
    const auto told = qScopeGuard([this] { tellingKept_ = false; });
    Q_EMIT DataChanged(DataChange::DataSet);
}

void DataSet::WrittenQuietly(const Field& field) {
    const auto i = static_cast<std::size_t>(field.index_);
    if (controlsDisabled_ > 0 && i < toldRow_.written.size()) toldRow_.written[i] = true;
}

// Tells, during the signal of EnableControls, whether a field can be taken as unchanged.
// Calculated and lookup fields and those with an OnGetText handler cannot: what they show may
// change without a write.
bool DataSet::QuietlyKept(const Field& field) const {
    const auto i = static_cast<std::size_t>(field.index_);
    return tellingKept_ && &field.Owner() == this && i < toldRow_.written.size() &&
           !toldRow_.written[i] && field.Kind() == FieldKind::Data && !field.OnGetText();
}

void DataSet::SetState(DataSetState state) {
    state_ = state;
    Emit(DataChange::State);
}

// ---- fields

bool operator==(DataSet::NameKey a, DataSet::NameKey b) noexcept {
    if (a.name.size() != b.name.size()) return false;
    for (qsizetype i = 0; i < a.name.size(); ++i) {
        if (a.name[i] == b.name[i]) continue;
        if (a.name[i].isSurrogate() || b.name[i].isSurrogate())
            return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
        if (FoldedUnit(a.name[i]) != FoldedUnit(b.name[i])) return false;
    }
    return true;
}

// Must fold as the equality operator does, or equal names would hash apart. With seed 0, "ID" and
// "id" both give 105 * 31 + 100 = 3355.
size_t qHash(DataSet::NameKey key, size_t seed) noexcept {
    size_t hash = seed;
    for (const QChar c : key.name)
        hash = hash * 31 + FoldedUnit(c);
    return hash;
}

// Caches fields by exact spelling, which saves building a QString on later calls. Code that reads
// rows in a loop tends to ask for names in the same order, so the entry after the last hit is
// tried before a full search: with A, B, C cached, a read of B makes C the next guess.
Field& DataSet::FieldByName(QLatin1StringView name) const {
    const auto spelled = [&](const SpelledName& known) {
        return std::string_view(known.name) == std::string_view(name.data(), name.size());
    };
    auto known = nextSpelledName_ < spelledNames_.size() && spelled(spelledNames_[nextSpelledName_])
                     ? spelledNames_.begin() + static_cast<std::ptrdiff_t>(nextSpelledName_)
                     : std::find_if(spelledNames_.begin(), spelledNames_.end(), spelled);
    if (known == spelledNames_.end()) {
        Field& field = FieldByName(QString(name));
        spelledNames_.push_back({std::string(name.data(), name.size()), &field});
        known = spelledNames_.end() - 1;
    }
    nextSpelledName_ = static_cast<std::size_t>(known - spelledNames_.begin()) + 1;
    // A closed field is out of sight until the same columns open again.
    return known->field->Index() >= 0 ? *known->field : FieldByName(QString(name));
}

Field* DataSet::FindField(const QString& name) const {
    Field* field = fieldsByName_.value({name}, nullptr);
    return field && field->Index() >= 0 ? field : nullptr;  // closed fields are out of sight
}

Field& DataSet::FieldByName(const QString& name) const {
    if (Field* field = FindField(name)) return *field;
    Error(QStringLiteral("Field '%1' not found").arg(name));
}

Field& DataSet::AddField(const QString& name, FieldType type, int size, FieldKind kind) {
    if (FindField(name)) Error(QStringLiteral("Duplicate field name '%1'").arg(name));
    // This must come before the new name enters the map: dropping a closed field removes its name,
    // and would take an equal new entry with it.
    DropClosedFields();  // their names were chosen beside the fields there were
    FieldsChanged();
    fields_.push_back(std::make_unique<Field>(*this, name, type, size, kind, true));
    fields_.back()->index_ = FieldCount() - 1;
    fieldsByName_.insert({fields_.back()->FieldName()}, fields_.back().get());
    columnOfField_.push_back(-1);
    ownSlot_.push_back(static_cast<int>(fetchedOwnWidth_++));
    if (!trimmed_.empty()) trimmed_.push_back(false);
    FindComputedFields();
    // Rows there are get room for the new field, last of their own values.
    for (RowBlock& block : blocks_) {
        // Rows lie end to end, so widening moves them: in a block 2 values wide row 5 begins at
        // 10, at width 3 it begins at 15. The added last place is where Slot looks, in fetched and
        // inserted rows alike.
        const qsizetype width = block.width + 1;
        auto own = std::make_unique<QVariant[]>(block.count * width);
        for (qsizetype r = 0; r < block.count; ++r) {
            Record& record = block.records[r];
            QVariant* moved = own.get() + r * width;
            std::move(record.own, record.own + block.width, moved);
            record.own = moved;
        }
        block.own = std::move(own);
        block.width = width;
    }
    // The new field had no value before the edit. Its index is the highest, so the list stays
    // sorted as KeptOldValue needs.
    if (state_ == DataSetState::Edit) oldValues_.emplace_back(FieldCount() - 1, QVariant());
    return *fields_.back();
}

// ---- rows

DataSet::Record* DataSet::current() const {
    return cursor_ >= 0 && cursor_ < static_cast<qsizetype>(visible_.size()) ? visible_[cursor_]
                                                                             : nullptr;
}

// The row being calculated comes first, then the one ReadRow has set, and the cursor's row last.
DataSet::Record* DataSet::active() const {
    if (state_ == DataSetState::CalcFields) return calcRecord_;
    return readRecord_ ? readRecord_ : current();
}

// Lets the reader see another row without moving the cursor or sending scroll events. recNo counts
// from 1; 0 becomes index -1, which EnsureVisible refuses. Putting the previous row back lets
// calls nest.
bool DataSet::ReadRow(int recNo, const std::function<void()>& read) {
    if (!Active() || !EnsureVisible(recNo - 1)) return false;
    Record* previous = readRecord_;
    readRecord_ = visible_[recNo - 1];
    try {
        read();
    } catch (...) {
        readRecord_ = previous;
        throw;
    }
    readRecord_ = previous;
    return true;
}

// Takes over a new result, supplies fields for its columns and pairs the two. Returns true when
// the earlier pairing still held, that is, when neither columns nor fields had changed.
bool DataSet::SetResult(std::unique_ptr<Result> result, bool fetchOnDemand) {
    result_ = std::move(result);
    fetchOnDemand_ = fetchOnDemand;
    resultRowsTaken_ = 0;
    const Result::ColumnList& columns = result_->SharedColumns();
    // Declared data fields are the only ones; without them the result's
    // columns make the fields, ahead of declared calculated and lookup ones.
    // Fields made at an earlier open of this result stay (Refresh).
    const bool declaredData =
        std::any_of(fields_.begin() + static_cast<std::ptrdiff_t>(madeCount_), fields_.end(),
                    [](const auto& field) { return field->Kind() == FieldKind::Data; });
    if (!declaredData && madeCount_ == 0) {
        // The lists are compared by address before content, so opening one prepared statement
        // again costs little here.
        const bool sameColumns = madeFrom_ && closedFields_.size() == columns->size() &&
                                 (madeFrom_ == columns || *madeFrom_ == *columns);
        if (sameColumns) {
            for (Field* field : customizedMade_)
                field->ResetSettings();
            customizedMade_.clear();
            madeFrom_ = columns;
        } else {
            MakeFields();
        }
        // The made fields stand at the front, declared ones behind them; InternalClose uses this
        // count to part them again.
        madeCount_ = closedFields_.size();
        if (fields_.empty())
            fields_.swap(closedFields_);
        else
            fields_.insert(fields_.begin(), std::make_move_iterator(closedFields_.begin()),
                           std::make_move_iterator(closedFields_.end()));
        closedFields_.clear();
        madeFieldsInSight_ = true;
    }
    // A statement prepared again hands out a list of its own, most often alike.
    const bool kept = placedIn_ && (placedIn_ == columns || *placedIn_ == *columns);
    // FieldsChanged empties placedIn_, so a change of fields forces a new placing even when the
    // columns are alike.
    if (kept) {
        placedIn_ = columns;
    } else {
        placedIn_.reset();  // until placing succeeds
        trimmed_.clear();
        PlaceFields();
        placedIn_ = columns;
    }
    if (!fetchOnDemand_) result_->FetchAll();
    return kept;
}

// Gives a data field its column and another field a place among the row's own values. With three
// data fields and two calculated ones, the latter get places 0 and 1 and fetchedOwnWidth_ ends at
// 2.
void DataSet::PlaceFields() {
    // Made fields follow the columns by position (names may repeat), declared ones by name.
    columnOfField_.assign(fields_.size(), -1);
    ownSlot_.assign(fields_.size(), -1);
    fetchedOwnWidth_ = 0;
    int position = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        Field& field = *fields_[i];
        field.index_ = static_cast<int>(i);
        if (field.Kind() != FieldKind::Data) {
            ownSlot_[i] = static_cast<int>(fetchedOwnWidth_++);
            continue;
        }
        // A made field cannot go by name: of two columns Id, the second has a field called Id_1,
        // which the result need not know.
        columnOfField_[i] = field.Persistent() ? result_->ColumnIndex(field.FieldName())
                            : position < result_->ColumnCount() ? position++
                                                                : -1;
        if (columnOfField_[i] < 0)
            Error(QStringLiteral("Field '%1' not found").arg(field.FieldName()));
    }
    FindComputedFields();
    columnReadsFound_ = false;
}

void DataSet::FieldsChanged() {
    fieldSet_ = NextFieldSet();
    placedIn_.reset();
    columnReadsFound_ = false;
}

// Fields for the result's columns, into closedFields_, whose old ones go.
void DataSet::MakeFields() {
    DropClosedFields();
    madeFrom_ = result_->SharedColumns();
    fieldsByName_.reserve(fields_.size() + madeFrom_->size());
    for (const Column& column : *madeFrom_) {
        const auto make = [&](const QString& name) {
            return std::make_unique<Field>(*this, name, FieldTypeOf(column.type), 0,
                                           FieldKind::Data, false);
        };
        // A table's columns open many times: a name is looked up once, and
        // only a name already taken is looked for again with a number.
        auto field = make(column.name);
        Field*& place = fieldsByName_[{field->FieldName()}];
        if (place) {
            QString name;
            // Numbers are tried until a name is free: three columns Name become Name, Name_1 and
            // Name_2. Declared fields are in the map too, so a column named like one is numbered
            // as well.
            for (int n = 1; name.isEmpty() || fieldsByName_.contains({name}); ++n)
                name = column.name + u'_' + QString::number(n);
            field = make(name);
            fieldsByName_.insert({field->FieldName()}, field.get());
        } else {
            place = field.get();
        }
        closedFields_.push_back(std::move(field));
    }
}

void DataSet::DropClosedFields() {
    // The cached spellings point at fields, so they must go when the fields do.
    spelledNames_.clear();
    nextSpelledName_ = 0;
    for (const auto& field : closedFields_)
        fieldsByName_.remove({field->FieldName()});
    // While made fields are in sight this list refers to them, and they stay.
    if (!madeFieldsInSight_) customizedMade_.clear();
    closedFields_.clear();
    madeFrom_.reset();
    FieldsChanged();
}

void DataSet::FindComputedFields() {
    computedFields_.clear();
    for (const auto& field : fields_)
        if (field->Kind() != FieldKind::Data && field->index_ >= 0)
            computedFields_.push_back(field->index_);
}

// Finds the place where a value lives, for reading and writing. An inserted row has its own place
// for each field, by index. A fetched row leaves its column values in the result and holds just
// the others itself, so wide rows are not copied.
QVariant& DataSet::Slot(const Record& record, int field) const {
    if (record.row < 0) return record.own[field];
    const int column = columnOfField_[field];
    return column >= 0 ? result_->ValueAt(record.row, column) : record.own[ownSlot_[field]];
}

// A firstRow of 0 or more stands for rows of the result, -1 for a row being inserted. The arrays
// stay put when blocks_ grows, so record pointers in records_ and visible_ remain good. An
// inserted row counts as calculated from the start, so reading it sets off no calculation.
DataSet::Record* DataSet::NewRecords(qsizetype count, qsizetype firstRow) {
    const qsizetype width = firstRow >= 0 ? fetchedOwnWidth_ : FieldCount();
    RowBlock& block = blocks_.emplace_back(RowBlock{std::make_unique<Record[]>(count),
                                                    std::make_unique<QVariant[]>(count * width),
                                                    count, width});
    for (qsizetype r = 0; r < count; ++r)
        block.records[r] = {nextBookmark_++, firstRow >= 0 ? firstRow + r : -1,
                            block.own.get() + r * width, firstRow < 0};
    return block.records.get();
}

// A block of one row is freed whole. In a larger block other records are still pointed at, so the
// dropped row gives up just its values. Callers take the record out of visible_ first.
void DataSet::DropRecord(Record* record) {
    std::erase(records_, record);
    const auto single = std::find_if(blocks_.begin(), blocks_.end(), [&](const RowBlock& block) {
        return block.count == 1 && block.records.get() == record;
    });
    if (single != blocks_.end()) {
        blocks_.erase(single);
        return;
    }
    // A row of a fetch keeps its place in the block until the rows go.
    for (int i = 0; i < FieldCount(); ++i)
        Slot(*record, i) = QVariant();
}

bool DataSet::Trimmed(const Field& field) const {
    const std::size_t i = static_cast<std::size_t>(field.index_);
    return i < trimmed_.size() && trimmed_[i];
}

// Brings a value into the form its field holds: trailing blanks of a trimmed text are cut, and a
// value of another type is converted. Nulls pass unchanged.
void DataSet::ReadValue(const Field& field, QVariant& value) const {
    const int type = value.typeId();
    if (type == QMetaType::UnknownType) return;  // null
    if (type == QMetaType::QString && Trimmed(field)) {
        // Read where it stands: most texts have no blank to cut.
        const QString& text = *static_cast<const QString*>(value.constData());
        qsizetype end = text.size();
        while (end > 0 && text[end - 1] == u' ')
            --end;
        if (end < text.size()) value = text.left(end);
    }
    if (type != field.storedTypeId_) value = field.Stored(std::move(value));
}

// Readies a whole row, given its first column's value. The list of columns and expected types is
// kept until fields or placing change, and ReadValue runs just for the values that need work.
void DataSet::ReadColumns(QVariant* values) {
    if (!columnReadsFound_) {
        columnReads_.clear();
        for (std::size_t i = 0; i < fields_.size(); ++i)
            if (columnOfField_[i] >= 0)
                columnReads_.push_back({columnOfField_[i], fields_[i]->storedTypeId_,
                                        fields_[i].get(), Trimmed(*fields_[i])});
        columnReadsFound_ = true;
    }
    for (const ColumnRead& read : columnReads_) {
        QVariant& value = values[read.column];
        const int type = value.typeId();
        if (type == QMetaType::UnknownType) continue;
        // A trimmed field is a text field: only a text that ends in a blank changes.
        if (type != read.storedTypeId ||
            (read.trimmed && static_cast<const QString*>(value.constData())->endsWith(u' ')))
            ReadValue(*read.field, value);
    }
}

// The values of a fetch are made ready where the result holds them: a row of
// an opening costs what its values do.
bool DataSet::FetchMore() {
    if (!result_) return false;
    // Once the result's rows are taken, more are asked for: 100 at a time on demand, otherwise the
    // rest.
    if (resultRowsTaken_ == result_->RowCount()) {
        if (result_->AtEnd()) return false;
        result_->Fetch(fetchOnDemand_ ? 100 : std::numeric_limits<qsizetype>::max());
        if (resultRowsTaken_ == result_->RowCount()) return false;
    }
    const qsizetype count = result_->RowCount() - resultRowsTaken_;
    Record* made = NewRecords(count, resultRowsTaken_);
    resultRowsTaken_ += count;
    records_.reserve(records_.size() + static_cast<std::size_t>(count));
    for (qsizetype r = 0; r < count; ++r) {
        Record& record = made[r];
        ReadColumns(&result_->ValueAt(record.row, 0));
        if (!calculatesWhenRead_) Calculate(record);
        records_.push_back(&record);
        if (Passes(record)) visible_.push_back(&record);
    }
    // True means that rows were read, not that one passed the filter, so EnsureVisible loops.
    return true;
}

// Fetches until the index exists among the visible rows, or returns false at the end. A negative
// index fetches nothing and gives false.
bool DataSet::EnsureVisible(qsizetype index) {
    while (index >= static_cast<qsizetype>(visible_.size()))
        if (!FetchMore()) return false;
    return index >= 0;
}

void DataSet::FetchAll() {
    while (FetchMore()) {
    }
}

// Filtering switched off, or no expression, lets the row through. The expression is given shown
// values, and its asking for a calculated field can set off the row's calculation.
bool DataSet::Passes(Record& record) {
    if (!filtered_ || !filter_) return true;
    return filter_->Evaluate(
        [&](const QString& name) -> std::optional<QVariant> {
            const Field* field = FindField(name);
            if (!field) return std::nullopt;
            return field->Shown(Read(record, *field));
        },
        filterCaseInsensitive_);
}

// Covers the rows read so far; FetchMore tests later ones as they come. The cursor is not
// adjusted, so callers follow with First.
void DataSet::RebuildVisible() {
    visible_.clear();
    for (Record* record : records_)
        if (Passes(*record)) visible_.push_back(record);
}

// The row an opening shows is calculated at once, so that a calculation's
// error is the opening's.
void DataSet::CalculateCurrent() {
    if (Record* record = current(); record && !record->calculated) Calculate(*record);
}

const QVariant& DataSet::Read(Record& record, const Field& field) {
    if (!record.calculated && field.Kind() != FieldKind::Data) Calculate(record);
    return Slot(record, field.index_);
}

// Works out the row's lookup and calculated fields. The CalcFields state makes this the active row
// and has SetField refuse data fields. Calculated fields are emptied before OnCalcFields runs, so
// one the handler skips shows null and not an earlier value.
void DataSet::Calculate(Record& record) {
    // Set first: the calculation reads the fields it has set.
    record.calculated = true;
    if (computedFields_.empty()) return;
    const DataSetState saved = state_;
    Record* previous = calcRecord_;
    calcRecord_ = &record;
    state_ = DataSetState::CalcFields;
    try {
        for (const int i : computedFields_) {
            const Field& field = *fields_[i];
            Slot(record, i) = field.Kind() == FieldKind::Lookup
                                   ? field.Stored(field.LookupValue())
                                   : QVariant();
        }
        Fire(OnCalcFields);
    } catch (...) {
        state_ = saved;
        calcRecord_ = previous;
        // Lets the next read try again instead of showing half-made values.
        record.calculated = false;
        throw;
    }
    state_ = saved;
    calcRecord_ = previous;
}

// Changes the current row outside an edit: modified_ and the old values stay untouched. Needs a
// current row. Values are trimmed and converted as fetched ones are.
void DataSet::ReplaceCurrentValues(const std::vector<std::pair<Field*, QVariant>>& values) {
    Record* record = current();
    for (const auto& [field, value] : values) {
        QVariant read = value;
        ReadValue(*field, read);
        Slot(*record, field->index_) = std::move(read);
        WrittenQuietly(*field);
    }
    Calculate(*record);
    Emit(DataChange::Record);
}

// Refills the current row from a row of another result. Column names must agree in order too,
// because values move by position.
void DataSet::ReplaceCurrentRow(Result& result, qsizetype row) {
    const auto sameNames = [](const std::vector<Column>& a, const std::vector<Column>& b) {
        // Results of one prepared statement share its column list.
        return &a == &b || std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const Column& x, const Column& y) { return x.name == y.name; });
    };
    if (!result_ || !sameNames(result.Columns(), result_->Columns()))
        Error(QStringLiteral("The row read again has other columns than the rows"));
    // Straight from the result into the row, as an opening reads it: a row
    // read again can be wide.
    Record* record = current();
    if (record->row >= 0) {
        // A fetched row's values stand in a row of the rows' result, with the
        // same columns: the values read again take their places, and the
        // old ones go with the result that brought the new.
        QVariant* held = &result_->ValueAt(record->row, 0);
        QVariant* read = &result.ValueAt(row, 0);
        for (int c = 0; c < result.ColumnCount(); ++c)
            held[c].swap(read[c]);
        ReadColumns(held);
        // After the swap, read holds the old values and held the new, so comparing them finds the
        // fields that really changed.
        if (controlsDisabled_ > 0)
            for (std::size_t i = 0; i < fields_.size(); ++i)
                if (const int c = columnOfField_[i]; c >= 0 && !SameValue(read[c], held[c]))
                    WrittenQuietly(*fields_[i]);
    } else {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            if (columnOfField_[i] < 0) continue;
            QVariant& held = Slot(*record, fields_[i]->Index());
            QVariant read = result.TakeValue(row, columnOfField_[i]);
            ReadValue(*fields_[i], read);
            if (controlsDisabled_ > 0 && !SameValue(held, read)) WrittenQuietly(*fields_[i]);
            held.swap(read);
        }
    }
    Calculate(*record);
    Emit(DataChange::Record);
}

// A calculation may write computed fields of the row it works on; other writes need Edit or Insert
// and go to the cursor's row.
void DataSet::SetField(Field& field, const QVariant& stored) {
    if (state_ == DataSetState::CalcFields) {
        if (field.Kind() == FieldKind::Data)
            Error(QStringLiteral("Field '%1' cannot be modified").arg(field.FieldName()));
        Slot(*calcRecord_, field.index_) = stored;
        return;
    }
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        Error(QStringLiteral("Dataset not in edit or insert mode"));
    Record* record = current();
    QVariant& slot = Slot(*record, field.index_);
    if (state_ == DataSetState::Edit) {
        // The old value is kept at the first write, in sorted place: with fields 1 and 4 kept,
        // field 3 goes between them, and a second write to 3 leaves it alone.
        const auto old = KeptOldValue(field.index_);
        if (old == oldValues_.end() || old->first != field.index_)
            oldValues_.emplace(old, field.index_, slot);
    }
    slot = stored;
    WrittenQuietly(field);
    const auto at = std::lower_bound(assigned_.begin(), assigned_.end(), field.index_);
    if (at == assigned_.end() || *at != field.index_) assigned_.insert(at, field.index_);
    modified_ = true;
    // Called before the calculation, so calculated fields take account of what the handler sets.
    if (field.onChange_) field.onChange_(field);
    Calculate(*record);
    Emit(DataChange::Record);
}

DataSet::OldValues::const_iterator DataSet::KeptOldValue(int field) const {
    return std::lower_bound(
        oldValues_.begin(), oldValues_.end(), field,
        [](const std::pair<int, QVariant>& old, int i) { return old.first < i; });
}

const QVariant& DataSet::OldValueOf(int field) const {
    const auto kept = KeptOldValue(field);
    if (kept != oldValues_.end() && kept->first == field) return kept->second;
    // A data field given no value holds the value the row was read with.
    return Slot(*current(), field);
}

// In an edited row, a value changed and then put back is not listed. In an inserted row, a data
// field that was assigned counts whatever it holds.
std::vector<Field*> DataSet::ChangedFields() const {
    std::vector<Field*> changed;
    const Record* record = current();
    // Only a field given a value can differ from the row as it was read: a
    // wide row is compared where it was written, not whole.
    for (const int i : assigned_) {
        if (static_cast<std::size_t>(i) >= fields_.size()) continue;
        Field* field = fields_[i].get();
        if (field->Kind() != FieldKind::Data) continue;
        if (state_ == DataSetState::Insert || !SameValue(Slot(*record, i), OldValueOf(i)))
            changed.push_back(field);
    }
    return changed;
}

// ---- open and close

void DataSet::Open() {
    if (Active()) return;
    Fire(BeforeOpen);
    // A failure up to the first row's calculation closes the set again. AfterOpen and AfterScroll
    // fire later, so an error in them leaves it open.
    try {
        InternalOpen();
        state_ = DataSetState::Browse;
        EnsureVisible(0);
        cursor_ = visible_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = visible_.empty();
        CalculateCurrent();
    } catch (...) {
        state_ = DataSetState::Inactive;
        InternalClose();
        throw;
    }
    Emit(DataChange::DataSet);
    Fire(AfterOpen);
    if (!IsEmpty()) Fire(AfterScroll);
}

void DataSet::Close() {
    if (!Active()) return;
    Fire(BeforeClose);
    // The pending row is dropped as it is: no cancel step, no cancel events.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) DataSet::InternalCancel();
    state_ = DataSetState::Inactive;
    EndEdit();
    InternalClose();
    Emit(DataChange::DataSet);
    Fire(AfterClose);
}

void DataSet::InternalClose() {
    ClearRows();
    // Made fields go out of sight as they stand; the next open of the same
    // columns takes them again.
    if (madeCount_ == fields_.size() && closedFields_.empty()) {
        fields_.swap(closedFields_);
    } else {
        const auto made = fields_.begin() + static_cast<std::ptrdiff_t>(madeCount_);
        closedFields_.insert(closedFields_.end(), std::make_move_iterator(fields_.begin()),
                             std::make_move_iterator(made));
        fields_.erase(fields_.begin(), made);
    }
    madeCount_ = 0;
    madeFieldsInSight_ = false;
}

// Drops the rows and the result but leaves the fields in sight, so a refresh goes on with the same
// ones.
void DataSet::ClearRows() {
    records_.clear();
    blocks_.clear();
    visible_.clear();
    result_.reset();
    cursor_ = -1;
    bof_ = eof_ = true;
}

void DataSet::InternalRefresh() {
    ClearRows();
    InternalOpen();
}

// Returns to the same position, not the same row: with the cursor at index 7 and 5 rows coming
// back, it ends at 4.
void DataSet::Refresh() {
    CheckActive();
    CheckBrowseMode();
    const qsizetype position = std::max<qsizetype>(cursor_, 0);
    InternalRefresh();
    EnsureVisible(position);
    cursor_ = visible_.empty() ? -1 : std::min<qsizetype>(position, visible_.size() - 1);
    bof_ = cursor_ <= 0;
    eof_ = visible_.empty();
    CalculateCurrent();
    Emit(DataChange::DataSet);
}

// ---- cursor

bool DataSet::IsEmpty() const {
    return visible_.empty();
}

// While fetching on demand, an unfiltered set asks the result for its total; with a filter, the
// remaining rows must be read and tested.
int DataSet::RecordCount() {
    if (!Active()) return 0;
    if (fetchOnDemand_ && !filtered_ && result_ && !result_->AtEnd())
        return static_cast<int>(result_->TotalRowCount());
    FetchAll();
    return static_cast<int>(visible_.size());
}

int DataSet::RecNo() const {
    return current() ? static_cast<int>(cursor_) + 1 : 0;
}

// The frame shared by cursor moves. A pending edit is settled before the move reads the cursor,
// since posting can take the row out of sight and shift it.
void DataSet::Scroll(const std::function<void()>& move) {
    CheckActive();
    CheckBrowseMode();
    Fire(BeforeScroll);
    move();
    Emit(DataChange::Scroll);
    Fire(AfterScroll);
}

void DataSet::First() {
    Scroll([this] {
        EnsureVisible(0);
        cursor_ = visible_.empty() ? -1 : 0;
        bof_ = true;
        eof_ = visible_.empty();
    });
}

void DataSet::Last() {
    Scroll([this] {
        FetchAll();
        cursor_ = static_cast<qsizetype>(visible_.size()) - 1;
        eof_ = true;
        bof_ = visible_.empty();
    });
}

// Returns how far the cursor went. From index 2, a distance of -5 aims at -3 and gives -2 with
// bof_ set; from index 8 of 10 rows, 5 aims at 13 and gives 1 with eof_ set. Landing on the last
// row leaves eof_ false, so a loop over Next still sees that row.
int DataSet::MoveBy(int distance) {
    int moved = 0;
    Scroll([&] {
        if (visible_.empty()) return;
        const qsizetype target = cursor_ + distance;
        bof_ = eof_ = false;
        if (target < 0) {
            moved = static_cast<int>(-cursor_);
            cursor_ = 0;
            bof_ = true;
        } else if (!EnsureVisible(target)) {
            const qsizetype last = static_cast<qsizetype>(visible_.size()) - 1;
            moved = static_cast<int>(last - cursor_);
            cursor_ = last;
            eof_ = true;
        } else {
            moved = distance;
            cursor_ = target;
        }
    });
    return moved;
}

void DataSet::Next() {
    MoveBy(1);
}

void DataSet::Prior() {
    MoveBy(-1);
}

// Counts from 1. A number beyond the rows leaves the cursor where it is, though scroll events are
// still sent.
void DataSet::SetRecNo(int value) {
    Scroll([&] {
        if (EnsureVisible(value - 1)) cursor_ = value - 1;
        bof_ = cursor_ == 0;
        eof_ = false;
    });
}

// ---- editing

void DataSet::RunStep(void (DataSet::*step)(), const ErrorEvent& onError) {
    // Without a handler the error goes to the caller. With one, Fail is the preset answer, and an
    // answer other than Fail or Abort runs the step again, so a step must bear repeating after it
    // failed.
    for (;;) {
        try {
            (this->*step)();
            return;
        } catch (const EDatabaseError& error) {
            if (!onError) throw;
            DataAction action = DataAction::Fail;
            onError(*this, error, action);
            if (action == DataAction::Fail) throw;
            if (action == DataAction::Abort) Abort();
        }
    }
}

void DataSet::UpdateRecord() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert)
        Error(QStringLiteral("Dataset not in edit or insert mode"));
    // Sent while controls are disabled too: what the user typed is never dropped.
    Q_EMIT DataChanged(DataChange::UpdateRecord);
}

// Controls hand in their text first, as that can set modified_ and so decide between posting and
// cancelling. An error in posting reaches the caller and stops what it was about to do.
void DataSet::CheckBrowseMode() {
    CheckActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    UpdateRecord();
    if (modified_)
        Post();
    else
        Cancel();
}

void DataSet::EndEdit() {
    oldValues_.clear();
    assigned_.clear();
    modified_ = false;
}

// An empty set has no row to edit and starts an insert instead. The state changes after
// InternalEdit succeeds, so a failure leaves the set browsing.
void DataSet::Edit() {
    CheckActive();
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    if (IsEmpty()) {
        Insert();
        return;
    }
    CheckCanModify();
    Fire(BeforeEdit);
    RunStep(&DataSet::InternalEdit, OnEditError);
    SetState(DataSetState::Edit);
    Fire(AfterEdit);
}

void DataSet::InternalEdit() {
    Record* record = current();
    if (!record->calculated) Calculate(*record);  // a cancel gives back what it showed
    // A data field's value is kept as it is first given another: a wide row
    // is copied where it is written, not whole.
    oldValues_.clear();
    // Calculate overwrites computed values without keeping old ones, so they are copied here. The
    // ascending indexes keep the list sorted for KeptOldValue.
    for (const int i : computedFields_)
        oldValues_.emplace_back(i, Slot(*record, i));
    assigned_.clear();
    modified_ = false;
}

void DataSet::Insert() {
    BeginInsert(false);
}

void DataSet::Append() {
    BeginInsert(true);
}

void DataSet::BeginInsert(bool append) {
    CheckActive();
    CheckBrowseMode();
    CheckCanModify();
    Fire(BeforeInsert);
    Fire(BeforeScroll);
    // Rows fetched later would otherwise land behind the appended one.
    if (append) FetchAll();
    Record* record = NewRecords(1, -1);
    // The new row pushes the cursor's row down: A, B, C with the cursor at 1 become A, new, B, C,
    // with the cursor still at 1.
    const qsizetype at = append || !current() ? static_cast<qsizetype>(visible_.size()) : cursor_;
    // records_ can also hold rows the filter hides, so its place is found by the same neighbour
    // and RebuildVisible keeps the order.
    const auto before = at < static_cast<qsizetype>(visible_.size())
                            ? std::find(records_.begin(), records_.end(), visible_[at])
                            : records_.end();
    visible_.insert(visible_.begin() + at, record);
    records_.insert(before, record);
    cursor_ = at;
    bof_ = eof_ = false;
    oldValues_.clear();
    assigned_.clear();
    SetState(DataSetState::Insert);
    try {
        ApplyDefaults();
        Fire(OnNewRecord);
    } catch (...) {
        // Must run while the state is still Insert, which is what makes it remove the row.
        InternalCancel();
        state_ = DataSetState::Browse;
        EndEdit();
        Emit(DataChange::DataSet);
        throw;
    }
    // Defaults and OnNewRecord do not count as changes, so CheckBrowseMode cancels an untouched
    // new row instead of posting it.
    modified_ = false;
    Emit(DataChange::DataSet);
    Fire(AfterInsert);
    Fire(AfterScroll);
}

void DataSet::ApplyDefaults() {
    for (const auto& field : fields_) {
        QString expression = field->DefaultExpression().trimmed();
        if (expression.isEmpty()) continue;
        // A quoted default loses its quotes, and doubled ones inside are halved: 'it''s' becomes
        // it's. The length test keeps a lone quote from serving as both ends.
        if (expression.size() >= 2 && expression.startsWith(u'\'') && expression.endsWith(u'\''))
            expression = expression.mid(1, expression.size() - 2)
                             .replace(QStringLiteral("''"), QStringLiteral("'"));
        field->SetAsString(expression);
    }
}

void DataSet::Post() {
    PostRow(true);
}

void DataSet::PostUpdated() {
    PostRow(false);
}

// Controls hand in their text before BeforePost, so its handlers see the final values. If the post
// fails, state and old values stay, and the row can be corrected or cancelled.
void DataSet::PostRow(bool askControls) {
    CheckActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    if (askControls) UpdateRecord();
    Fire(BeforePost);
    RunStep(&DataSet::InternalPost, OnPostError);
    SetState(DataSetState::Browse);
    EndEdit();
    // A row that no longer passes leaves visible_ but stays in records_. As the last of 3 rows, at
    // index 2, it sends the cursor back to 1; as the sole row, to -1.
    if (filtered_ && current() && !Passes(*current())) {
        visible_.erase(visible_.begin() + cursor_);
        cursor_ = std::min<qsizetype>(cursor_, static_cast<qsizetype>(visible_.size()) - 1);
    }
    Emit(DataChange::DataSet);
    Fire(AfterPost);
}

void DataSet::InternalPost() {
    // A row posted is worked out afresh, at once or, where the calculations
    // wait for their reading, when it is next read: a save often reads the
    // row again before anyone looks.
    if (calculatesWhenRead_)
        current()->calculated = false;
    else
        Calculate(*current());
}

void DataSet::Cancel() {
    CheckActive();
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    const bool inserting = state_ == DataSetState::Insert;
    Fire(BeforeCancel);
    if (inserting) Fire(BeforeScroll);
    InternalCancel();
    SetState(DataSetState::Browse);
    EndEdit();
    Emit(DataChange::DataSet);
    Fire(AfterCancel);
    if (inserting) Fire(AfterScroll);
}

// An edited row gets its old values back, calculated ones included, so nothing is calculated
// again. An inserted row is removed, and the cursor then stands on the row it had pushed down or,
// at the end, on the last one. The state picks the branch, so callers change it afterwards.
void DataSet::InternalCancel() {
    Record* record = current();
    if (!record) return;
    if (state_ == DataSetState::Edit) {
        for (const auto& [i, old] : oldValues_) {
            Slot(*record, i) = old;
            WrittenQuietly(*fields_[i]);
        }
        return;
    }
    visible_.erase(visible_.begin() + cursor_);
    DropRecord(record);
    if (cursor_ >= static_cast<qsizetype>(visible_.size())) {
        cursor_ = static_cast<qsizetype>(visible_.size()) - 1;
        eof_ = true;
    }
}

void DataSet::Delete() {
    CheckActive();
    if (state_ == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (IsEmpty()) Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    CheckCanModify();
    Fire(BeforeDelete);
    Fire(BeforeScroll);
    RunStep(&DataSet::InternalDelete, OnDeleteError);
    SetState(DataSetState::Browse);
    EndEdit();
    Emit(DataChange::DataSet);
    Fire(AfterDelete);
    Fire(AfterScroll);
}

void DataSet::InternalDelete() {
    Record* record = current();
    visible_.erase(visible_.begin() + cursor_);
    DropRecord(record);
    // The next row has slid under the cursor. If the deleted row was the last one read, more are
    // fetched before the cursor falls back.
    EnsureVisible(cursor_);
    if (cursor_ >= static_cast<qsizetype>(visible_.size())) {
        cursor_ = static_cast<qsizetype>(visible_.size()) - 1;
        eof_ = true;
    }
    bof_ = cursor_ <= 0;
}

// ---- bookmarks, searching, filtering

Bookmark DataSet::GetBookmark() const {
    const Record* record = current();
    return record ? record->id : 0;
}

// Searches from the first row and fetches as it goes, so a bookmark not found costs a read of the
// whole result. Rows hidden by the filter are not found.
qsizetype DataSet::IndexOf(Bookmark bookmark) {
    if (bookmark == 0) return -1;
    for (qsizetype i = 0;; ++i) {
        if (!EnsureVisible(i)) return -1;
        if (visible_[i]->id == bookmark) return i;
    }
}

bool DataSet::BookmarkValid(Bookmark bookmark) {
    return Active() && IndexOf(bookmark) >= 0;
}

void DataSet::GotoBookmark(Bookmark bookmark) {
    CheckActive();
    CheckBrowseMode();
    // Looked up after the pending edit is settled, since that can shift the rows.
    const qsizetype index = IndexOf(bookmark);
    if (index < 0) Error(QStringLiteral("Record not found"));
    Scroll([&] {
        cursor_ = index;
        bof_ = eof_ = false;
    });
}

std::optional<qsizetype> DataSet::FindVisible(const QString& keyFields, const QVariant& values,
                                              LocateOptions options) {
    std::vector<Field*> keys;
    for (const QString& name : SplitFieldList(keyFields))
        keys.push_back(&FieldByName(name));
    // A single key takes the value as it is; several need a list in the order of the key fields.
    const QVariantList wanted = keys.size() == 1 ? QVariantList{values} : values.toList();
    if (static_cast<qsizetype>(keys.size()) != wanted.size())
        Error(QStringLiteral("The number of values does not match the fields %1").arg(keyFields));
    const Qt::CaseSensitivity cs =
        options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    auto matches = [&](Record& record) {
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const Field& field = *keys[k];
            const QVariant& have = Read(record, field);
            const QVariant& want = wanted[k];
            if (have.isNull() || want.isNull()) {
                if (have.isNull() != want.isNull()) return false;
                continue;
            }
            // Text is compared as shown, and here the options apply: with PartialKey, "Sm" finds
            // "Smith". Other types compare stored values, the wanted one converted first.
            if (field.DataType() == FieldType::String || field.DataType() == FieldType::Memo ||
                field.DataType() == FieldType::Unknown) {
                const QString h = field.Shown(have).toString();
                const QString w = want.toString();
                if (options.testFlag(LocateOption::PartialKey) ? !h.startsWith(w, cs)
                                                               : h.compare(w, cs) != 0)
                    return false;
            } else if (!SameValue(have, field.Stored(want))) {
                return false;
            }
        }
        return true;
    };
    for (qsizetype i = 0; EnsureVisible(i); ++i)
        if (matches(*visible_[i])) return i;
    return std::nullopt;
}

// Without a match the cursor stays and no scroll events are sent, though a pending edit is settled
// by then.
bool DataSet::Locate(const QString& keyFields, const QVariant& values, LocateOptions options) {
    CheckActive();
    CheckBrowseMode();
    const auto index = FindVisible(keyFields, values, options);
    if (!index) return false;
    Scroll([&] {
        cursor_ = *index;
        bof_ = eof_ = false;
    });
    return true;
}

// Reads from a matching row without moving the cursor or settling an edit. One result field gives
// its bare value, several give a list.
QVariant DataSet::Lookup(const QString& keyFields, const QVariant& values,
                         const QString& resultFields) {
    if (!Active()) return {};
    const auto index = FindVisible(keyFields, values, {});
    if (!index) return {};
    Record& record = *visible_[*index];
    QVariantList results;
    for (const QString& name : SplitFieldList(resultFields)) {
        const Field& field = FieldByName(name);
        results << field.Shown(Read(record, field));
    }
    return results.size() == 1 ? results.front() : QVariant(results);
}

void DataSet::SetFilter(const QString& text) {
    // Parsed before anything is stored, so an error in the text leaves the old filter in force.
    auto parsed = text.trimmed().isEmpty() ? nullptr : std::make_unique<FilterExpression>(text);
    filterText_ = text;
    filter_ = std::move(parsed);
    if (filtered_ && Active()) {
        // Rebuilding could otherwise drop the pending row from sight while it is being edited.
        CheckBrowseMode();
        RebuildVisible();
        First();
        // Other rows are shown: lookups show their text again.
        Emit(DataChange::DataSet);
    }
}

void DataSet::SetFiltered(bool value) {
    if (filtered_ == value) return;
    // Settled before the flag changes, so a posted row is not yet tested against a filter being
    // switched on.
    if (Active()) CheckBrowseMode();
    filtered_ = value;
    if (Active()) {
        RebuildVisible();
        First();
        Emit(DataChange::DataSet);
    }
}

void DataSet::SetFilterCaseInsensitive(bool value) {
    filterCaseInsensitive_ = value;
    if (filtered_ && Active()) {
        CheckBrowseMode();
        RebuildVisible();
        First();
        Emit(DataChange::DataSet);
    }
}

}  // namespace db
