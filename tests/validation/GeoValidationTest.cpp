// Address and place validation against the dispatch geography on a real
// site: the searches the typed text chooses, the statements they send, the
// lists and warnings the user sees and the values that come back.

#include "foundation/dmMastCfg.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"
#include "tests/foundation/MastCfgSite.h"
#include "tests/validation/GeoValidationSite.h"
#include "validation/fmGeoValidation.h"

#include <QFont>
#include <QPalette>

namespace {

using test::Dump;
using test::GeoListScript;
using test::TypedAddress;

// The captions and titles are compared as whole strings, blanks and punctuation included, so a
// change of wording in the form has to be made here as well.
const QString StreetCaption = QStringLiteral("SELECT STREET ADDRESS (Press [ESCAPE] to Cancel)");
const QString CrossCaption = QStringLiteral("SELECT CROSS STREETS (Press [ESCAPE] to Cancel)");
const QString PlaceCaption = QStringLiteral("SELECT PLACE / LANDMARK (Press [ESCAPE] to Cancel)");
// A grid's titles stand joined by commas as the first line of a street or place list, before the
// first cells of its rows. The two blanks after Dir belong to the title.
const QString StreetTitles =
    QStringLiteral("Street Name,Dir  ,Range From,Range To,O/E,City,SECTOR,Place Name");
const QString PlaceTitles = QStringLiteral("Place Name,QuickKey,StreetNo,Dir  ,Street,SECTOR,City");

// The hourglass as a count of guards that have not ended.
class CountingBusyIndicator : public core::BusyIndicator {
public:
    // Members are initialised in the order of their declaration, and previous_ comes last, so both
    // counts are already zero when the indicator is installed. The indicator that stood before is
    // kept for the destructor to put back.
    CountingBusyIndicator() : previous_(core::InstallBusyIndicator(this)) {}
    ~CountingBusyIndicator() override { core::InstallBusyIndicator(previous_); }
    // Depth falls again when a guard ends, while begun only grows. A call whose guard has ended
    // leaves depth at 0 and begun one higher; a call that made no guard also leaves depth at 0,
    // and only begun tells the two apart.
    void Begin() override {
        ++depth;
        ++begun;
    }
    void End() override { --depth; }
    int depth = 0;
    int begun = 0;

private:
    core::BusyIndicator* previous_;
};

// The statements sent to CADGEO while it lives, each with its bound values.
class GeoStatementLog {
public:
    // The address of log_ is handed out here, so a log must stay where it was made. The destructor
    // switches logging off and does not bring back an earlier log, so one log at a time may live.
    GeoStatementLog() { db::SetStatementLogForTesting(&log_); }
    ~GeoStatementLog() { db::SetStatementLogForTesting(nullptr); }
    // Hands over the lines since the last call, in the order sent, each as text and values: a
    // quick-key search for CITYHALL reads "SELECT * FROM CADGEO WHERE QK_PLACE = :QuickKey
    // {QuickKey=CITYHALL}".
    QStringList Take() {
        QStringList lines;
        for (const db::LoggedStatement& s : log_) {
            // A statement that does not name CADGEO is passed over here but still dropped by the
            // clear below, so it cannot turn up in a later Take.
            if (!s.sql.contains(QLatin1String("CADGEO"))) continue;
            QStringList values;
            for (const db::Parameter& p : s.parameters.Items())
                values << p.name + u'=' + p.value.toString();
            // Braces appear only when something is bound, which is why PlaceStatement, whose text
            // sits in a literal, ends without them.
            lines << s.sql + (values.isEmpty() ? QString()
                                               : QStringLiteral(" {") +
                                                     values.join(QStringLiteral(", ")) + u'}');
        }
        log_.clear();
        return lines;
    }

private:
    std::vector<db::LoggedStatement> log_;
};

class GeoValidationTest : public test::MastCfgTest {
protected:
    // The site gets its area names and geography before Module() is called, so that call already
    // finds them there.
    GeoValidationTest() {
        test::AddGeoAreaNames(site_, QStringLiteral("SECTOR"));
        test::AddGeography(site_);
        Module();
    }

    // All of CADGEO, to see that no search changed it.
    QStringList Geography() const {
        // Ordered by key, so that two snapshots of the same rows are equal line by line whatever
        // order the engine would pick.
        return site_.Rows(QStringLiteral("CAD"),
                          QStringLiteral("SELECT * FROM CADGEO ORDER BY UNIQUEKEY"));
    }

    // The test framework builds a new fixture for each test, so begun starts at 0 in each. The
    // test of the failing place list relies on this when it expects exactly 1.
    CountingBusyIndicator hourglass_;
    GeoListScript lists_;
};

// Blocks marked 'A' are taken whichever side is asked for: 123 looks for 'O' or 'A', 1200 for 'E'
// or 'A'. Number is bound once and used for both ends of the range.
const QString Range = QStringLiteral(
    "SELECT * FROM CADGEO WHERE STREET LIKE '%1' AND (ODD_EVEN = '%2' OR ODD_EVEN = 'A') AND "
    "RANGE_FROM <= :Number AND RANGE_TO >= :Number");
// Both texts are put in by one arg call, so a percent sign inside the first cannot be taken for a
// place marker. The bound part carries all that follows the fixed text: the optional direction
// condition, then the values in braces.
QString RangeStatement(const char* like, const char* side, const char* bound) {
    return Range.arg(QLatin1String(like), QLatin1String(side)) + QLatin1String(bound);
}
// The length fills both %1 first; the second arg call then fills %2 and %3 together.
// CrossStatement(3, "ELM%", "MAI") compares the first 3 characters of CROSS1 and CROSS2 with MAI,
// so the length must be that of the cross text.
QString CrossStatement(int length, const char* like, const char* cross) {
    return QStringLiteral(
               "SELECT * FROM CADGEO WHERE (LEFT(CROSS1, %1) = :Cross OR LEFT(CROSS2, "
               "%1) = :Cross) AND (STREET LIKE '%2') ORDER BY STREET, CROSS1, CROSS2 "
               "{Cross=%3}")
        .arg(length)
        .arg(QLatin1String(like), QLatin1String(cross));
}
QString QuickKeyStatement(const char* key) {
    return QStringLiteral("SELECT * FROM CADGEO WHERE QK_PLACE = :QuickKey {QuickKey=%1}")
        .arg(QLatin1String(key));
}
// The place text is part of the statement and not a bound value, so the caller gives it as it
// stands inside a literal, with each quote doubled: O''LEARY''S PUB%.
QString PlaceStatement(const char* like) {
    return QStringLiteral("SELECT * FROM CADGEO WHERE PLACENAME LIKE '%1' ORDER BY STREET")
        .arg(QLatin1String(like));
}

// A line of the cross-street list.
QString Corner(const char* corner, const char* place, const char* area) {
    // leftJustified pads and does not cut, so this serves only texts that fit their columns: 35
    // for street and cross street, 20 for the place. The area is set to the right in 4, so Z2 gets
    // two blanks before it. SPRINGF is SPRINGFIELD cut to the seven characters of the city column.
    return QString::fromLatin1(corner).leftJustified(35) + u'|' +
           QString::fromLatin1(place).leftJustified(20) + QStringLiteral("|SPRINGF|") +
           QString::fromLatin1(area).rightJustified(4);
}

// The dump of values emptied by Escape or by a blank street: the areas hold one blank each, the
// other texts nothing. In AsTyped, by contrast, an area without a value prints as four blanks.
const char* const Cleared = "||||||||| | | | | | | | | | |||||||";
// Typed as the fixture types: the apartment, city, state, zip and areas of
// the report kept, trimmed but for the areas.
QString AsTyped(const char* number, const char* direction, const char* street) {
    // Expected where the call leaves the caller's values alone: after a no-match warning, for a
    // number without a street, and for MAIN ST=, which runs no search yet returns true.
    return QStringLiteral(
               "%1|%2|%3||2B|OLDTOWN|GA|30000||  Z9|  D9|  G9|  B9|    |    |    |"
               "    |    |    |||||||")
        .arg(QLatin1String(number), QLatin1String(direction), QString::fromUtf8(street));
}

// The cases share one site and one module, so each also shows that the one before left nothing
// behind. Answers and warning are queued first, then the call is made, then statements, lists,
// dialogs, result, values and cursor are compared.
TEST_F(GeoValidationTest, EachTypedTextRunsItsSearchAndGivesTheChosenLocation) {
    // The cap's rows: 30 blocks of BIG ST, each with two cross streets SMALL.
    std::vector<test::GeoRow> big;
    // The blocks run from 0-99 to 2900-2999. Each row matches SMALL by both of its cross streets,
    // so 30 rows give 60 candidates, ten over the cap.
    for (int i = 0; i < 30; ++i)
        big.push_back({.street = "BIG ST",
                       .from = i * 100,
                       .to = i * 100 + 99,
                       .cross1 = "SMALL AVE",
                       .cross2 = "SMALL ST",
                       .zone = "Z2",
                       .area = "3"});
    test::AddGeoRows(site_, big);
    QStringList bigLines;
    // Each row gives two candidates, CROSS1 before CROSS2, so the cap of 50 is reached after 25
    // rows. The last line, number 49 counted from 0, is therefore BIG ST / SMALL ST, as the values
    // of that case show.
    for (int i = 0; i < 25; ++i)
        bigLines << Corner("BIG ST / SMALL AVE", "", "Z2") << Corner("BIG ST / SMALL ST", "", "Z2");

    // TENCHARKEY, with ten characters, is tried as a quick key, while ELEVENCHARS goes straight to
    // the place names. TERVALA is tried as a key, finds none and then runs the second search. A
    // quick key that hits, such as CITYHALL, fills the values without showing a list.
    struct Case {
        const char* number;
        const char* direction;
        const char* street;
        std::vector<int> actions;  // each list's row chosen, or Escape
        QStringList statements;
        const char* list;   // "", "street", "cross" or "place"
        QStringList lines;  // the grid's titles and first cells, or the list's lines
        const char* warning;
        bool result;
        QString values;
    };
    const int Esc = GeoListScript::Escape;
    // A case of the table to a paragraph.
    // clang-format off
    const Case cases[] = {
        {"1200", "", "MAIN ST", {0},
         {RangeStatement("MAIN ST%", "E", " {Number=1200}")},
         "street", {StreetTitles, "MAIN ST"}, "", true,
         "1200||MAIN ST|ELM ST / PINE RD|2B|SPRINGFIELD|FL|32001||  Z1| L21| L22| L23| F21| F22|"
         " F23| E21| E22| E23|NORTH SIDE|NORTH SIDE 2|NORTH SIDE 3|NORTH SIDE 4|NORTH SIDE 5|27.2|"
         "-82.2"},
        // An odd number asks for the odd and the whole blocks; MAINLAND AVE's
        // even block is left out. Escape clears every value and writes nothing.
        {"123", "", "MAIN", {Esc},
         {RangeStatement("MAIN%", "O", " {Number=123}")},
         "street", {StreetTitles, "MAIN ST", "MAIN ST"}, "", false, Cleared},
        {"123", "N", "MAIN", {0},
         {RangeStatement("MAIN%", "O", " AND DIRECTION = :Direction {Number=123, Direction=N }")},
         "street", {StreetTitles, "MAIN ST"}, "", true,
         "123|N|MAIN ST|OAK AVE|2B|SPRINGFIELD|FL|32001||  Z3| L41| L42| L43| F41| F42| F43| E41|"
         " E42| E43||||||27.4|-82.4"},
        {"123", "", "NOWHERE", {},
         {RangeStatement("NOWHERE%", "O", " {Number=123}")},
         "", {}, "No Matches Found for [     123] [NOWHERE]", false,
         AsTyped("123", "", "NOWHERE")},
        // No number (0 is none): a street without "/" is a place.
        {"0", "", "CITYHALL", {},
         {QuickKeyStatement("CITYHALL")},
         "", {}, "", true,
         "100||COURT ST|ELM ST|2B|SPRINGFIELD|FL|32001|CITY HALL|  Z2| L31| L32| L33| F31| F32|"
         " F33| E31| E32| E33|MAIN DOOR|MAIN DOOR 2|MAIN DOOR 3|MAIN DOOR 4|MAIN DOOR 5|27.6|"
         "-82.6"},
        {"", "", "TENCHARKEY", {},
         {QuickKeyStatement("TENCHARKEY")},
         "", {}, "", true,
         "150||COURT ST||2B|SPRINGFIELD|FL|32001|TENCHARKEY PLAZA|  Z2| L31| L32| L33| F31| F32|"
         " F33| E31| E32| E33|||||||"},
        // Eleven characters are no quick key.
        {"", "", "ELEVENCHARS", {0},
         {PlaceStatement("ELEVENCHARS%")},
         "place", {PlaceTitles, "ELEVENCHARS"}, "", true,
         "5||ELEVENCHARS||2B|SPRINGFIELD|FL|32001|ELEVENCHARS|  Z1| L11| L12| L13| F11| F12| F13|"
         " E11| E12| E13|||||||"},
        {"", "", "TERVALA", {1},
         {QuickKeyStatement("TERVALA"), PlaceStatement("TERVALA%")},
         "place", {PlaceTitles, "TERVALA LIBRARY", "TERVALA MARINA"}, "", true,
         "12|S|PINE RD||2B|SPRINGFIELD|FL|32001|TERVALA MARINA|  Z3| L41| L42| L43| F41| F42|"
         " F43| E41| E42| E43|||||||"},
        {"", "", "TERVALA", {Esc},
         {QuickKeyStatement("TERVALA"), PlaceStatement("TERVALA%")},
         "place", {PlaceTitles, "TERVALA LIBRARY", "TERVALA MARINA"}, "", false, Cleared},
        {"", "", "O'LEARY'S PUB", {0},
         {PlaceStatement("O''LEARY''S PUB%")},
         "place", {PlaceTitles, "O'LEARY'S PUB"}, "", true,
         "77||BAY DR||2B|SPRINGFIELD|FL|32001|O'LEARY'S PUB|  Z2| L31| L32| L33| F31| F32| F33|"
         " E31| E32| E33|||||||"},
        {"", "", "NOPLACE", {},
         {QuickKeyStatement("NOPLACE"), PlaceStatement("NOPLACE%")},
         "", {}, "No Place Matches Found for: [NOPLACE]", false, AsTyped("", "", "NOPLACE")},
        {"", "", "MAIN ST=", {}, {}, "", {}, "", true, AsTyped("", "", "MAIN ST=")},
        {"", "", "", {}, {}, "", {}, "", true, Cleared},
        // A number without a street is no search.
        {"55", "", "", {}, {}, "", {}, "", false, AsTyped("55", "", "")},
        // The first pass finds ELM ST's corners, the second MAIN ST's.
        {"", "", "ELM\\MAI", {0},
         {CrossStatement(3, "ELM%", "MAI"), CrossStatement(3, "MAI%", "ELM")},
         "cross",
         {Corner("ELM ST / MAIN ST", "", "Z3"), Corner("ELM ST / MAIN ST", "", "Z3"),
          Corner("MAIN ST / ELM ST", "", "Z1"), Corner("MAIN ST / ELM ST", "", "Z1"),
          Corner("MAIN ST / ELM ST", "", "Z1"), Corner("MAIN ST / ELM ST", "", "Z1")},
         "", true,
         "||ELM ST|MAIN ST||SPRINGFIELD|FL|32001||  Z3| L51| L52| L53| F51| F52| F53| E51| E52|"
         " E53|||||||"},
        // Letter case counts neither in the statement nor in the candidates.
        {"", "", "elm/mai", {Esc},
         {CrossStatement(3, "elm%", "mai"), CrossStatement(3, "mai%", "elm")},
         "cross",
         {Corner("ELM ST / MAIN ST", "", "Z3"), Corner("ELM ST / MAIN ST", "", "Z3"),
          Corner("MAIN ST / ELM ST", "", "Z1"), Corner("MAIN ST / ELM ST", "", "Z1"),
          Corner("MAIN ST / ELM ST", "", "Z1"), Corner("MAIN ST / ELM ST", "", "Z1")},
         "", false, Cleared},
        // Whole street names meet at a real corner.
        {"", "", "MAIN ST/OAK AVE", {3},
         {CrossStatement(7, "MAIN ST%", "OAK AVE"), CrossStatement(7, "OAK AVE%", "MAIN ST")},
         "cross",
         {Corner("MAIN ST / OAK AVE", "", "Z3"), Corner("MAIN ST / OAK AVE", "", "Z1"),
          Corner("MAIN ST / OAK AVE", "", "Z1"), Corner("OAK AVE / MAIN ST", "", "Z1")},
         "", true,
         "||OAK AVE|MAIN ST||SPRINGFIELD|FL|32001||  Z1| L11| L12| L13| F11| F12| F13| E11| E12|"
         " E13|||||||"},
        // PINE RD's cross streets are barred from intersections, and so is
        // ELM ST's cross street PINE RD.
        {"", "", "ELM/PIN", {},
         {CrossStatement(3, "ELM%", "PIN"), CrossStatement(3, "PIN%", "ELM")},
         "", {}, "No Cross Street Matches Found for [ELM/PIN]", false,
         AsTyped("", "", "ELM/PIN")},
        // The warning first, then exactly 50 lines.
        {"", "", "BIG/SMALL", {49},
         {CrossStatement(5, "BIG%", "SMALL"), CrossStatement(3, "SMALL%", "BIG")},
         "cross", bigLines,
         "Over 50 Matches for [BIG/SMALL]. You may want to get more specific...", true,
         "||BIG ST|SMALL ST||SPRINGFIELD|FL|32001||  Z2| L31| L32| L33| F31| F32| F33| E31| E32|"
         " E33|||||||"},
    };
    // clang-format on
    const QStringList before = Geography();
    // Kept before the first case, because the place search borrows this table and has to give its
    // statement back; the last check of the test compares the two.
    const QStringList placeStatement = Module().tblCADGEO.SQL();
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 / %2 / %3")
                         .arg(QLatin1String(c.number), QLatin1String(c.direction),
                              QString::fromUtf8(c.street))
                         .toStdString());
        // Queued before the call, since the list is opened and answered inside it.
        for (int action : c.actions)
            lists_.Then(action);
        // The first character of an empty text is the terminating zero, so this holds only for a
        // case that has a warning.
        if (*c.warning)
            dialogs_.Expect(core::MsgDlgType::Warning, QString::fromUtf8(c.warning))
                .WhenShown([this] {
                    // Runs while the warning is on show. For BIG/SMALL the list still follows, so
                    // finding one here would mean it was opened too early.
                    EXPECT_TRUE(lists_.Take().empty()) << "the warning comes before the list";
                    EXPECT_EQ(hourglass_.depth, 0) << "the warning shows the default cursor";
                });
        // Dialogs of earlier cases stay in the record, so only the difference belongs to this
        // case.
        const std::size_t shownBefore = dialogs_.Shown().size();
        TGeoAddressValues values = TypedAddress(QLatin1String(c.number), QLatin1String(c.direction),
                                                QString::fromUtf8(c.street));
        // Made just before the call, so the log holds only what the validation sends; the snapshot
        // query and the earlier cases stay out of it.
        GeoStatementLog log;
        const int begun = hourglass_.begun;
        const bool result = validation::GeoValidateAddress(values);

        EXPECT_EQ(log.Take(), c.statements);
        // Taken once into a local, since taking empties the record for the next case.
        const std::vector<test::ShownGeoList> shown = lists_.Take();
        if (*c.list) {
            // A fatal check, because shown[0] is read next. It ends the whole test, so the later
            // cases do not run.
            ASSERT_EQ(shown.size(), 1u);
            const QString kind = QLatin1String(c.list);
            EXPECT_EQ(shown[0].kind, kind);
            EXPECT_EQ(shown[0].title, kind == u"street"  ? StreetCaption
                                      : kind == u"cross" ? CrossCaption
                                                         : PlaceCaption);
            EXPECT_EQ(shown[0].lines, c.lines);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        EXPECT_EQ(dialogs_.Shown().size() - shownBefore, *c.warning ? 1u : 0u);
        EXPECT_EQ(result, c.result);
        // Compared when the result is false as well: Escape clears the values, while a search
        // without matches keeps them.
        EXPECT_EQ(Dump(values), c.values);
        // An answer left over means that a list the case counted on was not opened, and the next
        // case would wrongly receive it.
        EXPECT_EQ(lists_.Pending(), 0u);
        // One guard is counted for each call, even one that runs no search. As the depth is 0
        // while a warning shows, the guard is not open at that moment, and no second one is
        // started for a list that follows.
        EXPECT_EQ(hourglass_.begun, begun + 1);
        EXPECT_EQ(hourglass_.depth, 0);
    }
    EXPECT_EQ(Geography(), before);
    EXPECT_EQ(Module().tblCADGEO.SQL(), placeStatement);
}

// Quotes, LIKE's wildcards, comment and statement marks, a text far over the
// field's width and line breaks: each is a value or a quoted literal, so the
// search answers rows or the no-match warning and never fails. In the range
// street and the place name "%", "_" and "[" act as in LIKE; in a corner's
// first street every character matches only itself.
TEST_F(GeoValidationTest, HostileTextIsOnlyEverSearchedFor) {
    // Both texts are 300 characters long. The corner is made of 150, the slash and 149, so each of
    // its streets is also far over the width of 30 that an intersection entry keeps.
    const QString longStreet(300, u'X');
    const QString longCorner = QString(150, u'X') + u'/' + QString(149, u'Y');
    // Each case ends in false: a list is answered with Escape, and a search without rows gives the
    // warning. Either the list or the warning is filled in, never both.
    struct Case {
        QString number, direction, street;
        const char* list;
        QStringList lines;  // sorted: the street list has no order
        QString warning;
    };
    // The number is set to the right in eight places, so 5 has seven blanks before it inside the
    // brackets.
    const auto noRange = [](const QString& number, const QString& street) {
        return QStringLiteral("No Matches Found for [") + number.rightJustified(8) +
               QStringLiteral("] [") + street + u']';
    };
    const auto noCorner = [](const QString& street) {
        return QStringLiteral("No Cross Street Matches Found for [") + street + u']';
    };
    // clang-format off
    const Case cases[] = {
        {"123", "N'", "MAIN", "", {}, noRange("123", "MAIN")},
        {"123", "'", "MAIN", "", {}, noRange("123", "MAIN")},
        {"123", "%", "MAIN", "", {}, noRange("123", "MAIN")},
        {"123", "N", "MAIN", "street", {"MAIN ST"}, ""},
        {"5", "", "O'BRIEN", "street", {"O'BRIEN WAY"}, ""},
        {"", "", "O'B/O'H", "cross", {Corner("O'BRIEN WAY / O'HARA ST", "", "Z2")}, ""},
        {"", "", "O'L", "place", {"O'LEARY'S PUB"}, ""},
        {"5", "", "A_B", "street", {"AXB ST", "A_B ST"}, ""},
        {"", "", "A_B/MAIN", "cross", {Corner("A_B ST / MAIN ST", "", "Z2")}, ""},
        {"5", "", "50%", "street", {"50% RD"}, ""},
        {"", "", "50%/MAIN", "cross", {Corner("50% RD / MAIN ST", "", "Z2")}, ""},
        {"", "", "%/MAIN", "", {}, noCorner("%/MAIN")},
        {"5", "", "%", "street",
         {"50% RD", "AXB ST", "A_B ST", "ELEVENCHARS", "ELM ST", "O'BRIEN WAY", "OAK AVE",
          "PINE RD"}, ""},
        {"5", "", "[", "", {}, noRange("5", "[")},
        {"5", "", "[A-Z]_B", "street", {"AXB ST", "A_B ST", "O'BRIEN WAY"}, ""},
        {"", "", "[/MAIN", "", {}, noCorner("[/MAIN")},
        {"", "", "[A-Z]_B/MAIN", "", {}, noCorner("[A-Z]_B/MAIN")},
        {"5", "", "]", "", {}, noRange("5", "]")},
        {"", "", "]/MAIN", "", {}, noCorner("]/MAIN")},
        {"5", "", "MAIN--", "", {}, noRange("5", "MAIN--")},
        {"", "", "X;--", "", {}, "No Place Matches Found for: [X;--]"},
        {"", "", "; DROP TABLE CADGEO", "", {},
         "No Place Matches Found for: [; DROP TABLE CADGEO]"},
        {"5", "", longStreet, "", {}, noRange("5", longStreet)},
        {"", "", longStreet, "", {}, "No Place Matches Found for: [" + longStreet + "]"},
        {"", "", longCorner, "", {}, noCorner(longCorner)},
        {"1200", "", "MAIN\r\nST", "", {}, noRange("1200", "MAIN\r\nST")},
        {"", "", "EL\r\nM/MAI", "", {}, noCorner("EL\r\nM/MAI")},
    };
    // clang-format on
    const QStringList before = Geography();
    for (const Case& c : cases) {
        SCOPED_TRACE((c.number + u'/' + c.direction + u'/' + c.street).toStdString());
        if (*c.list) lists_.Then(GeoListScript::Escape);
        if (!c.warning.isEmpty()) dialogs_.Expect(core::MsgDlgType::Warning, c.warning);
        const std::size_t shownBefore = dialogs_.Shown().size();
        TGeoAddressValues values = TypedAddress(c.number, c.direction, c.street);
        // Starts as true, so that a call that throws fails the next check too instead of leaving a
        // value that would pass.
        bool result = true;
        EXPECT_NO_THROW(result = validation::GeoValidateAddress(values));
        EXPECT_FALSE(result);
        const std::vector<test::ShownGeoList> shown = lists_.Take();
        if (*c.list) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].kind, QLatin1String(c.list));
            QStringList lines = shown[0].lines;
            // Removed before sorting, or the titles would end up somewhere among the rows. The
            // cross-street list has no titles to remove.
            if (shown[0].kind != u"cross") lines.removeFirst();  // the titles
            // Sorting goes by character code: 50% RD comes first, AXB ST stands before A_B ST
            // because X is below the underscore, and O'BRIEN WAY before OAK AVE because the quote
            // is below A.
            lines.sort();
            EXPECT_EQ(lines, c.lines);
        } else {
            EXPECT_TRUE(shown.empty());
        }
        // Fatal, because the text of the newest dialog is read next and there must be one.
        ASSERT_EQ(dialogs_.Shown().size() - shownBefore, c.warning.isEmpty() ? 0u : 1u);
        if (!c.warning.isEmpty()) {
            EXPECT_EQ(dialogs_.Shown().back().text, c.warning);
        }
        EXPECT_EQ(hourglass_.depth, 0);
    }
    EXPECT_EQ(Geography(), before);
}

// However the place list ends, even by a failure inside it, the table gets
// its statement back, the cursor is restored and the form is freed; the
// caller's values stay as they were.
TEST_F(GeoValidationTest, AFailureInsideThePlaceListRestoresTheTableTheCursorAndTheForm) {
    TTvMSTable& table = Module().tblCADGEO;
    const QStringList statement = table.SQL();
    // Thrown while the form is on show, the error has to pass through all that the call has set up
    // by then: the changed statement, the guard and the form itself.
    lists_.OnShow([](TfrmGeoValidation&) { throw Exception(QStringLiteral("The list failed.")); });
    // TERVALA is no quick key but matches two places, so the call gets as far as the list.
    const TGeoAddressValues typed = TypedAddress(QString(), QString(), QStringLiteral("TERVALA"));
    TGeoAddressValues values = typed;
    EXPECT_THROW(validation::GeoValidateAddress(values), Exception);
    EXPECT_EQ(table.SQL(), statement);
    EXPECT_EQ(hourglass_.begun, 1);
    EXPECT_EQ(hourglass_.depth, 0);
    // Looks through all living widgets, so a form left over but hidden is found as well as a
    // visible one.
    for (QWidget* widget : QApplication::allWidgets())
        EXPECT_FALSE(qobject_cast<TfrmGeoValidation*>(widget));
    EXPECT_EQ(Dump(values), Dump(typed));
    lists_.Take();
}

// The form as made: its own title, no close button, its grid and list hidden
// and disabled, the list white on black in a fixed-pitch font; shown, it
// stands centred over the main window.
TEST_F(GeoValidationTest, TheFormIsMadeWithItsListsPutAwayAndShowsCentredOverTheMainWindow) {
    {
        // Lives only in this block, so it is gone before the second form is shown.
        TfrmGeoValidation form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("ADDRESS / PLACE GEO VALIDATION"));
        EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
        // A braced list needs one element type, hence the casts to QWidget*.
        for (QWidget* list :
             {static_cast<QWidget*>(form.grdCADGEO), static_cast<QWidget*>(form.lstCrossStreets)}) {
            // A child of a form that was not shown yet is invisible in any case. isHidden() asks
            // for more: that the list itself was put away and would stay so when the form opens.
            EXPECT_TRUE(list->isHidden());
            EXPECT_FALSE(list->isEnabled());
        }
        EXPECT_TRUE(form.lstCrossStreets->font().fixedPitch());
        EXPECT_EQ(form.lstCrossStreets->palette().color(QPalette::Base), QColor(Qt::black));
        EXPECT_EQ(form.lstCrossStreets->palette().color(QPalette::Text), QColor(Qt::white));
    }
    TOrvMainThemeForm main;
    main.setGeometry(40, 30, 1100, 800);
    main.show();
    QPoint centre;
    // The centre is read while the form is open, because the form is freed by the time the call
    // returns. Both sides of the comparison use the frame, title bar included, so like is compared
    // with like.
    lists_.OnShow([&centre](TfrmGeoValidation& form) { centre = form.frameGeometry().center(); });
    lists_.Then(GeoListScript::Escape);
    TGeoAddressValues values =
        TypedAddress(QStringLiteral("1200"), QString(), QStringLiteral("MAIN ST"));
    validation::GeoValidateAddress(values);
    EXPECT_EQ(centre, main.frameGeometry().center());
    lists_.Take();
}

// A corner's entry keeps each text in its width, cut where longer, and its
// line shows street and cross street, place, city and area in their columns.
TEST_F(GeoValidationTest, AnIntersectionEntryKeepsItsWidthsAndShowsItsLine) {
    // The first row overruns the street, cross street, city and area. Its street's first 30
    // characters end in a blank, so 29 remain once trimmed. The city is kept to 18, and the area
    // is cut from the left: ZONE9 becomes ONE9.
    test::AddGeoRows(site_,
                     {{.street = "WIDE STREET NAME RUNNING PAST THIRTY",
                       .cross1 = "SHORT ST",
                       .cross2 = "A CROSS STREET FAR LONGER THAN THIRTY",
                       .zone = "ZONE9",
                       .area = "7",
                       .place = "A PLACE WHOSE NAME TAKES MORE THAN TWENTY",
                       .directions = "GO LEFT",
                       .city = "NORTH SPRINGFIELD TOWNSHIP"},
                      {.street = "NARROW LN", .cross1 = "ELM ST", .zone = "Z1", .city = ""}});
    // A case without values checks only the widths and the line. The second case reads the same
    // row as the first, but by its other cross street.
    struct Case {
        const char* street;
        const char* crossColumn;
        QString line;
        QString values;  // taken into the typed values
    };
    // The line cuts street and cross street as one text of 35: 29 characters of street, 3 for the
    // slash with its blanks, then 3 of the cross street, "A C" or "SHO". A row without a city
    // shows seven blanks in that column.
    const Case cases[] = {
        {"WIDE STREET NAME RUNNING PAST THIRTY", "CROSS2",
         QStringLiteral("WIDE STREET NAME RUNNING PAST / A C|A PLACE WHOSE NAME T|NORTH S|ONE9"),
         QStringLiteral(" | |WIDE STREET NAME RUNNING PAST|A CROSS STREET FAR LONGER THAN| |NORTH "
                        "SPRINGFIELD|FL|32001|A PLACE WHOSE NAME TAKES MORE THAN TWENTY|ONE9| L71|"
                        " L72| L73| F71| F72| F73| E71| E72| E73|GO LEFT|GO LEFT 2|GO LEFT 3|GO "
                        "LEFT 4|GO LEFT 5| | ")},
        {"WIDE STREET NAME RUNNING PAST THIRTY", "CROSS1",
         QStringLiteral("WIDE STREET NAME RUNNING PAST / SHO|A PLACE WHOSE NAME T|NORTH S|ONE9"),
         QString()},
        {"NARROW LN", "CROSS1",
         Corner("NARROW LN / ELM ST", "", "Z1").replace("SPRINGF", "       "),
         QStringLiteral(" | |NARROW LN|ELM ST| ||FL|32001||  Z1|    |    |    |    |    |    |"
                        "    |    |    |||||| | ")},
    };
    TTvMSQuery& query = Module().qryCADGEO;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(QLatin1String(c.street), QLatin1String(c.crossColumn))
                         .toStdString());
        // One query serves all cases, so it is closed before its statement changes, and the
        // parameter is set once the new statement names it.
        query.Close();
        query.SetSQL(QStringLiteral("SELECT * FROM CADGEO WHERE STREET = :Street"));
        query.ParamByName(QStringLiteral("Street")).SetValue(QLatin1String(c.street));
        query.Open();
        const auto entry =
            validation::TGeoIntersectionEntry::FromRow(query, QLatin1String(c.crossColumn));
        // The sizes go into one string, so a failure shows them all together: the seven texts in
        // the order listed here, then nine sub-areas of 4, then five directions of 55. Short texts
        // count at full width because the entry keeps them padded.
        QStringList widths;
        for (const QString* text : {&entry.Street, &entry.CrossStreet, &entry.City,
                                    &entry.PrimaryArea, &entry.PlaceName, &entry.State, &entry.Zip})
            widths << QString::number(text->size());
        for (const QString& area : entry.SubAreas)
            widths << QString::number(area.size());
        for (const QString& direction : entry.Directions)
            widths << QString::number(direction.size());
        EXPECT_EQ(widths.join(u','),
                  QStringLiteral("30,30,18,4,55,2,5,4,4,4,4,4,4,4,4,4,55,55,55,55,55"));
        EXPECT_EQ(entry.DisplayLine(), c.line);
        if (c.values.isEmpty()) continue;
        TGeoAddressValues values =
            TypedAddress(QStringLiteral("9"), QStringLiteral("N"), QStringLiteral("TYPED"));
        // The typed number, direction and apartment give way to a single blank each, as a corner
        // has no address of its own, and the coordinates become a blank too.
        entry.TakeInto(values);
        EXPECT_EQ(Dump(values), c.values);
    }
}

}  // namespace
