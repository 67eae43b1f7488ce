// The evidence label drawn to a PDF and read back with the PDF tools: its
// paper, every element's place, its texts, and its bar code read by a
// scanner's decoder; and the Code 128 encoder as a table.
#include "platform/core/Exceptions.h"
#include "supplements/utCode128.h"
#include "supplements/utEvidenceLabel.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QFont>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <numeric>

namespace {

constexpr double PointsPerMillimetre = 72 / 25.4;
constexpr double Margin = 5.08;
constexpr double Tolerance = 0.5;

// Runs a tool to its end; its standard output.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        throw std::runtime_error((program + QStringLiteral(" failed: ") +
                                  QString::fromUtf8(process.readAllStandardError()))
                                     .toStdString());
    return QString::fromUtf8(process.readAllStandardOutput());
}

TEvidenceLabel Sample() {
    TEvidenceLabel label;
    label.evpNo = QStringLiteral("SO26EVP000001");
    label.propertyType = QStringLiteral("EVIDENCE");
    label.entered = QStringLiteral("3/4/2026");
    label.recovered = QStringLiteral("2/28/2026");
    label.offenseNo = QStringLiteral("SO26OFF000001");
    label.exhibitNo = QStringLiteral("7");
    label.article = QStringLiteral("LAPTOP");
    label.brand = QStringLiteral("ACME");
    label.serNo = QStringLiteral("SN12345");
    label.modelNo = QStringLiteral("X200");
    label.oan = QStringLiteral("OAN77");
    label.description = QStringLiteral("GREY CASE");
    label.drugText = QStringLiteral("Cocaine / 2.5 Gram");
    label.offRepNo = QStringLiteral("101");
    label.offRepName = QStringLiteral("RIVERA");
    return label;
}

// A word of the PDF with its box in millimetres from the band's top left.
struct Word {
    QString text;
    double left, top, right, bottom;
};

QString Listed(const std::vector<Word>& words) {
    QStringList list;
    for (const Word& w : words)
        list << QStringLiteral("%1 (%2, %3)").arg(w.text).arg(w.left, 0, 'f', 2).arg(w.top, 0, 'f', 2);
    return list.join(QStringLiteral(", "));
}

class EvidenceLabelTest : public ::testing::Test {
protected:
    QString Render(const TEvidenceLabel& label, const QString& name = QStringLiteral("label")) {
        const QString file = tree_.Path() + u'/' + name + QStringLiteral(".pdf");
        QPdfWriter writer(file);
        writer.setResolution(600);
        EvidenceLabel::SetUpPage(writer);
        EvidenceLabel::Draw(label, writer);
        return file;
    }
    std::vector<Word> Words(const QString& pdf) {
        std::vector<Word> words;
        QXmlStreamReader xml(RunTool(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}));
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"word") continue;
            const auto at = [&](const char* name) {
                return xml.attributes().value(QLatin1String(name)).toDouble() /
                           PointsPerMillimetre -
                       Margin;
            };
            const double left = at("xMin"), top = at("yMin"), right = at("xMax"),
                         bottom = at("yMax");
            words.push_back({xml.readElementText(), left, top, right, bottom});
        }
        return words;
    }
    // The bar code read by the decoder from a 600 dpi picture of the page.
    QString Decoded(const QString& pdf) {
        const QString picture = pdf + QStringLiteral("-page");
        RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), pdf, picture});
        return RunTool(QStringLiteral("zbarimg"),
                   {QStringLiteral("--quiet"), QStringLiteral("--raw"),
                    picture + QStringLiteral(".png")})
            .trimmed();
    }

    // The first and last dark point, in millimetres from the band's left,
    // of the row of a 600 dpi picture of the page that many millimetres
    // below the band's top; zeros when the row is blank.
    // Of the row y millimetres down, the dark pixels' extent right of from.
    std::pair<double, double> DarkExtent(const QString& pdf, double y, double from = -Margin) {
        constexpr double Dpi = 600;
        const int row = static_cast<int>((y + Margin) / 25.4 * Dpi);
        const QString picture = pdf + QStringLiteral("-row");
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                 QStringLiteral("-singlefile"), QStringLiteral("-y"), QString::number(row),
                 QStringLiteral("-H"), QStringLiteral("1"), pdf, picture});
        QFile pgm(picture + QStringLiteral(".pgm"));
        if (!pgm.open(QIODevice::ReadOnly) || pgm.readLine().trimmed() != "P5")
            throw std::runtime_error("no picture");
        const int width = pgm.readLine().trimmed().split(' ').value(0).toInt();
        pgm.readLine();  // the largest value
        const QByteArray pixels = pgm.read(width);
        int first = -1, last = -1;
        for (int x = static_cast<int>((from + Margin) / 25.4 * Dpi); x < pixels.size(); ++x)
            if (static_cast<unsigned char>(pixels[x]) < 128) {
                if (first < 0) first = x;
                last = x + 1;
            }
        if (first < 0) return {0, 0};
        return {first * 25.4 / Dpi - Margin, last * 25.4 / Dpi - Margin};
    }

    test::TempTree tree_;
};

TEST_F(EvidenceLabelTest, TheLabelIsFourByThreeInches) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {Render(Sample())});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble() / PointsPerMillimetre, 101.6, 0.1);
    EXPECT_NEAR(size.captured(2).toDouble() / PointsPerMillimetre, 76.2, 0.1);
}

TEST_F(EvidenceLabelTest, EachElementStandsWhereTheLayoutPutsIt) {
    const std::vector<Word> words = Words(Render(Sample()));
    // A text's width as the PDF sets it, in millimetres.
    QPdfWriter measure(tree_.Path() + QStringLiteral("/measure.pdf"));
    measure.setResolution(600);
    const auto width = [&measure](const QString& text, int points, bool bold) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(points);
        font.setBold(bold);
        return QFontMetricsF(font, &measure).horizontalAdvance(text) * 25.4 / 600;
    };
    // Each element by its first word (its last, for one aligned right): the
    // edge it is aligned on and its top. The tool joins a label to a value
    // that follows it closely ("Officer:101"): such a word is split by the
    // texts' widths.
    const struct {
        const char* text;
        double x, top;
        bool right;
        int points = 8;
        bool bold = false;
    } elements[] = {{"SO26EVP000001", 0, 10.85, false, 14},
                    {"EVIDENCE", 45.72 + 46.09, 0.53, true, 9, true},
                    {"Entered:", 63.50 + 11.64, 8.20, true, 8, true},
                    {"3/4/2026", 75.41 + 16.40, 8.20, true},
                    {"Recovered:", 59.80 + 15.35, 12.44, true, 8, true},
                    {"2/28/2026", 75.41 + 16.40, 12.44, true},
                    {"Offense", 0, 16.67, false, 8, true},
                    {"SO26OFF000001", 0, 20.37, false, 26},
                    {"Exhibit", 0, 31.24, false, 8, true},
                    {"7", 13.76, 31.24, false},
                    {"Article", 0, 34.54, false, 8, true},
                    {"LAPTOP", 18.79, 34.54, false},
                    {"Brand:", 0, 38.35, false, 8, true},
                    {"ACME", 9.53, 38.35, false},
                    {"#:", 39.95 + 11.64, 38.35, true, 8, true},
                    {"SN12345", 51.86, 38.35, false},
                    {"Model:", 0, 42.16, false, 8, true},
                    {"X200", 9.79, 42.16, false},
                    {"#:", 42.11 + 9.48, 42.16, true, 8, true},
                    {"OAN77", 51.86, 42.16, false},
                    {"Description:", 0, 45.72, false, 8, true},
                    {"GREY", 17.99, 45.72, false},
                    {"Drug", 0, 52.96, false, 8, true},
                    {"Cocaine", 22.23, 52.96, false},
                    {"Officer:", 0, 56.90, false, 8, true},
                    {"101", 10.34, 56.90, false},
                    {"RIVERA", 27.54, 56.90, false},
                    {"Officer", 48.42, 60.71, false, 8, true}};
    for (const auto& e : elements) {
        SCOPED_TRACE(e.text);
        const QString text = QLatin1String(e.text);
        const auto onLine = [&](const std::function<bool(const Word&)>& match) {
            return std::find_if(words.begin(), words.end(), [&](const Word& w) {
                return std::abs(w.top - e.top) < 1.5 && match(w);
            });
        };
        auto found = onLine([&](const Word& w) { return w.text == text; });
        if (found == words.end())
            found = onLine([&](const Word& w) {
                return w.text.startsWith(text) || w.text.endsWith(text);
            });
        ASSERT_NE(found, words.end()) << Listed(words).toStdString();
        EXPECT_NEAR(found->top, e.top, Tolerance);
        const double textWidth = width(text, e.points, e.bold);
        const double left =
            found->text.startsWith(text) ? found->left : found->right - textWidth;
        EXPECT_NEAR(e.right ? left + textWidth : left, e.x, Tolerance);
    }
}

TEST_F(EvidenceLabelTest, TheCaptionSaysEvidenceOrFoundPropertyAndShowsWhole) {
    for (const QString& caption : {QStringLiteral("EVIDENCE"), QStringLiteral("FOUND PROPERTY")}) {
        SCOPED_TRACE(caption.toStdString());
        TEvidenceLabel label = Sample();
        label.propertyType = caption;
        const QString text = RunTool(QStringLiteral("pdftotext"), {Render(label), QStringLiteral("-")});
        EXPECT_TRUE(text.contains(caption)) << text.toStdString();
        // Right of the bar code, the caption's ink across its middle is as
        // wide as the caption: a box too narrow for it would cut its start off.
        TEvidenceLabel alone;
        alone.propertyType = caption;
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(9);
        font.setBold(true);
        QPdfWriter measure(tree_.Path() + QStringLiteral("/measure.pdf"));
        measure.setResolution(600);
        const double width =
            QFontMetricsF(font, &measure).horizontalAdvance(caption) * 25.4 / 600;
        const auto [first, last] = DarkExtent(Render(alone, QStringLiteral("caption")), 2.2,
                                              EvidenceLabel::BarCodeWidth);
        EXPECT_NEAR(last - first, width, 1.0);
    }
}

TEST_F(EvidenceLabelTest, TheDrugTextShowsTheQuantityInItsShortestForm) {
    const struct {
        double quantity;
        const char* text;
    } cases[] = {{2.5, "Cocaine / 2.5 Gram"},
                 {0, "Cocaine"},
                 {-1, "Cocaine"},
                 {3, "Cocaine / 3 Gram"},
                 {0.125, "Cocaine / 0.125 Gram"}};
    for (const auto& c : cases)
        EXPECT_EQ(EvidenceLabel::DrugText(QStringLiteral("Cocaine"), c.quantity,
                                          QStringLiteral("Gram")),
                  QLatin1String(c.text))
            << c.quantity;
}

TEST_F(EvidenceLabelTest, TheBarCodeReadsAsTheEvidenceNumber) {
    for (const QString& number :
         {QStringLiteral("SO26EVP000001"), QStringLiteral("ACSO26EVP000123"),
          QStringLiteral("ABCD26EVP00000000123")}) {
        SCOPED_TRACE(number.toStdString());
        TEvidenceLabel label = Sample();
        label.evpNo = number;
        EXPECT_EQ(Decoded(Render(label, number)), number);
    }
}

TEST_F(EvidenceLabelTest, ALongNumberNarrowsItsBarsToStayInsideTheBox) {
    // Across the bars' middle row: the symbol's extent.
    const auto barsWidth = [&](const QString& number) {
        TEvidenceLabel label;
        label.evpNo = number;
        const auto [first, last] = DarkExtent(Render(label, number), 5);
        return last - first;
    };
    EXPECT_NEAR(barsWidth(QStringLiteral("ACSO26EVP000123")), 45.21, 0.1);
    // Twenty characters take more modules than the box holds at full width.
    EXPECT_GT(Code128::Modules(QStringLiteral("ABCD26EVP00000000123")), 178);
    EXPECT_LE(barsWidth(QStringLiteral("ABCD26EVP00000000123")), 45.21 + 0.05);
}

TEST_F(EvidenceLabelTest, TheInitialsLineRunsAlongTheBottomOfItsBox) {
    TEvidenceLabel label;
    const QString pdf = Render(label);
    // The line lies below the label's text, inside the band's last
    // millimetres, and spans the box.
    std::pair<double, double> line{0, 0};
    for (double y = 62; y < 64.56 && line.second - line.first < 20; y += 25.4 / 600)
        line = DarkExtent(pdf, y);
    EXPECT_NEAR(line.first, 69.59, Tolerance);
    EXPECT_NEAR(line.second, 69.59 + 21.70, Tolerance);
}

TEST(Code128, SymbolsTakeTheShortestMixOfSetsBAndC) {
    const struct {
        const char* text;
        int modules;
        std::vector<int> values;  // start, data, check
    } cases[] = {
        // Letters alone: set B throughout.
        {"AB", 57, {104, 33, 34, (104 + 33 + 2 * 34) % 103}},
        // A four-digit run ending the text goes to set C.
        {"A1234", 79, {104, 33, 99, 12, 34, (104 + 33 + 2 * 99 + 3 * 12 + 4 * 34) % 103}},
        // An odd run starting the text leaves its last digit in B.
        {"12345A", 90,
         {105, 12, 34, 100, 21, 33, (105 + 12 + 2 * 34 + 3 * 100 + 4 * 21 + 5 * 33) % 103}},
        // An odd run inside leaves its first digit in B.
        {"A1234567B", 123,
         {104, 33, 17, 99, 23, 45, 67, 100, 34,
          (104 + 33 + 2 * 17 + 3 * 99 + 4 * 23 + 5 * 45 + 6 * 67 + 7 * 100 + 8 * 34) % 103}},
        // Five digits inside are too few for set C.
        {"A12345B", 112, {104, 33, 17, 18, 19, 20, 21, 34,
                          (104 + 33 + 2 * 17 + 3 * 18 + 4 * 19 + 5 * 20 + 6 * 21 + 7 * 34) % 103}},
        // An even run of digits alone.
        {"123456", 68, {105, 12, 34, 56, (105 + 12 + 2 * 34 + 3 * 56) % 103}},
        // A four-letter agency's number fills the label's box, the demo's
        // two-letter one takes less.
        {"ACSO26EVP000123", 178, {}},
        {"SO26EVP000001", 156, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QLatin1String(c.text);
        EXPECT_EQ(Code128::Modules(text), c.modules);
        const std::vector<int> widths = Code128::Widths(text);
        EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), c.modules);
        EXPECT_EQ(widths.size() % 6, 1u);  // six per value, seven for the stop
        if (!c.values.empty()) {
            EXPECT_EQ(Code128::Values(text), c.values);
        }
    }
    EXPECT_NEAR(178 * EvidenceLabel::ModuleWidth, EvidenceLabel::BarCodeWidth, 0.01);
    EXPECT_THROW(Code128::Values(QStringLiteral("A\tB")), EConvertError);
}

}  // namespace
