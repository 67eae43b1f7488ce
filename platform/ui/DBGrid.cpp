#include "platform/ui/DBGrid.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/ui/ColumnWidths.h"

#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Titles in two lines where columns carry a group title: the group title
// across its adjacent columns above, each column's own title below.
class GroupTitleHeader : public QHeaderView {
public:
    explicit GroupTitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    // Measuring the titles is costly and every reopening of the dataset
    // would measure them again: the hint is kept while the titles, their
    // pictures and the font stay the same.
    QSize sizeHint() const override {
        // The titles are read again only after the model or the font changed.
        if (!keyStale_ && hint_.isValid()) return hint_;
        keyStale_ = false;
        const int columns = model() ? count() : 0;
        bool same = hint_.isValid() && font() == hintFont_ &&
                    columns == static_cast<int>(hintTitles_.size());
        for (int i = 0; same && i < columns; ++i)
            same = HasPicture(i) == hintTitles_[i].second && Title(i) == hintTitles_[i].first;
        if (!same) {
            hint_ = QHeaderView::sizeHint();
            if (HasGroups()) hint_.setHeight(hint_.height() * 2);
            hintFont_ = font();
            hintTitles_.clear();
            for (int i = 0; i < columns; ++i)
                hintTitles_.emplace_back(Title(i), HasPicture(i));
        }
        return hint_;
    }

protected:
    void setModel(QAbstractItemModel* model) override {
        if (model == this->model()) return;
        QHeaderView::setModel(model);
        keyStale_ = true;
        if (!model) return;
        // A model given up keeps its connections: they can only make the
        // hint stale, which costs one more reading of the titles.
        const auto stale = [this] { keyStale_ = true; };
        connect(model, &QAbstractItemModel::modelReset, this, stale);
        connect(model, &QAbstractItemModel::headerDataChanged, this, stale);
        connect(model, &QAbstractItemModel::columnsInserted, this, stale);
        connect(model, &QAbstractItemModel::columnsRemoved, this, stale);
        connect(model, &QAbstractItemModel::layoutChanged, this, stale);
    }
    void changeEvent(QEvent* event) override {
        QHeaderView::changeEvent(event);
        keyStale_ = true;
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            sectionSizes_.clear();
    }
    // Laying a title's text out is most of measuring a column, and every
    // reopening of a shown grid's data measures its columns again: a title
    // is measured again only when its text, its picture or the sort
    // indicator changed, or the font or style.
    QSize sectionSizeFromContents(int logical) const override {
        const QVariant picture = model()->headerData(logical, Qt::Horizontal, Qt::DecorationRole);
        SectionSize key{Title(logical), qvariant_cast<QIcon>(picture).cacheKey(),
                        isSortIndicatorShown(), {}};
        const auto known = sectionSizes_.constFind(logical);
        if (known != sectionSizes_.cend() && known->title == key.title &&
            known->picture == key.picture && known->sortIndicator == key.sortIndicator)
            return known->size;
        key.size = QHeaderView::sectionSizeFromContents(logical);
        sectionSizes_.insert(logical, key);
        return key.size;
    }
    // When the window or a panel around the grid is shown or hidden, the
    // titles keep their place: laying the grid out again then, for each of
    // the many grids of a form, made a large share of showing it. Showing or
    // hiding the titles themselves, or a place gone stale, lays it out.
    bool viewportEvent(QEvent* event) override {
        auto* grid = qobject_cast<QAbstractScrollArea*>(parentWidget());
        const bool shownWithGrid = (event->type() == QEvent::Show && InPlace(grid)) ||
                                   (event->type() == QEvent::Hide && !isHidden() && grid);
        if (!shownWithGrid) return QHeaderView::viewportEvent(event);
        if (grid->isVisible()) resizeSections();
        return QAbstractItemView::viewportEvent(event);
    }

    void paintSection(QPainter* painter, const QRect& rect, int section) const override {
        if (!HasGroups()) {
            QHeaderView::paintSection(painter, rect, section);
            return;
        }
        const QString group = Group(section);
        if (group.isEmpty()) {
            QHeaderView::paintSection(painter, rect, section);
            return;
        }
        const int half = rect.height() / 2;
        // The band spans the visual neighbours of the same group; each
        // section paints its part of it.
        int first = visualIndex(section);
        int last = first;
        while (first > 0 && Group(logicalIndex(first - 1)) == group)
            --first;
        while (last + 1 < count() && Group(logicalIndex(last + 1)) == group)
            ++last;
        const int left = sectionViewportPosition(logicalIndex(first));
        const int right =
            sectionViewportPosition(logicalIndex(last)) + sectionSize(logicalIndex(last));
        const QRect band(left, rect.top(), right - left, half);
        painter->save();
        painter->setClipRect(rect.intersected(QRect(rect.left(), rect.top(), rect.width(), half)));
        painter->fillRect(band, palette().button());
        painter->setPen(palette().mid().color());
        painter->drawRect(band.adjusted(0, 0, -1, -1));
        painter->setPen(palette().buttonText().color());
        painter->drawText(band, Qt::AlignCenter, group);
        painter->restore();
        QHeaderView::paintSection(
            painter, QRect(rect.left(), rect.top() + half, rect.width(), rect.height() - half),
            section);
    }

private:
    // The titles' row already has the place and height the grid gives it, and
    // the rows start below it (as QTableView::updateGeometries places them).
    bool InPlace(const QAbstractScrollArea* grid) const {
        if (!grid || isHidden()) return false;
        const int height =
            std::min(std::max(minimumHeight(), sizeHint().height()), maximumHeight());
        const QRect rows = grid->viewport()->geometry();
        return geometry() == QRect(rows.left(), rows.top() - height, rows.width(), height) &&
               rows.top() == grid->contentsRect().top() + height;
    }
    QString Title(int logical) const {
        return model()->headerData(logical, Qt::Horizontal).toString();
    }
    bool HasPicture(int logical) const {
        return !model()->headerData(logical, Qt::Horizontal, Qt::DecorationRole).isNull();
    }
    QString Group(int logical) const {
        return model() ? model()
                             ->headerData(logical, Qt::Horizontal, DataSetModel::GroupTitleRole)
                             .toString()
                       : QString();
    }
    bool HasGroups() const {
        for (int i = 0; i < count(); ++i)
            if (!Group(i).isEmpty()) return true;
        return false;
    }

    // What the hint was measured for: the font, and each title with whether it has a picture.
    mutable QFont hintFont_;
    mutable std::vector<std::pair<QString, bool>> hintTitles_;
    mutable QSize hint_;
    mutable bool keyStale_ = true;
    struct SectionSize {
        QString title;
        qint64 picture;  // the icon's cache key, 0 without one
        bool sortIndicator;
        QSize size;
    };
    mutable QHash<int, SectionSize> sectionSizes_;
};

// A cell that the colour hook gives a background keeps it in a selected row:
// the hook decides the current row's colours through its highlight flag. An
// image column's cell shows its picture alone.
class CellColorsDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->backgroundBrush.style() != Qt::NoBrush)
            option->state &= ~QStyle::State_Selected;
        if (index.data(DataSetModel::ImageColumnRole).toBool()) {
            option->text.clear();
            option->decorationAlignment = Qt::AlignCenter;
        }
    }
};

}  // namespace

// The footer row: each column's text in the column's place.
class FooterRow : public QWidget {
public:
    explicit FooterRow(DBGrid* grid, std::function<QString(int)> text,
                       std::function<Qt::Alignment(int)> alignment)
        : QWidget(grid), grid_(grid), text_(std::move(text)), alignment_(std::move(alignment)) {
        setObjectName(QStringLiteral("Footer"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        const QHeaderView* header = grid_->horizontalHeader();
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) continue;
            const QRect cell(header->sectionViewportPosition(column) + 2, 0,
                             header->sectionSize(column) - 4, height());
            painter.drawText(cell, (alignment_(column) | Qt::AlignVCenter).toInt(), text_(column));
        }
    }

private:
    DBGrid* grid_;
    std::function<QString(int)> text_;
    std::function<Qt::Alignment(int)> alignment_;
};

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), model_(this) {
    setItemDelegate(new CellColorsDelegate(this));
    setHorizontalHeader(new GroupTitleHeader(this));
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    verticalHeader()->hide();
    setModel(&model_);
    model_.HoldWhileHidden(*this);
    // One current row, as the dataset has one: Ctrl with a move key selects
    // where it goes, and leaves nothing behind highlighted.
    setSelectionMode(SingleSelection);
    SetReadOnly(false);
    connect(&model_, &DataSetModel::CurrentRowChanged, this, &DBGrid::FollowDataSet);
    connect(&model_, &QAbstractItemModel::modelReset, this, &DBGrid::DataReset);
    // Whatever changes the rows asks for the footer again.
    const auto recompute = [this] {
        if (footer_) Q_EMIT UpdateFooterSummary();
    };
    connect(&model_, &QAbstractItemModel::modelReset, this, recompute);
    connect(&model_, &QAbstractItemModel::dataChanged, this, recompute);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, recompute);
    connect(&model_, &QAbstractItemModel::rowsInserted, this, recompute);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!following_ && current.isValid()) model_.SetCurrentRow(current.row());
            });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (titleButtons_) Q_EMIT TitleButtonClick(model_.FieldNameAt(section));
    });
}

void DBGrid::SetColumns(std::vector<GridColumn> columns) {
    model_.SetColumns(std::move(columns));
    // Measured at once, shown or not.
    if (widthsStale_) ApplyWidths();
}

// A hidden grid (a report kept between openings, a page not in front) is
// measured when it next shows, not on every reopening of its data.
void DBGrid::DataReset() {
    if (isVisible()) {
        ApplyWidths();
        return;
    }
    widthsStale_ = true;
    UpdateFixedColumns();
}

void DBGrid::showEvent(QShowEvent* event) {
    if (widthsStale_) ApplyWidths();
    QTableView::showEvent(event);
}

void DBGrid::SetTitleButtons(bool value) {
    titleButtons_ = value;
    horizontalHeader()->setSectionsClickable(value);
    UpdateFixedColumns();
}

void DBGrid::SetRowSelect(bool value) {
    setSelectionBehavior(value ? SelectRows : SelectItems);
    UpdateFixedColumns();
}

void DBGrid::SetReadOnly(bool value) {
    model_.SetReadOnly(value);
    setEditTriggers(value ? NoEditTriggers : DoubleClicked | EditKeyPressed | AnyKeyPressed);
    UpdateFixedColumns();
}

void DBGrid::SetFixedCols(int count) {
    fixedCols_ = std::max(count, 0);
    if (fixedCols_ > 0 && !fixed_) {
        fixed_ = new QTableView(this);
        fixed_->setObjectName(QStringLiteral("fixedColumns"));
        fixed_->setHorizontalHeader(new GroupTitleHeader(fixed_));
        fixed_->setModel(&model_);
        fixed_->setSelectionModel(selectionModel());
        fixed_->setItemDelegate(new CellColorsDelegate(fixed_));
        fixed_->setFocusPolicy(Qt::NoFocus);
        fixed_->setFrameShape(NoFrame);
        fixed_->verticalHeader()->hide();
        fixed_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        fixed_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fixed_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(fixed_->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(),
                &QScrollBar::setValue);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, fixed_->verticalScrollBar(),
                &QScrollBar::setValue);
        connect(fixed_->horizontalHeader(), &QHeaderView::sectionClicked, this,
                [this](int section) {
                    if (titleButtons_) Q_EMIT TitleButtonClick(model_.FieldNameAt(section));
                });
        connect(fixed_, &QTableView::doubleClicked, this, &DBGrid::doubleClicked);
    }
    if (fixed_) fixed_->setVisible(fixedCols_ > 0);
    ApplyWidths();
}

int DBGrid::FixedWidth() const {
    int width = 0;
    for (int i = 0; i < std::min(fixedCols_, model_.columnCount()); ++i)
        width += fixed_->columnWidth(i);
    return width;
}

// The fixed columns are shown by a view of their own, laid over the grid's
// vertical header: the header keeps their room beside the scrolling columns,
// so that none passes under them, and the titles and rows of both views line up.
void DBGrid::UpdateFixedColumns() {
    if (!fixed_) return;
    for (int i = 0; i < model_.columnCount(); ++i) {
        setColumnHidden(i, i < fixedCols_);
        fixed_->setColumnHidden(i, i >= fixedCols_);
    }
    verticalHeader()->setVisible(fixedCols_ > 0);
    verticalHeader()->setFixedWidth(FixedWidth());
    fixed_->setEditTriggers(editTriggers());
    fixed_->setSelectionBehavior(selectionBehavior());
    fixed_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    fixed_->horizontalHeader()->setSectionsClickable(titleButtons_);
    PlaceFixedColumns();
}

void DBGrid::PlaceFixedColumns() {
    if (!fixed_) return;
    fixed_->setGeometry(frameWidth(), frameWidth(), FixedWidth(),
                        horizontalHeader()->height() + viewport()->height());
    fixed_->raise();
}

void DBGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    PlaceFixedColumns();
    PlaceFooter();
}

void DBGrid::updateGeometries() {
    QTableView::updateGeometries();
    PlaceFixedColumns();
    PlaceFooter();
}

void DBGrid::SetFooterVisible(bool value) {
    if (value == FooterVisible()) return;
    if (value) {
        footer_ = new FooterRow(
            this, [this](int column) { return FooterText(column); },
            [this](int column) { return FooterAlignment(column); });
        footer_->show();
    } else {
        delete footer_;
        footer_ = nullptr;
    }
    updateGeometries();
    if (footer_) Q_EMIT UpdateFooterSummary();
}

void DBGrid::SetFooterText(int column, const QString& text, Qt::Alignment alignment) {
    footerCells_[column] = {text, alignment};
    if (footer_) footer_->update();
}

QString DBGrid::FooterText(int column) const {
    return footerCells_.value(column).text;
}

Qt::Alignment DBGrid::FooterAlignment(int column) const {
    return footerCells_.value(column, {QString(), Qt::AlignLeft}).alignment;
}

int DBGrid::DisplayWidth(int column) const {
    return columnWidth(column) / std::max(1, fontMetrics().horizontalAdvance(u'0'));
}

// Below the rows, which give up its height.
void DBGrid::PlaceFooter() {
    if (!footer_) return;
    const int height = verticalHeader()->defaultSectionSize();
    const QMargins margins = viewportMargins();
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    const QRect rows = viewport()->geometry();
    footer_->setGeometry(rows.left(), rows.bottom() + 1, rows.width(), height);
    footer_->raise();
}

void DBGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // A fixed column is always in view: only the row is scrolled to.
    if (index.column() >= fixedCols_) {
        QTableView::scrollTo(index, hint);
        return;
    }
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(sideways);
}

void DBGrid::FollowDataSet(int row) {
    following_ = true;
    // The grid's own current cell lies beside the fixed columns.
    const int column =
        std::max(currentIndex().column(), std::min(fixedCols_, model_.columnCount() - 1));
    if (row < 0)
        selectionModel()->clearCurrentIndex();
    else
        setCurrentIndex(model_.index(row, column));
    following_ = false;
}

// Widths are in characters of the grid's font, as the columns give them.
void DBGrid::ApplyWidths() {
    widthsStale_ = false;
    const db::DataSet* dataSet = model_.DataSet();
    for (int i = 0; i < model_.columnCount(); ++i) {
        const GridColumn& column = model_.Columns()[i];
        const QString title = model_.headerData(i, Qt::Horizontal).toString();
        int chars = column.width;
        if (chars <= 0) {
            const db::Field* field =
                dataSet && dataSet->Active() ? dataSet->FindField(column.fieldName) : nullptr;
            chars = std::max(static_cast<int>(title.size()),
                             std::min(field && field->Size() > 0 ? field->Size() : 10, 30));
        }
        // A fixed column's title is measured by the view that shows it.
        const QHeaderView* titles =
            fixed_ && i < fixedCols_ ? fixed_->horizontalHeader() : horizontalHeader();
        const int width = CharacterColumnWidth(*this, chars, titles->sectionSizeHint(i));
        setColumnWidth(i, width);
        if (fixed_) fixed_->setColumnWidth(i, width);
    }
    UpdateFixedColumns();
}

void DBGrid::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        ApplyWidths();
    }
}

}  // namespace ui
