// The SRR group's report definitions: their statements read the report by
// its key alone, and show the subject as the marker rule says.
#include "tests/supplements/SRRSite.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

using test::SRRTest;

QString Statement(const char* file) {
    QFile definition(test::BuildPath(SITE_REPORTS_DIR "/") + QLatin1String(file));
    EXPECT_TRUE(definition.open(QIODevice::ReadOnly)) << file;
    QXmlStreamReader xml(&definition);
    while (xml.readNextStartElement()) {
        if (xml.name() == u"sql") return xml.readElementText();
        if (xml.name() != u"report") xml.skipCurrentElement();
    }
    return {};
}

class SRRReportDefinitionsTest : public SRRTest {
protected:
    SRRReportDefinitionsTest() {
        Execute("RMS",
                "INSERT INTO SRR_Employees (UniqueKey, FKReport, Name, CallNo) VALUES "
                "('E1', 'R1', 'JORGE RIVERA', '  412')");
        Execute("RMS",
                "INSERT INTO SRR_ControlMeasures (UniqueKey, FKEmployee, ControlType, Effective) "
                "VALUES ('M1', 'E1', 'MEA1', 1), ('M2', 'E1', 'MEA2', 0)");
        Execute("RMS", "INSERT INTO SRR_Resistance (UniqueKey, FKPerson, ResistanceType) VALUES "
                       "('X1', 'E1', 'RES2')");
        Execute("RMS", "INSERT INTO SRR_Injuries (UniqueKey, FKPerson, InjuryLocation) VALUES "
                       "('I1', 'E1', 'INJ2')");
    }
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
        static const QRegularExpression writes(
            QStringLiteral("\\b(INSERT|UPDATE|DELETE|EXEC|DROP|CREATE)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        EXPECT_FALSE(writes.match(sql).hasMatch());
        static const QRegularExpression parameter(QStringLiteral(":(\\w+)"));
        for (auto it = parameter.globalMatch(sql); it.hasNext();)
            EXPECT_EQ(it.next().captured(1), u"UniqueKey"_qs);
    }
}

TEST_F(SRRReportDefinitionsTest, TheReportShowsTheSubjectOrItsMarker) {
    EXPECT_EQ(Run("SubjectResistance.xml", "OFFENSENO,OFFDESC,Subject,RptOfficerName"),
              QStringList{u"SO26OFF000001|Resisting arrest|ROE, RICK A|"_qs});
    Execute("RMS", "UPDATE SRR_SubjectResistance SET SubjectSealMarker = '[SEALED]'");
    EXPECT_EQ(Run("SubjectResistance.xml", "Subject"), QStringList{u"[SEALED]"_qs});
}

TEST_F(SRRReportDefinitionsTest, TheOfficersReportListsMeasuresResistanceAndInjuries) {
    EXPECT_EQ(Run("SubjectResistanceOfficers.xml", "Name,Entry,Item,Effective"),
              (QStringList{u"JORGE RIVERA|Control measure|Hands on|No"_qs,
                           u"JORGE RIVERA|Control measure|Taser|Yes"_qs,
                           u"JORGE RIVERA|Resistance met|Fled|"_qs,
                           u"JORGE RIVERA|Injury|Arm|"_qs}));
}

}  // namespace
