/*
 * Checks the link viewers from single grid to full tab control, first against small tables made
 * for the purpose and then against the demo site. A viewer gets its procedures and parameters,
 * loads rows when it is made active and drops them when it is made inactive, while a separate
 * status update fetches counts and access rights for the tabs. The first fixture's main procedure
 * copies two of its inputs into its outputs, so a test can choose the access and priority a viewer
 * sees. The demo tests load the configured viewers for one case and compare what two different
 * users get.
 */
#include "documents/fmIconLegend.h"
#include "documents/utLinkViewCommands.h"
#include "documents/utLinkViewGrid.h"
#include "documents/utLinkViewers.h"
#include "platform/core/Exceptions.h"
#include "platform/db/datasets/Database.h"
#include "platform/ui/PageControl.h"
#include "tests/documents/OutputSite.h"
#include "tests/support/DemoSite.h"
#include "tests/support/FakeDesktop.h"

#include <QAction>
#include <QBuffer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>

// The link viewers over site procedures: columns, details under each row,
// icons and their legend, dates, the status of their tab sheets.

namespace {

// One solid colour fills the whole picture, so reading a single pixel later is enough to tell
// which icon is shown.
QByteArray Png(QColor color) {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Holds three rows in two cases, their charges and two icons. As in any class, members are built
// in the order they are declared, so the database must stay below the connection it refers to.
class LinkViewerTest : public test::OutputFixture {
protected:
    LinkViewerTest() {
        // A second registration of the same names would throw, so this runs just when no other
        // test in the process has done it.
        if (!FindLinkViewCommandClass(QStringLiteral("ExecuteCmdLine"))) RegisterLinkViewCommands();
        Run("OFFENSE", QStringLiteral("CREATE TABLE LinkRows (Id int, OffenseNo varchar(15), Kind "
                                      "varchar(5), Happened datetime)"));
        Run("OFFENSE", QStringLiteral("CREATE TABLE LinkCharges (Id int, RowId int, OffenseNo "
                                      "varchar(15), Charge varchar(30))"));
        Run("OFFENSE", QStringLiteral("CREATE TABLE LinkIcons (Kind varchar(5), Icon varbinary(max), "
                                      "Description varchar(60))"));
        const auto row = [&](int id, const char* offense, const char* kind, const char* when) {
            Run("OFFENSE",
                QStringLiteral("INSERT INTO LinkRows (Id, OffenseNo, Kind, Happened) VALUES (:Id, "
                               ":No, :Kind, :When)"),
                {{QStringLiteral("Id"), id},
                 {QStringLiteral("No"), QLatin1String(offense)},
                 {QStringLiteral("Kind"), QLatin1String(kind)},
                 {QStringLiteral("When"), QLatin1String(when)}});
        };
        // Row 1 falls on midnight and row 2 does not, which the date display test relies on. Case
        // A has two rows and case B one; other tests use case Z, which has none.
        row(1, "A", "F", "2015-03-04 00:00:00");
        row(2, "A", "M", "2015-03-04 14:30:00");
        row(3, "B", "M", "2015-03-05 09:00:00");
        const auto charge = [&](int id, int rowId, const char* offense, const char* text) {
            Run("OFFENSE",
                QStringLiteral("INSERT INTO LinkCharges (Id, RowId, OffenseNo, Charge) VALUES (:Id, "
                               ":Row, :No, :Charge)"),
                {{QStringLiteral("Id"), id},
                 {QStringLiteral("Row"), rowId},
                 {QStringLiteral("No"), QLatin1String(offense)},
                 {QStringLiteral("Charge"), QLatin1String(text)}});
        };
        // The charge ids differ from the row ids, so a detail level that matched on the wrong
        // column would show no charges.
        charge(10, 1, "A", "BURGLARY");
        charge(11, 1, "A", "THEFT");
        charge(12, 2, "A", "TRESPASS");
        charge(13, 3, "B", "ROBBERY");
        // The first statement counts the rows, the second copies Access and High into the output
        // parameters, and the third returns the rows themselves. A test sets the access or the
        // number of high-priority records simply by setting an input.
        Define(QStringLiteral("LinkRowsOf"),
               QStringLiteral("@OffenseNo varchar(15), @Access bit, @High int, @ReturnRecordSet bit, "
                              "@RecordCount int OUTPUT, @UserHasAccess bit OUTPUT, "
                              "@HighPriorityRecords int OUTPUT"),
               QStringLiteral("SELECT :RecordCount = COUNT(*) FROM LinkRows WHERE OffenseNo = :OffenseNo\n"
                              "SELECT :UserHasAccess = :Access, :HighPriorityRecords = :High\n"
                              "SELECT Id, Kind, Happened FROM LinkRows WHERE OffenseNo = :OffenseNo "
                              "ORDER BY Id"));
        // Returns the charges of the whole case. Picking those of one row is left to the viewer,
        // which compares RowId with the master row's Id.
        Define(QStringLiteral("LinkChargesOf"), QStringLiteral("@OffenseNo varchar(15)"),
               QStringLiteral("SELECT RowId, Id, Charge FROM LinkCharges WHERE OffenseNo = :OffenseNo "
                              "ORDER BY Id"));
        Define(QStringLiteral("LinkIconList"), QString(),
               QStringLiteral("SELECT Kind, Icon, Description FROM LinkIcons ORDER BY Kind"));
        // Returns the description under the name Icon, so that the column holds text where a
        // picture is expected.
        Define(QStringLiteral("LinkIconTexts"), QString(),
               QStringLiteral("SELECT Kind, Description AS Icon, Description FROM LinkIcons"));
        AddIcon("F", Qt::red, "Felony arrest");
        AddIcon("M", Qt::blue, "Misdemeanor arrest");
    }

    void AddIcon(const char* kind, QColor color, const QString& description) {
        Run("OFFENSE",
            QStringLiteral("INSERT INTO LinkIcons (Kind, Icon, Description) VALUES (:Kind, :Icon, :Text)"),
            {{QStringLiteral("Kind"), QLatin1String(kind)},
             {QStringLiteral("Icon"), Png(color)},
             {QStringLiteral("Text"), description}});
    }

    // A viewer of LinkRowsOf with the Charges level and the icons.
    std::unique_ptr<TTvMSLinkViewer> Viewer(const QString& offense = QStringLiteral("A")) {
        auto viewer = std::make_unique<TTvMSLinkViewer>();
        // The title ends in a space on purpose: error messages quote it as it is, while the
        // legend's window title must read "Arrests Legend" with one space.
        viewer->SetTitle(QStringLiteral("Arrests "));
        viewer->SetConnection(&database_);
        viewer->SetStoredProcName(QStringLiteral("LinkRowsOf"));
        viewer->SetIconStoredProcName(QStringLiteral("LinkIconList"));
        viewer->SetIconKeyFieldName(QStringLiteral("Kind"));
        viewer->SetIconLegendEnabled(true);
        TTvMSLinkViewDetail* detail = viewer->AddLinkViewDetail();
        detail->SetConnection(&database_);
        detail->SetTitle(QStringLiteral("Charges"));
        detail->SetStoredProcName(QStringLiteral("LinkChargesOf"));
        // A charge belongs to the row whose Id equals its RowId. RowId stays visible and the
        // charge's own Id is hidden, so a detail line reads "1|BURGLARY".
        detail->SetMasterKeyFieldNames(QStringLiteral("Id"));
        detail->SetDetailKeyFieldNames(QStringLiteral("RowId"));
        detail->SetHideDetailKeyColumns(false);
        detail->SetKeyFieldNames(QStringLiteral("Id"));
        detail->SetHideKeyColumns(true);
        // The last argument makes a parameter unknown to the procedure an error; with false it is
        // passed over without one.
        viewer->SetParamValue(QStringLiteral("OffenseNo"), offense, true);
        viewer->SetParamValue(QStringLiteral("Access"), true, true);
        return viewer;
    }

    // The texts of a table's visible columns, row by row.
    static QStringList Shown(const QTableView& table) {
        QStringList rows;
        for (int r = 0; r < table.model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < table.model()->columnCount(); ++c)
                if (!table.isColumnHidden(c)) cells << table.model()->index(r, c).data().toString();
            rows << cells.join(u'|');
        }
        return rows;
    }

    // Declared before the database, which keeps a reference to it.
    std::unique_ptr<db::Connection> connection_ = site_.Connect(QStringLiteral("OFFENSE"));
    db::Database database_{*connection_};
};

}  // namespace

TEST_F(LinkViewerTest, TheTabStateFollowsAccessRowsAndPriority) {
    using NA = TTvLinkViewNoAccessAction;
    using NR = TTvLinkViewNoRecordsAction;
    struct Case {
        bool access;
        NA noAccess;
        const char* offense;
        NR noRecords;
        int high;
        bool enabled;
        bool itemVisible;
        int image;
    };
    // Images: 7 high priority, 8 rows, 9 none.
    const Case cases[] = {
        {true, NA::lvnNone, "A", NR::lvrNone, 0, true, true, 8},
        {false, NA::lvnNone, "A", NR::lvrNone, 0, true, false, 8},
        {false, NA::lvnDisablePage, "A", NR::lvrNone, 0, false, false, 8},
        {false, NA::lvnHideTab, "A", NR::lvrNone, 0, true, false, 8},
        {true, NA::lvnNone, "Z", NR::lvrNone, 0, true, true, 9},
        {true, NA::lvnNone, "Z", NR::lvrDisablePage, 0, true, true, 9},
        {true, NA::lvnNone, "Z", NR::lvrHideTab, 0, false, false, 9},
        {true, NA::lvnNone, "Z", NR::lvrNone, 3, true, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.access << " " << static_cast<int>(c.noAccess) << " "
                                          << c.offense << " " << static_cast<int>(c.noRecords) << " " << c.high);
        ui::PageControl pages;
        QMenu menu;
        TTvMSLinkViewerList viewers;
        // Ownership is given up here and the list takes the viewer; the test does not delete it.
        TTvMSLinkViewer* viewer = Viewer(QLatin1String(c.offense)).release();
        viewers.Add(viewer);
        std::vector<TTvLinkViewTabSheet*> sheets;
        CreateLinkViewTabSheets(pages, viewers, &menu, c.noRecords, &sheets, c.noAccess, 7, 8, 9);
        ASSERT_EQ(sheets.size(), 1u);
        // Set through the list after the sheets exist, so the checks cover an update of existing
        // tabs and not just their first state. The new values take effect with UpdateStatus.
        viewers.SetParamValue(QStringLiteral("Access"), c.access, true);
        viewers.SetParamValue(QStringLiteral("High"), c.high, true);
        viewers.UpdateStatus();
        EXPECT_EQ(sheets[0]->isEnabled(), c.enabled);
        EXPECT_EQ(sheets[0]->MenuItem()->isVisible(), c.itemVisible);
        // A hidden action reads as disabled whatever it was given.
        if (c.itemVisible) {
            EXPECT_EQ(sheets[0]->MenuItem()->isEnabled(), c.enabled);
        }
        EXPECT_EQ(pages.ImageIndex(sheets[0]), c.image);
        EXPECT_EQ(pages.PageTag(sheets[0]), 0);
    }
}

TEST_F(LinkViewerTest, RowsShowWithIconsDatesAndTheirOwnChargesUnderEachRow) {
    const auto viewer = Viewer();
    viewer->SetActive(true);
    TTvLinkViewGrid& grid = *viewer->Grid();
    TTvLinkViewModel& model = *grid.Model();
    ASSERT_EQ(model.rowCount(), 2);
    // A time of midnight is left out and the date stands alone; any other time is shown with hours
    // and minutes.
    EXPECT_EQ(model.index(0, 2).data().toString(), QStringLiteral("3/4/2015"));
    EXPECT_EQ(model.index(1, 2).data().toString(), QStringLiteral("3/4/2015 14:30"));
    // The icon column shows pictures, not its values.
    EXPECT_EQ(model.index(0, 1).data().toString(), QString());
    EXPECT_FALSE(model.index(0, 1).data(Qt::DecorationRole).value<QIcon>().isNull());
    // The column that shows icons has no caption either.
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QString());
    // Expanding one row collapses the other; the charges are that row's, Id hidden.
    grid.expand(model.index(1, 0));
    grid.expand(model.index(0, 0));
    EXPECT_FALSE(grid.isExpanded(model.index(1, 0)));
    QTabWidget* tabs = grid.DetailTabs(0);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Charges"));
    auto* charges = qobject_cast<QTableView*>(tabs->widget(0));
    // The procedure returned three charges for case A. TRESPASS belongs to row 2 and must not
    // appear here.
    EXPECT_EQ(Shown(*charges), (QStringList{QStringLiteral("1|BURGLARY"), QStringLiteral("1|THEFT")}));
    // The next case's rows bring their own details.
    viewer->SetParamValue(QStringLiteral("OffenseNo"), QStringLiteral("B"), true);
    viewer->Refresh();
    ASSERT_EQ(model.rowCount(), 1);
    grid.expand(model.index(0, 0));
    // The table is fetched again and not reused, because the refreshed rows have detail tabs of
    // their own.
    charges = qobject_cast<QTableView*>(grid.DetailTabs(0)->widget(0));
    EXPECT_EQ(Shown(*charges), QStringList{QStringLiteral("3|ROBBERY")});
    viewer->SetActive(false);
    // Making the viewer inactive drops its rows but not the count from the last run, so a tab can
    // keep showing its state while its page is hidden.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(viewer->RecordCount(), 1);
}

TEST_F(LinkViewerTest, EachShowingFitsTheCaptionsInTheHeadersFontAndShowsTheIconsAsTheyAreNow) {
    const auto viewer = Viewer();
    TTvLinkViewGrid& grid = *viewer->Grid();
    // Reads the middle pixel of the first row's icon, away from any edge effects of scaling.
    const auto iconColour = [&] {
        const QIcon icon = grid.Model()->index(0, 1).data(Qt::DecorationRole).value<QIcon>();
        return icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    viewer->SetActive(true);
    EXPECT_EQ(iconColour(), QColor(Qt::red));
    viewer->SetActive(false);

    // The font and the stored icon are changed while the viewer is inactive, so the new width and
    // colour can come only from the next showing.
    QFont large = grid.header()->font();
    large.setPixelSize(40);
    grid.header()->setFont(large);
    Run("OFFENSE", QStringLiteral("UPDATE LinkIcons SET Icon = :Icon WHERE Kind = 'F'"),
        {{QStringLiteral("Icon"), Png(Qt::green)}});
    viewer->SetActive(true);
    // A lower bound is enough, since the header adds margins of its own around the caption.
    EXPECT_GE(grid.columnWidth(2), QFontMetrics(large).horizontalAdvance(QStringLiteral("Happened")));
    EXPECT_EQ(iconColour(), QColor(Qt::green));
}

TEST_F(LinkViewerTest, EachShowingFitsTheCellsToTheirTextsInTheGridsFontAsTheyAreNow) {
    const auto viewer = Viewer();
    TTvLinkViewGrid& grid = *viewer->Grid();
    // The longest text in the date column, and longer than its caption, so the column's width has
    // to come from the cells.
    const QString longest = QStringLiteral("3/4/2015 14:30");
    viewer->SetActive(true);
    EXPECT_GE(grid.columnWidth(2), grid.fontMetrics().horizontalAdvance(longest));
    viewer->SetActive(false);

    QFont large = grid.font();
    large.setPixelSize(40);
    grid.setFont(large);
    viewer->SetActive(true);
    EXPECT_GE(grid.columnWidth(2), QFontMetrics(large).horizontalAdvance(longest));
    viewer->SetActive(false);

    // Nine digits are far wider than the caption "Id". The row stays second because the procedure
    // sorts by Id and the other row has 1.
    Run("OFFENSE", QStringLiteral("UPDATE LinkRows SET Id = 123456789 WHERE Id = 2"));
    viewer->SetActive(true);
    EXPECT_EQ(grid.Model()->index(1, 0).data().toString(), QStringLiteral("123456789"));
    EXPECT_GE(grid.columnWidth(0), QFontMetrics(large).horizontalAdvance(QStringLiteral("123456789")));
}

TEST_F(LinkViewerTest, AViewerWithoutAProcedureShowsNoColumnsAndAnIconOfTextIsRefused) {
    TTvMSLinkViewer empty;
    empty.SetConnection(&database_);
    empty.SetStoredProcName(QString());
    // Activating a viewer that has no procedure must not throw; it just ends up without columns.
    empty.SetActive(true);
    EXPECT_EQ(empty.Grid()->Model()->columnCount(), 0);

    const auto viewer = Viewer();
    // Setting the name does not read the icons. That happens on activation, which is where the
    // text column is refused.
    viewer->SetIconStoredProcName(QStringLiteral("LinkIconTexts"));
    try {
        viewer->SetActive(true);
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Field \"Icon\" is not a supported binary type."));
    }
    const auto missing = Viewer();
    try {
        // LinkRowsOf has no PerNo parameter, and this call insists on it. The error must name the
        // viewer, since a list of viewers may set the same parameter on many.
        missing->SetParamValue(QStringLiteral("PerNo"), QStringLiteral("00100"), true);
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Link viewer \"Arrests \": ")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("PerNo"))) << e.Message().toStdString();
    }
    // The same name without insisting must pass without an exception.
    missing->SetParamValue(QStringLiteral("PerNo"), QStringLiteral("00100"), false);
}

TEST_F(LinkViewerTest, TheLegendIsMadeOnceAndSizedToItsIcons) {
    // The fixture already stores two icons, so the first pass adds none and the second adds
    // numbers 3 to 6. The viewer is new in each pass, while the icon table keeps its rows.
    for (int icons : {2, 6}) {
        SCOPED_TRACE(icons);
        for (int i = 3; i <= icons; ++i)
            AddIcon(QByteArray::number(i).constData(), Qt::green,
                    QStringLiteral("A kind of arrest whose description is long, number %1").arg(i));
        const auto viewer = Viewer();
        viewer->SetActive(true);
        QAction* legend = viewer->findChild<QAction*>(QStringLiteral("FIconLegendMenuItem"));
        ASSERT_NE(legend, nullptr);
        legend->trigger();
        // The second trigger must show the existing form again and not build another. The form is
        // not modal, so both calls return at once.
        legend->trigger();
        const auto forms = viewer->findChildren<TfrmIconLegend*>();
        ASSERT_EQ(forms.size(), 1);
        TfrmIconLegend& form = *forms.front();
        EXPECT_TRUE(form.isVisible());
        EXPECT_FALSE(form.isModal());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Arrests Legend"));
        EXPECT_EQ(form.grdIcons->rowCount(), icons);
        const int height = icons * TfrmIconLegend::RowHeight + TfrmIconLegend::Margin +
                           form.pnlButtons->sizeHint().height();
        EXPECT_EQ(form.height(), height);
        // The width the content needs: the icon column, the description column at its current
        // width and a margin on either side.
        const int natural = TfrmIconLegend::IconColumnWidth + 2 * TfrmIconLegend::Margin +
                            form.grdIcons->columnWidth(1);
        // The form is kept at least about a third wider than it is high. With a height of 200 and
        // a natural width of 250 the ratio is 125, so the width becomes 266; a natural width of
        // 300 gives 150 and is kept.
        EXPECT_EQ(form.width(), natural * 100 / height <= 132 ? height * 133 / 100 : natural);
        form.close();
    }
}

TEST_F(LinkViewerTest, ThePopupMenuPutsTheDefaultFirstAndTheLegendLast) {
    const auto add = [&](const char* key, const char* title) {
        Run("CFG",
            QStringLiteral("INSERT INTO CfgLinkViewCommand (UniqueKey, LinkViewFKey, Enabled, Title, "
                           "CommandType, FileName) VALUES (:Key, 'V1', 1, :Title, 'LaunchFile', 'x')"),
            {{QStringLiteral("Key"), QLatin1String(key)}, {QStringLiteral("Title"), QLatin1String(title)}});
    };
    // Inserted in reverse title order and with neither marked as default, so "First" comes first
    // by its title and is also the default by being first.
    add("K1", "Second");
    add("K2", "First");
    const auto viewer = Viewer();
    viewer->AddCommands(database_, QStringLiteral("V1"));
    QMenu* menu = viewer->PopupMenu();
    // Sends the signal that Qt sends before a menu opens, so its entries are up to date without a
    // popup on the screen.
    Q_EMIT menu->aboutToShow();
    QStringList titles;
    for (QAction* action : menu->actions())
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("First"), QStringLiteral("Second"),
                                   QStringLiteral("-"), QStringLiteral("Legend")}));
    EXPECT_EQ(menu->defaultAction()->text(), QStringLiteral("First"));
    // Enter and a double-click run the default command; its failure is an error box.
    viewer->resize(600, 300);
    viewer->show();
    viewer->SetActive(true);
    TTvLinkViewGrid& grid = *viewer->Grid();
    // Forces the layout now; the cell rectangle used for the double-click below is valid only once
    // the rows have been placed.
    grid.doItemsLayout();
    grid.setCurrentIndex(grid.Model()->index(1, 0));
    // Two boxes are announced, one for the key and one for the double-click. Both run the command
    // whose file "x" does not exist, and the failure must be shown to the user and not thrown out
    // of the event handler.
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Error opening file \"x\""))
        .Expect(core::MsgDlgType::Error, QStringLiteral("Error opening file \"x\""));
    QTest::keyClick(&grid, Qt::Key_Return);
    const QRect cell = grid.visualRect(grid.Model()->index(0, 0));
    // Item views receive mouse events on their viewport, so the click goes there, at the centre of
    // the first row's cell.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

TEST_F(LinkViewerTest, TabSheetsPlaceEachViewerOfALinkTypeAndLoadItWhenShown) {
    // WhoAsks returns its parameters as a row, which lets the test read back what the viewer
    // really sent. CaseOnly takes just the case number and reports no records, so the two viewers
    // differ both in accepted parameters and in tab image.
    Define(QStringLiteral("WhoAsks"),
           QStringLiteral("@OffenseNo varchar(15), @PerNo varchar(10), @UserName varchar(30), "
                          "@RecordCount int OUTPUT, @UserHasAccess bit OUTPUT"),
           QStringLiteral("SELECT :RecordCount = 1, :UserHasAccess = 1\n"
                          "SELECT :OffenseNo AS OffenseNo, :PerNo AS PerNo, :UserName AS UserName"));
    Define(QStringLiteral("CaseOnly"),
           QStringLiteral("@OffenseNo varchar(15), @RecordCount int OUTPUT, @UserHasAccess bit OUTPUT"),
           QStringLiteral("SELECT :RecordCount = 0, :UserHasAccess = 1\n"
                          "SELECT :OffenseNo AS OffenseNo"));
    const auto view = [&](const char* key, const char* title, const char* procedure, const char* type) {
        Run("CFG",
            QStringLiteral("INSERT INTO CfgLinkView (UniqueKey, LinkType, Title, Description, "
                           "ShortCut, StoredProcName, Enabled) VALUES (:Key, :Type, :Title, 'About', "
                           "'Ctrl+1', :Procedure, 1)"),
            {{QStringLiteral("Key"), QLatin1String(key)},
             {QStringLiteral("Type"), QLatin1String(type)},
             {QStringLiteral("Title"), QLatin1String(title)},
             {QStringLiteral("Procedure"), QLatin1String(procedure)}});
    };
    // V3 has another link type and must not get a page. "Who" is inserted before "Case", so the
    // tab order checked below follows the titles.
    view("V1", "Who", "WhoAsks", "VOLKERY");
    view("V2", "Case", "CaseOnly", "VOLKERY");
    view("V3", "Elsewhere", "CaseOnly", "OTHER");
    // The owner must be declared before its child page control. Locals are destroyed in reverse,
    // so the child leaves first; the other way round the owner would try to delete an object on
    // the stack.
    QWidget owner;
    ui::PageControl pages(&owner);
    QMenu menu;
    TTvMSLinkViewerList viewers;
    viewers.AddLinkViewers(&owner, database_, QStringLiteral("VOLKERY"));
    std::vector<TTvLinkViewTabSheet*> sheets;
    // The three numbers are the images for high priority, for records and for no records, in that
    // order.
    CreateLinkViewTabSheets(pages, viewers, &menu, TTvLinkViewNoRecordsAction::lvrNone, &sheets,
                            TTvLinkViewNoAccessAction::lvnDisablePage, 1, 2, 3);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(pages.Caption(sheets[0]), QStringLiteral("Case"));
    EXPECT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[1]->shortcut(), QKeySequence(QStringLiteral("Ctrl+1")));
    // The second call finds every viewer placed.
    CreateLinkViewTabSheets(pages, viewers, nullptr, TTvLinkViewNoRecordsAction::lvrNone, nullptr,
                            TTvLinkViewNoAccessAction::lvnNone, -1, -1, -1);
    EXPECT_EQ(pages.PageCount(), 2);

    viewers.SetParamValue(QStringLiteral("OffenseNo"), QStringLiteral("SO26OFF000001"), true);
    try {
        // Who accepts PerNo but Case does not, so insisting on it for the whole list fails, and
        // the message names the viewer that lacks the parameter.
        viewers.SetParamValue(QStringLiteral("PerNo"), QStringLiteral("00100"), true);
        ADD_FAILURE() << "accepted";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Link viewer \"Case\": "))) << e.Message().toStdString();
    }
    for (int i = 0; i < viewers.Count(); ++i)
        viewers.GetItem(i)->SetParamValue(QStringLiteral("PerNo"), QStringLiteral("00100"), false);
    viewers.SetParamValue(QStringLiteral("UserName"), QStringLiteral("ADMIN"), false);
    viewers.UpdateStatus();
    // Case reported no records and gets image 3; Who reported one and gets image 2.
    EXPECT_EQ(pages.ImageIndex(sheets[0]), 3);
    EXPECT_EQ(pages.ImageIndex(sheets[1]), 2);

    owner.show();
    // Showing a page makes its viewer active and so loads its rows; the viewer on the other page
    // stays inactive.
    pages.SetActivePage(sheets[1]);
    EXPECT_TRUE(sheets[1]->LinkViewer().Active());
    EXPECT_FALSE(sheets[0]->LinkViewer().Active());
    const TTvLinkViewModel& who = *sheets[1]->LinkViewer().Grid()->Model();
    ASSERT_EQ(who.rowCount(), 1);
    // The row holds what the procedure received, so all three values, however they were set, did
    // reach it.
    EXPECT_EQ(who.Value(0, QStringLiteral("OffenseNo")).toString(), QStringLiteral("SO26OFF000001"));
    EXPECT_EQ(who.Value(0, QStringLiteral("PerNo")).toString(), QStringLiteral("00100"));
    EXPECT_EQ(who.Value(0, QStringLiteral("UserName")).toString(), QStringLiteral("ADMIN"));
    // The menu item asks the page control first, which may refuse.
    bool allow = false;
    // The handler reads the flag by reference when the change is asked for, so the test can refuse
    // the first attempt and allow the second without connecting again.
    QObject::connect(&pages, &ui::PageControl::Changing, [&](bool& AllowChange) { AllowChange = allow; });
    menu.actions()[0]->trigger();
    EXPECT_EQ(pages.ActivePage(), sheets[1]);
    allow = true;
    menu.actions()[0]->trigger();
    // Once allowed, the change makes the old page's viewer inactive and the new page's active.
    EXPECT_EQ(pages.ActivePage(), sheets[0]);
    EXPECT_FALSE(sheets[1]->LinkViewer().Active());
    EXPECT_TRUE(sheets[0]->LinkViewer().Active());
    // A value set through the list is also kept in its shared properties, even though the Case
    // viewer has no such parameter.
    EXPECT_EQ(viewers.SharedProperties()->value(QStringLiteral("UserName")).toString(), QStringLiteral("ADMIN"));
}

namespace {

// The demo's viewers for the stolen-vehicle report, as a user sees them.
class DemoLinkViewerTest : public ::testing::Test {
protected:
    DemoLinkViewerTest() {
        if (!FindLinkViewCommandClass(QStringLiteral("ExecuteCmdLine"))) RegisterLinkViewCommands();
        // The case is found by its description, so the tests do not depend on the number the demo
        // data gives it. Padding from the column is trimmed before the number is used as a
        // parameter.
        number_ = site_.Value(QStringLiteral("OFFENSE"),
                              QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFDESC = 'Stolen vehicle'"))
                      .toString()
                      .trimmed();
    }
    // The four viewers with the case editor's parameters set for a user.
    void Load(const QString& perNo, const QString& userName) {
        // The viewers must be in the list before parameters are set, since these are handed to the
        // viewers present. Case number and person number are insisted on, so all viewers of this
        // link type have to accept them. The user name goes into the shared properties directly.
        // UpdateStatus comes last because it needs all these values.
        viewers_.AddLinkViewers(&owner_, database_, QStringLiteral("VOLKERY"));
        viewers_.SetParamValue(QStringLiteral("OffenseNo"), number_, true);
        viewers_.SetParamValue(QStringLiteral("PerNo"), perNo, true);
        viewers_.SharedProperties()->insert(QStringLiteral("UserName"), userName);
        viewers_.UpdateStatus();
    }
    TTvMSLinkViewer& Viewer(int i) { return *viewers_.GetItem(i); }

    test::DemoSite site_;
    test::ScopedProgramFile program_{site_.Root() + QStringLiteral("/Tervala.App/offense")};
    std::unique_ptr<db::Connection> connection_ = site_.Connect(QStringLiteral("OFFENSE"));
    db::Database database_{*connection_};
    QWidget owner_;
    TTvMSLinkViewerList viewers_;
    QString number_;
};

}  // namespace

TEST_F(DemoLinkViewerTest, TheStolenVehicleShowsItsArrestsCallDocumentsAndNeighbours) {
    connection_->CheckSiteProcedures();
    Load(QStringLiteral("00100"), QStringLiteral("ADMIN"));
    ASSERT_EQ(viewers_.Count(), 4);
    QStringList titles;
    for (int i = 0; i < 4; ++i) titles << Viewer(i).Title();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Arrest Reports"), QStringLiteral("CAD Call"),
                                   QStringLiteral("Case Documents"),
                                   QStringLiteral("Reports at this Address")}));
    for (int i = 0; i < 4; ++i) EXPECT_GT(Viewer(i).RecordCount(), 0) << i;
    // The defaults passed here, 0 and then false, would fail the checks, so a pass means that the
    // procedure really set both outputs.
    EXPECT_GT(Viewer(3).GetIntParam(QStringLiteral("HighPriorityRecords"), 0, true), 0);
    EXPECT_TRUE(Viewer(3).GetBoolParam(QStringLiteral("UserHasAccess"), false, true));

    TTvMSLinkViewer& arrests = Viewer(0);
    arrests.SetActive(true);
    TTvLinkViewGrid& grid = *arrests.Grid();
    ASSERT_GE(grid.Model()->rowCount(), 1);
    grid.expand(grid.Model()->index(0, 0));
    // Columns are found by caption, so the test does not depend on their order in the procedure's
    // result.
    EXPECT_EQ(grid.Model()->index(0, grid.Model()->ColumnOf(QStringLiteral("Last Name"))).data(),
              QStringLiteral("HARLAN"));
    auto* charges = qobject_cast<QTableView*>(grid.DetailTabs(0)->widget(0));
    EXPECT_EQ(charges->model()->rowCount(), 2);
    EXPECT_FALSE(grid.Model()->index(0, grid.Model()->ColumnOf(QStringLiteral("ArrestType")))
                     .data(Qt::DecorationRole).value<QIcon>().isNull());

    // The call's details and the probable cause are texts.
    QStringList shown;
    test::ScopedModalHandler viewer(QStringLiteral("TfrmTextViewer"), [&](QDialog& form) {
        shown << form.findChild<QPlainTextEdit*>(QStringLiteral("edtText"))->toPlainText();
        return static_cast<int>(QDialog::Accepted);
    });
    // The command takes its values from the grid's current row, so a row has to be chosen before
    // the command runs.
    grid.setCurrentIndex(grid.Model()->index(0, 0));
    arrests.CommandList().DefaultCommand()->Execute();
    TTvMSLinkViewer& call = Viewer(1);
    call.SetActive(true);
    call.Grid()->setCurrentIndex(call.Grid()->Model()->index(0, 0));
    call.CommandList().First()->Execute();
    // One text came from each of the two commands, in the order they were run; the checks below
    // rely on that order.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("green pickup"))) << shown[0].toStdString();
    EXPECT_TRUE(shown[1].contains(QStringLiteral("MAIN ST"))) << shown[1].toStdString();
}

TEST_F(DemoLinkViewerTest, TheDeputyMayNotSeeReportsAtTheAddress) {
    Load(QStringLiteral("00400"), QStringLiteral("DEPUTY"));
    // The default is true this time, so the false result has to come from the procedure. No
    // records are counted either, so the deputy does not learn that there are any.
    EXPECT_FALSE(Viewer(3).GetBoolParam(QStringLiteral("UserHasAccess"), true, true));
    EXPECT_EQ(Viewer(3).RecordCount(), 0);
}

TEST_F(DemoLinkViewerTest, TheTabSheetsOfAPlainPageControlFollowTheUser) {
    for (const auto& [perNo, userName] : {std::pair{"00100", "ADMIN"}, std::pair{"00400", "DEPUTY"}}) {
        SCOPED_TRACE(userName);
        QWidget window;
        window.resize(900, 420);
        ui::PageControl pages(&window);
        pages.resize(900, 420);
        const QList<QIcon> images = LinkViewRecordImages();
        ASSERT_EQ(images.size(), 3);
        pages.SetImages(images);
        QMenu menu;
        // Starts with an empty list for each user; otherwise the second Load would add its viewers
        // to those of the first user.
        viewers_ = TTvMSLinkViewerList();
        Load(QLatin1String(perNo), QLatin1String(userName));
        std::vector<TTvLinkViewTabSheet*> sheets;
        CreateLinkViewTabSheets(pages, viewers_, &menu, TTvLinkViewNoRecordsAction::lvrNone, &sheets,
                                TTvLinkViewNoAccessAction::lvnDisablePage, 2, 1, 0);
        // Load updated the status before the sheets existed, so it is done again to bring the new
        // tabs in line.
        viewers_.UpdateStatus();
        ASSERT_EQ(sheets.size(), 4u);
        const bool admin = QLatin1String(userName) == QLatin1String("ADMIN");
        EXPECT_EQ(sheets[3]->isEnabled(), admin);
        // The images were passed as 2 for high priority, 1 for records and 0 for none. The
        // administrator has high-priority records in the last viewer, the deputy gets none.
        EXPECT_EQ(pages.ImageIndex(sheets[3]), admin ? 2 : 0);
        EXPECT_EQ(pages.ImageIndex(sheets[1]), 1);
        // The tab draws the high-priority image for those who may see the
        // reports at the address, the no-records image for the others.
        const QTabBar& tabs = *pages.findChild<QTabBar*>();
        EXPECT_FALSE(tabs.tabIcon(3).isNull());
        // Copies of an icon share its cache key, so equal keys show that the tab draws this very
        // image and not merely some icon.
        EXPECT_EQ(tabs.tabIcon(3).cacheKey(), images[admin ? 2 : 0].cacheKey());
        EXPECT_EQ(tabs.tabIcon(1).cacheKey(), images[1].cacheKey());
        // The pictures are taken just for the administrator, who can open all four pages.
        if (!admin) continue;
        window.show();
        for (int i = 0; i < 4; ++i) {
            // Each page has to be active before its picture is taken, as the viewer loads its rows
            // at that point. The first also gets its top row expanded so that the detail level is
            // in the picture.
            pages.SetActivePage(sheets[i]);
            TTvLinkViewGrid& grid = *sheets[i]->LinkViewer().Grid();
            if (i == 0) grid.expand(grid.Model()->index(0, 0));
            test::SaveGrab(window, QStringLiteral("linkview-volkery-%1").arg(i));
        }
        pages.SetActivePage(sheets[0]);
        sheets[0]->LinkViewer().ShowIconLegend();
        test::SaveGrab(*sheets[0]->LinkViewer().IconLegend(), QStringLiteral("linkview-legend"));
    }
}

TEST_F(DemoLinkViewerTest, CaseDocumentsOpenAFileAndAnswerAnEmptyOne) {
    // The desktop works in the temporary tree, so the tree is declared first and removed last.
    test::TempTree tree;
    test::FakeDesktop desktop(tree.Path());
    test::ScriptedDialogs dialogs;
    Load(QStringLiteral("00100"), QStringLiteral("ADMIN"));
    TTvMSLinkViewer& documents = Viewer(2);
    documents.SetActive(true);
    TTvLinkViewGrid& grid = *documents.Grid();
    // Makes the row with the given file name current, which is the row the command then works on.
    // If no row matches, the previous one stays current and the checks that follow fail.
    const auto select = [&](const QString& file) {
        for (int row = 0; row < grid.Model()->rowCount(); ++row)
            if (grid.Model()->Value(row, QStringLiteral("File Name")).toString() == file)
                grid.setCurrentIndex(grid.Model()->index(row, 0));
    };
    select(QStringLiteral("statement.txt"));
    documents.CommandList().DefaultCommand()->Execute();
    const QStringList opened = desktop.Opened(1);
    ASSERT_EQ(opened.size(), 1);
    // The copy keeps the document's own file name, here from the chosen row; its folder varies and
    // is not compared.
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("/statement.txt"))) << opened[0].toStdString();
    select(QStringLiteral("empty.txt"));
    // A row whose document is empty leads to the configured message with the file's name filled
    // in. It must be announced before Execute, which shows it.
    dialogs.ExpectTask(QStringLiteral("empty.txt holds no data."), static_cast<int>(core::ModalResult::OK));
    documents.CommandList().DefaultCommand()->Execute();
}
