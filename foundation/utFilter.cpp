/*
 * Turns search criteria into SQL conditions and carries their values between edit controls, a
 * saved state text and the statement of a dataset. A list joins the conditions of its enabled
 * filters, bracketed by group, and can put the result on the line after WHERE and open the query.
 * A subquery filter owns a list of its own, so state, controls and resets pass down through it.
 * Setting a value marks a filter modified; clearing that mark makes the present values the ones
 * that undo returns to. The state text nests by its start and end characters.
 */
#include "foundation/utFilter.h"

#include "foundation/utDataRoutines.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/StrUtils.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBLookupCombo.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The longest title given to SetFieldTitle so far, in characters. It is shared by the filters of
// all lists and shrinks only through ResetSummaryTitleWidth.
int SummaryTitleWidth = 0;

// Holds a flag up for the length of a scope, also when it ends by an exception.
class FlagGuard {
public:
    // The end of the scope writes false, not the earlier value, so an inner guard on the same flag
    // would lower it for the outer scope as well.
    explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagGuard() { flag_ = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& flag_;
};

QString BoolStr(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Text that is neither form, the empty text included, raises an error instead of passing as false.
bool StateBool(const QString& value) {
    if (value == u"1" || value.compare(u"True", Qt::CaseInsensitive) == 0) return true;
    if (value == u"0" || value.compare(u"False", Qt::CaseInsensitive) == 0) return false;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(value));
}

double StateFloat(const QString& value) {
    QString text = value.trimmed();
    text.replace(FormatSettings().DecimalSeparator, u'.');
    bool ok = false;
    const double result = text.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(value));
    return result;
}

// A half of a whole-number range: its whole part must fit WholeNumber's
// 64-bit integer (2^63 itself does not).
double StateWholeNumber(const QString& value) {
    const double result = StateFloat(value);
    // The comparison is negated so that NaN, for which every such comparison is false, is refused
    // along with values that are too large.
    if (!(std::fabs(result) < 9223372036854775808.0))
        StateOutOfRange(value, QStringLiteral("FieldDoubleRange"));
    return result;
}

// Cuts towards zero, so 2.9 gives "2" and -2.9 gives "-2". The value must fit 64 bits, since the
// cast is undefined beyond that.
QString WholeNumber(double value) {
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

// A spin edit holds 32-bit integers; a larger whole number shows as its limit.
int SpinValue(double value) {
    // The clamp has to come before the cast, because casting a double outside the range of int is
    // undefined.
    return static_cast<int>(std::clamp(value, double{INT_MIN}, double{INT_MAX}));
}

bool Named(const QString& name, const char* expected) {
    return name.compare(QLatin1String(expected), Qt::CaseInsensitive) == 0;
}

// A null pointer fails both casts, so a missing edit reads as empty text, like a widget of another
// kind.
QString EditText(const QWidget* edit) {
    if (const auto* line = qobject_cast<const QLineEdit*>(edit)) return line->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(edit)) return combo->currentText();
    return {};
}

void SetEditText(QWidget* edit, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(edit)) {
        // A list-only combo takes no free text: a text not in its list
        // selects nothing, so that an empty value clears it.
        if (combo->isEditable())
            combo->setCurrentText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    }
}

}  // namespace

TDoubleRange DoubleRange(double from, double to) {
    return {from, to};
}

// When the bounds cross, the one that was changed pulls the other along. With a current range of
// 10 to 20, a new 30 to 20 becomes 30 to 30, and a new 10 to 5 becomes 5 to 5. When both changed,
// the lower bound wins: 30 to 5 becomes 30 to 30.
TDoubleRange OrderRange(const TDoubleRange& current, TDoubleRange value) {
    if (value.FromDouble > value.ToDouble) {
        if (value.ToDouble == current.ToDouble || value.FromDouble != current.FromDouble)
            value.ToDouble = value.FromDouble;
        else
            value.FromDouble = value.ToDouble;
    }
    return value;
}

// The state text has no way to escape its own marks, so a typed one would split or close an item
// when the text is loaded. The marks are dropped from the value instead.
QString StripStateSeparators(QString value) {
    value.remove(StateItemStart);
    value.remove(StateItemEnd);
    value.remove(StateItemSeparator);
    return value;
}

// Does not return. StateWholeNumber relies on this to keep a value that is too large from going on
// to the cast in WholeNumber.
void StateOutOfRange(const QString& value, const QString& name) {
    throw EConvertError(QStringLiteral("'%1' is out of range for %2").arg(value, name));
}

QString SQLDateTimeStr(double dateTime) {
    return QuotedStr(DateTimeToStr(dateTime));
}

// With the signals blocked, a slot connected to the button does not take a change made by the
// program for a click of the user.
void SetCheckedSilently(QAbstractButton* checkBox, bool checked) {
    const QSignalBlocker blocker(checkBox);
    checkBox->setChecked(checked);
}

// ---------------------------------------------------------------- TFilter

TFilter::TFilter(const QString& sFieldName) : FFieldName(sFieldName), FFieldTitle(sFieldName) {}

// The title follows the name only while it is empty. The constructor sets both, so renaming a
// filter that was built with a name keeps the old title.
void TFilter::SetFieldName(const QString& value) {
    FFieldName = value;
    if (FFieldTitle.isEmpty()) FFieldTitle = value;
}

void TFilter::SetFieldTitle(const QString& value) {
    FFieldTitle = value;
    SummaryTitleWidth = std::max(SummaryTitleWidth, static_cast<int>(value.size()));
}

void TFilter::ResetSummaryTitleWidth() {
    SummaryTitleWidth = 0;
}

// Clearing the mark is the commit: the present state becomes the one UndoChanges returns to.
// Derived classes extend this with their own values.
void TFilter::SetModified(bool value) {
    FModified = value;
    if (!value) FOldEnabled = FEnabled;
}

void TFilter::SetEnabled(bool value) {
    FEnabled = value;
    SetModified(true);
}

// This is the first item of the state and has no separator before it; StateItem puts one before
// each item that derived classes add.
QString TFilter::StateStr() const {
    return QStringLiteral("Enabled=") + BoolStr(Enabled());
}

// Splits the text at separators that lie outside start and end marks, so the state of a nested
// list stays in one piece as the value of its item. Empty items are dropped. Each item then goes
// to LoadStateValue by name, and the loading flag is up throughout, also when a bad value throws.
void TFilter::SetStateStr(const QString& value) {
    const FlagGuard guard(FLoadingState);
    QStringList items;
    QString item;
    int depth = 0;
    for (const QChar c : value) {
        if (c == StateItemSeparator && depth == 0) {
            if (!item.isEmpty()) items << item;
            item.clear();
            continue;
        }
        if (c == StateItemStart) ++depth;
        if (c == StateItemEnd) --depth;
        item += c;
    }
    if (!item.isEmpty()) items << item;
    for (const QString& entry : items) {
        const QString name = entry.section(u'=', 0, 0);
        // Where two items share a name, both get the first one's value.
        QString valueOf;
        for (const QString& other : items)
            if (other.section(u'=', 0, 0) == name) {
                // Only the first equals sign divides name and value, so "FieldString=a=b" gives
                // the value "a=b". An item without one has an empty value.
                const qsizetype at = other.indexOf(u'=');
                valueOf = at < 0 ? QString() : other.mid(at + 1);
                break;
            }
        LoadStateValue(name, valueOf);
    }
    CheckState();
}

// True means that the name was recognised. Overrides ask their base first and stop on true; a name
// nobody knows is ignored by SetStateStr.
bool TFilter::LoadStateValue(const QString& name, const QString& value) {
    if (!Named(name, "ENABLED")) return false;
    SetEnabled(StateBool(value));
    return true;
}

// SetEnabled raises the modified mark, so clearing it has to come last. Filters with a value
// restore it before calling this, because the clearing here also stores their present value as the
// old one.
void TFilter::UndoChanges() {
    SetEnabled(FOldEnabled);
    SetModified(false);
}

// The callback runs before the box is read, so where there is an enabled box, its state has the
// last word.
void TFilter::UpdateFromControls() {
    if (OnUpdateFromControls) OnUpdateFromControls(*this);
    if (FEnabledCheckBox) {
        SetEnabled(FEnabledCheckBox->isChecked());
        FFilterInUse = Enabled();
    }
}

void TFilter::UpdateControls() {
    if (OnUpdateControls) OnUpdateControls(*this);
    // The box is written only while the filter is in use; after ResetAllValues has taken it out of
    // use, the box stays as it is.
    if (FEnabledCheckBox && FFilterInUse) SetCheckedSilently(FEnabledCheckBox, Enabled());
}

void TFilter::SetGroupsEnabledToDefault(const QList<int>& GroupIndexes) {
    if (GroupIndexes.contains(FGroupIndex)) SetEnabledToDefault();
}

// Changes only the box. The filter's own enabled state follows when UpdateFromControls reads it.
void TFilter::SetEnabledCheckBoxToDefault(bool UseDefault) {
    if (FEnabledCheckBox) SetCheckedSilently(FEnabledCheckBox, UseDefault && FDefaultEnabled);
}

// The two "Only" options discard the condition and test just the field. The two "Or" options widen
// it: "A = 1" with fnoIsNull_Or becomes "(A = 1 OR (A IS NULL))". They need a condition that is
// not empty, or the OR has no left side.
QString TFilter::ApplyNullOption(const QString& condition) const {
    switch (FNullOption) {
        case fnoIgnoreNulls:
            return condition;
        case fnoIsNull_Only:
            return u'(' + FFieldName + QStringLiteral(" IS NULL)");
        case fnoIsNotNull_Only:
            return u'(' + FFieldName + QStringLiteral(" IS NOT NULL)");
        case fnoIsNull_Or:
            return u'(' + condition + QStringLiteral(" OR (") + FFieldName +
                   QStringLiteral(" IS NULL))");
        case fnoIsNotNull_Or:
            return u'(' + condition + QStringLiteral(" OR (") + FFieldName +
                   QStringLiteral(" IS NOT NULL))");
    }
    return condition;
}

QString TFilter::SummaryLine(const QString& text) const {
    // Lines up the colons: with a longest title of 10 characters, "Name" gets 10 - 4 + 2 = 8
    // blanks. A title that never went through SetFieldTitle may be longer than the recorded width,
    // hence the lower limit of 0 below.
    const int spaces = SummaryTitleWidth - static_cast<int>(FFieldTitle.size()) + 2;
    return FFieldTitle + QString(std::max(spaces, 0), u' ') + QStringLiteral(": ") + text;
}

QString TFilter::StateItem(const QString& name, const QString& value) {
    return StateItemSeparator + name + u'=' + value;
}

// ---------------------------------------------------------------- TStringFilter

TStringFilter::TStringFilter(const QString& sFieldName, const QString& sDefaultString)
    : TFilter(sFieldName),
      FOldString(sDefaultString),
      FFieldString(sDefaultString),
      FDefaultString(sDefaultString) {}

void TStringFilter::SetModified(bool value) {
    TFilter::SetModified(value);
    if (!value) FOldString = FFieldString;
}

void TStringFilter::SetEnabled(bool value) {
    TFilter::SetEnabled(value);
    EnableEdit();
}

void TStringFilter::SetFieldString(const QString& value) {
    FFieldString = value;
    SetModified(true);
}

void TStringFilter::SetUseSoundex(bool value) {
    FUseSoundex = value;
    SetModified(true);
}

// Finds out once which kind of combo the edit is, so that ControlText and SetControlText need only
// test the pointers. A lookup combo takes precedence, and with the flag off both pointers are
// null.
void TStringFilter::SetUseLookupValue(bool value) {
    FUseLookupValue = value;
    wwDBCustomLookupCombo = value ? qobject_cast<ui::DBLookupCombo*>(FCustomEdit) : nullptr;
    wwDBCustomCombo =
        value && !wwDBCustomLookupCombo ? qobject_cast<QComboBox*>(FCustomEdit) : nullptr;
}

void TStringFilter::SetCustomEdit(QWidget* value) {
    FCustomEdit = value;
    // The combo pointers still refer to the former edit and have to be worked out again for the
    // new one.
    SetUseLookupValue(FUseLookupValue);
    EnableEdit();
}

void TStringFilter::EnableEdit() {
    if (FCustomEdit && FCanSetControlProperties) FCustomEdit->setEnabled(Enabled());
}

// Where there is a box, its present state counts even before UpdateFromControls has stored it.
bool TStringFilter::SoundexOn() const {
    return FSoundexCheckBox ? FSoundexCheckBox->isChecked() : FUseSoundex;
}

// For the value "Sm" in a quoted field Name the result is "(Name LIKE 'Sm%')", with an exact match
// "(Name = 'Sm')", and with soundex "(SOUNDEX(Name) = SOUNDEX('Sm'))". A filter limited to the
// program's value uses the default and ignores the current text.
QString TStringFilter::FilterStr() const {
    const QString& F = FieldName();
    const QString& S = ProgramValueOnly() ? FDefaultString : FFieldString;
    // Empty text gives a condition only for an exact match that does not exclude empty values; the
    // branches for empty text below rest on this.
    if (S.isEmpty() && (FExcludeIfEmpty || !FExactMatch)) return {};
    QString C;
    if (!FFormatMask.isEmpty()) {
        QString V = FFormatMask;
        // The mask "%[VALUE]%" with "ab" gives LIKE '%ab%'. An empty value becomes a lone
        // wildcard, which matches any text but no nulls.
        V.replace(QStringLiteral("[VALUE]"), S.isEmpty() ? QStringLiteral("%") : S);
        C = F + QStringLiteral(" LIKE ") + QuotedStr(V);
    } else if (FMultipleValues) {
        // The value goes in as it stands, so it must already be a list of SQL literals separated
        // by commas.
        C = F + QStringLiteral(" IN (") + S + u')';
    } else {
        // Soundex outranks the prefix search: with it on, no wildcard is added, since it compares
        // the sound of whole values.
        const bool U = SoundexOn();
        const bool like = !U && !FExactMatch;
        if (S.isEmpty() && U)
            C = u'(' + F + QStringLiteral(" LIKE '%') OR (") + F + QStringLiteral(" IS NULL)");
        else if (S.isEmpty())
            C = FUseQuotes
                    ? u'(' + F + QStringLiteral(" = '') or (") + F + QStringLiteral(" IS NULL)")
                    : F + QStringLiteral(" IS NULL");
        else {
            QString V = like ? S + u'%' : S;
            if (FUseQuotes) V = QuotedStr(V);
            C = U ? QStringLiteral("SOUNDEX(") + F + QStringLiteral(") = SOUNDEX(") + V + u')'
                  : F + (like ? QStringLiteral(" LIKE ") : QStringLiteral(" = ")) + V;
        }
        // Applied in this branch only; conditions from a mask or a list of values do not take the
        // null option.
        C = ApplyNullOption(C);
    }
    // The outer parentheses keep an OR inside the condition from reaching the neighbours that the
    // list joins with AND.
    return u'(' + FilterStrPrefix() + C + FilterStrSuffix() + u')';
}

QString TStringFilter::StateStr() const {
    return TFilter::StateStr() + StateItem(QStringLiteral("FieldString"), FFieldString) +
           StateItem(QStringLiteral("UseSoundex"), BoolStr(FUseSoundex));
}

// For a program value, a differing stored text is dropped but still reported as handled, so that
// loading goes on with the other items.
bool TStringFilter::LoadStateValue(const QString& name, const QString& value) {
    if (TFilter::LoadStateValue(name, value)) return true;
    if (Named(name, "FieldString")) {
        // An unquoted value from a stored text could carry any SQL.
        if (!ProgramValueOnly() || value == FDefaultString) SetFieldString(value);
        return true;
    }
    if (Named(name, "UseSoundex")) {
        SetUseSoundex(StateBool(value));
        return true;
    }
    return false;
}

// The control shows what the user chose, while the stored value of a lookup combo can be a key.
// Without a control, the separately set display value stands in.
QString TStringFilter::DisplayText() const {
    return FCustomEdit ? EditText(FCustomEdit) : FDisplayValue;
}

QString TStringFilter::Summary() const {
    if (FFieldString.isEmpty() && (FExcludeIfEmpty || !FExactMatch)) return {};
    return SummaryLine(DisplayText() + (SoundexOn() ? QStringLiteral(" (soundex)") : QString()));
}

void TStringFilter::UndoChanges() {
    SetFieldString(FOldString);
    TFilter::UndoChanges();
}

void TStringFilter::ResetValue() {
    SetFieldString(FDefaultString);
    SetUseSoundex(FDefaultUseSoundex);
}

// With lookup values on, a lookup combo gives the value behind the chosen row instead of the text
// shown.
QString TStringFilter::ControlText() const {
    if (FUseLookupValue && wwDBCustomLookupCombo)
        return wwDBCustomLookupCombo->LookupValue().toString();
    if (FUseLookupValue && wwDBCustomCombo) return wwDBCustomCombo->currentText();
    return EditText(FCustomEdit);
}

void TStringFilter::SetControlText(const QString& value) {
    if (FUseLookupValue && wwDBCustomLookupCombo)
        wwDBCustomLookupCombo->SetLookupValue(value.isEmpty() ? QVariant() : QVariant(value));
    else if (FUseLookupValue && wwDBCustomCombo)
        wwDBCustomCombo->setCurrentText(value);
    else
        SetEditText(FCustomEdit, value);
}

void TStringFilter::UpdateFromControls() {
    TFilter::UpdateFromControls();
    if (FCustomEdit && !ProgramValueOnly()) {
        const QString value = StripStateSeparators(ControlText());
        // A value equal to the stored one is not set again, so it adds no modified mark of its
        // own.
        if (value != FFieldString) SetFieldString(value);
    }
    if (FSoundexCheckBox && FSoundexCheckBox->isChecked() != FUseSoundex)
        SetUseSoundex(FSoundexCheckBox->isChecked());
}

void TStringFilter::UpdateControls() {
    TFilter::UpdateControls();
    if (!FCanSetControlProperties) return;
    if (FCustomEdit && !ProgramValueOnly()) SetControlText(FFieldString);
    if (FSoundexCheckBox) SetCheckedSilently(FSoundexCheckBox, FUseSoundex);
}

// ---------------------------------------------------------------- TBooleanFilter

TBooleanFilter::TBooleanFilter(const QString& sFieldName, bool bDefaultBoolean)
    : TFilter(sFieldName),
      FOldBoolean(bDefaultBoolean),
      FDefaultBoolean(bDefaultBoolean),
      FFieldBoolean(bDefaultBoolean) {}

void TBooleanFilter::SetModified(bool value) {
    TFilter::SetModified(value);
    if (!value) FOldBoolean = FFieldBoolean;
}

void TBooleanFilter::SetFieldBoolean(bool value) {
    FFieldBoolean = value;
    SetModified(true);
}

// Here the null option goes round the prefix and suffix: a true value with fnoIsNull_Or gives
// "((Closed = 1) OR (Closed IS NULL))" for a field named Closed.
QString TBooleanFilter::FilterStr() const {
    return ApplyNullOption(u'(' + FilterStrPrefix() + FieldName() + QStringLiteral(" = ") +
                           BoolStr(FFieldBoolean) + FilterStrSuffix() + u')');
}

QString TBooleanFilter::StateStr() const {
    return TFilter::StateStr() + StateItem(QStringLiteral("FieldBoolean"), BoolStr(FFieldBoolean));
}

bool TBooleanFilter::LoadStateValue(const QString& name, const QString& value) {
    if (TFilter::LoadStateValue(name, value)) return true;
    if (!Named(name, "FieldBoolean")) return false;
    SetFieldBoolean(StateBool(value));
    return true;
}

QString TBooleanFilter::DisplayText() const {
    return FFieldBoolean ? QStringLiteral("Yes") : QStringLiteral("No");
}

QString TBooleanFilter::Summary() const {
    return SummaryLine(DisplayText());
}

void TBooleanFilter::UndoChanges() {
    SetFieldBoolean(FOldBoolean);
    TFilter::UndoChanges();
}

void TBooleanFilter::ResetValue() {
    SetFieldBoolean(FDefaultBoolean);
}

// ---------------------------------------------------------------- TFullTextFilter

TFullTextFilter::TFullTextFilter(const QString& sFieldName, const QString& sDefaultString)
    : TFilter(sFieldName),
      FOldString(sDefaultString),
      FFieldString(sDefaultString),
      FDefaultString(sDefaultString) {}

// The search type is committed together with the text, because the same words mean something else
// under another type.
void TFullTextFilter::SetModified(bool value) {
    TFilter::SetModified(value);
    if (!value) {
        FOldString = FFieldString;
        oldSearchType_ = FSearchType;
    }
}

void TFullTextFilter::SetEnabled(bool value) {
    TFilter::SetEnabled(value);
    if (FCustomEdit) FCustomEdit->setEnabled(value);
}

void TFullTextFilter::SetCustomEdit(QWidget* value) {
    FCustomEdit = value;
    if (FCustomEdit) FCustomEdit->setEnabled(Enabled());
}

void TFullTextFilter::SetFieldString(const QString& value) {
    FFieldString = value;
    SetModified(true);
}

// Checks the matching button as well, so that group and value agree when the type comes from a
// state or a reset. An id without a button leaves the group as it is.
void TFullTextFilter::SetSearchType(int value) {
    FSearchType = value;
    SetModified(true);
    if (FSearchTypeGroup && FSearchTypeGroup->button(value))
        SetCheckedSilently(FSearchTypeGroup->button(value), true);
}

// This runs a statement on the full-text connection whenever there is text, and it throws when the
// connection is missing or the column is not indexed. Callers that only test whether a condition
// exists, such as the StateStr of a list, pay the same cost and must expect the same errors.
QString TFullTextFilter::FilterStr() const {
    if (FFieldString.isEmpty()) return {};
    if (!FFullTextConnection)
        throw Exception(
            QStringLiteral("The full-text criterion %1 has no connection").arg(FieldName()));
    const QVariant indexed = DBSelectValue(
        *FFullTextConnection,
        QStringLiteral("SELECT IsNull(COLUMNPROPERTY(OBJECT_ID(:Table),:Column, :Property), 0)"),
        {FFullTextTable, FieldName(), QStringLiteral("IsFulltextIndexed")});
    if (indexed.toInt() != 1)
        throw Exception(QStringLiteral("The ") + FFullTextTable + QStringLiteral(" table is not ") +
                        QStringLiteral("configured to support Full Text Searches.") +
                        QStringLiteral("\n\rContact your system administrator."));
    QString condition = FFieldString;
    // Type 0 searches for the text as one phrase in double quotes. Quotes inside it would end the
    // phrase early and become blanks. Other types hand the text to CONTAINS as an expression that
    // the user wrote.
    if (FSearchType == 0) condition = u'"' + QString(FFieldString).replace(u'"', u' ') + u'"';
    return QStringLiteral("CONTAINS(") + FieldName() + u',' + QuotedStr(condition.trimmed()) + u')';
}

QString TFullTextFilter::StateStr() const {
    return TFilter::StateStr() + StateItem(QStringLiteral("TextField"), FFieldString) +
           StateItem(QStringLiteral("SearchType"), QString::number(FSearchType));
}

bool TFullTextFilter::LoadStateValue(const QString& name, const QString& value) {
    if (TFilter::LoadStateValue(name, value)) return true;
    if (Named(name, "TextField")) {
        SetFieldString(value);
        return true;
    }
    if (Named(name, "SearchType")) {
        bool ok = false;
        const int type = value.toInt(&ok);
        // A type that is not a number loads as 0, the phrase search, where a bad boolean would
        // raise an error.
        SetSearchType(ok ? type : 0);
        return true;
    }
    return false;
}

QString TFullTextFilter::DisplayText() const {
    return FCustomEdit ? EditText(FCustomEdit) : FFieldString;
}

QString TFullTextFilter::Summary() const {
    if (FFieldString.isEmpty()) return {};
    QString kind;
    if (FSearchTypeGroup)
        kind = FSearchType == 0 ? QStringLiteral(" [Simple] ") : QStringLiteral(" [Complex] ");
    return SummaryLine(kind + DisplayText());
}

void TFullTextFilter::UndoChanges() {
    SetFieldString(FOldString);
    // Both values go back before the base call, which commits whatever is set at that moment.
    SetSearchType(oldSearchType_);
    TFilter::UndoChanges();
}

void TFullTextFilter::ResetValue() {
    SetFieldString(FDefaultString);
    SetSearchType(FDefaultSearchType);
}

void TFullTextFilter::UpdateFromControls() {
    TFilter::UpdateFromControls();
    if (FCustomEdit) {
        const QString value = StripStateSeparators(EditText(FCustomEdit));
        if (value != FFieldString) SetFieldString(value);
    }
    // The checked id is -1 while no button is checked; the stored type is then kept.
    if (FSearchTypeGroup && FSearchTypeGroup->checkedId() >= 0 &&
        FSearchTypeGroup->checkedId() != FSearchType)
        SetSearchType(FSearchTypeGroup->checkedId());
}

void TFullTextFilter::UpdateControls() {
    TFilter::UpdateControls();
    if (FCustomEdit) SetEditText(FCustomEdit, FFieldString);
    if (FSearchTypeGroup && FSearchTypeGroup->button(FSearchType))
        SetCheckedSilently(FSearchTypeGroup->button(FSearchType), true);
}

// ---------------------------------------------------------------- TDoubleRangeFilter

TDoubleRangeFilter::TDoubleRangeFilter(const QString& sFieldName)
    : TDoubleRangeFilter(sFieldName, DoubleRange(0, 100)) {}

// Default, current and old value start out equal, so an undo before the first commit returns to
// the default.
TDoubleRangeFilter::TDoubleRangeFilter(const QString& sFieldName,
                                       const TDoubleRange& drDefaultDoubleRange)
    : TFilter(sFieldName),
      FOldDoubleRange(drDefaultDoubleRange),
      FFieldDoubleRange(drDefaultDoubleRange),
      FDefaultDoubleRange(drDefaultDoubleRange) {}

void TDoubleRangeFilter::SetModified(bool value) {
    TFilter::SetModified(value);
    if (!value) FOldDoubleRange = FFieldDoubleRange;
}

void TDoubleRangeFilter::SetEnabled(bool value) {
    TFilter::SetEnabled(value);
    if (FFromDouble) FFromDouble->setEnabled(value);
    if (FToDouble) FToDouble->setEnabled(value);
}

void TDoubleRangeFilter::SetFieldDoubleRange(const TDoubleRange& value) {
    // The present range is passed along so that OrderRange can tell which bound was changed.
    FFieldDoubleRange = OrderRange(FFieldDoubleRange, value);
    SetModified(true);
}

// Works on whole numbers, and 0 to 0 stands for no range. 5 to 10 gives "(Age BETWEEN 5 AND 10)"
// for a field Age. A range that starts at 0 takes in nulls too: 0 to 50 gives "((Age BETWEEN 0 AND
// 50) or (Age is null))".
QString TDoubleRangeFilter::FilterStr() const {
    const double from = std::trunc(FFieldDoubleRange.FromDouble);
    const double to = std::trunc(FFieldDoubleRange.ToDouble);
    QString C;
    if (from != 0 || to != 0) {
        C = u'(' + FilterStrPrefix() + FieldName() + QStringLiteral(" BETWEEN ") +
            WholeNumber(from) + QStringLiteral(" AND ") + WholeNumber(to) + FilterStrSuffix() +
            u')';
        if (from == 0)
            C = u'(' + C + QStringLiteral(" or (") + FilterStrPrefix() + FieldName() +
                QStringLiteral(" is null))");
    }
    // An OR null option needs a condition to join.
    if (C.isEmpty() && (NullOption() == fnoIsNull_Or || NullOption() == fnoIsNotNull_Or)) return {};
    // An empty condition can still arrive here: the "Only" options replace it by their null test,
    // and fnoIgnoreNulls returns it empty, which the list skips.
    return ApplyNullOption(C);
}

QString TDoubleRangeFilter::StateStr() const {
    return TFilter::StateStr() + StateItem(QStringLiteral("FieldDoubleRange"),
                                           WholeNumber(FFieldDoubleRange.FromDouble) + u',' +
                                               WholeNumber(FFieldDoubleRange.ToDouble));
}

bool TDoubleRangeFilter::LoadStateValue(const QString& name, const QString& value) {
    if (TFilter::LoadStateValue(name, value)) return true;
    if (!Named(name, "FieldDoubleRange")) return false;
    const qsizetype comma = value.indexOf(u',');
    // Without a comma there is no pair to read. The item counts as handled and the range stays as
    // it was.
    if (comma < 0) return true;
    // Both halves are converted before the range is set, so an error in the second one leaves the
    // old range whole.
    const double from = StateWholeNumber(value.left(comma));
    SetFieldDoubleRange(DoubleRange(from, StateWholeNumber(value.mid(comma + 1))));
    return true;
}

QString TDoubleRangeFilter::DisplayText() const {
    return WholeNumber(FFieldDoubleRange.FromDouble) + QStringLiteral(" to ") +
           WholeNumber(FFieldDoubleRange.ToDouble);
}

QString TDoubleRangeFilter::Summary() const {
    // The same test as in FilterStr: a range that cuts down to 0 to 0 limits nothing and gets no
    // line.
    if (std::trunc(FFieldDoubleRange.FromDouble) == 0 &&
        std::trunc(FFieldDoubleRange.ToDouble) == 0)
        return {};
    return SummaryLine(DisplayText());
}

void TDoubleRangeFilter::UndoChanges() {
    SetFieldDoubleRange(FOldDoubleRange);
    TFilter::UndoChanges();
}

void TDoubleRangeFilter::ResetValue() {
    SetFieldDoubleRange(FDefaultDoubleRange);
}

void TDoubleRangeFilter::UpdateFromControls() {
    TFilter::UpdateFromControls();
    // Both spin edits are needed; with only one of them the range is neither read nor shown.
    if (FFromDouble && FToDouble) {
        const TDoubleRange range = DoubleRange(FFromDouble->value(), FToDouble->value());
        if (!(range == FFieldDoubleRange)) SetFieldDoubleRange(range);
    }
}

void TDoubleRangeFilter::UpdateControls() {
    TFilter::UpdateControls();
    if (FFromDouble && FToDouble) {
        // Between the two calls below, the controls hold one new and one old bound. Blocking both
        // keeps a connected slot from reading that mixed pair back.
        const QSignalBlocker from(FFromDouble), to(FToDouble);
        FFromDouble->setValue(SpinValue(FFieldDoubleRange.FromDouble));
        FToDouble->setValue(SpinValue(FFieldDoubleRange.ToDouble));
    }
}

// ---------------------------------------------------------------- TSubQueryFilter

TSubQueryFilter::TSubQueryFilter(const QString& sFieldName)
    : TFilter(sFieldName), FSubQueryFilterList(std::make_unique<TSubQueryFilterList>()) {}

TSubQueryFilter::~TSubQueryFilter() = default;

bool TSubQueryFilter::Modified() const {
    return FSubQueryFilterList->Modified();
}

void TSubQueryFilter::SetModified(bool value) {
    TFilter::SetModified(value);
    FSubQueryFilterList->SetModified(value);
}

// The inner list alone decides: the filter is on as soon as one of its inner filters is.
bool TSubQueryFilter::Enabled() const {
    return FSubQueryFilterList->Enabled();
}

// Switching on does not switch on every inner filter but returns each to its own default;
// switching off turns all of them off.
void TSubQueryFilter::SetEnabled(bool value) {
    TFilter::SetEnabled(value);
    if (value)
        FSubQueryFilterList->SetAllEnabledToDefault();
    else
        FSubQueryFilterList->SetEnabled(false);
}

// Gives "(Id = ANY (SELECT ...))" for a field Id. When no inner filter yields a condition,
// FinalSQL is empty and the whole criterion drops out instead of running an unrestricted subquery.
QString TSubQueryFilter::FilterStr() const {
    const QString Q = FSubQueryFilterList->FinalSQL();
    if (Q.isEmpty()) return {};
    return u'(' + FilterStrPrefix() + FieldName() + QStringLiteral(" = ANY (") + Q + u')' +
           FilterStrSuffix() + u')';
}

QString TSubQueryFilter::StateStr() const {
    return TFilter::StateStr() +
           StateItem(QStringLiteral("SubQueryFilterList"), FSubQueryFilterList->StateStr());
}

bool TSubQueryFilter::LoadStateValue(const QString& name, const QString& value) {
    if (TFilter::LoadStateValue(name, value)) return true;
    if (!Named(name, "SubQueryFilterList")) return false;
    // StateStr writes the Enabled item first, and loading that puts the inner filters at their
    // defaults. The list's own state comes after it and overrides them.
    FSubQueryFilterList->SetStateStr(value);
    return true;
}

QString TSubQueryFilter::Summary() const {
    return FSubQueryFilterList->Summary();
}

void TSubQueryFilter::UndoChanges() {
    TFilter::UndoChanges();
    FSubQueryFilterList->UndoAllChanges();
}

// The value of this filter is its inner list; inner filters of types other than ftFilter keep
// theirs.
void TSubQueryFilter::ResetValue() {
    FSubQueryFilterList->ResetAllValues({ftFilter});
}

void TSubQueryFilter::UpdateFromControls() {
    TFilter::UpdateFromControls();
    FSubQueryFilterList->UpdateAllFromControls();
}

void TSubQueryFilter::UpdateControls() {
    TFilter::UpdateControls();
    FSubQueryFilterList->UpdateAllControls();
}

void TSubQueryFilter::SetGroupsEnabledToDefault(const QList<int>& GroupIndexes) {
    TFilter::SetGroupsEnabledToDefault(GroupIndexes);
    FSubQueryFilterList->SetGroupsEnabledToDefault(GroupIndexes);
}

void TSubQueryFilter::SetEnabledCheckBoxToDefault(bool UseDefault) {
    FSubQueryFilterList->SetAllEnabledCheckBoxToDefault(UseDefault);
}

// ---------------------------------------------------------------- TBaseFilterList

TBaseFilterList::~TBaseFilterList() = default;

// Filters in a row with the same group index share one pair of parentheses. A and B in group 1 and
// C in group 2 give "(A AND B) AND (C)". Only neighbours are joined: a group that comes back after
// another one opens a new pair. Disabled filters and empty conditions leave no trace.
QString TBaseFilterList::FilterStr() const {
    QString text;
    // Must differ from the group index of every filter, or the first condition would get no
    // opening parenthesis.
    int lastGroup = -9999;
    for (int i = 0; i < Count(); ++i) {
        const TFilter& filter = *items_[i];
        if (!filter.Enabled()) continue;
        const QString condition = filter.FilterStr();
        if (condition.isEmpty()) continue;
        QString open, close;
        if (filter.GroupIndex() != lastGroup) {
            open = QStringLiteral("(");
            if (!text.isEmpty()) close = QStringLiteral(")");
        }
        QString conjunction;
        // A conjunction joins a filter to what stands before it. The first filter has nothing
        // before it, so its fcOr counts for the join with the second one instead.
        if (!text.isEmpty())
            conjunction =
                filter.Conjunction() == fcOr || (i == 1 && items_[0]->Conjunction() == fcOr)
                    ? QStringLiteral(" OR ")
                    : QStringLiteral(" AND ");
        text += close + conjunction + open + condition;
        lastGroup = filter.GroupIndex();
    }
    if (!text.isEmpty()) text += u')';
    return text;
}

// Saves only filters that are on and yield a condition, each as field name, separator and state
// between a start and an end mark. The others return to their defaults on loading.
QString TBaseFilterList::StateStr() const {
    QString text;
    for (const auto& filter : items_)
        if (filter->Enabled() && !filter->FilterStr().isEmpty())
            text += StateItemStart + filter->FieldName() + StateItemSeparator + filter->StateStr() +
                    StateItemEnd;
    return text;
}

// Collects the text between outermost marks and drops those marks; inner ones stay in the item for
// the nested list to read. Characters outside the items are ignored.
void TBaseFilterList::SetStateStr(const QString& value) {
    QStringList items;
    QString item;
    int depth = 0;
    for (const QChar c : value) {
        if (c == StateItemStart) {
            if (depth++ == 0) {
                item.clear();
                continue;
            }
        } else if (c == StateItemEnd && depth > 0) {
            if (--depth == 0) {
                items << item;
                continue;
            }
        }
        if (depth > 0) item += c;
    }
    // Filters that the text does not mention must not keep values of the previous search. Filters
    // with Mask set are left alone by this.
    ResetAllValues({ftFilter});
    for (const QString& entry : items) {
        const qsizetype at = entry.indexOf(StateItemSeparator);
        TFilter* filter = FindByFieldName(at < 0 ? entry : entry.left(at));
        // An item for a field that is not in this list is passed over, so a state with additional
        // fields still loads.
        if (!filter) continue;
        filter->SetFilterInUse(true);
        filter->SetStateStr(at < 0 ? QString() : entry.mid(at + 1));
    }
}

QString TBaseFilterList::Summary() const {
    QStringList lines;
    for (const auto& filter : items_) {
        const QString line = filter->Summary();
        if (filter->Enabled() && !line.isEmpty()) lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

bool TBaseFilterList::Modified() const {
    return std::any_of(items_.begin(), items_.end(), [](const auto& f) { return f->Modified(); });
}

void TBaseFilterList::SetModified(bool value) {
    for (const auto& filter : items_)
        filter->SetModified(value);
}

bool TBaseFilterList::Enabled() const {
    return std::any_of(items_.begin(), items_.end(), [](const auto& f) { return f->Enabled(); });
}

void TBaseFilterList::SetEnabled(bool value) {
    for (const auto& filter : items_)
        filter->SetEnabled(value);
}

int TBaseFilterList::MaxFieldTitleWidth() const {
    int width = 0;
    for (const auto& filter : items_)
        if (filter->Enabled())
            width = std::max(width, static_cast<int>(filter->FieldTitle().size()));
    return width;
}

// The list takes ownership. The index returned holds only until a filter is inserted or removed
// before it.
int TBaseFilterList::Add(std::unique_ptr<TFilter> AFilter) {
    items_.push_back(std::move(AFilter));
    return Count() - 1;
}

int TBaseFilterList::IndexOf(const TFilter* AFilter) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[i].get() == AFilter) return i;
    return -1;
}

// Index must lie between 0 and Count(); Count() appends.
void TBaseFilterList::Insert(int Index, std::unique_ptr<TFilter> AFilter) {
    items_.insert(items_.begin() + Index, std::move(AFilter));
}

// Erasing destroys the filter, so AFilter must not be used afterwards. Returns the place it had,
// or -1 when the list does not hold it.
int TBaseFilterList::Remove(TFilter* AFilter) {
    const int index = IndexOf(AFilter);
    if (index >= 0) items_.erase(items_.begin() + index);
    return index;
}

// Letter case does not matter. Where several filters share a field name, the first in the list is
// found; null when there is none.
TFilter* TBaseFilterList::FindByFieldName(const QString& sFieldName) const {
    for (const auto& filter : items_)
        if (filter->FieldName().compare(sFieldName, Qt::CaseInsensitive) == 0) return filter.get();
    return nullptr;
}

bool TBaseFilterList::IsFiltered(const TSetofFilterType& Value) const {
    return std::any_of(items_.begin(), items_.end(), [&](const auto& f) {
        return f->Enabled() && Value.contains(f->FilterType());
    });
}

void TBaseFilterList::ResetAllValues(const TSetofFilterType& AFilterTypes) {
    for (const auto& filter : items_)
        if (AFilterTypes.contains(filter->FilterType()) && !filter->Mask()) {
            filter->ResetValue();
            // Out of use, the filter leaves its enabled box untouched in UpdateControls until a
            // loaded state or a reading of the box puts it back.
            filter->SetFilterInUse(false);
        }
}

void TBaseFilterList::UndoAllChanges() {
    for (const auto& filter : items_)
        filter->UndoChanges();
}

void TBaseFilterList::UpdateAllFromControls() {
    // Writing a control can fire a signal whose slot reads all controls, and the reverse.
    // Whichever pass runs first wins, and the call from inside it returns at once, so half-written
    // controls are not read back.
    if (FUpdatingControls || FUpdatingFromControls) return;
    const FlagGuard guard(FUpdatingFromControls);
    for (const auto& filter : items_)
        filter->UpdateFromControls();
}

void TBaseFilterList::UpdateAllControls() {
    if (FUpdatingControls || FUpdatingFromControls) return;
    const FlagGuard guard(FUpdatingControls);
    for (const auto& filter : items_)
        filter->UpdateControls();
}

bool TBaseFilterList::GetGroupsEnabled(const QList<int>& GroupIndexes) const {
    return std::any_of(items_.begin(), items_.end(), [&](const auto& f) {
        return f->Enabled() && GroupIndexes.contains(f->GroupIndex());
    });
}

// Goes through SetEnabled of each filter, so it also marks the filter modified and adjusts its
// edit control.
void TBaseFilterList::SetGroupsEnabled(const QList<int>& GroupIndexes, bool Value) {
    for (const auto& filter : items_)
        if (GroupIndexes.contains(filter->GroupIndex())) filter->SetEnabled(Value);
}

void TBaseFilterList::SetGroupsEnabledToDefault(const QList<int>& GroupIndexes) {
    for (const auto& filter : items_)
        filter->SetGroupsEnabledToDefault(GroupIndexes);
}

void TBaseFilterList::ResetGroupsValues(const QList<int>& GroupIndexes) {
    for (const auto& filter : items_)
        if (GroupIndexes.contains(filter->GroupIndex())) filter->ResetValue();
}

void TBaseFilterList::SetAllEnabledCheckBoxToDefault(bool UseDefault) {
    for (const auto& filter : items_)
        filter->SetEnabledCheckBoxToDefault(UseDefault);
}

void TBaseFilterList::SetAllEnabledToDefault() {
    for (const auto& filter : items_)
        filter->SetEnabledToDefault();
}

// ---------------------------------------------------------------- TFilterList

QString TFilterList::FilterStr() const {
    // With no condition to apply, the text for the entire dataset takes its place, so that
    // ApplyFilter has something to put between its parentheses.
    const QString text = TBaseFilterList::FilterStr();
    return text.isEmpty() ? FEntireDataSetCondition : text;
}

void TFilterList::ApplyFilter() {
    // The parentheses let a line after the condition (the unit filter) apply to all of it.
    OpenWith(u'(' + FilterStr() + u')', true);
}

void TFilterList::OpenEmptyDataSet() {
    // No row limit is applied here, so the first line of the statement stays as it is.
    OpenWith(FEmptyDataSetCondition, false);
}

// The statement must have a line holding only WHERE with a line after it, and that next line is
// replaced as a whole. Both checks throw before the dataset is touched. When opening fails, the
// former statement is put back and the error goes on to the caller.
void TFilterList::OpenWith(const QString& condition, bool applyLimit) {
    if (!FDataSet) throw Exception(QStringLiteral("The filter list has no dataset"));
    // Kept unchanged for the way back when the new statement does not open.
    const QStringList previous = FDataSet->SQL();
    QStringList lines = previous;
    qsizetype where = -1;
    // The bound leaves out a WHERE on the last line, which has no condition line to replace. The
    // search stops at the first match.
    for (qsizetype i = 0; i + 1 < lines.size() && where < 0; ++i)
        if (lines[i].trimmed().compare(QLatin1String("WHERE"), Qt::CaseInsensitive) == 0)
            where = i + 1;
    if (where < 0) throw Exception(QStringLiteral("The search statement has no WHERE line"));
    lines[where] = condition;

    if (applyLimit && !lines.isEmpty()) {
        const QString first = lines[0];
        const QString upper = first.trimmed().toUpper();
        if (upper.startsWith(QLatin1String("SELECT TOP "))) {
            // The prefix "SELECT TOP " is 11 characters long. The added blank makes sure that one
            // follows the number even where it ends the line. With a limit of 50, "SELECT TOP 100
            // Id," leaves "100 Id, ", then the tail "Id,", and becomes "SELECT TOP 50 Id,". A
            // limit of 0 gives "SELECT Id,".
            const QString rest = (first + u' ').mid(11);
            const QString tail = rest.mid(rest.indexOf(u' ')).trimmed();
            lines[0] = FResultsLimit > 0
                           ? QStringLiteral("SELECT TOP %1 ").arg(FResultsLimit) + tail
                           : QStringLiteral("SELECT ") + tail;
        } else if (FResultsLimit > 0 && upper.startsWith(QLatin1String("SELECT"))) {
            lines[0] = QStringLiteral("SELECT TOP %1 ").arg(FResultsLimit) + first.mid(6);
        }
    }

    // Has to be read before Close, which would make the answer false. It decides whether the way
    // back opens the former statement again or leaves the dataset closed.
    const bool wasActive = FDataSet->Active();
    FDataSet->Close();
    FDataSet->SetSQL(lines);
    try {
        FDataSet->Open();
    } catch (...) {
        FDataSet->Close();
        FDataSet->SetSQL(previous);
        // An error from this second opening is swallowed, and the throw after it passes on the one
        // from the new statement.
        try {
            if (wasActive) FDataSet->Open();
        } catch (...) {
            // The first error is the one to report.
        }
        throw;
    }
}

// ---------------------------------------------------------------- TSubQueryFilterList

QString TSubQueryFilterList::FinalSQL() const {
    const QString where = FilterStr();
    // An empty result tells the owning subquery filter to leave its condition out, where an empty
    // text in place of the mark would leave a broken statement.
    if (where.isEmpty()) return {};
    QString text = FSQL.join(QStringLiteral("\r\n"));
    // Every occurrence of the mark is replaced, in any letter case, so a subquery can use the
    // condition in more than one place.
    text.replace(QStringLiteral("&Where"), where, Qt::CaseInsensitive);
    return text.trimmed();
}
