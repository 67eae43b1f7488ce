// The benchmarks' floor of a form: the same widget types, counts and nesting
// in plain Qt, from a form made of the platform's controls.
#include "bench/Floor.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/PageControl.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Every widget of the tree is of a Qt class itself.
QStringList NotPlain(const QWidget& root) {
    // Judges by the class name alone: QLineEdit passes, while a name such as ui::DBEdit is
    // collected. The root is not examined, because findChildren returns only what lies below it.
    QStringList found;
    for (const QWidget* widget : root.findChildren<QWidget*>())
        if (!QByteArray(widget->metaObject()->className()).startsWith('Q'))
            found << QLatin1String(widget->metaObject()->className());
    return found;
}

// The texts of the labels that show.
QStringList ShownLabels(const QWidget& root) {
    // isVisible is true only if all the parents are shown too, so the window must be shown before
    // this is called; labels on the pages behind the current tab are then left out.
    QStringList shown;
    for (const QLabel* label : root.findChildren<QLabel*>())
        if (label->isVisible()) shown << label->text();
    return shown;
}

}  // namespace

TEST(Floor, ItsTreeHasTheFormsTypesCountsAndNestingInPlainQt) {
    QDialog form;
    form.setWindowTitle(QStringLiteral("Person"));
    auto* layout = new QVBoxLayout(&form);
    auto* pages = new ui::PageControl(&form);
    layout->addWidget(pages);
    auto* person = new QWidget;
    auto* personLayout = new QVBoxLayout(person);
    personLayout->addWidget(new QLabel(QStringLiteral("&Last name"), person));
    personLayout->addWidget(new ui::DBEdit(person));
    auto* group = new QGroupBox(QStringLiteral("Status"), person);
    (new QVBoxLayout(group))->addWidget(new QCheckBox(QStringLiteral("&Arrested"), group));
    personLayout->addWidget(group);
    pages->AddPage(person, QStringLiteral("&Person"));
    auto* scroll = new QScrollArea;
    auto* charges = new QWidget;
    (new QVBoxLayout(charges))->addWidget(new ui::DBGrid(charges));
    scroll->setWidget(charges);
    pages->AddPage(scroll, QStringLiteral("&Charges"));
    // Hidden explicitly, so it stays hidden when the form is shown. The floor has to contain it
    // all the same, in the same state, or the counts would differ.
    auto* hidden = new QPushButton(QStringLiteral("&Mark"), &form);
    hidden->hide();
    layout->addWidget(hidden);
    layout->addWidget(new QPushButton(QStringLiteral("Save && e&xit"), &form));
    form.show();

    const std::unique_ptr<QWidget> floor = bench::BuildFloor(form);
    floor->show();
    // The form holds platform controls and the floor holds none, so the two trees can agree only
    // because WidgetTree describes such a control by its plain Qt type.
    EXPECT_EQ(bench::WidgetTree(*floor), bench::WidgetTree(form));
    EXPECT_EQ(floor->findChildren<QWidget*>().size(), form.findChildren<QWidget*>().size());
    EXPECT_EQ(NotPlain(*floor), QStringList());
    EXPECT_EQ(floor->windowTitle(), u"Person");
    const auto buttons = floor->findChildren<QPushButton*>();
    // Asserted and not merely expected, as the next lines index into the list.
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_TRUE(buttons[0]->isHidden());
    // The caption is copied as written, with the doubled ampersand for a literal one and the
    // single one for the shortcut key.
    EXPECT_EQ(buttons[1]->text(), u"Save && e&xit");
    EXPECT_EQ(floor->findChild<QCheckBox*>()->text(), u"&Arrested");
}

TEST(Floor, ShowsThePageTheFormShowsAndSoDoesAFloorMadeFromIt) {
    for (const int current : {0, 1, 2}) {
        QDialog form;
        auto* tabs = new QTabWidget(&form);
        (new QVBoxLayout(&form))->addWidget(tabs);
        for (const char* caption : {"&Person", "&Vehicle", "&Property"}) {
            auto* page = new QWidget(tabs);
            (new QVBoxLayout(page))->addWidget(new QLabel(QLatin1String(caption), page));
            tabs->addTab(page, QLatin1String(caption));
        }
        tabs->setCurrentIndex(current);
        form.show();
        const QStringList expected = ShownLabels(form);
        // Each page has one label, and only the current page's label is visible, so exactly one
        // text is expected. It can be gathered only after the form is shown.
        ASSERT_EQ(expected.size(), 1);

        const std::unique_ptr<QWidget> floor = bench::BuildFloor(form);
        // The first floor has not been shown yet when the second is made from it, so the current
        // page has to be known from the tabs themselves and not from what is visible.
        const std::unique_ptr<QWidget> again = bench::BuildFloor(*floor);
        floor->show();
        again->show();
        EXPECT_EQ(ShownLabels(*floor), expected) << "current page " << current;
        EXPECT_EQ(ShownLabels(*again), expected) << "current page " << current;
    }
}

// The floor paints what the form paints: the edits' texts, the check states,
// the current choices and a grid's cells, columns and current row.
TEST(Floor, ShowsTheTextsStatesAndCellsTheFormShows) {
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    auto* name = new ui::DBEdit(&form);
    name->setText(QStringLiteral("MÜLLER"));
    layout->addWidget(name);
    auto* arrested = new QCheckBox(QStringLiteral("&Arrested"), &form);
    arrested->setChecked(true);
    layout->addWidget(arrested);
    auto* race = new QComboBox(&form);
    race->addItems({QStringLiteral("ASIAN"), QStringLiteral("WHITE")});
    race->setCurrentIndex(1);
    layout->addWidget(race);
    auto* narrative = new QPlainTextEdit(QStringLiteral("Entered by the rear door."), &form);
    layout->addWidget(narrative);
    auto* born = new QDateEdit(QDate(1980, 2, 29), &form);
    layout->addWidget(born);
    QStandardItemModel cells(2, 3);
    cells.setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Name"),
                                     QStringLiteral("Key")});
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column)
            cells.setData(cells.index(row, column), QStringLiteral("r%1c%2").arg(row).arg(column));
    cells.setData(cells.index(1, 1), QColor(Qt::yellow), Qt::BackgroundRole);
    auto* grid = new ui::DBGrid(&form);
    // The model comes first, because a view has no columns to size or hide, and no cell to make
    // current, until it has one.
    grid->setModel(&cells);
    grid->setColumnWidth(1, 173);
    grid->setColumnHidden(2, true);
    grid->setCurrentIndex(cells.index(1, 0));
    layout->addWidget(grid);
    form.show();

    // This floor is never shown, so everything checked below must have been filled in by
    // BuildFloor itself.
    const std::unique_ptr<QWidget> floor = bench::BuildFloor(form);
    EXPECT_EQ(bench::WidgetTree(*floor), bench::WidgetTree(form));
    EXPECT_EQ(floor->findChild<QLineEdit*>()->text(), u"MÜLLER");
    EXPECT_TRUE(floor->findChild<QCheckBox*>()->isChecked());
    EXPECT_EQ(floor->findChild<QComboBox*>()->currentText(), u"WHITE");
    EXPECT_EQ(floor->findChild<QPlainTextEdit*>()->toPlainText(), narrative->toPlainText());
    EXPECT_EQ(floor->findChild<QDateEdit*>()->date(), QDate(1980, 2, 29));
    const auto* copy = floor->findChild<QTableView*>();
    ASSERT_NE(copy->model(), nullptr);
    const QAbstractItemModel& shown = *copy->model();
    ASSERT_EQ(shown.rowCount(), 2);
    // The hidden column counts as well: the copy has all 3 columns, and the text r1c2 is found in
    // the one that is hidden.
    ASSERT_EQ(shown.columnCount(), 3);
    EXPECT_EQ(shown.headerData(1, Qt::Horizontal).toString(), u"Name");
    EXPECT_EQ(shown.index(1, 2).data().toString(), u"r1c2");
    EXPECT_EQ(shown.index(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_EQ(copy->columnWidth(1), 173);
    EXPECT_TRUE(copy->isColumnHidden(2));
    // Only the row is compared; the current cell was set to row 1 and column 0 in the form.
    EXPECT_EQ(copy->currentIndex().row(), 1);
}

// Rows shown again and again in one plain tree, as a link viewer's floor
// shows them: each copy fills the view's own model anew, with the tree's
// pictures and its columns as they stand.
TEST(Floor, ATreesCellsAndColumnsFillThePlainViewsOwnModelAtEachCopy) {
    QStandardItemModel cells(2, 3);
    cells.setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Name"),
                                     QStringLiteral("Key")});
    QPixmap picture(8, 8);
    picture.fill(Qt::red);
    // Only the first row gets a picture, which lets the second copy show whether anything of the
    // first is left behind.
    cells.setData(cells.index(0, 0), QIcon(picture), Qt::DecorationRole);
    for (int row = 0; row < 2; ++row)
        cells.setData(cells.index(row, 1), QStringLiteral("name %1").arg(row));
    QTreeView tree;
    tree.setModel(&cells);
    tree.setColumnWidth(1, 173);
    tree.setColumnHidden(2, true);
    QTreeView plain;

    bench::CopyCells(tree, plain);
    // Kept to be compared after the second copy: the same model must be filled again, not replaced
    // by a new one.
    const QAbstractItemModel* const made = plain.model();
    ASSERT_EQ(made->rowCount(), 2);
    EXPECT_FALSE(made->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_EQ(made->headerData(1, Qt::Horizontal).toString(), u"Name");
    EXPECT_EQ(plain.columnWidth(1), 173);
    EXPECT_TRUE(plain.isColumnHidden(2));

    // Removing row 0 takes the picture with it and moves the other row up. The copy then has one
    // row, and its first cell must not keep the icon from the copy before.
    cells.removeRow(0);
    cells.setData(cells.index(0, 1), QStringLiteral("changed"));
    tree.setColumnWidth(1, 91);
    bench::CopyCells(tree, plain);
    EXPECT_EQ(plain.model(), made);
    ASSERT_EQ(made->rowCount(), 1);
    EXPECT_EQ(made->index(0, 1).data().toString(), u"changed");
    EXPECT_TRUE(made->index(0, 0).data(Qt::DecorationRole).isNull());
    EXPECT_EQ(plain.columnWidth(1), 91);
    // The column was hidden once, before the first copy, and must still be hidden after the
    // refill.
    EXPECT_TRUE(plain.isColumnHidden(2));
}

// A plain Qt form lays its widgets out as the form does: the floor's layouts
// put every widget where the form's put it, and do so again at another size.
TEST(Floor, LaysItsWidgetsOutAsTheFormsLayoutsDo) {
    QDialog form;
    auto* rows = new QVBoxLayout(&form);
    // The spacing of 9 here, the four unequal margins and the gap of 17 between the buttons each
    // move some widget, so a layout value lost in the copy shows up as a different geometry.
    rows->setSpacing(9);
    auto* address = new QGridLayout;
    address->setContentsMargins(3, 4, 5, 6);
    // Returns the widget so that it can be named within the call that adds it. The names are the
    // keys by which a widget and its copy are paired below, so each must be unique in the form.
    const auto named = [&form](QWidget* widget, const char* name) {
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    address->addWidget(named(new QLabel(QStringLiteral("&Street"), &form), "street"), 0, 0);
    // Spans columns 1 to 3, above an edit in column 1 and a combo box in column 3, so both the
    // span and the empty column 2 have to be carried over.
    address->addWidget(named(new ui::DBEdit(&form), "streetEdit"), 0, 1, 1, 3);
    address->addWidget(named(new QLabel(QStringLiteral("&City"), &form), "city"), 1, 0);
    address->addWidget(named(new ui::DBEdit(&form), "cityEdit"), 1, 1);
    address->addWidget(named(new QComboBox(&form), "state"), 1, 3, Qt::AlignRight);
    address->setColumnStretch(1, 2);
    rows->addLayout(address);
    auto* person = new QFormLayout;
    person->addRow(named(new QLabel(QStringLiteral("&Last name"), &form), "last"),
                   named(new ui::DBEdit(&form), "lastEdit"));
    person->addRow(named(new QCheckBox(QStringLiteral("&Juvenile"), &form), "juvenile"));
    rows->addLayout(person);
    auto* grid = named(new ui::DBGrid(&form), "grid");
    // The stretch of 1 gives the grid the height left over, so at the larger size it grows and
    // pushes the buttons down.
    rows->addWidget(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(named(new QPushButton(QStringLiteral("&Save"), &form), "save"));
    buttons->addSpacing(17);
    buttons->addWidget(named(new QPushButton(QStringLiteral("E&xit"), &form), "exit"));
    rows->addLayout(buttons);
    form.resize(520, 410);
    form.show();

    const std::unique_ptr<QWidget> floor = bench::BuildFloor(form);
    floor->show();
    // The floor was made at the first size, where copied positions alone would pass. The second
    // size requires layouts that work out the positions again.
    for (const QSize size : {QSize(520, 410), QSize(700, 530)}) {
        form.resize(size);
        floor->resize(size);
        // Delivers the pending layout requests to all objects at once, since the geometries are
        // read without the event loop running in between.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const QWidget* widget : form.findChildren<QWidget*>()) {
            // Only named direct children of the form are compared. The inner parts of combo boxes
            // and grids are skipped, as they are placed by their own widget and not by the form's
            // layouts.
            if (widget->objectName().isEmpty() || widget->parentWidget() != &form) continue;
            const auto* copy = floor->findChild<QWidget*>(widget->objectName());
            ASSERT_NE(copy, nullptr) << widget->objectName().toStdString();
            EXPECT_EQ(copy->geometry(), widget->geometry())
                << widget->objectName().toStdString() << " at " << size.width();
        }
    }
}

// Qt centres a dialog at each showing unless the program placed it; the floor
// of a form Qt placed leaves its place to Qt as well, and so pays for it.
TEST(Floor, AWindowIsPlacedAsTheFormWasPlaced) {
    QDialog placedByQt;
    placedByQt.resize(300, 200);
    // Showing the dialog makes Qt choose its place, which does not count as a move, so WA_Moved
    // stays unset.
    placedByQt.show();
    QDialog moved;
    // Setting the geometry before showing marks the dialog as moved, and Qt then leaves it where
    // it is.
    moved.setGeometry(40, 50, 320, 210);
    moved.show();

    const std::unique_ptr<QWidget> leftToQt = bench::BuildFloor(placedByQt);
    // The attribute is checked and not the position, because a shown form has a position either
    // way. The size is taken over in both cases.
    EXPECT_FALSE(leftToQt->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(leftToQt->size(), placedByQt.size());
    const std::unique_ptr<QWidget> kept = bench::BuildFloor(moved);
    EXPECT_TRUE(kept->testAttribute(Qt::WA_Moved));
    EXPECT_EQ(kept->geometry(), moved.geometry());
}
