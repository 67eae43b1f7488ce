// The supplement procedures' rows and the printed supplement, read back
// from its PDF.
#include "tests/supplements/DVSupplementSite.h"

#include "platform/core/Exceptions.h"
#include "supplements/fmOffenseReportDVSupplementPrint.h"
#include "tests/support/PdfTools.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using test::DVSupplementTest;

// A value of a procedure's row as text: date-times "MM/dd/yyyy hh:mm",
// others trimmed.
QString Text(const db::Result& rows, const char* column) {
    // Only row 0 is read, so the caller must first make sure that there is one. A NULL column
    // turns into an empty string, so an expected "" stands for NULL and for blank text alike.
    const QVariant value = rows.Value(0, QLatin1String(column));
    // A date stored without a time shows as midnight, for example 01/15/2010 00:00 for the
    // offender's birth date.
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm"));
    return value.toString().trimmed();
}

// Prints through the real print form into one PDF in a folder of the test's own. Each print goes
// to the same path, so a test must read what it needs before it prints again.
class DVSupplementPrintTest : public DVSupplementTest {
protected:
    // The supplement printed to a PDF for a user with or without the
    // juvenile right; its text as pdftotext lays it out. Print writes it only.
    QString Printed(const QString& key, bool showJuvenileInfo) {
        Print(key, showJuvenileInfo);
        return test::PdfText(File());
    }
    void Print(const QString& key, bool showJuvenileInfo) {
        // The form borrows dtmOffense's connection by address, so it lives only inside the
        // callback, while the report is open.
        Open(Number, [&](TfrmOffenseReport&) {
            TfrmOffenseReportDVSupplementPrint form;
            form.SetSupplementKey(key);
            form.SetConnection(&dtmOffense->dbOffense);
            form.SetShowJuvenileInfo(showJuvenileInfo);
            // The key, the connection and the juvenile right have to be set before the report is
            // saved, as they decide what it shows.
            form.Report().SaveToPDF(File());
        });
    }
    QString File() const { return folder_.filePath(QStringLiteral("dv.pdf")); }

    // QTemporaryDir removes the folder with its PDFs when the test ends.
    QTemporaryDir folder_;
};

}  // namespace

// Every derived field, for a supplement with every part filled and for one
// whose report, victim and offender lack parts; an unknown key gives no row.
TEST_F(DVSupplementPrintTest, TheProcedureDerivesEachFieldOrLeavesItEmpty) {
    const QString other = QStringLiteral("XX26OFF000002");
    // COMP_TIME is left out, so the cleared-scene field falls to midnight of COMP_DATE and the
    // hours and minutes spent stay empty instead of being counted from 08:05 back to 00:00.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO, REP_DATE, REP_TIME, "
                                 "COMP_DATE) VALUES ('K2', :No, '12/11/2026', '08:05', "
                                 "'12/11/2026')"),
                  {{QStringLiteral("No"), other}});
    // D2 has a victim but no offender key, and one answer only. The offender's fields must then
    // come back empty, while the row itself must not be lost.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("INSERT INTO Off_DVSupplement (UniqueKey, OffenseNo, VictimFKey, "
                                 "PriorVictimOffenderComplaints) VALUES ('D2', :No, 'V2', 'YES')"),
                  {{QStringLiteral("No"), other}});
    // The procedures are called directly, with no form between, so a wrong value here comes from
    // the database side and not from the print.
    const auto offense = site_.Connect(QStringLiteral("OFFENSE"));
    const auto row = [&](const char* key) {
        db::Parameters call = {{QStringLiteral("@SupplementKey"), QLatin1String(key)}};
        return offense->CallProcedure(QStringLiteral("tvsp_GetOffenseReportDVSupplement"), call);
    };
    const auto full = row("D1");
    const auto missing = row("D2");
    // Text reads row 0, so the test stops here if either supplement gives no row.
    ASSERT_EQ(full->RowCount(), 1);
    ASSERT_EQ(missing->RowCount(), 1);
    // Expected text for D1 and D2. From 14:30 to 16:45 is 2 hours and 15 minutes. On 12/10/2026 a
    // victim born 03/04/1990 is 36 and an offender born 01/15/2010 is 16, hence a juvenile; a
    // person without a birth date, or no person, counts as 0. Names and birthplaces keep the
    // commas of their empty parts at this stage: "BLAKE, , MARY" and ", GA, USA". The print tidies
    // them later.
    const struct {
        const char* field;
        const char* full;
        const char* missing;
    } cases[] = {
        {"OffenseNo", "SO26OFF000001", "XX26OFF000002"},
        {"OFFDESC", "Domestic battery", ""},
        {"OFFREPNAME", "DEPUTY SMITH", ""},
        {"SUPNAME", "SGT JONES", ""},
        {"CSSNAME", "CLERK ADAMS", ""},
        {"AgencyName", "Test Sheriff's Office", "Test Sheriff's Office"},
        {"ReportedToAgencyDateTime", "12/10/2026 14:30", "12/11/2026 08:05"},
        {"AgencyClearedSceneDateTime", "12/10/2026 16:45", "12/11/2026 00:00"},
        {"CompletedTimeHours", "2", ""},
        {"CompletedTimeMinutes", "15", ""},
        {"VictimFullName", "DOE, JR, JANE ANN", "BLAKE, , MARY"},
        {"VictimAge", "36", ""},
        {"VictimSex", "F", "F"},
        {"VictimRaceText", "WHITE", "BLACK"},
        {"VictimPlaceOfBirth", "TAMPA, FL, USA", ", ,"},
        {"VictimIsJuvenile", "0", "0"},
        {"OffenderFullName", "ROE, , RICK", ""},
        {"OffenderAge", "16", ""},
        {"OffenderPlaceOfBirth", ", GA, USA", ""},
        {"OffenderIsJuvenile", "1", "0"},
        {"OffenderDOB", "01/15/2010 00:00", ""},
        {"VictimInjuryText", "Minor", ""},
        {"VictimMedicalText", "Treated at scene", ""},
        {"VictimOffenderRelText", "Spouse", ""},
        {"StatementOfRightsText", "READ ALOUD AND PROVIDED", ""},
        {"HowWasAggressorIdentified01Text", "Victim statement", ""},
        {"AbuseType01Text", "Physical", ""},
        {"AbuseType02Text", "Verbal", ""},
        {"AbuseType03Text", "", ""},
        {"PoliceActionAtScene01Text", "Arrest made", ""},
        {"ReasonNoArrest01Text", "No probable cause", ""},
        {"PriorVictimOffenderComplaintsText", "No", "Yes"},
        {"PriorRestrainingOrdersText", "Unknown", ""},
        {"Arrest", "true", ""},
        {"Firearm", "True", ""},
        {"FirearmDesc", "ONE HANDGUN", ""},
    };
    // EXPECT and not ASSERT, so one run reports each field that differs, by its name.
    for (const auto& c : cases) {
        EXPECT_EQ(Text(*full, c.field), QLatin1String(c.full)) << c.field;
        // The comparison is exact, including case: D1's Arrest must read "true" but its Firearm
        // "True".
        EXPECT_EQ(Text(*missing, c.field), QLatin1String(c.missing)) << c.field;
    }
    EXPECT_EQ(row("NOSUCHKEY")->RowCount(), 0);

    db::Parameters call = {{QStringLiteral("@SupplementKey"), QStringLiteral("D1")}};
    // C3 is linked and C2 is not, so two rows out of the report's three charges show that the
    // procedure follows the links and not the report.
    Execute("OFFENSE",
            "INSERT INTO Off_DVSuppCharge (UniqueKey, OffenseNo, DVSupplementFKey, ChargeFKey) "
            "VALUES ('DC2', :No, 'D1', 'C3')");
    const auto charges =
        offense->CallProcedure(QStringLiteral("tvsp_GetOffenseReportDVSuppCharges"), call);
    // Row 1 is read below, so fewer than two rows must end the test here.
    ASSERT_EQ(charges->RowCount(), 2);
    EXPECT_EQ(charges->Value(0, QStringLiteral("FSN")).toString(), u"784.03");
    EXPECT_EQ(charges->Value(1, QStringLiteral("FCICCODEV")).toString(), u"BURGLARY");
    EXPECT_EQ(charges->Value(1, QStringLiteral("FSDESC")).toString(), u"Burglary");
}

// The header, the answers, the marks and the summary as printed; a juvenile
// offender is masked for a user without the juvenile right.
TEST_F(DVSupplementPrintTest, ThePrintShowsTheSupplementUnderTheJuvenileRule) {
    // The fixture leaves both columns unset. They are answers and not marks, so the count of X
    // below stays at four.
    Execute("OFFENSE",
            "UPDATE Off_DVSupplement SET ChildrenInvolved = 'False', ScenePhotographs = 'True' "
            "WHERE UniqueKey = 'D1'");
    const QString text = Printed(QStringLiteral("D1"), false);
    // The layout pads columns with blanks and breaks lines. Collapsing each run of white space to
    // one blank lets a phrase match across them; the unchanged text is kept for the counts.
    const QString flat = text.simplified();
    // Several phrases join more than one field: "784.03 BATTERY - Battery" is the charge's number,
    // code and description, and "2 and 15" are the hours and minutes between the two times. "POB:
    // GA, USA" shows that the comma of the missing city is gone, and that a masked offender's
    // birthplace still prints.
    for (const char* expected :
         {"DOMESTIC VIOLENCE", "SUPPLEMENT REPORT", "Offense # SO26OFF000001",
          "CLASSIFICATION Domestic battery", "DATE/TIME REPORTED 12/10/2026 / 14:30",
          "Test Sheriff's Office", "NAME: DOE, JR, JANE ANN", "POB: TAMPA, FL, USA",
          "NAME: [JUVENILE]", "POB: GA, USA", "Never Lived Together", "INJURY: Minor",
          "Relationship of Victim to Offender: Spouse", "Abuse Type: Physical",
          "Abuse Type: Verbal", "Bruised arm.", "784.03 BATTERY - Battery",
          "received this complaint on 12/10/2026 at 14:30",
          "completed this complaint on 12/10/2026 at 16:45",
          "I READ ALOUD AND PROVIDED to the victim a copy of",
          "signed by the victim DOE, JR, JANE ANN OR the victim refused to sign.",
          "and I took 2 and 15", "Officer's name (please print) DEPUTY SMITH"})
        EXPECT_TRUE(flat.contains(QLatin1String(expected))) << expected;
    // Searching the whole text proves that the masked name is not left in another place, such as
    // the summary.
    EXPECT_FALSE(text.contains(u"ROE")) << text.toStdString();
    EXPECT_FALSE(text.contains(u"01/15/2010"));
    // Yes, No and Unknown as answers; the marks of the firearm and the
    // victim's alcohol, the advice and the arrest.
    for (const char* answer : {"Yes", "No", "Unknown"})
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(answer))))
            << answer;
    // The word boundaries keep an X inside a longer word out of the count. The fixture's Knife is
    // 'False' and must add no mark, so a fifth X would mean that a false value was marked.
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("\\bX\\b"))), 4) << text.toStdString();
    // The fixture's short observations fit on two pages; the test with long observations compares
    // against this.
    EXPECT_EQ(test::PdfPages(File()), 2);
}

// The summary's victim name follows the persons block: masked for a
// juvenile without the right, named with it.
TEST_F(DVSupplementPrintTest, TheSummaryMasksAJuvenileVictimAsThePersonsBlockDoes) {
    // Born 06/01/2012, the victim is 14 on the report's dates, so both persons of D1 are now
    // juveniles.
    Execute("OFFENSE", "UPDATE Off_Per SET DOB = '06/01/2012' WHERE UNIQUEKEY = 'V1'");
    // The victim's name prints twice, in the persons block and in the summary, and the offender's
    // once. Without the right that makes 2 + 1 = 3 masks and no name; with it the two names return
    // and no mask is left.
    const struct {
        bool right;
        int names, masks;
    } cases[] = {{false, 0, 3}, {true, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.right);
        const QString text = Printed(QStringLiteral("D1"), c.right);
        // The count runs over the text as laid out, so each name has to stand unbroken on one
        // line.
        EXPECT_EQ(text.count(u"DOE, JR, JANE ANN"), c.names);
        EXPECT_EQ(text.count(u"[JUVENILE]"), c.masks);
    }
}

// Names and birthplaces lose the commas of empty parts; an empty statement
// of rights prints 25 underscores.
TEST_F(DVSupplementPrintTest, EmptyPartsAreTidiedAndAnEmptyStatementPrintsUnderscores) {
    // The fixture's statement choices are 63001 and 63002. 63000 matches neither, so the statement
    // has no text. V2 has no title and no middle name, which gives the empty name parts.
    Execute("OFFENSE",
            "UPDATE Off_DVSupplement SET StatementOfRights = 63000, VictimFKey = 'V2' "
            "WHERE UniqueKey = 'D1'");
    // Printed with the juvenile right, since the offender is 16 and would otherwise show as a mask
    // instead of a name.
    const QString flat = Printed(QStringLiteral("D1"), true).simplified();
    EXPECT_TRUE(flat.contains(u"NAME: BLAKE, MARY")) << flat.toStdString();
    EXPECT_TRUE(flat.contains(u"NAME: ROE, RICK"));
    // The words on both sides pin the run to exactly 25 underscores; a longer or shorter one would
    // not match.
    EXPECT_TRUE(flat.contains(QStringLiteral("I ") + QString(25, u'_') + QStringLiteral(" to the victim a copy of")));
}

// Values are plain text, and the observations flow whole over the pages.
TEST_F(DVSupplementPrintTest, ValuesPrintLiterallyAndLongObservationsFlowWhole) {
    QStringList lines;
    // The number is padded to three digits, 001 to 200, so the lines are all different and equally
    // long. Each carries a tag, an ampersand and quotes to show that no markup is interpreted.
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Observation line %1 <b>x</b> & 'y'").arg(i, 3, 10, QChar(u'0'));
    // The text is bound as a parameter, so its quotes need no doubling, unlike those in the SQL
    // literal below.
    site_.Execute(QStringLiteral("OFFENSE"),
                  QStringLiteral("UPDATE Off_DVSupplement SET VictimObservations = :Text "
                                 "WHERE UniqueKey = 'D1'"),
                  {{QStringLiteral("Text"), lines.join(QStringLiteral("\r\n"))}});
    Execute("OFFENSE", "UPDATE Offense SET OFFDESC = '<b>x</b> & ''y''' WHERE OFFENSENO = :No");
    const QString text = Printed(QStringLiteral("D1"), true);
    // If the value were taken as rich text, the tags would vanish from the printed line.
    EXPECT_TRUE(text.simplified().contains(u"CLASSIFICATION <b>x</b> & 'y'"));
    // Exactly one hit for each line means that none was lost, cut or repeated where a page ends.
    for (const QString& line : lines)
        EXPECT_EQ(text.count(line), 1) << line.toStdString();
    // A lower bound only, as the exact number of pages depends on how the lines are set.
    EXPECT_GE(test::PdfPages(File()), 4);
}

// No row: one blank page.
TEST_F(DVSupplementPrintTest, AnUnknownSupplementPrintsOneBlankPage) {
    Print(QStringLiteral("NOSUCHKEY"), true);
    // pdftotext ends a page with a form feed even when it is blank, and trimmed() takes that away
    // with the other white space.
    EXPECT_EQ(test::ToolOutput(QStringLiteral("pdftotext"), {File(), QStringLiteral("-")})
                  .trimmed(),
              QString());
    EXPECT_EQ(test::PdfPages(File()), 1);
}

// A short answer stands in a box 0.28 inch wide, a longer one in a wider box.
TEST_F(DVSupplementPrintTest, AShortAnswerStandsInANarrowBox) {
    // Called for the file it writes; the text is not needed.
    Printed(QStringLiteral("D1"), true);
    // With -bbox the words come with their corners in points, measured from the top left of the
    // page.
    const QString bbox = test::ToolOutput(
        QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), File(), QStringLiteral("-")});
    const QString image = folder_.filePath(QStringLiteral("page"));
    constexpr int Dpi = 288;
    // Draws page 1 alone in grey. With -singlefile the tool adds only ".pgm" to the given name,
    // with no page number.
    test::ToolOutput(QStringLiteral("pdftoppm"),
                     {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"),
                      QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                      QStringLiteral("-l"), QStringLiteral("1"), File(), image});
    const QImage page(image + QStringLiteral(".pgm"));
    ASSERT_FALSE(page.isNull());
    // The box's width between its borders' middles, in points, around the
    // first word of that text.
    const auto boxWidth = [&](const char* word) -> double {
        // The captures are left, top, right and bottom, in that order. The word must fill its
        // whole element, so "No" does not match a longer word that starts with it.
        const QRegularExpression pattern(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">%1</word>")
                .arg(QLatin1String(word)));
        const QRegularExpressionMatch m = pattern.match(bbox);
        // A missing word gives -1, which fails both expectations below.
        if (!m.hasMatch()) return -1;
        // 288 pixels to the inch over 72 points is 4 pixels to the point.
        const double scale = Dpi / 72.0;
        // The scan follows one row of pixels, halfway down the word, where it meets the box's side
        // borders.
        const int y = static_cast<int>((m.captured(2).toDouble() + m.captured(4).toDouble()) / 2 *
                                       scale);
        const auto dark = [&](int x) { return qGray(page.pixel(x, y)) < 128; };
        // Walks from x to the first dark pixel, then across the line. The page's edges stop both
        // walks, so no pixel outside the image is read.
        const auto border = [&](int x, int step) {
            while (x > 0 && x < page.width() - 1 && !dark(x))
                x += step;
            const int first = x;
            while (x > 0 && x < page.width() - 1 && dark(x))
                x += step;
            // x has gone one step past the line, so x - step is its last pixel. Walking left over
            // dark pixels 100 to 97 leaves x at 96 and gives (100 + 97) / 2 = 98.5.
            return (first + x - step) / 2.0;
        };
        // Starting two pixels outside the word keeps its own letters from being taken for the
        // border.
        const double left = border(static_cast<int>(m.captured(1).toDouble() * scale) - 2, -1);
        const double right = border(static_cast<int>(m.captured(3).toDouble() * scale) + 2, 1);
        return (right - left) / scale;
    };
    // 0.28 inch times 72 is 20.16 points; the tolerance of half a point is two pixels at this
    // resolution.
    EXPECT_NEAR(boxWidth("No"), 20.16, 0.5);
    EXPECT_GT(boxWidth("Unknown"), 21);
}

// The preview draws what SaveToPDF writes; a file that cannot be written
// raises and leaves nothing behind.
TEST_F(DVSupplementPrintTest, ThePreviewDrawsWhatSaveToPdfWritesAndAFailedSaveLeavesNoFile) {
    const QString previewed = folder_.filePath(QStringLiteral("previewed.pdf"));
    // The handler stands in for the dialog's modal run. Pointing its printer at a PDF and asking
    // for a paint by hand makes the preview's drawing readable like the saved file.
    ui::SetModalHandler(QStringLiteral("QPrintPreviewDialog"), [&](QDialog& form) {
        // The preview's printer, as the print dialog hands it on.
        QPrinter* printer = static_cast<QPrintPreviewDialog&>(form).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(previewed);
        Q_EMIT static_cast<QPrintPreviewDialog&>(form).paintRequested(printer);
        return int(QDialog::Rejected);
    });
    // Prints the same supplement as the Printed call below, also without the juvenile right, so
    // that the two texts can be compared.
    Open(Number, [&](TfrmOffenseReport&) {
        TfrmOffenseReportDVSupplementPrint::Create_PrintDVSupplement(
            QStringLiteral("D1"), dtmOffense->dbOffense, false);
    });
    // The handler holds a reference to a local of this test, so it must not stay registered.
    ui::ClearModalHandler(QStringLiteral("QPrintPreviewDialog"));
    const QString saved = Printed(QStringLiteral("D1"), false);
    // Two empty texts would also be equal, so the comparison below needs this check.
    EXPECT_FALSE(saved.isEmpty());
    EXPECT_EQ(test::PdfText(previewed), saved);

    // A folder that cannot be made: its parent is a file.
    const QString blocker = folder_.filePath(QStringLiteral("blocker"));
    {
        // The inner block closes the file before its path is used as if it were a folder.
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // No folder can be made below a plain file, whatever rights the user running the test has.
    const QString file = blocker + QStringLiteral("/dv.pdf");
    Open(Number, [&](TfrmOffenseReport&) {
        TfrmOffenseReportDVSupplementPrint form;
        form.SetSupplementKey(QStringLiteral("D1"));
        form.SetConnection(&dtmOffense->dbOffense);
        EXPECT_THROW(form.Report().SaveToPDF(file), Exception);
    });
    // Hidden files are listed too, so a temporary file left by the failed save would show. The
    // dv.pdf in the list comes from the earlier, successful print.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("blocker"), QStringLiteral("dv.pdf"),
                           QStringLiteral("previewed.pdf")}));
}
