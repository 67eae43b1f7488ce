/*
 * Encodes a text as a Code 128 symbol in three stages. Values checks the characters, has Segments
 * cut the text into runs of one code set, and turns these into numbers with a start and a check
 * value. Widths adds the stop and looks each number up in Patterns, and Modules sums the result.
 * Nothing is kept between calls.
 */
#include "supplements/utCode128.h"

#include "platform/core/Exceptions.h"

#include <array>
#include <numeric>

namespace Code128 {

namespace {

// Bar, space, bar, space, bar, space widths of each value; the stop adds a
// final bar.
constexpr std::array<const char*, 107> Patterns{
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

// Each of these is also an index into Patterns. 99 changes the set only while in set B; within set
// C it is the digit pair 99.
constexpr int CodeC = 99, CodeB = 100, StartB = 104, StartC = 105, Stop = 106;

struct Segment {
    bool setC;
    QString text;
};

// The text cut into runs of one set each.
std::vector<Segment> Segments(const QString& AText) {
    std::vector<Segment> segments;
    // Joins neighbours of the same set, so no needless set change is written: "1A2" ends up as one
    // B segment.
    const auto add = [&segments](bool setC, const QString& text) {
        if (text.isEmpty()) return;
        if (!segments.empty() && segments.back().setC == setC)
            segments.back().text += text;
        else
            segments.push_back({setC, text});
    };
    const qsizetype length = AText.size();
    for (qsizetype i = 0; i < length;) {
        // isDigit also accepts digits of other scripts, hence the bound of 128 in the scan.
        qsizetype end = i;
        while (end < length && AText[end].isDigit() && AText[end].unicode() < 128) ++end;
        const qsizetype run = end - i;
        if (run == 0) {
            add(false, AText.mid(i, 1));
            ++i;
            continue;
        }
        // A run inside the text pays for a change into C and one back, so four digits cost 2 + 2 =
        // 4 values, no better than B, while six cost 5. At an edge one change falls away and four
        // digits already gain.
        const bool atEnd = i == 0 || end == length;
        if (run < (atEnd ? 4 : 6)) {
            add(false, AText.mid(i, run));
        } else if (run % 2 == 0) {
            add(true, AText.mid(i, run));
        } else if (i == 0) {
            // "12345A" gives C "1234", and the 5 joins the A in B.
            add(true, AText.mid(i, run - 1));
            add(false, AText.mid(end - 1, 1));
        } else {
            // "A12345" puts the 1 with the A in B and leaves "2345" for C.
            add(false, AText.mid(i, 1));
            add(true, AText.mid(i + 1, run - 1));
        }
        i = end;
    }
    return segments;
}

}  // namespace

// For "A1234" the values are 104, 33, 99, 12, 34. The sum is 104 + 1*33 + 2*99 + 3*12 + 4*34 =
// 507, and 507 % 103 = 95 is the check.
std::vector<int> Values(const QString& AText) {
    for (const QChar c : AText)
        if (c.unicode() < 32 || c.unicode() > 126)
            throw EConvertError(
                QStringLiteral("'%1' cannot be written as a Code 128 bar code.").arg(AText));
    const std::vector<Segment> segments = Segments(AText);
    std::vector<int> values;
    for (const Segment& segment : segments) {
        if (values.empty())
            values.push_back(segment.setC ? StartC : StartB);
        else
            values.push_back(segment.setC ? CodeC : CodeB);
        if (segment.setC) {
            // Segments gives C an even number of digits, so each step reads a full pair, 0 to 99.
            for (qsizetype i = 0; i < segment.text.size(); i += 2)
                values.push_back(segment.text.mid(i, 2).toInt());
        } else {
            for (const QChar c : segment.text)
                values.push_back(c.unicode() - 32);
        }
    }
    // An empty text still gets a start, which front() below relies on; its check is 104 % 103 = 1.
    if (values.empty()) values.push_back(StartB);
    int sum = values.front();
    for (std::size_t i = 1; i < values.size(); ++i)
        sum += static_cast<int>(i) * values[i];
    values.push_back(sum % 103);
    return values;
}

std::vector<int> Widths(const QString& AText) {
    std::vector<int> values = Values(AText);
    values.push_back(Stop);
    std::vector<int> widths;
    for (const int value : values)
        for (const char* w = Patterns[static_cast<std::size_t>(value)]; *w; ++w)
            widths.push_back(*w - '0');
    return widths;
}

// "1234" takes start, two pairs and check at 11 modules each plus 13 for the stop: 57.
int Modules(const QString& AText) {
    const std::vector<int> widths = Widths(AText);
    return std::accumulate(widths.begin(), widths.end(), 0);
}

}  // namespace Code128
