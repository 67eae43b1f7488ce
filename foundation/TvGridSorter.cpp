/*
 * Sorts a grid's query when one of its titles is clicked. The constructor hooks the grid's title
 * click and title image callbacks. A click passes through GridTitleClick to SetSortOrder, which
 * checks the column, builds the sort expression and hands it to SetDataSetsOrderBy. The field name
 * and direction stored there are what GridTitleImage reads, so they must be set before the titles
 * are refreshed. Alternative definitions and secondary fields are read during a sort, so changing
 * them shows no effect until the next one.
 */
#include "foundation/TvGridSorter.h"

#include "foundation/utDataRoutines.h"
#include "platform/core/DialogService.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"

#include <optional>

namespace {

// The expression of the line name=expression, if AltSortDefs has one.
std::optional<QString> AltSortDef(const QStringList& defs, const QString& name) {
    // The first matching line wins and is split at its first equals sign, so "Name=a=b" gives
    // "a=b". Blanks are not trimmed: "Name =a" does not match "Name".
    for (const QString& line : defs) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return std::nullopt;
}

// Turns the dataset's controls off for the length of a scope.
class ControlsDisabled {
public:
    explicit ControlsDisabled(db::DataSet& dataSet) : dataSet_(dataSet) {
        dataSet_.DisableControls();
    }
    // Running in the destructor, this turns the controls on again also when the sort throws.
    ~ControlsDisabled() { dataSet_.EnableControls(); }
    ControlsDisabled(const ControlsDisabled&) = delete;
    ControlsDisabled& operator=(const ControlsDisabled&) = delete;

private:
    db::DataSet& dataSet_;
};

}  // namespace

// The icons live in the library's resources, which a static library must
// register by hand.
static QIcon LoadImage(const QString& name) {
    Q_INIT_RESOURCE(TvGridSorter);
    return QIcon(name);
}

// The query is looked up once, here, so the grid must have its data source and query before the
// sorter is made; one assigned later is not followed.
TTvGridSorter::TTvGridSorter(QObject* AOwner, ui::DBGrid& AGrid)
    : QObject(AOwner),
      grid_(AGrid),
      dataSet_(AGrid.DataSource() ? qobject_cast<db::Query*>(AGrid.DataSource()->DataSet())
                                  : nullptr),
      sortAscendingImage_(LoadImage(QStringLiteral(":/foundation/SORT_ASCENDING"))),
      sortDescendingImage_(LoadImage(QStringLiteral(":/foundation/SORT_DESCENDING"))) {
    grid_.SetTitleButtons(true);
    grid_.Model().SetCalcTitleImage(
        [this](const QString& fieldName) { return GridTitleImage(fieldName); });
    // The sorter's handler replaces any the grid had.
    disconnect(&grid_, &ui::DBGrid::TitleButtonClick, nullptr, nullptr);
    connect(&grid_, &ui::DBGrid::TitleButtonClick, this, &TTvGridSorter::GridTitleClick);
}

void TTvGridSorter::SetSortOrder(const QString& ASortFieldName, bool ASortDescending) {
    const db::Field* field = dataSet_->FindField(ASortFieldName);
    const std::optional<QString> alternative = AltSortDef(altSortDefs_, ASortFieldName);
    // An alternative lifts both checks, so a memo or a column with no field of its own can still
    // be sorted through its expression. The checks throw before any member changes.
    if (!alternative) {
        if (field && field->DataType() == db::FieldType::Memo)
            throw EGridSorterError(QStringLiteral("Field cannot be sorted."));
        if (!field || field->Kind() != db::FieldKind::Data)
            throw EGridSorterError(QStringLiteral("Field not found."));
    }
    sortFieldName_ = ASortFieldName;
    sortDescending_ = ASortDescending;
    if (!alternative) {
        sortFieldDisplayLabel_ = field->FieldName();
        sortExpression_ = sortFieldName_;
    } else {
        // The bracketed part becomes the label and the rest the expression: "[Case No.]Yr, Seq"
        // has brackets at 0 and 9, giving the label "Case No." and the expression "Yr, Seq".
        const qsizetype open = alternative->indexOf(u'[');
        const qsizetype close = open < 0 ? -1 : alternative->indexOf(u']', open);
        if (close > open) {
            sortFieldDisplayLabel_ = alternative->mid(open + 1, close - open - 1);
            sortExpression_ = QString(*alternative).remove(open, close - open + 1);
        } else {
            sortFieldDisplayLabel_ = field ? field->FieldName() : ASortFieldName;
            sortExpression_ = *alternative;
        }
    }
    // Secondary fields are added before the direction is toggled, so a descending sort passes them
    // through the toggle too.
    if (!secondarySortFields_.isEmpty())
        sortExpression_ = AddSecondarySortFields(sortExpression_, secondarySortFields_);
    if (sortDescending_) sortExpression_ = ToggleOrderByDirections(sortExpression_);
    {
        ControlsDisabled disabled(*dataSet_);
        SetDataSetsOrderBy({dataSet_}, sortExpression_);
    }
    grid_.Model().RefreshTitles();
    if (AfterSort) AfterSort(*this);
}

void TTvGridSorter::GridTitleClick(const QString& fieldName) {
    // This runs before the column is checked, so a refused column gets BeforeSort but no
    // AfterSort.
    if (BeforeSort) BeforeSort(*this);
    try {
        if (fieldName.toUpper() != sortFieldName_.toUpper())
            SetSortOrder(fieldName, false);
        else
            SetSortOrder(fieldName, !sortDescending_);
    } catch (const EGridSorterError&) {
        core::MessageDlg(QStringLiteral("This column cannot be sorted."),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
    }
}

QIcon TTvGridSorter::GridTitleImage(const QString& fieldName) const {
    // The empty test keeps a column without a field name from matching before the first sort.
    if (sortFieldName_.isEmpty() || fieldName.toUpper() != sortFieldName_.toUpper()) return {};
    return sortDescending_ ? sortDescendingImage_ : sortAscendingImage_;
}
