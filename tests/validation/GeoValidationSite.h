/*
 * Supplies what the address validation tests share: geography rows for a test site, a script that
 * answers the validation form, and address values to validate directly. A test first writes the
 * area names and the rows into the CAD database, then queues an answer for each list it expects,
 * and then starts the validation. The script takes the place of the form's modal loop: it records
 * what the list shows, presses the key for the next answer and returns the form's result.
 * Afterwards the test takes the recorded lists and compares them, or compares the values as one
 * line of text.
 */
#pragma once

#include "offense/utReportEditorHooks.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"
#include "tests/support/TestSite.h"
#include "validation/fmGeoValidation.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <deque>
#include <functional>

namespace test {

// One geography row of the fixture; what is not given is empty.
struct GeoRow {
    // The one member without a default, so each row has to name its street. Designated
    // initializers must follow the order of the members, so a new member belongs where the
    // existing rows can still be written in order.
    const char* street;
    const char* direction = "";
    int from = 0, to = 0;
    // The rows below use "E" for blocks of even numbers and "O" for odd ones; those that hold both
    // keep "A".
    const char* oddEven = "A";
    const char* cross1 = "";
    const char* cross2 = "";
    // False bars the cross street of the same number from intersection searches.
    bool lookup1 = true, lookup2 = true;
    const char* zone = "";
    const char* area = "";  // the sub-areas: law "L" + area + 1 to 3, fire "F...", EMS "E..."
    const char* place = "";
    // Up to ten characters in the fixture: the place ELEVENCHARS has eleven and gets the key
    // ELEVENCHAR.
    const char* quickKey = "";
    // Kept as text. "0" stands for a block without a surveyed position, which is not the same row
    // content as the empty default.
    const char* mapY = "";
    const char* mapX = "";
    const char* directions = "";  // DIR1; DIR2 to DIR5 follow from it
    const char* city = "SPRINGFIELD";
};

inline void AddGeoRows(const TestSite& site, const std::vector<GeoRow>& rows) {
    // Numbering goes on from the rows already there, so a test can add rows of its own after the
    // shared ones: the 21 rows of AddGeography in an empty table end at GEO000021, and the next
    // call starts with GEO000022. This relies on no row having been deleted in between.
    int key =
        site.Value(QStringLiteral("CAD"), QStringLiteral("SELECT COUNT(*) FROM CADGEO")).toInt();
    for (const GeoRow& r : rows) {
        const QString area = QLatin1String(r.area);
        // Area "2" gives "L21", "L22" and "L23" for law, and likewise with F and E. Each level
        // thus has a value of its own, and a mix-up of two columns shows in a comparison. Without
        // an area all nine stay empty.
        const auto sub = [&area](const char* kind, int n) {
            return area.isEmpty() ? QString() : QLatin1String(kind) + area + QString::number(n);
        };
        const QString dir1 = QLatin1String(r.directions);
        // "NORTH SIDE" stays as it is for DIR1 and becomes "NORTH SIDE 2" to "NORTH SIDE 5" for
        // the others, so the five can be told apart.
        const auto dir = [&dir1](int n) {
            return dir1.isEmpty() || n == 1 ? dir1
                                            : dir1 + QStringLiteral(" ") + QString::number(n);
        };
        // The values are bound and not written into the statement, so names such as O'BRIEN WAY
        // need no escaping. State and ZIP are the same for all rows.
        site.Execute(
            QStringLiteral("CAD"),
            QStringLiteral(
                "INSERT INTO CADGEO (UNIQUEKEY, STREET, DIRECTION, RANGE_FROM, RANGE_TO, ODD_EVEN, "
                "CROSS1, CROSS2, CROSS1_LOOKUP, CROSS2_LOOKUP, CITY, STATE, ZIP, GEO_PRIMARY_AREA, "
                "GEO_LAW_SUB1, GEO_LAW_SUB2, GEO_LAW_SUB3, GEO_FIRE_SUB1, GEO_FIRE_SUB2, "
                "GEO_FIRE_SUB3, GEO_EMS_SUB1, GEO_EMS_SUB2, GEO_EMS_SUB3, PLACENAME, QK_PLACE, "
                "DIR1, DIR2, DIR3, DIR4, DIR5, MAP_Y, MAP_X) VALUES (:Key, :Street, :Dir, :From, "
                ":To, :OE, :C1, :C2, :L1, :L2, :City, 'FL', '32001', :Zone, :Law1, :Law2, :Law3, "
                ":Fire1, :Fire2, :Fire3, :Ems1, :Ems2, :Ems3, :Place, :QK, :Dir1, :Dir2, :Dir3, "
                ":Dir4, :Dir5, :Y, :X)"),
            {{QStringLiteral("Key"), QStringLiteral("GEO%1").arg(++key, 6, 10, QLatin1Char('0'))},
             {QStringLiteral("Street"), QString::fromUtf8(r.street)},
             {QStringLiteral("Dir"), QLatin1String(r.direction)},
             {QStringLiteral("From"), r.from},
             {QStringLiteral("To"), r.to},
             {QStringLiteral("OE"), QLatin1String(r.oddEven)},
             {QStringLiteral("C1"), QLatin1String(r.cross1)},
             {QStringLiteral("C2"), QLatin1String(r.cross2)},
             {QStringLiteral("L1"), r.lookup1},
             {QStringLiteral("L2"), r.lookup2},
             {QStringLiteral("City"), QLatin1String(r.city)},
             {QStringLiteral("Zone"), QLatin1String(r.zone)},
             {QStringLiteral("Law1"), sub("L", 1)},
             {QStringLiteral("Law2"), sub("L", 2)},
             {QStringLiteral("Law3"), sub("L", 3)},
             {QStringLiteral("Fire1"), sub("F", 1)},
             {QStringLiteral("Fire2"), sub("F", 2)},
             {QStringLiteral("Fire3"), sub("F", 3)},
             {QStringLiteral("Ems1"), sub("E", 1)},
             {QStringLiteral("Ems2"), sub("E", 2)},
             {QStringLiteral("Ems3"), sub("E", 3)},
             {QStringLiteral("Place"), QLatin1String(r.place)},
             {QStringLiteral("QK"), QLatin1String(r.quickKey)},
             {QStringLiteral("Dir1"), dir(1)},
             {QStringLiteral("Dir2"), dir(2)},
             {QStringLiteral("Dir3"), dir(3)},
             {QStringLiteral("Dir4"), dir(4)},
             {QStringLiteral("Dir5"), dir(5)},
             {QStringLiteral("Y"), QLatin1String(r.mapY)},
             {QStringLiteral("X"), QLatin1String(r.mapX)}});
    }
}

// The site's names of the geo-area levels, the primary one as given.
inline void AddGeoAreaNames(const TestSite& site, const QString& primary) {
    // The primary name is a parameter because it appears as a column title in the street list,
    // where a test can look for it: with ZONE the titles read "City,ZONE,Place Name".
    site.Execute(QStringLiteral("CAD"),
                 QStringLiteral("INSERT INTO CfgGeoAreaLevels (UniqueKey, GEO_PRIMARY_NAME, "
                                "GEO_LAW_SUB1_NAME) VALUES ('L1', :Primary, 'DIST')"),
                 {{QStringLiteral("Primary"), primary}});
}

// The fixture's geography: blocks of MAIN ST on both sides and in two
// directions, corners with ELM ST and OAK AVE (one cross street barred from
// intersection searches), streets whose names hold LIKE's wildcards, and
// places by quick key and by name.
inline void AddGeography(const TestSite& site) {
    // A row of the table to a line or two.
    // clang-format off
    AddGeoRows(
        site,
        {
            {.street = "MAIN ST", .from = 1000, .to = 1198, .oddEven = "E", .cross1 = "OAK AVE",
             .cross2 = "ELM ST", .zone = "Z1", .area = "1", .mapY = "27.1", .mapX = "-82.1"},
            {.street = "MAIN ST", .from = 1001, .to = 1199, .oddEven = "O", .cross1 = "OAK AVE",
             .cross2 = "ELM ST", .zone = "Z1", .area = "1", .mapY = "27.1", .mapX = "-82.1"},
            {.street = "MAIN ST", .from = 1200, .to = 1298, .oddEven = "E", .cross1 = "ELM ST",
             .cross2 = "PINE RD", .zone = "Z1", .area = "2", .mapY = "27.2", .mapX = "-82.2",
             .directions = "NORTH SIDE"},
            {.street = "MAIN ST", .from = 1201, .to = 1299, .oddEven = "O", .cross1 = "ELM ST",
             .cross2 = "PINE RD", .zone = "Z1", .area = "2", .mapY = "0", .mapX = "-82.3"},
            {.street = "MAIN ST", .from = 100, .to = 199, .zone = "Z2", .area = "3",
             .mapY = "27.3", .mapX = "-82.3"},
            {.street = "MAIN ST", .direction = "N", .from = 101, .to = 199, .oddEven = "O",
             .cross1 = "OAK AVE", .zone = "Z3", .area = "4", .mapY = "27.4", .mapX = "-82.4"},
            {.street = "MAINLAND AVE", .from = 100, .to = 198, .oddEven = "E", .zone = "Z2",
             .area = "3"},
            {.street = "ELM ST", .from = 1, .to = 99, .cross1 = "MAIN ST", .cross2 = "OAK AVE",
             .zone = "Z3", .area = "5", .mapY = "0", .mapX = "-82.5"},
            {.street = "ELM ST", .from = 100, .to = 199, .cross1 = "MAIN ST", .cross2 = "PINE RD",
             .lookup2 = false, .zone = "Z3", .area = "5"},
            {.street = "OAK AVE", .from = 1, .to = 99, .cross1 = "MAIN ST", .cross2 = "ELM ST",
             .zone = "Z1", .area = "1"},
            {.street = "PINE RD", .from = 1, .to = 99, .cross1 = "ELM ST", .cross2 = "OAK AVE",
             .lookup1 = false, .lookup2 = false, .zone = "Z2", .area = "3"},
            {.street = "O'BRIEN WAY", .from = 1, .to = 99, .cross1 = "O'HARA ST",
             .zone = "Z2", .area = "3"},
            {.street = "A_B ST", .from = 1, .to = 99, .cross1 = "MAIN ST", .zone = "Z2",
             .area = "3"},
            {.street = "AXB ST", .from = 1, .to = 99, .cross1 = "MAIN ST", .zone = "Z2",
             .area = "3"},
            {.street = "50% RD", .from = 1, .to = 99, .cross1 = "MAIN ST", .zone = "Z2",
             .area = "3"},
            {.street = "COURT ST", .from = 100, .to = 100, .oddEven = "E", .cross1 = "ELM ST",
             .zone = "Z2", .area = "3", .place = "CITY HALL", .quickKey = "CITYHALL",
             .mapY = "27.6", .mapX = "-82.6", .directions = "MAIN DOOR"},
            {.street = "COURT ST", .from = 150, .to = 150, .oddEven = "E", .zone = "Z2",
             .area = "3", .place = "TENCHARKEY PLAZA", .quickKey = "TENCHARKEY"},
            {.street = "BAY DR", .from = 77, .to = 77, .oddEven = "O", .zone = "Z2", .area = "3",
             .place = "O'LEARY'S PUB", .quickKey = "OLEARYS"},
            {.street = "PINE RD", .direction = "S", .from = 12, .to = 12, .oddEven = "E",
             .zone = "Z3", .area = "4", .place = "TERVALA MARINA", .quickKey = "MARINA"},
            {.street = "BAY DR", .from = 40, .to = 40, .oddEven = "E", .zone = "Z2", .area = "3",
             .place = "TERVALA LIBRARY", .quickKey = "LIBRARY"},
            {.street = "ELEVENCHARS", .from = 5, .to = 5, .oddEven = "O", .zone = "Z1",
             .area = "1", .place = "ELEVENCHARS", .quickKey = "ELEVENCHAR"},
        });
    // clang-format on
}

// What a list showed: its window title, which list it was, and its lines
// (the grid's column titles, then its rows' first cells; the list's lines).
struct ShownGeoList {
    // Recorded when the list opens, before any answer, so it does not reflect what the key press
    // does.
    QString title;
    QString kind;  // "street", "place" or "cross"
    // With a grid the titles are the first line, so a list of two places has three lines. A list
    // of cross streets has no title line.
    QStringList lines;
};

// Answers the validation form's lists for the length of a test: each showing
// takes the next action, a row (from 0) chosen with Enter, or Escape.
class GeoListScript {
public:
    // Rows count from 0, so a negative number cannot be mistaken for one.
    static constexpr int Escape = -1;

    // The handler is registered under the form's class name and holds a pointer to this object.
    // That is why the script cannot be copied and why the destructor has to remove the handler.
    GeoListScript() {
        ui::SetModalHandler(QStringLiteral("TfrmGeoValidation"), [this](QDialog& dialog) {
            auto& form = static_cast<TfrmGeoValidation&>(dialog);
            // The window behind it is active again when it closes, as after exec.
            QWidget* behind = QApplication::activeWindow();
            // Shown without a loop of its own, so control comes straight back and the keys can be
            // sent from here.
            form.show();
            QApplication::setActiveWindow(&form);
            // The look comes before the callback and the answer, both of which may change the
            // form.
            shown_.push_back(Look(form));
            if (onShow_) onShow_(form);
            // A list nobody queued an answer for fails the test but is still closed with Escape,
            // so the test goes on instead of waiting for a user.
            EXPECT_FALSE(actions_.empty()) << "an unexpected list";
            const int action = actions_.empty() ? Escape : actions_.front();
            if (!actions_.empty()) actions_.pop_front();
            // The form holds both controls and shows one of them; the visible one gets the keys.
            QWidget* list = form.grdCADGEO->isVisible() ? static_cast<QWidget*>(form.grdCADGEO)
                                                        : form.lstCrossStreets;
            if (action == Escape) {
                QTest::keyClick(list, Qt::Key_Escape);
            } else {
                // The row is only made current here. Choosing it is left to the Enter key, so the
                // form's own key handling is what the test exercises.
                if (list == form.grdCADGEO)
                    form.grdCADGEO->Model().SetCurrentRow(action);
                else
                    form.lstCrossStreets->setCurrentRow(action);
                QTest::keyClick(list, Qt::Key_Return);
            }
            // A form that is still visible did not react to the key, and its result would say
            // nothing about a choice, so this counts as rejected.
            const int result = form.isVisible() ? QDialog::Rejected : form.result();
            form.hide();
            // Without this the focus would not return to the editor, and a test that asks for the
            // focus widget after the validation could not find its field.
            if (behind) QApplication::setActiveWindow(behind);
            return result;
        });
    }
    ~GeoListScript() { ui::ClearModalHandler(QStringLiteral("TfrmGeoValidation")); }
    GeoListScript(const GeoListScript&) = delete;
    GeoListScript& operator=(const GeoListScript&) = delete;

    // Answers are used up in the order they were queued, one for each showing.
    void Then(int action) { actions_.push_back(action); }
    // Runs inside each showing, before the action.
    void OnShow(std::function<void(TfrmGeoValidation&)> look) { onShow_ = std::move(look); }
    // Hands over the lists shown since the last call and empties the record, so each step of a
    // longer test sees only its own. Queued answers and the callback stay.
    std::vector<ShownGeoList> Take() { return std::exchange(shown_, {}); }
    // Answers not used yet. A test can compare this with 0 to find a list it expected but that
    // never came up.
    std::size_t Pending() const { return actions_.size(); }

private:
    // Besides recording, this checks that the form offers just one of its two controls, so each
    // list shown in a test is checked without further code.
    static ShownGeoList Look(TfrmGeoValidation& form) {
        ShownGeoList shown{form.windowTitle(), QString(), {}};
        if (form.grdCADGEO->isVisible()) {
            EXPECT_TRUE(form.grdCADGEO->isEnabled());
            EXPECT_FALSE(form.lstCrossStreets->isVisible());
            const auto& model = form.grdCADGEO->Model();
            QStringList titles;
            for (int c = 0; c < model.columnCount(); ++c)
                titles << model.headerData(c, Qt::Horizontal).toString();
            // The place list and the street list share one grid and differ in their columns:
            // PLACENAME comes first only for places.
            shown.kind = model.FieldNameAt(0) == QLatin1String("PLACENAME")
                             ? QStringLiteral("place")
                             : QStringLiteral("street");
            shown.lines << titles.join(u',');
            // The first cell is enough to tell which rows were found and in what order.
            for (int r = 0; r < model.rowCount(); ++r)
                shown.lines << model.index(r, 0).data().toString().trimmed();
        } else {
            EXPECT_TRUE(form.lstCrossStreets->isVisible());
            EXPECT_TRUE(form.lstCrossStreets->isEnabled());
            EXPECT_FALSE(form.grdCADGEO->isEnabled());
            // The first corner is selected from the start, so a user can accept it with Enter
            // alone.
            EXPECT_EQ(form.lstCrossStreets->currentRow(), 0);
            shown.kind = QStringLiteral("cross");
            // These lines are not trimmed, unlike the grid's cells, so a test can check the
            // padding of the names.
            for (int r = 0; r < form.lstCrossStreets->count(); ++r)
                shown.lines << form.lstCrossStreets->item(r)->text();
        }
        return shown;
    }

    std::deque<int> actions_;
    std::vector<ShownGeoList> shown_;
    std::function<void(TfrmGeoValidation&)> onShow_;
};

// The values as the report editor passes them: each blank-padded to its width.
inline TGeoAddressValues TypedAddress(const QString& number, const QString& direction,
                                      const QString& street) {
    // Blanks in place of empty texts.
    const QString four(4, u' '), one(1, u' ');
    TGeoAddressValues values;
    // "1200" becomes "    1200", and an empty number becomes eight blanks.
    values.StreetNumber = number.trimmed().rightJustified(8);
    // "N" becomes "N " and no direction becomes two blanks; anything longer is cut to two
    // characters.
    values.StreetDirection = direction.leftJustified(2).left(2);
    values.Street = street.leftJustified(30);  // a longer text stays whole
    values.CrossStreets = QString(30, u' ');
    values.Apartment = QStringLiteral("2B   ");
    // City, state, ZIP and areas differ on purpose from the fixture's SPRINGFIELD, FL, 32001 and
    // its zones, so a value the validation failed to replace can be recognized.
    values.City = QStringLiteral("OLDTOWN").leftJustified(18);
    values.State = QStringLiteral("GA");
    values.Zip = QStringLiteral("30000");
    values.PlaceName = QString(55, u' ');
    values.PrimaryArea = QStringLiteral("  Z9");
    values.LawSubAreas = {QStringLiteral("  D9"), QStringLiteral("  G9"), QStringLiteral("  B9")};
    values.FireSubAreas = {four, four, four};
    values.EmsSubAreas = {four, four, four};
    values.Directions = {one, one, one, one, one};
    values.MapY = one;
    values.MapX = one;
    return values;
}

// The 26 values in their order, joined by '|'.
inline QString Dump(const TGeoAddressValues& v) {
    // Ten single values come first, then three areas each for law, fire and EMS, five directions
    // and the two map values: 10 + 9 + 5 + 2 = 26. Expected texts depend on this order.
    QStringList all{v.StreetNumber, v.StreetDirection, v.Street, v.CrossStreets, v.Apartment,
                    v.City,         v.State,           v.Zip,    v.PlaceName,    v.PrimaryArea};
    for (const auto* areas : {&v.LawSubAreas, &v.FireSubAreas, &v.EmsSubAreas})
        for (const QString& area : *areas)
            all << area;
    for (const QString& direction : v.Directions)
        all << direction;
    all << v.MapY << v.MapX;
    // Nothing is trimmed, so a value padded to the wrong width makes the comparison fail too.
    return all.join(u'|');
}

}  // namespace test
