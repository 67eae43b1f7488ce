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
    for (const QString& line : defs) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals >= 0 && line.left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return std::nullopt;
}

}  // namespace

// The icons live in the library's resources, which a static library must
// register by hand.
static QIcon LoadImage(const QString& name) {
    Q_INIT_RESOURCE(TvGridSorter);
    return QIcon(name);
}

TTvGridSorter::TTvGridSorter(QObject* AOwner, ui::DBGrid& AGrid)
    : QObject(AOwner),
      FGrid(AGrid),
      FDataSet(AGrid.DataSource() ? qobject_cast<db::Query*>(AGrid.DataSource()->DataSet())
                                  : nullptr),
      FSortAscendingImage(LoadImage(QStringLiteral(":/foundation/SORT_ASCENDING"))),
      FSortDescendingImage(LoadImage(QStringLiteral(":/foundation/SORT_DESCENDING"))) {
    FGrid.SetTitleButtons(true);
    FGrid.Model().SetCalcTitleImage(
        [this](const QString& fieldName) { return GridTitleImage(fieldName); });
    // The sorter's handler replaces any the grid had.
    disconnect(&FGrid, &ui::DBGrid::TitleButtonClick, nullptr, nullptr);
    connect(&FGrid, &ui::DBGrid::TitleButtonClick, this, &TTvGridSorter::GridTitleClick);
}

void TTvGridSorter::SetSortOrder(const QString& ASortFieldName, bool ASortDescending) {
    const db::Field* field = FDataSet->FindField(ASortFieldName);
    const std::optional<QString> alternative = AltSortDef(FAltSortDefs, ASortFieldName);
    if (!alternative) {
        if (field && field->DataType() == db::FieldType::Memo)
            throw EGridSorterError(QStringLiteral("Field cannot be sorted."));
        if (!field || field->Kind() != db::FieldKind::Data)
            throw EGridSorterError(QStringLiteral("Field not found."));
    }
    FSortFieldName = ASortFieldName;
    FSortDescending = ASortDescending;
    if (!alternative) {
        FSortFieldDisplayLabel = field->FieldName();
        FSortExpression = FSortFieldName;
    } else {
        const qsizetype open = alternative->indexOf(u'[');
        const qsizetype close = open < 0 ? -1 : alternative->indexOf(u']', open);
        if (close > open) {
            FSortFieldDisplayLabel = alternative->mid(open + 1, close - open - 1);
            FSortExpression = QString(*alternative).remove(open, close - open + 1);
        } else {
            FSortFieldDisplayLabel = field ? field->FieldName() : ASortFieldName;
            FSortExpression = *alternative;
        }
    }
    if (!FSecondarySortFields.isEmpty())
        FSortExpression = AddSecondarySortFields(FSortExpression, FSecondarySortFields);
    if (FSortDescending) FSortExpression = ToggleOrderByDirections(FSortExpression);
    {
        db::ControlsDisabled disabled(*FDataSet);
        SetDataSetsOrderBy({FDataSet}, FSortExpression);
    }
    FGrid.Model().RefreshTitles();
    if (AfterSort) AfterSort(*this);
}

void TTvGridSorter::GridTitleClick(const QString& fieldName) {
    if (BeforeSort) BeforeSort(*this);
    try {
        if (fieldName.toUpper() != FSortFieldName.toUpper())
            SetSortOrder(fieldName, false);
        else
            SetSortOrder(fieldName, !FSortDescending);
    } catch (const EGridSorterError&) {
        core::MessageDlg(QStringLiteral("This column cannot be sorted."),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
    }
}

QIcon TTvGridSorter::GridTitleImage(const QString& fieldName) const {
    if (FSortFieldName.isEmpty() || fieldName.toUpper() != FSortFieldName.toUpper()) return {};
    return FSortDescending ? FSortDescendingImage : FSortAscendingImage;
}
