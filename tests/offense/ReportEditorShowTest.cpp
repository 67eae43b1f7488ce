// The report editor's window: opening a report, the caption, the status
// panels, the layouts of the sections and the menus.
#include "foundation/TvSectionPanel.h"
#include "foundation/utRMSEditFlags.h"
#include "offense/dmOffense.h"
#include "offense/utApplicationIdentity.h"
#include "platform/core/DateTime.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupCombo.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <array>
#include <optional>
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSignalSpy>
#include <algorithm>

using test::TestSite;

namespace {

// The tests build the key of this report as K followed by the number, the form Report gives it:
// rows of other tables point at KSO26OFF000001.
const QString Number = QStringLiteral("SO26OFF000001");

// Tests open this report with Open, whose lambda runs while the editor shows, and compare the
// window with what the row and the configuration say. The second argument of Report is a list of
// column assignments written as in SQL.
class ReportEditorShowTest : public test::ReportEditorTest {
protected:
    ReportEditorShowTest() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        Report(Number, QStringLiteral("OFFDESC = 'BURGLARY', OffenseStatus = 8001"));
    }
};

// DoOffense is called directly, since the exception has to reach the test. The modal handler would
// run if the editor were shown, the log count would grow if the attempt were logged, and the
// datasets would be active if they had been opened; all three have to stay as they were.
TEST_F(ReportEditorShowTest, AnUnknownNumberRaisesBeforeAnythingIsShown) {
    TfrmOffenseReport& editor = Editor();
    bool shown = false;
    ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [&shown](QDialog&) {
        shown = true;
        return 0;
    });
    const int logRows =
        site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Log"))
            .toInt();
    try {
        editor.DoOffense(QStringLiteral("SO26OFF999999"), TestSite::UserName);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Offense number 'SO26OFF999999' not found."));
    }
    EXPECT_FALSE(shown);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(dtmOffense->tblOFFENSE.Active());
    EXPECT_FALSE(dtmOffense->tblOFF_PER.Active());
    EXPECT_EQ(site_.Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT COUNT(*) FROM Off_Log"))
                  .toInt(),
              logRows);
}

TEST_F(ReportEditorShowTest, TheCaptionNamesTheReportTheTrimmedLoginAndTheLevel) {
    QString caption;
    Open(Number, [&](TfrmOffenseReport& editor) {
        caption = editor.windowTitle();
        // The objects of later subsystems are absent, and so are their items.
        EXPECT_FALSE(editor.miSaveAs->isEnabled());
        EXPECT_FALSE(editor.actSendAsEmail->isEnabled());
        EXPECT_FALSE(editor.miCustomReports->isEnabled());
        EXPECT_FALSE(editor.actInvestigativeTimeLog->isVisible());
        EXPECT_FALSE(editor.actEnterInvestigativeTime->isVisible());
        EXPECT_FALSE(editor.actValidateEditRules->isVisible());
    });
    // Thirty blanks stand between the number and the user. TESTUSER must appear without padding,
    // and FA is the level granted in the fixture.
    EXPECT_EQ(caption, QStringLiteral("OFFENSE REPORT: ") + Number + QString(30, u' ') +
                           QStringLiteral("[USER: TESTUSER] [FA]"));
}

}  // namespace

namespace {

QColor Background(const QWidget* widget) {
    return widget->palette().color(QPalette::Window);
}

TEST_F(ReportEditorShowTest, TheStatusFlagTakesTheStatusColour) {
    // Just one status gets a configured text, so the colours of the others are checked without
    // one, and the panel must show 'Active' in capitals.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgChoices (GroupID, ChoiceID, LongDescr, Include) "
                                 "VALUES (8, 8001, 'Active', 1)"));
    // An invalid colour means the editor's own background is expected: 9999 is a status with no
    // colour of its own. 8005 is the one case with text that is not black.
    const struct {
        int status;
        QColor back, text;
    } cases[] = {
        {8001, Qt::yellow, Qt::black},
        {8002, Qt::cyan, Qt::black},
        {8003, Qt::green, Qt::black},
        {8004, Qt::magenta, Qt::black},
        {8005, Qt::blue, Qt::yellow},
        {8006, QColor(0xA6, 0xCA, 0xF0), Qt::black},
        {8007, QColor(0xC0, 0xDC, 0xC0), Qt::black},
        {8008, QColor(0x80, 0x80, 0x00), Qt::black},
        {9999, QColor(), Qt::black},
    };
    for (const auto& c : cases) {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET OffenseStatus = :Status"),
                      {{QStringLiteral("Status"), c.status}});
        Open(Number, [&](TfrmOffenseReport& editor) {
            const QColor back =
                c.back.isValid() ? c.back : editor.palette().color(QPalette::Window);
            EXPECT_EQ(Background(editor.pnlOffenseStatus), back) << c.status;
            EXPECT_EQ(editor.pnlOffenseStatus->palette().color(QPalette::WindowText), c.text)
                << c.status;
            if (c.status == 8001) {
                EXPECT_EQ(editor.pnlOffenseStatus->text(), QStringLiteral("ACTIVE"));
            }
        });
    }
}

// The first opening ends with a section still in edit mode and the override set. By the second one
// all of that must be gone, so the test looks at the mode, the edit flag, the highlighted panels,
// the frame and the override, besides the new number.
TEST_F(ReportEditorShowTest, AnotherReportAfterAnOpenSectionStartsInViewMode) {
    Report(QStringLiteral("SO26OFF000002"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(TReportSection::Persons)->trigger();
        ASSERT_TRUE(editor.xbIsEdit);
        dtmOffense->SetUcrOverride(true);
    });
    Open(QStringLiteral("SO26OFF000002"), [&](TfrmOffenseReport& editor) {
        EXPECT_FALSE(editor.xbIsEdit);
        EXPECT_FALSE(editor.EditFlag().Active());
        EXPECT_FALSE(dtmOffense->UcrOverride());
        EXPECT_EQ(hooks_.frame->activePanel, nullptr);
        for (int i = 0; i < ReportSectionCount; ++i)
            EXPECT_FALSE(editor.Panel(static_cast<TReportSection>(i))->Highlighted()) << i;
        EXPECT_FALSE(editor.Panel(TReportSection::Offense)->isEnabled());
        // The first 29 characters are the 16 of the prefix with its blank and the 13 of the
        // number.
        EXPECT_EQ(editor.windowTitle().left(29), QStringLiteral("OFFENSE REPORT: SO26OFF000002"));
        EXPECT_EQ(hooks_.frame->caseNumber, QStringLiteral("SO26OFF000002"));
        EXPECT_EQ(hooks_.cicHelper->reportNumber, QStringLiteral("SO26OFF000002"));
    });
}

// A closed editor's sections leave the data module's datasets alone, which
// other windows reopen; its next showing shows the rows then current and
// the buttons as they are for them.
TEST_F(ReportEditorShowTest, WhatChangedWhileTheEditorWasClosedShowsWhenItShowsAgain) {
    const QString other = QStringLiteral("SO26OFF000002");
    Report(other);
    const auto addPerson = [this](const char* key, const char* code, const char* last) {
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, LNAME) VALUES (:Key, :No, "
                                     ":Report, :Code, :Last)"),
                      {{QStringLiteral("Key"), QLatin1String(key)},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("Report"), u"K"_qs + Number},
                       {QStringLiteral("Code"), QLatin1String(code)},
                       {QStringLiteral("Last"), QLatin1String(last)}});
    };
    const auto button = [](TfrmOffenseReport& editor, const char* name) {
        return editor.findChild<QAbstractButton*>(QLatin1String(name));
    };
    // The grid's rows by last name; the current one is the dataset's.
    const auto shownPersons = [](TfrmOffenseReport& editor) {
        ui::DBGrid& grid = *editor.Grid(TReportSection::Persons);
        const ui::DataSetModel& model = grid.Model();
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, model.ColumnOf(QStringLiteral("CalcLNAME")))
                         .data()
                         .toString()
                         .trimmed();
        // RecNo counts from 1 and grid rows from 0. With no persons the grid's row is -1, so RecNo
        // must then be 0.
        EXPECT_EQ(grid.currentIndex().row(), dtmOffense->tblOFF_PER.RecNo() - 1);
        return names;
    };
    // A person with code V can be viewed but not marked arrested; P2 below has code S, for which
    // both buttons are enabled.
    addPerson("P1", "V", "HARLAN");
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_EQ(shownPersons(editor), QStringList{QStringLiteral("HARLAN")});
        EXPECT_TRUE(button(editor, "btnViewPer")->isEnabled());
        EXPECT_FALSE(button(editor, "btnMarkArrested")->isEnabled());
    });
    // Opening a report without persons empties the grid and disables the button, so that the later
    // showing cannot pass on what was left from the first.
    Open(other, [&](TfrmOffenseReport& editor) {
        EXPECT_EQ(shownPersons(editor), QStringList());
        EXPECT_FALSE(button(editor, "btnViewPer")->isEnabled());
    });

    addPerson("P2", "S", "ROE");
    ui::DBGrid& grid = *Editor().Grid(TReportSection::Persons);
    // Counts resets of the grid's model while the data module opens the first report behind the
    // closed editor. Zero means the grid did not follow the dataset.
    const QSignalSpy resets(&grid.Model(), &QAbstractItemModel::modelReset);
    dtmOffense->SetParamsAndOpenOffense(u"K"_qs + Number);
    EXPECT_EQ(resets.count(), 0);
    Open(Number, [&](TfrmOffenseReport& editor) {
        // The row of ROE is looked up before sorting, because afterwards the index would no longer
        // be a grid row. Sorting spares the test any assumption about the order of the persons.
        QStringList names = shownPersons(editor);
        const qsizetype suspect = names.indexOf(QStringLiteral("ROE"));
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (QStringList{QStringLiteral("HARLAN"), QStringLiteral("ROE")}));
        EXPECT_TRUE(button(editor, "btnViewPer")->isEnabled());
        // Making the row current in the grid has to move the dataset's cursor as well: the key
        // read next must be P2, and the arrest button follows that row.
        grid.setCurrentIndex(grid.Model().index(static_cast<int>(suspect), 1));
        EXPECT_EQ(dtmOffense->tblOFF_PER.FieldByName(QStringLiteral("UNIQUEKEY")).AsString(),
                  QStringLiteral("P2"));
        EXPECT_TRUE(button(editor, "btnMarkArrested")->isEnabled());
    });
}

// The header's bound controls leave the report's row alone while the editor
// is closed; the status panel, which reads the status control, shows the row
// as it stands meanwhile, and the next showing shows the row then current.
TEST_F(ReportEditorShowTest, TheHeaderShowsTheReportOpenedWhileTheEditorWasClosed) {
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgChoices (GroupID, ChoiceID, LongDescr, Include) "
                                 "VALUES (8, 8001, 'Active', 1), (8, 8002, 'Inactive', 1)"));
    const QString other = QStringLiteral("SO26OFF000002");
    Report(other, QStringLiteral("OC_STREET = 'ELM', OFFDESC = 'THEFT', OffenseStatus = 8002"));
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Offense SET OC_STREET = 'MAIN' WHERE OFFENSENO = :No"),
                  {{QStringLiteral("No"), Number}});
    const auto header = [](TfrmOffenseReport& editor) {
        ui::FieldDataLink::ShowCurrent(*editor.dlcbOffenseStatus);
        return QStringList{
            editor.findChild<ui::DBEdit*>(QStringLiteral("edtOC_STREET"))->text().trimmed(),
            editor.dlcbOffenseStatus->currentText(), editor.pnlOffenseStatus->text()};
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_EQ(header(editor), (QStringList{"MAIN", "Active", "ACTIVE"}));
    });

    // This opens another report behind the closed editor. The panel is checked at once, before any
    // showing; the street box and the combo are checked in the next one.
    dtmOffense->SetParamsAndOpenOffense(u"K"_qs + other);
    EXPECT_EQ(Editor().pnlOffenseStatus->text(), QStringLiteral("INACTIVE"));
    Open(other, [&](TfrmOffenseReport& editor) {
        EXPECT_EQ(header(editor), (QStringList{"ELM", "Inactive", "INACTIVE"}));
    });
}

// The review labels and the charge columns follow the agency's reporting.
void ExpectReviewLayout(TfrmOffenseReport& editor, bool nibrs) {
    const ui::DataSetModel& charges = editor.Grid(TReportSection::Charges)->Model();
    QStringList titles;
    for (int i = 0; i < charges.columnCount(); ++i)
        titles << charges.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles.contains(QStringLiteral("NIBRS")), nibrs);
    EXPECT_EQ(titles.contains(QStringLiteral("UCR")), !nibrs);
    EXPECT_EQ(editor.lblUCRReviewed->text(),
              nibrs ? QStringLiteral("NIBRS Reviewed:") : QStringLiteral("UCR Reviewed:"));
    EXPECT_EQ(editor.actUCRReview->text(),
              nibrs ? QStringLiteral("NIBRS Review") : QStringLiteral("UC&R Review"));
    // isVisibleTo asks whether the combo would show if the editor did, so the result does not
    // depend on the window being on screen.
    EXPECT_EQ(editor.dlcbCircumstances->isVisibleTo(&editor), !nibrs);
    // Compares two truth values: the first marked label is black under NIBRS and some other colour
    // under UCR.
    EXPECT_EQ(editor.UcrMarked.front()->palette().color(QPalette::Active, QPalette::WindowText) ==
                  Qt::black,
              nibrs);
}

TEST_F(ReportEditorShowTest, AnAgencyReportingNibrsShowsTheNibrsLayout) {
    Open(Number, [&](TfrmOffenseReport& editor) { ExpectReviewLayout(editor, true); });
}

TEST_F(ReportEditorShowTest, AnAgencyReportingUcrShowsTheUcrLayout) {
    // Set before the opening, which is when the layout has to be chosen; the test above runs on
    // the site's default, with no setting of its own.
    site_.Execute(QStringLiteral("CFG"), QStringLiteral("UPDATE CFGAGNCY SET UseNIBRS = 0"));
    Open(Number, [&](TfrmOffenseReport& editor) { ExpectReviewLayout(editor, false); });
}

// Each showing reads the check-out afresh: another user's check-out, or a
// laptop's begun within the window, shows the next opening in view mode.
TEST_F(ReportEditorShowTest, ACheckedOutReportShowsTheViewLayout) {
    // The clock is set to noon so that the ages in the table are exact. Dates count in days and a
    // day has 1440 minutes: 9 minutes are 0.00625 of a day, which gives 11:51.
    const test::ScopedClock clock(EncodeDate(2026, 3, 13) + EncodeTime(12, 0, 0, 0));
    const auto minutesAgo = [](int minutes) {
        return DateTimeToQDateTime(Now() - minutes / 1440.0);
    };
    // Neighbouring cases alternate between free and checked out, so each opening has to switch the
    // menu, button texts and actions back as well as over. The limit for a laptop lies between the
    // 9 and 11 minutes tried here.
    const struct {
        const char* name;
        const char* assignments;
        QVariant pending;
        bool checkedOut;
    } cases[] = {
        {"not checked out", "CHECKEDOUT = 0", QVariant(), false},
        {"checked out", "CHECKEDOUT = 1", QVariant(), true},
        {"not checked out again", "CHECKEDOUT = 0", QVariant(), false},
        {"a laptop's check-out begun 9 minutes ago", "CHECKEDOUT = 0", minutesAgo(9), true},
        {"a laptop's check-out begun 11 minutes ago", "CHECKEDOUT = 0", minutesAgo(11), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user and date of a check-out are set in every case, free ones included, so they
        // alone must not count as a check-out.
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("UPDATE Offense SET CHECKEDOUTUSER = '00100', CHECKEDOUTON = "
                                     "'2026-01-05', CheckedOutPending = :Pending, ") +
                          QLatin1String(c.assignments),
                      {{QStringLiteral("Pending"), c.pending}});
        const bool checkedOut = c.checkedOut;
        Open(Number, [&](TfrmOffenseReport& editor) {
            EXPECT_EQ(editor.mnuEdit->title(),
                      checkedOut ? QStringLiteral("&View") : QStringLiteral("&Edit"));
            // In view mode the persons' button reads as after a section was left;
            // the charges' stays as its section gives it.
            EXPECT_EQ(editor.findChild<QAbstractButton*>(QStringLiteral("btnViewPer"))->text(),
                      checkedOut ? QStringLiteral("&View") : QStringLiteral("Edit/View"));
            EXPECT_EQ(editor.findChild<QAbstractButton*>(QStringLiteral("btnViewCharge"))->text(),
                      checkedOut ? QStringLiteral("&View") : QStringLiteral("Edit/&View"));
            EXPECT_EQ(editor.actQuitEditing->isVisible(), !checkedOut);
            EXPECT_EQ(editor.actUndoCheckOut->isVisible(), checkedOut);
            EXPECT_EQ(editor.actCheckOutStatus->isVisible(), checkedOut);
        });
    }
}

// The person buttons ask whether the report is checked out at each move:
// a check-out another connection writes, or takes back, shows at the next.
TEST_F(ReportEditorShowTest, ThePersonButtonsFollowACheckOutAnotherConnectionWrites) {
    // Both persons have code S, so the arrest button depends on the check-out alone while the
    // cursor moves between them.
    for (const char* person : {"P1", "P2"})
        site_.Execute(QStringLiteral("OFFENSE"),
                      QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                     "OffenseReportUniqueFKey, CODE, LNAME) VALUES (:Key, :No, "
                                     ":Report, 'S', :Key)"),
                      {{QStringLiteral("Key"), QLatin1String(person)},
                       {QStringLiteral("No"), Number},
                       {QStringLiteral("Report"), u"K"_qs + Number}});
    Open(Number, [&](TfrmOffenseReport& editor) {
        const auto* markArrested =
            editor.findChild<QAbstractButton*>(QStringLiteral("btnMarkArrested"));
        db::Query& persons = dtmOffense->tblOFF_PER;
        // With two rows, going to the next from row 1 and to the first from row 2 makes every call
        // a real move; calling Next on the last row would leave the cursor there.
        const auto move = [&persons] {
            if (persons.RecNo() == 1)
                persons.Next();
            else
                persons.First();
        };
        EXPECT_TRUE(markArrested->isEnabled());
        const struct {
            const char* name;
            const char* checkedOut;
            bool enabled;
        } cases[] = {
            {"checked out", "1", false},
            {"checked out still", "1", false},
            {"checked in", "0", true},
            {"checked out again", "1", false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The editor is not told of this update and the person rows are not opened again, so
            // the button has to learn of the check-out from the database during the move.
            site_.Execute(QStringLiteral("OFFENSE"),
                          QStringLiteral("UPDATE Offense SET CHECKEDOUT = ") +
                              QLatin1String(c.checkedOut));
            move();
            EXPECT_EQ(markArrested->isEnabled(), c.enabled);
        }
    });
}

// The report's own row gives the key and the number, blank-padded as it
// holds it, by which the other rows are read.
TEST_F(ReportEditorShowTest, ANumberWithTrailingBlanksOpensTheReportAndItsRows) {
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, "
                                 "OffenseReportUniqueFKey, NARRATIVE) VALUES ('N1', :No, :Key, "
                                 "'Arrived.')"),
                  {{QStringLiteral("No"), Number}, {QStringLiteral("Key"), u"K"_qs + Number}});
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                 "OffenseReportUniqueFKey, LNAME) VALUES ('P1', :No, :Key, "
                                 "'HARLAN')"),
                  {{QStringLiteral("No"), Number}, {QStringLiteral("Key"), u"K"_qs + Number}});
    // The number is tried as it is, 13 characters, and with two blanks added, 15. The sizes mark
    // the pass in a failure message, where the blanks would be hard to see.
    for (const QString& number : {Number, Number + QStringLiteral("  ")}) {
        SCOPED_TRACE(number.size());
        Open(number, [&](TfrmOffenseReport& editor) {
            TdtmOffense& m = *dtmOffense;
            EXPECT_EQ(editor.xsOffNo(), Number);
            EXPECT_EQ(m.tblOFFENSE.RecordCount(), 1);
            // The two are compared untrimmed. If the parameter kept the number as typed instead of
            // as the row holds it, the padding could differ here while the trimmed number still
            // matched.
            EXPECT_EQ(m.tblOFFENSE.ParamByName(QStringLiteral("OffenseNo")).Value().toString(),
                      m.tblOFFENSE.FieldByName(QStringLiteral("OFFENSENO")).Value().toString());
            EXPECT_EQ(m.tblOFF_NAR.RecordCount(), 1);
            EXPECT_EQ(m.tblOFF_PER.RecordCount(), 1);
            EXPECT_TRUE(editor.windowTitle().startsWith(u"OFFENSE REPORT: "_qs + Number + u' '));
        });
    }
}

TEST_F(ReportEditorShowTest, HiddenSectionsCloseUpThePage) {
    // Two sections are hidden by a setting. The vessel sections are expected hidden too although
    // nothing is set for them here.
    for (const char* id : {"SRR", "Domestic Violence"})
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, VariableId, "
                                     "VariableValue) VALUES (:Id, 'RMS_SectionCfg', :Id, 'False')"),
                      {{QStringLiteral("Id"), QLatin1String(id)}});
    Open(Number, [&](TfrmOffenseReport& editor) {
        int shown = 0;
        for (int i = 0; i < ReportSectionCount; ++i) {
            const auto section = static_cast<TReportSection>(i);
            const bool hidden =
                section == TReportSection::SRR || section == TReportSection::DVSupplements ||
                section == TReportSection::Vessels || section == TReportSection::VesselCharges;
            TTvSectionPanel* panel = editor.Panel(section);
            EXPECT_EQ(panel->isVisibleTo(editor.sbMainContents), !hidden) << i;
            EXPECT_EQ(editor.EditAction(section)->isVisible(), !hidden) << i;
            if (!hidden) shown += panel->height();
        }
        for (TCaseEditSheet sheet : {TCaseEditSheet::tsSRR, TCaseEditSheet::tsDVSupplements,
                                     TCaseEditSheet::tsVessels, TCaseEditSheet::tsVesselOffenses})
            EXPECT_FALSE(hooks_.frame->tabVisible.at(sheet));
        // The page's height must equal the sum of the heights of the visible panels, so a hidden
        // section may leave neither its own height nor a gap.
        EXPECT_EQ(editor.sbMainContents->layout()->sizeHint().height(), shown);
    });
}

// The crime-information-center columns draw the center's picture for an
// entered item and nothing for another (a person not entered: index -1),
// never the image index.
TEST_F(ReportEditorShowTest, TheCICColumnsShowPicturesNotIndexes) {
    // Number and key are copied from the report's own row, so the person is tied to it without
    // building either by hand.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, "
                                 "OffenseReportUniqueFKey, CODE, LNAME) SELECT 'PER1', OFFENSENO, "
                                 "UNIQUEKEY, 'V', 'DOE' FROM Offense"));
    Open(Number, [&](TfrmOffenseReport& editor) {
        for (TReportSection section : {TReportSection::Persons, TReportSection::Vehicles,
                                       TReportSection::Vessels, TReportSection::Property}) {
            ui::DBGrid* grid = editor.Grid(section);
            const int column = grid->Model().ColumnOf(QStringLiteral("EnteredInCICImageIndex"));
            ASSERT_GE(column, 0) << static_cast<int>(section);
            EXPECT_TRUE(grid->Model().Columns()[column].images) << static_cast<int>(section);
            // Equal cache keys mean that grid and editor share the same picture, which needs no
            // comparison of pixels.
            EXPECT_EQ(grid->Model().Images().value(1).cacheKey(),
                      editor.imgCICGrid.value(1).cacheKey())
                << static_cast<int>(section);
        }
        ui::DBGrid* persons = editor.Grid(TReportSection::Persons);
        const QModelIndex cell = persons->Model().index(
            0, persons->Model().ColumnOf(QStringLiteral("EnteredInCICImageIndex")));
        EXPECT_EQ(cell.data().toInt(), -1);
    });
}

// A print library bridge over files of the test: only the comprehensive one exists.
class TestReportOutput : public IReportOutput {
public:
    explicit TestReportOutput(QString folder) : folder_(std::move(folder)) {}
    // Joins the folder of the test and the bare file name set before it, so
    // OffPrintComprehensive.dll becomes a path inside that folder. A library counts as present
    // when a file is there.
    QString LibraryFileName() const override { return folder_ + u'/' + name_; }
    void SetLibraryFileName(const QString& AValue) override { name_ = AValue; }
    // From here to SaveToPDF the calls do nothing: the tests look at the menu items and do not
    // print.
    void SetEnabled(bool) override {}
    void SetUserName(const QString&) override {}
    void SetIsCopy(bool) override {}
    void SetReportNumber(const QString&) override {}
    void SetUsePreviewer(bool) override {}
    void Preview() override {}
    void Print() override {}
    void SaveToPDF(const QString&) override {}

private:
    QString folder_;
    QString name_;
};

TEST_F(ReportEditorShowTest, WithoutPrintLibrariesNothingPrints) {
    // Points at an object the editor comes to own: the address is taken before the unique_ptr is
    // moved out. It is read after Open returns, so the owner has to keep the export beyond the
    // closing of the window.
    test::RecordingCaseExport* exporter = nullptr;
    CreateCaseExport.Install([&exporter](TTvSQLDatabase&, QWidget*) {
        auto made = std::make_unique<test::RecordingCaseExport>();
        exporter = made.get();
        return std::unique_ptr<ICaseExport>(std::move(made));
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_FALSE(editor.miPrintPreview->isEnabled());
        EXPECT_FALSE(editor.miPrint->isEnabled());
        for (QAction* item : editor.miPreviewReports)
            EXPECT_FALSE(item->isVisible());
        for (QAction* item : editor.miPrintReports)
            EXPECT_FALSE(item->isVisible());
        EXPECT_EQ(editor.miPrintPreview->defaultAction(), nullptr);
        EXPECT_FALSE(editor.miCustomReports->isEnabled());
        // Save As depends on the export, which is installed here, and not on the print libraries.
        // In the caption test, with no export installed, it is disabled.
        EXPECT_TRUE(editor.miSaveAs->isEnabled());
    });
    ASSERT_NE(exporter, nullptr);
    EXPECT_EQ(exporter->offenseReport, nullptr);
    EXPECT_EQ(exporter->offenseNumber, Number);
}

// One row of what the export includes: the variation, the user's level for
// running subject-resistance reports and the case module's attachments level.
struct ExportFlagsCase {
    // Chooses the application identity: volkery when true, offense when false. The RUN grant for
    // VOLKERY goes with it.
    bool volkery;
    const char* srrRun;                         // none: no grant
    std::optional<TTvAccessLevel> attachments;  // none: no case module
    // The second is true in all the cases below. The first goes with the identity, the third with
    // srrRun at LA or FA, and the fourth with the attachments level at salLimited or salFull.
    std::array<bool, 4> flags;
};

class ReportEditorExportFlagsTest : public ReportEditorShowTest,
                                    public ::testing::WithParamInterface<ExportFlagsCase> {
protected:
    // The data module installed by the test refers to its local variables, which are gone when the
    // body ends. Putting back a function that returns null, and the offense identity, keeps the
    // next test from reaching them.
    ~ReportEditorExportFlagsTest() override {
        VolkeryDataModule.Install([]() -> ICaseDataModule* { return nullptr; });
        ConfigureApplicationIdentity(QStringLiteral("offense"), {});
    }
};

TEST_P(ReportEditorExportFlagsTest, TheExportIncludesWhatTheVariationAndTheUsersLevelsAllow) {
    const ExportFlagsCase& c = GetParam();
    test::RecordingCaseDataModule cases;
    test::RecordingCaseExport* exporter = nullptr;
    CreateCaseExport.Install([&exporter](TTvSQLDatabase&, QWidget*) {
        auto made = std::make_unique<test::RecordingCaseExport>();
        exporter = made.get();
        return std::unique_ptr<ICaseExport>(std::move(made));
    });
    ConfigureApplicationIdentity(c.volkery ? QStringLiteral("volkery") : QStringLiteral("offense"),
                                 {});
    if (c.volkery) Grant(QStringLiteral("RUN"), QStringLiteral("FA"), QStringLiteral("VOLKERY"));
    if (c.srrRun) Grant(QStringLiteral("RUN"), QLatin1String(c.srrRun), QStringLiteral("SRR"));
    if (c.attachments) cases.levels[QStringLiteral("ATTACHMENTS")] = *c.attachments;
    // Null means there is no case module at all, which is a different case from a module that
    // reports salNone.
    VolkeryDataModule.Install(
        [&cases, &c]() -> ICaseDataModule* { return c.attachments ? &cases : nullptr; });
    // Opening alone fills the export's flags, so the body has nothing to do. Identity, grants and
    // module have to be in place before it.
    Open(Number, [](TfrmOffenseReport&) {});
    ASSERT_NE(exporter, nullptr);
    // The dispatch call, supplements, subject resistance, case attachments.
    EXPECT_EQ(exporter->flags, c.flags);
}

// In the third row the user has the variation but neither level, so the first two flags alone are
// true. The fourth and fifth show that limited levels include as much as full ones.
INSTANTIATE_TEST_SUITE_P(
    Levels, ReportEditorExportFlagsTest,
    ::testing::Values(
        ExportFlagsCase{false, nullptr, std::nullopt, {false, true, false, false}},
        ExportFlagsCase{false, "FA", std::nullopt, {false, true, true, false}},
        ExportFlagsCase{true, "XX", TTvAccessLevel::salNone, {true, true, false, false}},
        ExportFlagsCase{true, "LA", TTvAccessLevel::salLimited, {true, true, true, true}},
        ExportFlagsCase{true, "FA", TTvAccessLevel::salFull, {true, true, true, true}}));

TEST_F(ReportEditorShowTest, OnlyTheComprehensiveLibraryTakesTheDefaultKeys) {
    const QString folder = site_.Root() + QStringLiteral("/Lib");
    QDir().mkpath(folder);
    // An empty file is enough, as its presence is what counts. Opening it for writing creates it,
    // and that must happen before Open, when the editor decides which items to show.
    QFile library(folder + QStringLiteral("/OffPrintComprehensive.dll"));
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.close();
    // The folder is captured by value because the factory may stay installed after this function
    // has returned.
    CreateReportOutput.Install([folder] { return std::make_unique<TestReportOutput>(folder); });
    test::RecordingCaseExport* exporter = nullptr;
    CreateCaseExport.Install([&exporter](TTvSQLDatabase&, QWidget*) {
        auto made = std::make_unique<test::RecordingCaseExport>();
        exporter = made.get();
        return std::unique_ptr<ICaseExport>(std::move(made));
    });
    Open(Number, [&](TfrmOffenseReport& editor) {
        EXPECT_TRUE(editor.miPrintPreview->isEnabled());
        EXPECT_TRUE(editor.miPrint->isEnabled());
        for (int i = 0; i < 4; ++i) {
            // Index 1 is the comprehensive library in both lists; the other three have no file and
            // stay hidden.
            EXPECT_EQ(editor.miPreviewReports[i]->isVisible(), i == 1) << i;
            EXPECT_EQ(editor.miPrintReports[i]->isVisible(), i == 1) << i;
        }
        // With one library present its items become the default actions of both menus and take the
        // keys, Ctrl+R for the preview and Ctrl+P for printing.
        EXPECT_EQ(editor.miPrintPreview->defaultAction(), editor.miPreviewReports[1]);
        EXPECT_EQ(editor.miPreviewReports[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        EXPECT_EQ(editor.miPrint->defaultAction(), editor.miPrintReports[1]);
        EXPECT_EQ(editor.miPrintReports[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        ASSERT_NE(exporter, nullptr);
        EXPECT_EQ(exporter->offenseReport, editor.ReportOutputs()[1].get());
        // Needed beside the comparison above, which would also hold if both pointers were null.
        EXPECT_NE(exporter->offenseReport, nullptr);
    });
}

}  // namespace
