// The SRR group's report definitions: their statements read the report by
// its key alone, show the subject as the marker rule says, and the editor's
// catalogue writes them as PDFs through the report library.
#include "tests/supplements/SRRSite.h"

#include "documents/utReportList.h"
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "tests/support/PdfTools.h"
#include "tests/support/SiteLibrary.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

using test::SRRTest;

// Returns the text of the first sql element found directly inside the report element, so the tests
// run the very statement that ships in the definition. A file that can't be opened fails the test
// but doesn't stop it. The result is then an empty string, as it is for a definition without an
// sql element.
QString Statement(const char* file) {
    QFile definition(test::BuildPath(SITE_REPORTS_DIR "/") + QLatin1String(file));
    EXPECT_TRUE(definition.open(QIODevice::ReadOnly)) << file;
    QXmlStreamReader xml(&definition);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"sql") return xml.readElementText();
        // Only report is entered; other elements are passed over with all their children. Without
        // the skip, the next read would go inside such an element, return false at its end tag and
        // end the loop before sql was reached.
        if (xml.name() != u"report") xml.skipCurrentElement();
    }
    return {};
}

class SRRReportDefinitionsTest : public SRRTest {
protected:
    SRRReportDefinitionsTest() {
        // The child rows below hang on this officer's key E1, not on R1, so the officers'
        // statement has to go from report to employee to reach them.
        Execute("RMS",
                "INSERT INTO SRR_Employees (UniqueKey, FKReport, Name, CallNo) VALUES "
                "('E1', 'R1', 'JORGE RIVERA', '  412')");
        // One measure of each outcome: MEA1 (Taser) effective, MEA2 (Hands on) not, to show both
        // the Yes and the No text.
        Execute("RMS",
                "INSERT INTO SRR_ControlMeasures (UniqueKey, FKEmployee, ControlType, Effective) "
                "VALUES ('M1', 'E1', 'MEA1', 1), ('M2', 'E1', 'MEA2', 0)");
        Execute("RMS", "INSERT INTO SRR_Resistance (UniqueKey, FKPerson, ResistanceType) VALUES "
                       "('X1', 'E1', 'RES2')");
        Execute("RMS", "INSERT INTO SRR_Injuries (UniqueKey, FKPerson, InjuryLocation) VALUES "
                       "('I1', 'E1', 'INJ2')");
    }
    // Runs the definition's statement for report R1 and gives one string per row, the named
    // columns joined by bars. The column list is split at commas without trimming, so it must hold
    // no spaces. Values are trimmed and a null becomes empty text, which leaves a bar with nothing
    // after it.
    QStringList Run(const char* file, const char* columns) const {
        const auto rows = site_.Connect(QStringLiteral("RMS"))
                              ->Query(Statement(file), {{QStringLiteral("UniqueKey"), u"R1"_qs}});
        QStringList lines;
        const QStringList wanted = QString::fromLatin1(columns).split(u',');
        for (qsizetype r = 0; r < rows->RowCount(); ++r) {
            QStringList values;
            for (const QString& column : wanted)
                values << rows->Value(r, rows->ColumnIndex(column)).toString().trimmed();
            lines << values.join(u'|');
        }
        return lines;
    }
};

TEST_F(SRRReportDefinitionsTest, TheStatementsOnlyReadAndBindTheReportKey) {
    for (const char* file : {"SubjectResistance.xml", "SubjectResistanceOfficers.xml"}) {
        SCOPED_TRACE(file);
        const QString sql = Statement(file);
        EXPECT_TRUE(sql.trimmed().startsWith(u"SELECT"_qs, Qt::CaseInsensitive));
        // The word boundaries keep a column name that merely contains one of these words, such as
        // LastUpdate, from counting as a write.
        static const QRegularExpression writes(
            QStringLiteral("\\b(INSERT|UPDATE|DELETE|EXEC|DROP|CREATE)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        EXPECT_FALSE(writes.match(sql).hasMatch());
        // Captures the name after each colon, so :UniqueKey gives UniqueKey. A literal such as
        // '12:30' would be taken for a parameter named 30 and fail too.
        static const QRegularExpression parameter(QStringLiteral(":(\\w+)"));
        for (auto it = parameter.globalMatch(sql); it.hasNext();)
            EXPECT_EQ(it.next().captured(1), u"UniqueKey"_qs);
    }
}

TEST_F(SRRReportDefinitionsTest, TheReportShowsTheSubjectOrItsMarker) {
    // R1 is stored without a reporting officer, hence the empty last field. The subject reads last
    // name, first name, middle initial; the title JR of P1 is left out.
    EXPECT_EQ(Run("SubjectResistance.xml", "OFFENSENO,OFFDESC,Subject,RptOfficerName"),
              QStringList{u"SO26OFF000001|Resisting arrest|ROE, RICK A|"_qs});
    // The person row stays as it was, so only the marker can have replaced the name.
    Execute("RMS", "UPDATE SRR_SubjectResistance SET SubjectSealMarker = '[SEALED]'");
    EXPECT_EQ(Run("SubjectResistance.xml", "Subject"), QStringList{u"[SEALED]"_qs});
}

TEST_F(SRRReportDefinitionsTest, TheOfficersReportListsMeasuresResistanceAndInjuries) {
    // The order is part of the check: Hands on comes before Taser although it was inserted after
    // it. Effective is filled for measures only.
    EXPECT_EQ(Run("SubjectResistanceOfficers.xml", "Name,Entry,Item,Effective"),
              (QStringList{u"JORGE RIVERA|Control measure|Hands on|No"_qs,
                           u"JORGE RIVERA|Control measure|Taser|Yes"_qs,
                           u"JORGE RIVERA|Resistance met|Fled|"_qs,
                           u"JORGE RIVERA|Injury|Arm|"_qs}));
}

// Saved from the editor's catalogue, the default report names the subject
// and its reporting officer, the second every officer with his measures.
TEST_F(SRRReportDefinitionsTest, SavingTheReportsWritesPdfsWithTheSubjectAndTheOfficers) {
    SetProgramLibraryHost(LibraryHost());
    test::PlaceLibrary(test::BuildPath(REPORT_LIBRARY), u"Crystal.so"_qs);
    // The catalogue's file names start with Reports\, so the definitions are copied to a folder of
    // that name under their own names.
    const QString reports = site_.Root() + u"/Tervala.App/Reports/"_qs;
    QDir().mkpath(reports);
    for (const char* file : {"SubjectResistance.xml", "SubjectResistanceOfficers.xml"})
        ASSERT_TRUE(QFile::copy(test::BuildPath(SITE_REPORTS_DIR "/") + QLatin1String(file),
                                reports + QLatin1String(file)));
    AddSRRReportCatalogue();
    // The fixture leaves this column empty; the second PDF is searched for the name below.
    Execute("RMS", "UPDATE SRR_SubjectResistance SET RptOfficerName = 'MARCUS BELL'");
    const QTemporaryDir folder;
    QStringList texts;
    // The steps run before OnReport returns, so texts is filled by the time it is counted.
    OnReport([&](TfrmSRR& form) {
        for (const auto& report : form.ReportList->Reports()) {
            const QString file = folder.filePath(report->Title() + u".pdf"_qs);
            report->SaveToFile(file, TTvCrExportType::AdobeAcrobatPDF);
            texts << test::PdfText(file);
        }
    });
    // Stops the test here if a report is absent, since the lines below index both texts.
    ASSERT_EQ(texts.size(), 2);
    // The menu's order: the officers' report first.
    EXPECT_TRUE(texts[0].contains(u"Subject Resistance Officers and Measures"_qs));
    for (const char* text : {"JORGE RIVERA", "Taser", "Hands on", "Fled", "Arm"})
        EXPECT_TRUE(texts[0].contains(QLatin1String(text))) << text;
    EXPECT_TRUE(texts[1].contains(u"Subject Resistance Report"_qs));
    for (const char* text : {"SO26OFF000001", "ROE, RICK A", "MARCUS BELL"})
        EXPECT_TRUE(texts[1].contains(QLatin1String(text))) << text;
}

}  // namespace
