/*
 * Prints a seeded report through the print libraries and checks the resulting PDF text against
 * golden files, user rights and the values in the rows. A test first changes rows through Run,
 * then calls Print, which drives a TtvReportOutput into a new file, or Printed, which also evens
 * out the blanks for searching. The seeding time and the clock are both fixed, so that dates come
 * out alike on each run. The access module is shared through the global dtmAccess and has to be
 * remade after rights change. The last test opens a preview instead and checks its window from
 * inside a modal handler.
 */
#include "documents/utReportOutput.h"
#include "tests/support/TestEnvironment.h"
#include "foundation/dmAccess.h"
#include "involvements/utLibraryHost.h"
#include "offense/utSectionVisibility.h"
#include "platform/core/DateTime.h"
#include "site/DemoSeed.h"
#include "tests/documents/OutputSite.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScreen>

// The print libraries over the demo's stolen vehicle: what each layout prints
// (its golden text), what each user's copy holds, the report's own stamps and
// codes, and the preview's window.

namespace {

using test::PdfText;

// The demo made at a fixed time, so that its dates and numbers print alike
// on every run.
const QDateTime DemoMade(QDate(2026, 3, 10), QTime(14, 30), Qt::UTC);

// The seeding function is handed to the base class and works in the folder it is given. It reads
// DemoMade, which is ready by then because namespace-scope objects are initialised before the
// tests start.
class FixedDemoSite : public test::TestSite {
public:
    FixedDemoSite()
        : TestSite(QStringLiteral("printdemo"), [](const QString& folder) {
              site::SeedDemo(server::SiteFolder(folder), server::CreateSite(folder, QString()),
                             DemoMade);
          }) {}
};

// Base names without a suffix: the fixture adds .so to place the files, and Print adds .dll to ask
// for them.
const char* const PrintLibraries[] = {"OffenseReportPrint", "OffPrintDetailed",
                                      "OffPrintComprehensive", "OffPrintDetailedLegacy",
                                      "OffPrintComprehensiveLegacy"};

class PrintedReportTest : public test::MastCfgFixture<FixedDemoSite> {
protected:
    PrintedReportTest() {
        SetProgramLibraryHost(LibraryHost());
        for (const char* name : PrintLibraries)
            test::PlaceLibrary(test::BuildPath(TEST_OUTPUT_DIR "/") + QLatin1String(name) +
                                   QStringLiteral(".so"),
                               QLatin1String(name) + QStringLiteral(".so"));
        // The number is looked up by the offense's description rather than written here, so it
        // follows the seed. It is trimmed because tests search the printed text for it, where
        // padding would spoil the match.
        number_ = site_.Value(QStringLiteral("OFFENSE"),
                              QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFDESC = "
                                             "'Stolen vehicle'"))
                      .toString()
                      .trimmed();
        ResetAccess();
    }
    // access_ is destroyed only after this body, so the global lets go of the module first.
    ~PrintedReportTest() override { dtmAccess = nullptr; }

    // A new access module, which has read no level yet.
    void ResetAccess() {
        // Nothing can reach a module through the global while the old one is being replaced.
        dtmAccess = nullptr;
        access_ = std::make_unique<TdtmAccess>();
        dtmAccess = access_.get();
    }

    // Each statement gets :No bound to the stolen vehicle's number, including those that select by
    // :Key and do not use it.
    void Run(const char* database, const QString& sql, db::Parameters&& parameters = {}) {
        parameters.Set(QStringLiteral("No"), number_);
        site_.Execute(QLatin1String(database), sql, std::move(parameters));
    }

    // The stolen vehicle as the library prints it for the user, as a PDF.
    QString Print(const char* library, const QString& user) {
        // A new output object for each print, so no setting carries over from one library or user
        // to the next.
        TtvReportOutput output;
        output.SetLibraryFileName(QLatin1String(library) + QStringLiteral(".dll"));
        output.SetUserName(user);
        output.SetReportNumber(number_);
        output.SetEnabled(true);
        // The counter keeps file names apart within a test: a first print may be
        // OffPrintDetailed-ADMIN1.pdf and a second OffPrintDetailed-ADMIN2.pdf, so an earlier PDF
        // cannot be read by mistake.
        const QString file = temp_.filePath(QLatin1String(library) + u'-' + user +
                                            QString::number(++files_) + QStringLiteral(".pdf"));
        output.SaveToPDF(file);
        return file;
    }
    // Its text, each run of blanks one blank and no blank at a line's end.
    QString Printed(const char* library, const QString& user) {
        // The order matters: once each run of blanks is a single one, a single replacement clears
        // the line ends. "Bell", three blanks and a newline become "Bell", one blank and a
        // newline, then "Bell" and a newline. A blank at a line's start stays.
        QString text = PdfText(Print(library, user));
        static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
        text.replace(blanks, QStringLiteral(" "));
        text.replace(QStringLiteral(" \n"), QStringLiteral("\n"));
        return text;
    }

    // Holds the time at 2026-03-11 14:30 UTC, one day after the seeding, so that anything printed
    // from the current time is the same on each run.
    const test::ScopedClock clock_{QDateTimeToDateTime(DemoMade.addDays(1))};
    QString number_;
    std::unique_ptr<TdtmAccess> access_;
    QTemporaryDir temp_;
    int files_ = 0;
};

// One file per library, named after it, such as OffPrintDetailed.txt.
QString Golden(const char* library) {
    return test::BuildPath(TEST_GOLDEN_DIR "/") + QLatin1String(library) + QStringLiteral(".txt");
}

// TERVALA_WRITE_GOLDEN=1 writes the golden texts afresh from what prints.
TEST_F(PrintedReportTest, EachPrintLayoutPrintsTheStolenVehicleAsItsGoldenText) {
    // An unset or non-numeric variable reads as 0, so only the value 1 turns writing on.
    const bool write = qEnvironmentVariableIntValue("TERVALA_WRITE_GOLDEN") == 1;
    const struct {
        const char* library;
        const char* title;
    } cases[] = {{"OffenseReportPrint", "Offense Report"},
                 {"OffPrintDetailed", "Detailed Offense Report"},
                 {"OffPrintComprehensive", "Comprehensive Offense Report"},
                 {"OffPrintDetailedLegacy", "Legacy Detailed Offense Report"},
                 {"OffPrintComprehensiveLegacy", "Legacy Comprehensive Offense Report"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        // The text is compared as extracted, without the evening out that Printed does, so shifted
        // columns count as a difference too.
        const QString pdf = Print(c.library, QStringLiteral("ADMIN"));
        const QString text = PdfText(pdf);
        QFile golden(Golden(c.library));
        if (write) {
            ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
            golden.write(text.toUtf8());
            // In writing mode nothing is compared: the test passes with whatever was printed, and
            // the changed files have to be read by eye.
            continue;
        }
        // A missing golden file ends the whole test here, and the remaining layouts are not tried;
        // a differing text only marks a failure and goes on.
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << Golden(c.library).toStdString();
        EXPECT_EQ(text, QString::fromUtf8(golden.readAll()));
        // The PDF's title names the layout as the editor's menus do, and the report.
        const QRegularExpression title(QStringLiteral("^Title:\\s+(.*)$"),
                                       QRegularExpression::MultilineOption);
        // pdfinfo prints many lines, hence the multiline pattern. If there is no title line the
        // capture is empty and the comparison fails.
        EXPECT_EQ(title.match(test::ToolOutput(QStringLiteral("pdfinfo"), {pdf})).captured(1),
                  QLatin1String(c.title) + u' ' + number_);
    }
}

// Which narratives, CIC rows and names each user's copy holds: what the
// editor shows that user.
TEST_F(PrintedReportTest, EachUsersCopyHoldsWhatTheEditorShowsThatUser) {
    // An investigator with the case and juvenile rights but not the CIC one.
    site_.Execute(QStringLiteral("EMPMAST"),
                  QStringLiteral("INSERT INTO Users (UniqueKey, UserName, PerNo) VALUES ('U900', "
                                 "'INVESTIGATOR', '00900')"));
    // Both rows carry person number 00900, the one in the Users row above, which is what links
    // them to INVESTIGATOR.
    for (const auto& [module, section] : {std::pair{"CASE", "RUN"}, {"ALL_APPS", "VIEWJUV"}})
        site_.Execute(QStringLiteral("UserAccess"),
                      QStringLiteral("INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, "
                                     "UNIQUEKEY) VALUES ('RMS', :Module, :Section, 'FA', '00900', "
                                     ":Key)"),
                      {{QStringLiteral("Module"), QLatin1String(module)},
                       {QStringLiteral("Section"), QLatin1String(section)},
                       {QStringLiteral("Key"), QLatin1String(module) + QLatin1String(section)}});
    // The constructor's module was made before these rows existed; a new one starts without any
    // level read.
    ResetAccess();
    // Each of these strings stands for one kind of content in the copy: the restricted narrative,
    // a CIC row and a juvenile's name.
    const QString investigative = QStringLiteral("HARLAN admitted taking the pickup");
    const QString cicRow = QStringLiteral("V123456789");
    const QString juvenile = QStringLiteral("TREVOR");
    // INVESTIGATOR is the telling case: the narrative and the juvenile's name show while the CIC
    // row does not, the reverse of OFFICER and DEPUTY. A single switch for all three would fail
    // here.
    const struct {
        const char* user;
        bool investigative, cic, juvenile;
    } cases[] = {
        {"ADMIN", true, true, true},           {"OFFICER", false, true, false},
        {"DEPUTY", false, true, false},        {"INVESTIGATOR", true, false, true},
    };
    for (const auto& c : cases) {
        // The editor's rule is asked first, apart from any print, so a failure shows whether the
        // rule or the printed copy departs from the table. An empty refusal means the user may
        // view the narrative.
        const QString user = QLatin1String(c.user);
        // The editor's own rule for the investigative narrative.
        EXPECT_EQ(InvestigativeNarrativeViewRefusal(
                      user,
                      dtmAccess->GetAccessLevelByReportNumber(user, u"RMS"_qs, u"CASE"_qs,
                                                              u"RUN"_qs, number_),
                      number_)
                      .isEmpty(),
                  c.investigative)
            << c.user;
        // One detailed and two comprehensive layouts, so the CIC section is checked both where it
        // belongs and where it must be absent.
        for (const char* library : {"OffPrintDetailed", "OffPrintComprehensive",
                                    "OffPrintComprehensiveLegacy"}) {
            SCOPED_TRACE(std::string(c.user) + " " + library);
            const QString text = Printed(library, user);
            // Guards the checks for absence below, which an empty or failed print would otherwise
            // satisfy.
            ASSERT_TRUE(text.contains(number_));
            EXPECT_EQ(text.contains(investigative), c.investigative);
            // The other narratives print for everyone.
            EXPECT_TRUE(text.contains(QStringLiteral("found abandoned behind the feed store")));
            EXPECT_EQ(text.contains(juvenile), c.juvenile);
            // The mark stands in for the name: a copy holds one or the other, never both and never
            // neither.
            EXPECT_EQ(text.contains(QStringLiteral("[JUVENILE]")), !c.juvenile);
            EXPECT_TRUE(text.contains(QStringLiteral("DOE")));
            // True for OffPrintComprehensive and its Legacy sibling, false for OffPrintDetailed.
            const bool comprehensive = QByteArray(library).contains("Comprehensive");
            EXPECT_EQ(text.contains(cicRow), comprehensive && c.cic);
            // The heading depends on the layout alone, while the rows also need the right.
            // INVESTIGATOR's comprehensive copy therefore has the heading without the row.
            EXPECT_EQ(text.contains(QStringLiteral("CIC History")), comprehensive);
        }
    }
}

// A left-out narrative leaves nothing of itself: its header goes with it.
TEST_F(PrintedReportTest, ALeftOutNarrativeLeavesNoHeaderBehind) {
    // The time and author act as markers: they belong to the header, so they would still show if
    // only the narrative's body were left out.
    Run("OFFENSE", QStringLiteral("UPDATE Off_Nar SET TIME = '2026-03-10 08:05', OFFREPNAME = "
                                  "'ZED QUILL' WHERE OFFENSENO = :No AND TYPE = 'N'"));
    // The administrator's copy proves that the markers do print; without it, their absence from
    // the officer's copy would prove nothing.
    const QString admin = Printed("OffPrintDetailed", QStringLiteral("ADMIN"));
    const QString officer = Printed("OffPrintDetailed", QStringLiteral("OFFICER"));
    EXPECT_TRUE(admin.contains(QStringLiteral("08:05 ZED QUILL"))) << admin.toStdString();
    EXPECT_FALSE(officer.contains(QStringLiteral("ZED QUILL"))) << officer.toStdString();
    // Checked apart from the author, since a header could lose its name and still leave its time
    // behind.
    EXPECT_FALSE(officer.contains(QStringLiteral("08:05")));
}

TEST_F(PrintedReportTest, EachStampPrintsFromItsOwnColumnsAndOnlyWhenSet) {
    // Each case gives the assignments to make, the texts that must print and those that must not.
    // SUP_DATE and SUP_TIME are columns apart from SUPDATE and SUPTIME: their 16:20 must not
    // appear, while an approval prints the 18:05 of SUPTIME.
    const struct {
        const char* name;
        const char* set;
        QStringList printed, left;
    } cases[] = {
        {"unfinished and unapproved, changed since",
         "OfficerCompleted = 0, SUPAPPROVE = NULL, SUP_DATE = '2026-03-09', SUP_TIME = '16:20'",
         {},
         {"Finished:", "Approved:", "16:20", "Case Screening:", "UCR Reviewed:"}},
        {"finished at a time", "OfficerCompleted = 1, OfficerCompletedDateTime = '2026-03-09 17:40'",
         {"Finished: 03/09/2026 17:40"},
         {"Approved:"}},
        {"approved",
         "SUPAPPROVE = 'X', SUPNAME = 'Dana Whitfield', SUPDATE = '2026-03-09', SUPTIME = '18:05', "
         "SUP_DATE = '2026-03-09', SUP_TIME = '16:20'",
         {"Approved: Dana Whitfield 03/09/2026 18:05"},
         {"16:20"}},
        {"supervisor named, not approved", "SUPAPPROVE = NULL, SUPNAME = 'Sam Stone'",
         {},
         {"Approved:", "Sam Stone"}},
        {"case screened and reviewed",
         "CSSNAME = 'Ruth Okafor', CSSDATE = '2026-03-09', CSSTIME = '19:10', UCRREVIEWER = "
         "'CLERK', UCRREVIEWD = '2026-03-09 20:15'",
         {"Case Screening: Ruth Okafor 03/09/2026 19:10", "UCR Reviewed: CLERK 03/09/2026 20:15"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the stamps of the case before, so that, for instance, the approval does not show
        // up under the supervisor who is only named.
        Run("OFFENSE",
            QStringLiteral("UPDATE Offense SET OfficerCompleted = 0, OfficerCompletedDateTime = "
                           "NULL, SUPAPPROVE = NULL, SUPNAME = NULL, SUPDATE = NULL, SUPTIME = "
                           "NULL, CSSNAME = NULL, CSSDATE = NULL, CSSTIME = NULL, UCRREVIEWER = "
                           "NULL, UCRREVIEWD = NULL WHERE OFFENSENO = :No"));
        // The assignments go into the statement as text because column names cannot be bound as
        // parameters; they come only from the table above.
        Run("OFFENSE",
            QStringLiteral("UPDATE Offense SET %1 WHERE OFFENSENO = :No").arg(QLatin1String(c.set)));
        for (const char* library : {"OffPrintDetailed", "OffPrintComprehensiveLegacy"}) {
            SCOPED_TRACE(library);
            const QString text = Printed(library, QStringLiteral("ADMIN"));
            // These texts use single blanks throughout and match only because Printed has evened
            // out the spacing between columns.
            for (const QString& shown : c.printed)
                EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n"
                                                  << text.toStdString();
            for (const QString& absent : c.left)
                EXPECT_FALSE(text.contains(absent)) << absent.toStdString();
        }
    }
}

// Each narrative's header is its own: date, time, author, marks, approver.
TEST_F(PrintedReportTest, EachNarrativeHeaderPrintsItsOwnValues) {
    // The seeded narratives go first, so that a header found below can come only from the three
    // rows inserted here.
    Run("OFFENSE", QStringLiteral("DELETE FROM Off_Nar WHERE OFFENSENO = :No"));
    // Each expected header ends in a newline, so nothing may follow it on its line. The first row
    // has a supervisor's name but Approved is 0, and its header has to stop after "Marcus Bell".
    const struct {
        const char* key;
        int order;
        const char* set;
        const char* header;
    } narratives[] = {
        {"NAR1", 1,
         "DATE = '2026-03-07', TIME = '2026-03-07 07:15', OFFREPNAME = 'Marcus Bell', FINISHED = "
         "0, Approved = 0, SUPNAME = 'Dana Whitfield'",
         "03/07/2026 07:15 Marcus Bell\n"},
        {"NAR2", 2,
         "DATE = '2026-03-08', TIME = '2026-03-08 13:40', OFFREPNAME = 'Jorge Rivera', FINISHED = "
         "1, Approved = 0",
         "03/08/2026 13:40 Jorge Rivera Finished\n"},
        {"NAR3", 3,
         "DATE = '2026-03-09', TIME = '2026-03-09 21:05', OFFREPNAME = 'Ruth Okafor', FINISHED = "
         "1, Approved = 1, SUPNAME = 'Dana Whitfield', SUPDATE = '2026-03-10', SUPTIME = '09:30'",
         "03/09/2026 21:05 Ruth Okafor Finished Approved Dana Whitfield 03/10/2026 09:30\n"},
    };
    for (const auto& n : narratives) {
        Run("OFFENSE",
            QStringLiteral("INSERT INTO Off_Nar (UNIQUEKEY, OFFENSENO, TYPE, SORTORDER, NARRATIVE) "
                           "VALUES (:Key, :No, 'S', :Order, 'Text.')"),
            {{QStringLiteral("Key"), QLatin1String(n.key)}, {QStringLiteral("Order"), n.order}});
        // The second statement fills in what differs from row to row, again as text because it
        // holds whole assignments.
        Run("OFFENSE", QStringLiteral("UPDATE Off_Nar SET %1 WHERE UNIQUEKEY = :Key")
                           .arg(QLatin1String(n.set)),
            {{QStringLiteral("Key"), QLatin1String(n.key)}});
    }
    const QString text = Printed("OffPrintDetailed", QStringLiteral("ADMIN"));
    qsizetype at = 0;
    for (const auto& n : narratives) {
        // Each search starts where the header before it was found, so the headers must also appear
        // in the order of SORTORDER.
        const qsizetype found = text.indexOf(QLatin1String(n.header), at);
        // indexOf gives -1 on a miss. At the start at is 0, so the check is -1 > -1 and fails,
        // while a header found at 0 passes as 0 > -1.
        EXPECT_GT(found, at - 1) << n.header << text.toStdString();
        // After a miss the position stays where it was, so the remaining headers are still looked
        // for.
        at = found < 0 ? at : found;
    }
}

// Every code of the property editor's list reads as its text there, in the
// grid and in the print: B burned, D damaged.
TEST_F(PrintedReportTest, EveryPropertyCodePrintsAsThePropertyEditorNamesIt) {
    const struct {
        const char* code;
        const char* text;
    } codes[] = {{"*", "STOLEN/REC"}, {"B", "BURNED"}, {"C", "COUNTERFEITED/FORGED"},
                 {"D", "DAMAGED"},    {"E", "EVIDENCE"}, {"F", "FOUND"},
                 {"L", "LOST"},       {"M", "MISSING"},  {"S", "STOLEN"},
                 {"U", "UNKNOWN"},    {"Z", "SEIZED"}};
    Run("OFFENSE", QStringLiteral("DELETE FROM Off_Prp WHERE OFFENSENO = :No"));
    // Numbers the rows from 1 in the table's order, giving PRP1 with ITEM01 up to PRP11 with
    // ITEM11. The two-digit form keeps the first item's name from also matching inside ITEM10 and
    // ITEM11.
    int n = 0;
    for (const auto& c : codes)
        Run("OFFENSE",
            QStringLiteral("INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, CODE, DESCRIPT) VALUES "
                           "(:Key, :No, :Code, :Item)"),
            {{QStringLiteral("Key"), QStringLiteral("PRP%1").arg(++n)},
             {QStringLiteral("Code"), QLatin1String(c.code)},
             {QStringLiteral("Item"), QStringLiteral("ITEM%1").arg(n, 2, 10, QChar(u'0'))}});
    for (const char* library : {"OffPrintDetailed", "OffPrintDetailedLegacy"}) {
        SCOPED_TRACE(library);
        const QString text = Printed(library, QStringLiteral("ADMIN"));
        // Counting starts over for each library, so that the same item names are built again in
        // the same order.
        n = 0;
        for (const auto& c : codes) {
            SCOPED_TRACE(c.code);
            const QString item = QStringLiteral("ITEM%1").arg(++n, 2, 10, QChar(u'0'));
            // The two layouts set items out differently: the Legacy one gives each value a
            // labelled line, the other puts an item on one table row.
            if (QByteArray(library).contains("Legacy")) {
                // Label and value lines: the code's line comes before its item's.
                const qsizetype code = text.indexOf(QStringLiteral("Code: ") + QLatin1String(c.text) + u'\n');
                // The newline in the search keeps "STOLEN" from being found in "STOLEN/REC". If
                // the item is missing its index is -1, and the comparison below fails because the
                // code's index is not less than that.
                EXPECT_GE(code, 0);
                EXPECT_LT(code, text.indexOf(QStringLiteral("Description: ") + item));
            } else {
                // The code's text must start the row and be followed by a blank, so a "STOLEN/REC"
                // row does not pass for "STOLEN", and the item must end it. The text is escaped
                // because names such as COUNTERFEITED/FORGED hold more than letters.
                const QRegularExpression row(QStringLiteral("^\\s*%1\\s.*%2\\s*$")
                                                 .arg(QRegularExpression::escape(QLatin1String(c.text)), item),
                                             QRegularExpression::MultilineOption);
                EXPECT_TRUE(row.match(text).hasMatch()) << text.toStdString();
            }
        }
    }
}

// Columns wrap at blanks only: each is as wide as its longest word, and a
// word longer than a column can be is cut short with an ellipsis.
TEST_F(PrintedReportTest, ColumnsBreakAtBlanksAndCutOnlyAWordTooLongForThePage) {
    // 120 characters without a blank, with a different digit in each half, so the printed text
    // shows which end was kept.
    const QString serial = QString(60, u'7') + QString(60, u'8');
    // The old serial number picks out the one item to change. Its new description has a blank
    // where the column may wrap.
    Run("OFFENSE", QStringLiteral("UPDATE Off_Prp SET SERNO = :Serial, DESCRIPT = 'ELECTRONIC "
                                  "EQUIPMENTS' WHERE OFFENSENO = :No AND SERNO = 'SN-4471'"),
        {{QStringLiteral("Serial"), serial}});
    const QString text = Printed("OffPrintComprehensive", QStringLiteral("ADMIN"));
    // The serial number's start prints, its end is cut off.
    EXPECT_TRUE(text.contains(QString(20, u'7'))) << text.toStdString();
    // If the word were wrapped onto further lines instead of cut, the eights would turn up there.
    EXPECT_FALSE(text.contains(QString(20, u'8')));
    EXPECT_TRUE(text.contains(QStringLiteral("…")));
    // A word broken inside a column would come out of the PDF in two pieces, and the search for
    // the whole word would fail.
    for (const char* whole : {"Category", "Description", "EQUIPMENTS", "HARDWARE/SOFTWARE",
                              "4T1BF1FK5CU123456", "Involvement", "Quantity"})
        EXPECT_TRUE(text.contains(QLatin1String(whole))) << whole;
}

// The preview opens over the screen's available area at the page's width.
TEST_F(PrintedReportTest, ThePreviewFillsTheScreenAtThePagesWidth) {
    // The window checks sit inside the handler and run only if a preview opens; this flag makes
    // the test fail when none does.
    bool shown = false;
    const test::ScopedModalHandler preview(u"QPrintPreviewDialog"_qs, [&](QDialog& form) {
        shown = true;
        const auto* widget = form.findChild<QPrintPreviewWidget*>();
        // The pointer is tested first, so a dialog without a preview widget fails the check rather
        // than crashing the test.
        EXPECT_TRUE(widget && widget->zoomMode() == QPrintPreviewWidget::FitToWidth);
        EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
        // The available area leaves out what the desktop reserves, such as a task bar, so it can
        // be smaller than the screen.
        EXPECT_EQ(form.geometry(), QGuiApplication::primaryScreen()->availableGeometry());
        EXPECT_TRUE(form.windowTitle().startsWith(u"Comprehensive Offense Report"_qs));
        return static_cast<int>(QDialog::Rejected);
    });
    TtvReportOutput output;
    output.SetLibraryFileName(u"OffPrintComprehensive.dll"_qs);
    output.SetUserName(u"ADMIN"_qs);
    output.SetReportNumber(number_);
    output.SetEnabled(true);
    // With this off, the preview is still expected in a QPrintPreviewDialog, the class name the
    // handler above waits for.
    output.SetUsePreviewer(false);
    output.Preview();
    // Read only after Preview has returned, by which time the handler must have run.
    EXPECT_TRUE(shown);
}

}  // namespace
