/*
 * Checks how a grid, its model and its header follow a live query over a table in a temporary
 * site. A move, edit or reopening on the dataset reaches the grid through the data source, and a
 * move or edit made in the grid goes back to the dataset, so tests act on one side and read the
 * other. Column widths are compared with what the style asks for or with a second grid, not with
 * fixed numbers. Model resets are counted to tell a refresh in place from a full reading. Drawing
 * is checked through the model's roles and through pixels of a grabbed picture.
 */
#include "platform/core/Exceptions.h"
#include "platform/db/datasets/Database.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "tests/support/TempSite.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QPixmap>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

// Three rows, K1 to K3, ordered by offense number and open before the test body starts; K2 is the
// one not approved. The grid is not shown, so tests about painting or geometry show it themselves.
class GridTest : public ::testing::Test {
protected:
    GridTest() {
        site_.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Reports"),
                          QStringLiteral("UNIQUEKEY VARCHAR(22) NOT NULL PRIMARY KEY, "
                                         "OFFENSENO VARCHAR(17), REP_DATE DATETIME, "
                                         "REP_TIME VARCHAR(5), Approved VARCHAR(1)"));
        connection_ = site_.Connect(QStringLiteral("OFFENSE"));
        database_.SetConnection(connection_.get());
        connection_->Execute(
            QStringLiteral("INSERT INTO Reports (UniqueKey, OFFENSENO, REP_TIME, Approved) VALUES "
                           "('K1', '26-000001', '10:00', 'X'), ('K2', '26-000002', '11:00', NULL), "
                           "('K3', '26-000003', '12:00', 'X')"));
        reports_.SetConnection(&database_);
        reports_.SetSQL(QStringLiteral("SELECT * FROM Reports ORDER BY OFFENSENO"));
        reports_.Open();
        source_.SetDataSet(&reports_);
        grid_.SetDataSource(&source_);
        // Each column gives field, title, width in characters, whether it is read-only, and a
        // group title. Date and Time share a group title, so the header needs a second row;
        // REP_TIME is the only read-only one.
        grid_.SetColumns({{QStringLiteral("OFFENSENO"), QStringLiteral("Offense #"), 12},
                          {QStringLiteral("REP_DATE"), QStringLiteral("Date"), 10, false,
                           QStringLiteral("Reported to Agency")},
                          {QStringLiteral("REP_TIME"), QStringLiteral("Time"), 5, true,
                           QStringLiteral("Reported to Agency")}});
        grid_.resize(600, 300);
    }

    QString Cell(int row, int column) { return grid_.Model().index(row, column).data().toString(); }
    int GridRow() { return grid_.currentIndex().row(); }

    // Members are destroyed from the last to the first, so the grid goes before its source, the
    // query before the database and the connection before the site whose tables it uses. Keep this
    // order.
    test::TempSite site_;
    std::unique_ptr<db::Connection> connection_;
    db::Database database_;
    db::Query reports_;
    ui::DataSource source_;
    ui::DBGrid grid_;
};

TEST_F(GridTest, FollowsScrollingInsertsAndDeletes) {
    ASSERT_EQ(grid_.Model().rowCount(), 3);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("26-000003"));
    EXPECT_EQ(GridRow(), 0);

    reports_.Last();
    EXPECT_EQ(GridRow(), 2);
    grid_.setCurrentIndex(grid_.Model().index(1, 0));  // the user moves in the grid
    EXPECT_EQ(reports_.RecNo(), 2);

    reports_.Append();
    reports_.FieldByName(QStringLiteral("UNIQUEKEY")).SetAsString(QStringLiteral("K4"));
    reports_.FieldByName(QStringLiteral("OFFENSENO")).SetAsString(QStringLiteral("26-000004"));
    EXPECT_EQ(grid_.Model().rowCount(), 4);
    EXPECT_EQ(GridRow(), 3);
    EXPECT_EQ(Cell(3, 0), QStringLiteral("26-000004"));
    reports_.Post();

    reports_.First();
    // Deleting K1 leaves 4 - 1 = 3 rows, and K2 moves up to be row 0 and current.
    reports_.Delete();
    EXPECT_EQ(grid_.Model().rowCount(), 3);
    EXPECT_EQ(GridRow(), 0);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("26-000002"));

    reports_.Close();
    EXPECT_EQ(grid_.Model().rowCount(), 0);
}

TEST_F(GridTest, EditingACellEditsTheRowAndRefusesWhatTheFieldCannotTake) {
    ui::DataSetModel& model = grid_.Model();
    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);  // read-only column
    // Writing to row 1 moves the dataset there and puts it in Edit, but does not post. RecNo
    // counts from 1, so row 1 is record 2.
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("26-000009")));
    EXPECT_EQ(reports_.State(), db::DataSetState::Edit);
    EXPECT_EQ(reports_.RecNo(), 2);
    // The refused date throws out of setData; the offense number set before is still pending, and
    // the Post below saves it.
    EXPECT_THROW(model.setData(model.index(1, 1), QStringLiteral("not a date")), EDBEditError);
    reports_.Post();
    EXPECT_EQ(Cell(1, 0), QStringLiteral("26-000009"));

    grid_.SetReadOnly(true);
    EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("x")));
}

// A column's width in characters holds as many digits whole, beside the
// margins the style draws a cell's text in, and a longer title whole too.
TEST_F(GridTest, AColumnShowsItsWidthInDigitsAndItsTitleWhole) {
    const int widths[] = {2, 4, 5, 12, 17};
    std::vector<ui::GridColumn> columns;
    for (int width : widths)
        columns.push_back({QStringLiteral("OFFENSENO"), QStringLiteral("N"), width});
    // Two characters are far too few for this title, so the title decides the width.
    columns.push_back({QStringLiteral("REP_TIME"), QStringLiteral("Time of the report"), 2});
    grid_.SetColumns(columns);
    QStyleOptionViewItem cell;
    cell.initFrom(&grid_);
    cell.font = grid_.font();
    cell.features = QStyleOptionViewItem::HasDisplay;
    // The view draws its grid line inside the column's width, so that pixel is not available to
    // the text.
    const int gridLine = grid_.showGrid() ? 1 : 0;
    for (int i = 0; i < static_cast<int>(std::size(widths)); ++i) {
        SCOPED_TRACE(widths[i]);
        // Digits may differ in width in the grid's font, so each is tried: for width 4 the texts
        // are 0000, 1111 and so on to 9999.
        for (const QChar digit : QStringLiteral("0123456789")) {
            cell.text = QString(widths[i], digit);
            EXPECT_GE(grid_.columnWidth(i) - gridLine,
                      grid_.style()
                          ->sizeFromContents(QStyle::CT_ItemViewItem, &cell, QSize(), &grid_)
                          .width());
        }
    }
    const int title = static_cast<int>(std::size(widths));
    EXPECT_GE(grid_.columnWidth(title), grid_.horizontalHeader()->sectionSizeHint(title));
}

// A grid measures its columns when its data opens; a hidden one, when it
// next shows, alike.
TEST_F(GridTest, AHiddenGridMeasuresDataOpenedMeanwhileWhenItShows) {
    // The source is shared: shown is visible when the query opens and measures then, while grid_
    // stays hidden until its own show call. The first must be shown before Open, or both would
    // measure late.
    reports_.Close();
    grid_.SetColumns({});  // the dataset's fields
    ui::DBGrid shown;
    shown.SetDataSource(&source_);
    shown.show();
    reports_.Open();
    grid_.show();
    ASSERT_EQ(grid_.Model().columnCount(), 5);
    ASSERT_EQ(shown.Model().columnCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(grid_.columnWidth(i), shown.columnWidth(i)) << i;
}

// A grid hidden after showing, by its window or by its page going behind
// another, leaves its dataset alone; when it shows again it reads it once:
// the rows, the fields of a dataset reopened with others, and the current
// row, which the user then moves as before.
TEST_F(GridTest, AGridHiddenAfterShowingShowsWhatChangedMeanwhileWhenItShowsAgain) {
    QWidget window;
    QTabWidget pages(&window);
    // The tab widget takes ownership, so the grid goes with the window, while the fixture's
    // source_ outlives both.
    auto* grid = new ui::DBGrid;
    pages.addTab(grid, QStringLiteral("Grid"));
    pages.addTab(new QWidget, QStringLiteral("Other"));
    grid->SetDataSource(&source_);
    const struct {
        const char* hiddenBy;
        std::function<void()> hide, show;
    } cases[] = {
        {"its window", [&] { window.hide(); }, [&] { window.show(); }},
        {"its page", [&] { pages.setCurrentIndex(1); }, [&] { pages.setCurrentIndex(0); }},
    };
    // Counts the rows in the table: 3 from the fixture, then 4 and 5 as each case inserts one. It
    // also names the new key, K4 and then K5.
    int added = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hiddenBy);
        // Each pass starts again from the five-column query, since the pass before left the
        // dataset with two columns.
        reports_.Close();
        reports_.SetSQL(QStringLiteral("SELECT * FROM Reports ORDER BY OFFENSENO"));
        reports_.Open();
        window.show();
        ASSERT_EQ(grid->Model().columnCount(), 5);

        c.hide();
        // Created after hiding, so the resets of opening and showing are not counted.
        const QSignalSpy resets(&grid->Model(), &QAbstractItemModel::modelReset);
        reports_.Close();
        // The rows it keeps meanwhile are no longer the dataset's to move to.
        grid->setCurrentIndex(grid->Model().index(2, 0));
        ++added;
        connection_->Execute(QStringLiteral("INSERT INTO Reports (UniqueKey, OFFENSENO) VALUES "
                                            "(:Key, :No)"),
                             {{QStringLiteral("Key"), QStringLiteral("K%1").arg(added)},
                              {QStringLiteral("No"), QStringLiteral("26-00000%1").arg(added)}});
        reports_.SetSQL(
            QStringLiteral("SELECT OFFENSENO, UNIQUEKEY FROM Reports ORDER BY OFFENSENO DESC"));
        reports_.Open();
        // In descending order the rows are K4, K3, K2, K1 in the first pass, so K2 is at row 2,
        // which is added - 2; once K5 is there it is at row 3.
        reports_.Locate(QStringLiteral("UNIQUEKEY"), QStringLiteral("K2"));
        // Still hidden, the grid must not have read the dataset, although it was closed, changed
        // and opened again.
        EXPECT_EQ(resets.count(), 0);

        c.show();
        EXPECT_EQ(resets.count(), 1);
        ui::DataSetModel& model = grid->Model();
        ASSERT_EQ(model.rowCount(), added);
        ASSERT_EQ(model.columnCount(), 2);
        EXPECT_EQ(model.FieldNameAt(1), QStringLiteral("UNIQUEKEY"));
        EXPECT_EQ(model.index(0, 0).data().toString(), QStringLiteral("26-00000%1").arg(added));
        EXPECT_EQ(grid->currentIndex().row(), added - 2);
        grid->setCurrentIndex(model.index(0, 0));
        EXPECT_EQ(reports_.FieldByName(QStringLiteral("UNIQUEKEY")).AsString(),
                  QStringLiteral("K%1").arg(added));
    }
}

// A saved row, rows read again alike and a cursor moved while the controls
// were off show in place: the grid keeps its rows, current row and widths.
// Rows of another count or columns of other fields make it read everything.
TEST_F(GridTest, RowsReadAgainInTheirShapeShowInPlaceAndAnyOtherShapeResetsTheGrid) {
    grid_.show();
    grid_.setCurrentIndex(grid_.Model().index(1, 0));
    const int width = grid_.columnWidth(0);
    const QSignalSpy resets(&grid_.Model(), &QAbstractItemModel::modelReset);

    reports_.Edit();
    reports_.FieldByName(QStringLiteral("REP_TIME")).SetAsString(QStringLiteral("11:30"));
    reports_.Post();
    EXPECT_EQ(Cell(1, 2), QStringLiteral("11:30"));

    // Changes the row past the dataset, so only Refresh can bring the new time into the grid.
    connection_->Execute(QStringLiteral("UPDATE Reports SET REP_TIME = '12:45' WHERE UniqueKey = 'K3'"));
    reports_.Refresh();
    EXPECT_EQ(Cell(2, 2), QStringLiteral("12:45"));
    EXPECT_EQ(GridRow(), 1);

    {
        // The dataset moves unannounced within this block; when quiet is destroyed, the grid
        // catches up with row 2.
        const db::ControlsDisabled quiet(reports_);
        reports_.Last();
    }
    EXPECT_EQ(GridRow(), 2);
    // The saved row, the refresh with the same three rows and the quiet move together cost no
    // reset.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(grid_.columnWidth(0), width);

    connection_->Execute(QStringLiteral(
        "INSERT INTO Reports (UniqueKey, OFFENSENO, REP_TIME) VALUES ('K4', '26-000004', '13:00')"));
    // Four rows instead of three no longer fit the shape the grid has, so it resets once, yet the
    // current row stays 2.
    reports_.Refresh();
    EXPECT_EQ(resets.count(), 1);
    ASSERT_EQ(grid_.Model().rowCount(), 4);
    EXPECT_EQ(Cell(3, 2), QStringLiteral("13:00"));
    EXPECT_EQ(GridRow(), 2);

    grid_.SetColumns({});  // the dataset's fields
    ASSERT_EQ(grid_.Model().columnCount(), 5);
    // Changing the columns may reset the model as well, so the count is taken anew from here.
    const int before = resets.count();
    {
        // Closing and opening inside one quiet block must reach the grid as a single reset, not as
        // one for each step.
        const db::ControlsDisabled quiet(reports_);
        reports_.Close();
        reports_.SetSQL(
            QStringLiteral("SELECT OFFENSENO, REP_TIME FROM Reports ORDER BY OFFENSENO DESC"));
        reports_.Open();
    }
    EXPECT_EQ(resets.count(), before + 1);
    ASSERT_EQ(grid_.Model().columnCount(), 2);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("26-000004"));
    EXPECT_EQ(GridRow(), 0);
}

// Measuring titles is kept between reopenings of a shown grid's data; a
// title whose text or picture changed, or a new font, is measured again, as
// a grid made with them measures it.
TEST_F(GridTest, ATitleChangedSinceItWasMeasuredIsMeasuredAgain) {
    const auto columns = [](const QString& title) {
        return std::vector<ui::GridColumn>{{QStringLiteral("OFFENSENO"), title, 1},
                                           {QStringLiteral("REP_TIME"), QStringLiteral("Time"), 1}};
    };
    QPixmap picture(48, 16);
    picture.fill(Qt::red);
    const QIcon icon(picture);
    // Each case changes one thing only: the picture and the font cases keep the title No. that was
    // measured first, so a kept width looked up by title alone would be wrong.
    const struct {
        const char* change;
        QString title;
        bool picture;
        int fontScale;
    } cases[] = {
        {"a longer title", QStringLiteral("Offense report number"), false, 1},
        {"a title picture", QStringLiteral("No."), true, 1},
        {"a larger font", QStringLiteral("No."), false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const auto apply = [&](ui::DBGrid& grid) {
            if (c.picture) grid.Model().SetCalcTitleImage([&](const QString&) { return icon; });
            if (c.fontScale != 1) {
                QFont font = grid.font();
                font.setPointSize(font.pointSize() * c.fontScale);
                grid.setFont(font);
            }
            grid.SetColumns(columns(c.title));
        };
        ui::DBGrid grid;
        grid.SetDataSource(&source_);
        grid.show();
        // Measures the old title first, so that there is a kept measurement for apply to outdate.
        grid.SetColumns(columns(QStringLiteral("No.")));
        apply(grid);
        // Reopening makes the grid measure its columns again, which is where an outdated title
        // width would show.
        reports_.Close();
        reports_.Open();
        ui::DBGrid made;  // measured first with the change made
        apply(made);
        made.SetDataSource(&source_);
        made.show();
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(grid.columnWidth(i), made.columnWidth(i)) << i;
    }
}

TEST_F(GridTest, TitlesWidthsGroupsAndTitleClicks) {
    ui::DataSetModel& model = grid_.Model();
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Offense #"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, ui::DataSetModel::GroupTitleRole).toString(),
              QStringLiteral("Reported to Agency"));
    ui::DBGrid plain;
    plain.SetDataSource(&source_);
    // The group titles take a row above the titles, so this header is twice as high as that of a
    // grid without groups.
    EXPECT_EQ(grid_.horizontalHeader()->sizeHint().height(),
              2 * plain.horizontalHeader()->sizeHint().height());

    QPixmap arrow(8, 8);
    arrow.fill(Qt::black);
    model.SetCalcTitleImage([&](const QString& fieldName) {
        return fieldName == QLatin1String("REP_DATE") ? QIcon(arrow) : QIcon();
    });
    EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_TRUE(model.headerData(0, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());

    QSignalSpy clicks(&grid_, &ui::DBGrid::TitleButtonClick);
    grid_.show();
    QHeaderView* header = grid_.horizontalHeader();
    // Five pixels above the header's lower edge hits the title Date, not the group title over it.
    const QPoint onDate(header->sectionViewportPosition(1) + 5, header->height() - 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onDate);
    EXPECT_EQ(clicks.count(), 0);  // titles are no buttons yet
    grid_.SetTitleButtons(true);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onDate);
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("REP_DATE"));
}

// The rows start below the titles whenever the grid is shown: after the
// window was hidden and shown again, after the titles themselves were hidden
// or shown (also while the window was hidden), and after the titles grew.
TEST_F(GridTest, TheRowsStartBelowTheTitlesWheneverTheGridIsShown) {
    QWidget window;
    grid_.setParent(&window);
    // A widget deletes its children, and grid_ is a member, not a heap object. The guard is
    // declared after window and so runs before it is destroyed, taking the grid out in time, even
    // when an ASSERT leaves the test early.
    const auto keepGrid = qScopeGuard([this] { grid_.setParent(nullptr); });
    QHeaderView* header = grid_.horizontalHeader();
    const auto rowsTop = [&] { return grid_.viewport()->geometry().top(); };
    // QRect::bottom is the last pixel row inside, hence + 1. With the titles hidden, the rows
    // should start at the top of the area within the frame.
    const auto titlesBottom = [&] {
        return header->isHidden() ? grid_.contentsRect().top() : header->geometry().bottom() + 1;
    };
    window.show();
    ASSERT_GT(header->height(), 0);
    const int withTitles = rowsTop();
    EXPECT_EQ(withTitles, titlesBottom());

    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The steps run in this order on one grid, and each builds on the state the last one left:
    // titles must be hidden before showing them can be tested.
    const Step steps[] = {
        {"window hidden and shown",
         [&] {
             window.hide();
             window.show();
         }},
        {"titles hidden", [&] { header->hide(); }},
        {"titles shown", [&] { header->show(); }},
        {"titles hidden while the window was hidden",
         [&] {
             window.hide();
             header->hide();
             window.show();
         }},
        {"titles shown while the window was hidden",
         [&] {
             window.hide();
             header->show();
             window.show();
         }},
        {"titles grown while the window was hidden",
         [&] {
             window.hide();
             // withTitles is at least the header's height, so this minimum is sure to make the
             // header grow by 40 or more.
             header->setMinimumHeight(withTitles + 40);
             window.show();
         }},
    };
    for (const Step& step : steps) {
        step.run();
        // Delivers the layout requests that showing and resizing leave in the queue, so the
        // geometry is settled before it is compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_EQ(rowsTop(), titlesBottom()) << step.what;
        EXPECT_EQ(header->width(), grid_.viewport()->width()) << step.what;
    }
    EXPECT_GE(header->height(), withTitles + 40);
}

TEST_F(GridTest, CellColoursComeFromTheRowTheyPaint) {
    grid_.SetRowSelect(true);
    EXPECT_TRUE(grid_.RowSelect());
    std::vector<bool> highlights;
    // The callback gets a field whose owner gives the values of the row being painted, so other
    // fields of that row can be asked too. The flags are recorded to check which rows are painted
    // as highlighted.
    grid_.Model().SetCalcCellColors([&](const db::Field& field, bool highlight,
                                        ui::CellColors& colors) {
        highlights.push_back(highlight);
        const bool approved =
            field.Owner().FieldByName(QStringLiteral("Approved")).AsString() == QLatin1String("X");
        if (field.FieldName() == QLatin1String("OFFENSENO") && approved)
            colors.background = Qt::yellow;
        colors.bold = !approved;
    });
    const ui::DataSetModel& model = grid_.Model();
    highlights.clear();
    // Row 2 is K3, approved and not current, so its number is yellow and the callback ran once
    // with highlight false.
    EXPECT_EQ(model.index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(highlights, std::vector<bool>{false});
    EXPECT_FALSE(model.index(2, 1).data(Qt::BackgroundRole).isValid());
    // K2 holds NULL in Approved, which does not read as X, so it gets no background and is bold.
    EXPECT_FALSE(model.index(1, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model.index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(reports_.RecNo(), 1);  // painting does not move the cursor
    highlights.clear();
    // Row 0 is the dataset's current row, so asking for its colour passes highlight true.
    model.index(0, 0).data(Qt::BackgroundRole);
    EXPECT_EQ(highlights, std::vector<bool>{true});
}

TEST_F(GridTest, TheSelectedRowKeepsTheColoursOfItsCells) {
    grid_.SetRowSelect(true);
    grid_.SetReadOnly(true);
    grid_.SetFixedCols(1);
    grid_.Model().SetCalcCellColors([](const db::Field& field, bool, ui::CellColors& colors) {
        if (field.FieldName() == QLatin1String("OFFENSENO")) colors.background = Qt::yellow;
    });
    grid_.show();
    reports_.First();
    // The fixed column is drawn by a separate table view inside the grid, so the colours are
    // checked in both views.
    auto* fixed = grid_.findChild<QTableView*>(QStringLiteral("fixedColumns"));
    ASSERT_NE(fixed, nullptr);
    ASSERT_TRUE(fixed->selectionModel()->isRowSelected(0, {}));
    const QImage picture = grid_.grab().toImage();
    // Beside the cell's text, which ends well before the cell does.
    const auto colourAt = [&](const QWidget* view, const QRect& cell) {
        // The picture covers the whole grid, so a cell's position within its view is mapped to the
        // grid first.
        return picture.pixelColor(view->mapTo(&grid_, QPoint(cell.right() - 4, cell.center().y())));
    };
    const QModelIndex selected = grid_.Model().index(0, 0);
    EXPECT_EQ(colourAt(fixed->viewport(), fixed->visualRect(selected)), QColor(Qt::yellow));
    const QModelIndex date = grid_.Model().index(0, 1);
    EXPECT_EQ(colourAt(grid_.viewport(), grid_.visualRect(date)),
              grid_.palette().color(QPalette::Active, QPalette::Highlight));
}

TEST_F(GridTest, FixedColumnsStayWhileTheOthersScrollSideways) {
    grid_.SetFixedCols(1);
    grid_.SetTitleButtons(true);
    // Narrow enough that the unfixed columns need scrolling; the ASSERT on maximum below keeps the
    // loop from passing without a scroll.
    grid_.resize(150, 200);
    grid_.show();
    auto* fixed = grid_.findChild<QTableView*>(QStringLiteral("fixedColumns"));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->width(), fixed->columnWidth(0));
    EXPECT_FALSE(fixed->isColumnHidden(0));
    EXPECT_TRUE(fixed->isColumnHidden(1));
    const int left = fixed->x();
    // Scrolled sideways, no column passes under the fixed ones, and titles and
    // rows line up across both.
    const auto x = [this](const QWidget* w, int at) { return w->mapTo(&grid_, QPoint(at, 0)).x(); };
    const auto y = [this](const QWidget* w, int at) { return w->mapTo(&grid_, QPoint(0, at)).y(); };
    const QScrollBar& sideways = *grid_.horizontalScrollBar();
    ASSERT_GT(sideways.maximum(), 0);
    for (int value = 0; value <= sideways.maximum(); ++value) {
        SCOPED_TRACE(value);
        grid_.horizontalScrollBar()->setValue(value);
        // The column at the viewport's left edge, partly scrolled off or not, must start at the
        // same x in the header and in the rows.
        const int first = grid_.columnAt(0);
        EXPECT_EQ(x(grid_.viewport(), 0), fixed->geometry().right() + 1);
        EXPECT_EQ(
            x(grid_.horizontalHeader(), grid_.horizontalHeader()->sectionViewportPosition(first)),
            x(grid_.viewport(), grid_.columnViewportPosition(first)));
        EXPECT_EQ(fixed->x(), left);
    }
    EXPECT_EQ(y(fixed->viewport(), 0), y(grid_.viewport(), 0));
    EXPECT_EQ(y(fixed->viewport(), fixed->rowViewportPosition(2)),
              y(grid_.viewport(), grid_.rowViewportPosition(2)));

    // The fixed columns share the grid's current row and title buttons.
    reports_.Last();
    EXPECT_EQ(fixed->currentIndex().row(), 2);
    QSignalSpy clicks(&grid_, &ui::DBGrid::TitleButtonClick);
    QTest::mouseClick(fixed->horizontalHeader()->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(clicks.count(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QStringLiteral("OFFENSENO"));
}

// A column's value-to-text list and an image column, as the grid shows them:
// the first text of a value, a value not listed as stored; the picture of a
// positive index the list has, otherwise nothing, and never the number.
TEST(GridColumnTest, TextListsAndImageColumns) {
    test::TempSite site;
    site.CreateTable(QStringLiteral("OFFENSE"), QStringLiteral("Codes"),
                     QStringLiteral("ID INTEGER PRIMARY KEY, CODE VARCHAR(2), IMG INTEGER"));
    std::unique_ptr<db::Connection> connection = site.Connect(QStringLiteral("OFFENSE"));
    // The lookup compares text, so 02 is not 2 and stays as stored, while 3 with a trailing space
    // still matches the listed 3. Of the images, 0 and -1 are not positive, 7 is past the end of
    // the three images, and NULL has no index.
    const struct {
        const char* code;  // null: NULL
        QVariant image;
        const char* text;
        bool picture;
    } cases[] = {
        {"1", 1, "PRIMARY", true},  {"2", 2, "SECOND", true}, {"02", 0, "02", false},
        {"3 ", -1, "THIRD", false}, {"9", 7, "9", false},     {nullptr, QVariant(), "", false},
    };
    // The ID is the case's index, so with ORDER BY ID row n of the grid shows case n.
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const QString code = cases[i].code
                                 ? QStringLiteral("'%1'").arg(QLatin1String(cases[i].code))
                                 : QStringLiteral("NULL");
        const QString image =
            cases[i].image.isNull() ? QStringLiteral("NULL") : cases[i].image.toString();
        // arg(i) fills %1 first, and the two-argument call then fills %2 and %3 in one pass, so
        // the code's text is not searched for markers.
        connection->Execute(
            QStringLiteral("INSERT INTO Codes VALUES (%1, %2, %3)").arg(i).arg(code, image));
    }
    db::Database database;
    database.SetConnection(connection.get());
    db::Query codes;
    codes.SetConnection(&database);
    codes.SetSQL(QStringLiteral("SELECT * FROM Codes ORDER BY ID"));
    codes.Open();
    ui::DataSource source;
    source.SetDataSet(&codes);
    ui::DBGrid grid;
    grid.SetDataSource(&source);
    grid.SetReadOnly(true);
    // "SECOND" shares value 2 with the later "TWO"; "3" is listed with padding.
    grid.SetColumns(
        {ui::GridColumn(QStringLiteral("CODE"), QStringLiteral("Code"), 10)
             .WithTexts({{QStringLiteral("PRIMARY"), QStringLiteral("1")},
                         {QStringLiteral("SECOND"), QStringLiteral("2")},
                         {QStringLiteral("TWO"), QStringLiteral("2")},
                         {QStringLiteral("THIRD"), QStringLiteral("3")}}),
         ui::GridColumn(QStringLiteral("IMG"), QStringLiteral("Image"), 4).WithImages()});
    QPixmap red(12, 12), blue(12, 12);
    red.fill(Qt::red);
    blue.fill(Qt::blue);
    // The list is used by index: 1 is red and 2 is blue, and the empty icon at 0 only holds the
    // place.
    grid.SetImages({QIcon(), QIcon(red), QIcon(blue)});
    grid.resize(400, 300);
    grid.show();
    codes.Last();  // no row of the cases is drawn selected but the last
    const QImage picture = grid.grab().toImage();
    const ui::DataSetModel& model = grid.Model();
    const QColor background = grid.palette().color(QPalette::Base);
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(row);
        EXPECT_EQ(model.index(row, 0).data().toString(), QLatin1String(c.text));
        EXPECT_EQ(model.index(row, 1).data(Qt::DecorationRole).isValid(), c.picture);
        // The last row is the selected one, so its background is not the base colour and its
        // pixels can't be compared with it.
        if (row == static_cast<int>(std::size(cases)) - 1) continue;
        // The cell holds the picture's colour, or nothing but the background.
        const QRect cell = grid.visualRect(model.index(row, 1)).adjusted(1, 1, -2, -2);
        int coloured = 0, other = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor at = picture.pixelColor(grid.viewport()->mapTo(&grid, QPoint(x, y)));
                if (at == QColor(Qt::red) || at == QColor(Qt::blue))
                    ++coloured;
                else if (at != background)
                    ++other;
            }
        EXPECT_EQ(coloured > 0, c.picture);
        // A drawn number would leave pixels of neither the picture's colours nor the background;
        // one such pixel fails the row.
        EXPECT_EQ(other, 0);
    }
}

}  // namespace
