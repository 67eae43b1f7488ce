#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QWidget;
namespace db {
class Database;
class Query;
}  // namespace db
namespace ui {
class DBLookupCombo;
}

// Search criteria: one column expression each, turned into a Transact-SQL
// condition, a summary line and a state text of "Name=Value" items
// separated by #31. Filter lists join them, save them and apply them.

enum TTvFilterType { ftGroup, ftFilter, ftSearch };
using TSetofFilterType = QList<TTvFilterType>;
enum TTvFilterNullOptions {
    fnoIgnoreNulls,
    fnoIsNull_Only,
    fnoIsNotNull_Only,
    fnoIsNull_Or,
    fnoIsNotNull_Or
};
enum TTvFilterConjuction { fcAnd, fcOr };

struct TDoubleRange {
    double FromDouble = 0;
    double ToDouble = 0;
    bool operator==(const TDoubleRange&) const = default;
};
TDoubleRange DoubleRange(double from, double to);
// A range written backwards keeps the end the user changed against the current one.
TDoubleRange OrderRange(const TDoubleRange& current, TDoubleRange value);

// The separators of the state texts; a value never carries them.
inline constexpr QChar StateItemStart = QChar(2);
inline constexpr QChar StateItemEnd = QChar(3);
inline constexpr QChar StateItemSeparator = QChar(31);
QString StripStateSeparators(QString value);

// The quoted SQL text of a date ('12/10/2026') or a date-time
// ('12/10/2026 11:59:59 PM'), in the program's format settings; the time is
// cut to the second, never rounded into the next day.
QString SQLDateTimeStr(double dateTime);

// Sets a check box without running its click handler.
void SetCheckedSilently(QAbstractButton* checkBox, bool checked);
// Refuses a state value that reads but that the criterion cannot use (EConvertError).
[[noreturn]] void StateOutOfRange(const QString& value, const QString& name);

class TFilter {
public:
    explicit TFilter(const QString& sFieldName);
    virtual ~TFilter() = default;
    TFilter(const TFilter&) = delete;
    TFilter& operator=(const TFilter&) = delete;

    const QString& FieldName() const { return FFieldName; }
    void SetFieldName(const QString& value);
    const QString& FieldTitle() const { return FFieldTitle; }
    // Widens the summary's title column for every criterion of the program.
    void SetFieldTitle(const QString& value);

    virtual bool Modified() const { return FModified; }
    virtual void SetModified(bool value);
    virtual bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool value);
    virtual QString FilterStr() const = 0;
    virtual QString StateStr() const;
    // Items end at a #31 outside any nested #2...#3 list state.
    void SetStateStr(const QString& value);
    virtual QString Summary() const = 0;
    virtual bool LoadStateValue(const QString& name, const QString& value);
    virtual QString DisplayText() const { return {}; }
    virtual void UndoChanges();
    virtual void ResetValue() = 0;
    virtual void UpdateFromControls();
    virtual void UpdateControls();
    virtual void SetEnabledToDefault() { SetEnabled(FDefaultEnabled); }
    virtual void SetGroupsEnabledToDefault(const QList<int>& GroupIndexes);
    virtual void SetEnabledCheckBoxToDefault(bool UseDefault);

    bool DefaultEnabled() const { return FDefaultEnabled; }
    void SetDefaultEnabled(bool value) { FDefaultEnabled = value; }
    TTvFilterNullOptions NullOption() const { return FNullOption; }
    void SetNullOption(TTvFilterNullOptions value) { FNullOption = value; }
    TTvFilterConjuction Conjunction() const { return FConjunction; }
    void SetConjunction(TTvFilterConjuction value) { FConjunction = value; }
    TTvFilterType FilterType() const { return FFilterType; }
    void SetFilterType(TTvFilterType value) { FFilterType = value; }
    bool Mask() const { return FMask; }
    void SetMask(bool value) { FMask = value; }
    int GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int value) { FGroupIndex = value; }
    const QString& FilterStrPrefix() const { return FFilterStrPrefix; }
    void SetFilterStrPrefix(const QString& value) { FFilterStrPrefix = value; }
    const QString& FilterStrSuffix() const { return FFilterStrSuffix; }
    void SetFilterStrSuffix(const QString& value) { FFilterStrSuffix = value; }
    QCheckBox* EnabledCheckBox() const { return FEnabledCheckBox; }
    void SetEnabledCheckBox(QCheckBox* value) { FEnabledCheckBox = value; }
    bool FilterInUse() const { return FFilterInUse; }
    void SetFilterInUse(bool value) { FFilterInUse = value; }
    bool LoadingState() const { return FLoadingState; }

    std::function<void(TFilter&)> OnUpdateControls;
    std::function<void(TFilter&)> OnUpdateFromControls;

    // The summary's title width is program-wide and only grows; tests start afresh.
    static void ResetSummaryTitleWidth();

protected:
    // Runs once a state has been read; raises EConvertError for values that
    // are readable one by one but out of range together.
    virtual void CheckState() const {}
    QString ApplyNullOption(const QString& condition) const;
    // Title, padding, ": " and the text.
    QString SummaryLine(const QString& text) const;
    static QString StateItem(const QString& name, const QString& value);

private:
    bool FOldEnabled = true;
    bool FEnabled = true;
    QString FFieldName;
    QCheckBox* FEnabledCheckBox = nullptr;
    bool FModified = false;
    TTvFilterNullOptions FNullOption = fnoIgnoreNulls;
    TTvFilterType FFilterType = ftFilter;
    bool FMask = false;
    int FGroupIndex = 0;
    TTvFilterConjuction FConjunction = fcAnd;
    QString FFieldTitle;
    QString FFilterStrSuffix;
    QString FFilterStrPrefix;
    bool FDefaultEnabled = true;
    bool FFilterInUse = false;
    bool FLoadingState = false;
};

// A text criterion. An unquoted or multiple-values criterion writes its value
// into the SQL as it stands, so it takes that value only from the program
// (DefaultString): no control and no state text can change it.
class TStringFilter : public TFilter {
public:
    TStringFilter(const QString& sFieldName, const QString& sDefaultString);

    void SetModified(bool value) override;
    void SetEnabled(bool value) override;
    QString FilterStr() const override;
    QString StateStr() const override;
    QString Summary() const override;
    bool LoadStateValue(const QString& name, const QString& value) override;
    QString DisplayText() const override;
    void UndoChanges() override;
    void ResetValue() override;
    void UpdateFromControls() override;
    void UpdateControls() override;

    const QString& FieldString() const { return FFieldString; }
    void SetFieldString(const QString& value);
    const QString& DefaultString() const { return FDefaultString; }
    void SetDefaultString(const QString& value) { FDefaultString = value; }
    bool ExactMatch() const { return FExactMatch; }
    void SetExactMatch(bool value) { FExactMatch = value; }
    bool MultipleValues() const { return FMultipleValues; }
    void SetMultipleValues(bool value) { FMultipleValues = value; }
    bool UseQuotes() const { return FUseQuotes; }
    void SetUseQuotes(bool value) { FUseQuotes = value; }
    bool UseLookupValue() const { return FUseLookupValue; }
    void SetUseLookupValue(bool value);
    const QString& DisplayValue() const { return FDisplayValue; }
    void SetDisplayValue(const QString& value) { FDisplayValue = value; }
    bool UseSoundex() const { return FUseSoundex; }
    void SetUseSoundex(bool value);
    bool DefaultUseSoundex() const { return FDefaultUseSoundex; }
    void SetDefaultUseSoundex(bool value) { FDefaultUseSoundex = value; }
    QCheckBox* SoundexCheckBox() const { return FSoundexCheckBox; }
    void SetSoundexCheckBox(QCheckBox* value) { FSoundexCheckBox = value; }
    const QString& FormatMask() const { return FFormatMask; }
    void SetFormatMask(const QString& value) { FFormatMask = value; }
    // An edit (QLineEdit), a lookup combo or a combo box.
    QWidget* CustomEdit() const { return FCustomEdit; }
    void SetCustomEdit(QWidget* value);
    bool CanSetControlProperties() const { return FCanSetControlProperties; }
    void SetCanSetControlProperties(bool value) { FCanSetControlProperties = value; }
    bool ExcludeIfEmpty() const { return FExcludeIfEmpty; }
    void SetExcludeIfEmpty(bool value) { FExcludeIfEmpty = value; }

    // The value goes into the SQL unquoted, so only the program may set it.
    bool ProgramValueOnly() const { return FMultipleValues || !FUseQuotes; }

private:
    bool SoundexOn() const;
    void EnableEdit();
    QString ControlText() const;
    void SetControlText(const QString& value);

    QString FOldString;
    QString FFieldString;
    QString FDefaultString;
    bool FExactMatch = true;
    bool FUseLookupValue = false;
    bool FUseQuotes = true;
    bool FUseSoundex = false;
    QWidget* FCustomEdit = nullptr;
    ui::DBLookupCombo* wwDBCustomLookupCombo = nullptr;
    QComboBox* wwDBCustomCombo = nullptr;
    bool FMultipleValues = false;
    QString FFormatMask;
    QCheckBox* FSoundexCheckBox = nullptr;
    bool FCanSetControlProperties = true;
    bool FDefaultUseSoundex = false;
    bool FExcludeIfEmpty = true;
    QString FDisplayValue;
};

class TBooleanFilter : public TFilter {
public:
    TBooleanFilter(const QString& sFieldName, bool bDefaultBoolean);

    void SetModified(bool value) override;
    QString FilterStr() const override;
    QString StateStr() const override;
    QString Summary() const override;
    bool LoadStateValue(const QString& name, const QString& value) override;
    QString DisplayText() const override;
    void UndoChanges() override;
    void ResetValue() override;

    bool FieldBoolean() const { return FFieldBoolean; }
    void SetFieldBoolean(bool value);
    bool DefaultBoolean() const { return FDefaultBoolean; }
    void SetDefaultBoolean(bool value) { FDefaultBoolean = value; }

private:
    bool FOldBoolean;
    bool FDefaultBoolean;
    bool FFieldBoolean;
};

class TFullTextFilter : public TFilter {
public:
    TFullTextFilter(const QString& sFieldName, const QString& sDefaultString);

    void SetModified(bool value) override;
    void SetEnabled(bool value) override;
    // Asks the server whether the column is full-text indexed; raises the
    // administrator message when not.
    QString FilterStr() const override;
    QString StateStr() const override;
    QString Summary() const override;
    bool LoadStateValue(const QString& name, const QString& value) override;
    QString DisplayText() const override;
    void UndoChanges() override;
    void ResetValue() override;
    void UpdateFromControls() override;
    void UpdateControls() override;

    const QString& FieldString() const { return FFieldString; }
    void SetFieldString(const QString& value);
    const QString& DefaultString() const { return FDefaultString; }
    void SetDefaultString(const QString& value) { FDefaultString = value; }
    const QString& FullTextTable() const { return FFullTextTable; }
    void SetFullTextTable(const QString& value) { FFullTextTable = value; }
    db::Database* Connection() const { return FFullTextConnection; }
    void SetConnection(db::Database* value) { FFullTextConnection = value; }
    QWidget* CustomEdit() const { return FCustomEdit; }
    void SetCustomEdit(QWidget* value);
    // 0 simple (a phrase), 1 complex (a condition as the user wrote it).
    int SearchType() const { return FSearchType; }
    void SetSearchType(int value);
    int DefaultSearchType() const { return FDefaultSearchType; }
    void SetDefaultSearchType(int value) { FDefaultSearchType = value; }
    // The radio buttons by id (0 simple, 1 complex).
    QButtonGroup* SearchTypeGroup() const { return FSearchTypeGroup; }
    void SetSearchTypeGroup(QButtonGroup* value) { FSearchTypeGroup = value; }

private:
    QString FOldString;
    QString FFieldString;
    QString FDefaultString;
    QString FFullTextTable;
    db::Database* FFullTextConnection = nullptr;
    QWidget* FCustomEdit = nullptr;
    QButtonGroup* FSearchTypeGroup = nullptr;
    int FSearchType = 0;
    int FDefaultSearchType = 0;
    int oldSearchType_ = 0;
};

class TDoubleRangeFilter : public TFilter {
public:
    explicit TDoubleRangeFilter(const QString& sFieldName);
    TDoubleRangeFilter(const QString& sFieldName, const TDoubleRange& drDefaultDoubleRange);

    void SetModified(bool value) override;
    void SetEnabled(bool value) override;
    QString FilterStr() const override;
    QString StateStr() const override;
    QString Summary() const override;
    bool LoadStateValue(const QString& name, const QString& value) override;
    QString DisplayText() const override;
    void UndoChanges() override;
    void ResetValue() override;
    void UpdateFromControls() override;
    void UpdateControls() override;

    const TDoubleRange& FieldDoubleRange() const { return FFieldDoubleRange; }
    // A range written backwards keeps the end the user changed.
    void SetFieldDoubleRange(const TDoubleRange& value);
    const TDoubleRange& DefaultDoubleRange() const { return FDefaultDoubleRange; }
    void SetDefaultDoubleRange(const TDoubleRange& value) { FDefaultDoubleRange = value; }
    QSpinBox* FromSpinEdit() const { return FFromDouble; }
    void SetFromSpinEdit(QSpinBox* value) { FFromDouble = value; }
    QSpinBox* ToSpinEdit() const { return FToDouble; }
    void SetToSpinEdit(QSpinBox* value) { FToDouble = value; }

private:
    TDoubleRange FOldDoubleRange;
    TDoubleRange FFieldDoubleRange;
    TDoubleRange FDefaultDoubleRange;
    QSpinBox* FFromDouble = nullptr;
    QSpinBox* FToDouble = nullptr;
};

class TSubQueryFilterList;

class TSubQueryFilter : public TFilter {
public:
    explicit TSubQueryFilter(const QString& sFieldName);
    ~TSubQueryFilter() override;

    bool Modified() const override;
    void SetModified(bool value) override;
    bool Enabled() const override;
    void SetEnabled(bool value) override;
    QString FilterStr() const override;
    QString StateStr() const override;
    QString Summary() const override;
    bool LoadStateValue(const QString& name, const QString& value) override;
    void UndoChanges() override;
    void ResetValue() override;
    void UpdateFromControls() override;
    void UpdateControls() override;
    void SetGroupsEnabledToDefault(const QList<int>& GroupIndexes) override;
    void SetEnabledCheckBoxToDefault(bool UseDefault) override;

    TSubQueryFilterList& SubQueryFilterList() const { return *FSubQueryFilterList; }

private:
    std::unique_ptr<TSubQueryFilterList> FSubQueryFilterList;
};

// Owns its criteria.
class TBaseFilterList {
public:
    TBaseFilterList() = default;
    virtual ~TBaseFilterList();
    TBaseFilterList(const TBaseFilterList&) = delete;
    TBaseFilterList& operator=(const TBaseFilterList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TFilter* GetItem(int Index) const { return items_.at(Index).get(); }
    TFilter* operator[](int Index) const { return GetItem(Index); }

    // Criteria of one group that stand together form one parenthesised group.
    virtual QString FilterStr() const;
    // #2 + FieldName + #31 + state + #3 for every criterion that says something.
    QString StateStr() const;
    // Takes the items between #2 and #3 at depth 0; text outside them is dropped.
    void SetStateStr(const QString& value);
    QString Summary() const;
    bool Modified() const;
    void SetModified(bool value);
    bool Enabled() const;
    void SetEnabled(bool value);
    int MaxFieldTitleWidth() const;
    bool UpdatingControls() const { return FUpdatingControls; }
    bool UpdatingFromControls() const { return FUpdatingFromControls; }

    // The list takes the criterion over.
    int Add(std::unique_ptr<TFilter> AFilter);
    template <typename T>
    T* Add(std::unique_ptr<T> AFilter) {
        T* filter = AFilter.get();
        Add(std::unique_ptr<TFilter>(std::move(AFilter)));
        return filter;
    }
    int IndexOf(const TFilter* AFilter) const;
    void Insert(int Index, std::unique_ptr<TFilter> AFilter);
    // Frees the criterion; -1 when it is not in the list.
    int Remove(TFilter* AFilter);
    TFilter* FindByFieldName(const QString& sFieldName) const;
    bool IsFiltered(const TSetofFilterType& Value) const;
    void ResetAllValues(const TSetofFilterType& AFilterTypes);
    void UndoAllChanges();
    void UpdateAllFromControls();
    void UpdateAllControls();
    bool GetGroupsEnabled(const QList<int>& GroupIndexes) const;
    void SetGroupsEnabled(const QList<int>& GroupIndexes, bool Value);
    void SetGroupsEnabledToDefault(const QList<int>& GroupIndexes);
    void ResetGroupsValues(const QList<int>& GroupIndexes);
    void SetAllEnabledCheckBoxToDefault(bool UseDefault);
    void SetAllEnabledToDefault();

private:
    std::vector<std::unique_ptr<TFilter>> items_;
    bool FUpdatingControls = false;
    bool FUpdatingFromControls = false;
};

// The list of a search screen, bound to its result query. The statement holds
// a first line "SELECT ...", a line "WHERE" and the condition line after it.
class TFilterList : public TBaseFilterList {
public:
    QString FilterStr() const override;

    db::Query* DataSet() const { return FDataSet; }
    void SetDataSet(db::Query* value) { FDataSet = value; }
    const QString& EntireDataSetCondition() const { return FEntireDataSetCondition; }
    void SetEntireDataSetCondition(const QString& value) { FEntireDataSetCondition = value; }
    const QString& EmptyDataSetCondition() const { return FEmptyDataSetCondition; }
    void SetEmptyDataSetCondition(const QString& value) { FEmptyDataSetCondition = value; }
    int ResultsLimit() const { return FResultsLimit; }
    void SetResultsLimit(int value) { FResultsLimit = value; }

    // Puts the condition and the row limit into the statement and runs it.
    // When the new statement fails, the previous one and its rows stay.
    void ApplyFilter();
    void OpenEmptyDataSet();

private:
    void OpenWith(const QString& condition, bool applyLimit);

    db::Query* FDataSet = nullptr;
    QString FEntireDataSetCondition = QStringLiteral("1 = 1");
    QString FEmptyDataSetCondition = QStringLiteral("1 = 2");
    int FResultsLimit = 1000;
};

// Renders a sub-query: SQL holds the macro "&Where" for the list's conditions.
class TSubQueryFilterList : public TBaseFilterList {
public:
    QStringList& SQL() { return FSQL; }
    const QStringList& SQL() const { return FSQL; }
    QString FinalSQL() const;

private:
    QStringList FSQL;
};
