// Address validation from the report editor: Enter in the occurrence
// address's street field, the list the typed text brings up, and the report
// row afterwards; then the demo's own geography as a user meets it.

#include "offense/dmOffense.h"
#include "platform/ui/DBEdit.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/DemoSite.h"
#include "tests/validation/GeoValidationSite.h"

#include <QAction>
#include <QFile>

using S = TReportSection;

namespace {

using test::GeoListScript;

// The report that the tests on the small fixture site create and open; the demo test looks up a
// number of its own.
const QString Number = QStringLiteral("SO26OFF000001");

// Reads the current row of the data module's table, so it shows what has reached the record and
// not what is still only typed in a field.
db::Field& Column(const char* name) {
    return dtmOffense->tblOFFENSE.FieldByName(QString::fromLatin1(name));
}

ui::DBEdit* Edit(TfrmOffenseReport& editor, const char* name) {
    auto* edit = editor.findChild<ui::DBEdit*>(QString::fromLatin1(name));
    EXPECT_TRUE(edit && edit->isVisible() && edit->isEnabled()) << name;
    return edit;
}

// Types the house number and the street over what the fields hold and
// presses Enter in the street field.
void EnterAddress(TfrmOffenseReport& editor, const QString& number, const QString& street) {
    // The number goes first so that the focus ends in the street field, where Enter starts the
    // validation.
    for (const auto& [name, text] :
         {std::pair{"edtOC_HOUSENU", number}, {"edtOC_STREET", street}}) {
        ui::DBEdit* edit = Edit(editor, name);
        edit->setFocus();
        edit->selectAll();
        // Deleting the selection is a step of its own because an empty text types nothing: an
        // empty number must still clear what the field held.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    QTest::keyClick(Edit(editor, "edtOC_STREET"), Qt::Key_Return);
}

// The occurrence address's columns, trimmed, joined by '|'.
QString Address() {
    QStringList values;
    // The texts are joined as AsString gives them, so right-justified values keep their leading
    // blanks: house number 1200 reads "    1200" and zone Z1 reads "  Z1".
    for (const char* column :
         {"OC_HOUSENU", "OC_QUAD", "OC_STREET", "OC_HOUSESU", "OC_CITY", "OC_STATE", "OC_ZIP",
          "OC_ZONE", "OC_DISTGRD", "OC_LAWSUB2", "OC_LAWSUB3", "OC_LATITUDE", "OC_LONGITUDE"})
        values << Column(column).AsString();
    return values.join(u'|');
}

// Gives a report editor test the right to edit reports, the address validation and a script for
// its lists. The site type is a parameter so that the same setup serves the small fixture site and
// the demo. Members of the base need this-> because the base depends on that parameter.
template <typename Site>
class GeoEditorFixture : public test::ReportEditorFixture<Site> {
protected:
    GeoEditorFixture() {
        this->Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        // The hook is global: it has to be installed before a test opens the editor, and the
        // destructor resets it so that the next test does not inherit it.
        GeoValidateAddress.Install(&validation::GeoValidateAddress);
    }
    ~GeoEditorFixture() override { GeoValidateAddress.Reset(); }

    GeoListScript lists_;
};

class GeoEditorTest : public GeoEditorFixture<test::TestSite> {
protected:
    GeoEditorTest() {
        test::AddGeoAreaNames(site_, QStringLiteral("ZONE"));
        test::AddGeography(site_);
        // The old city, zone and position differ from those of the blocks, so a value left over
        // shows up in the comparison. The apartment is the one value here that a chosen block must
        // keep.
        Report(Number, QStringLiteral("OC_HOUSESU = '   2B', OC_CITY = 'OLDTOWN', OC_ZONE = "
                                      "'  Z9', OC_LATITUDE = '1.5', OC_LONGITUDE = '2.5'"));
    }
};

TEST_F(GeoEditorTest, TheChosenBlockIsWrittenIntoTheReportAndTheFocusGoesToTheApartment) {
    struct Case {
        const char* number;
        QString address;
    };
    // 1200 is even and lies in the block 1200 to 1298, whose area "2" gives the sub-areas L21 to
    // L23. 1201 lies in the odd block 1201 to 1299 of the same area, whose MAP_Y is "0".
    const Case cases[] = {
        {"1200", QStringLiteral("    1200||MAIN ST|2B|SPRINGFIELD|FL|32001|  Z1| L21| L22| L23|"
                                "27.2|-82.2")},
        // A block without a surveyed position stores no latitude.
        {"1201", QStringLiteral("    1201||MAIN ST|2B|SPRINGFIELD|FL|32001|  Z1| L21| L22| L23|"
                                "|-82.3")},
    };
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Offense)->trigger();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.number);
            // The answer must be queued first, because the list opens and closes while the Enter
            // key press is still being handled.
            lists_.Then(0);
            EnterAddress(editor, QLatin1String(c.number), QStringLiteral("MAIN ST"));
            const std::vector<test::ShownGeoList> shown = lists_.Take();
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(
                shown[0].lines.first(),
                QStringLiteral("Street Name,Dir  ,Range From,Range To,O/E,City,ZONE,Place Name"));
            EXPECT_EQ(QApplication::focusWidget(), Edit(editor, "edtOC_HOUSESU"));
            // Browse means that the chosen address has been posted and is not a pending edit. The
            // query below confirms it over a connection of its own.
            EXPECT_EQ(dtmOffense->tblOFFENSE.State(), db::DataSetState::Browse);
            EXPECT_EQ(Address(), c.address);
            EXPECT_EQ(
                site_
                    .Value(QStringLiteral("OFFENSE"), QStringLiteral("SELECT OC_ZONE FROM Offense"))
                    .toString(),
                QStringLiteral("  Z1"));
        }
    });
}

TEST_F(GeoEditorTest, EscapeInTheListLeavesTheAddressAsTyped) {
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Offense)->trigger();
        QString typed;
        // The address is recorded while the list is open, so the comparison after Escape covers
        // exactly what the list could have changed.
        lists_.OnShow([&typed](TfrmGeoValidation&) { typed = Address(); });
        lists_.Then(GeoListScript::Escape);
        EnterAddress(editor, QStringLiteral("1200"), QStringLiteral("MAIN ST"));
        ASSERT_EQ(lists_.Take().size(), 1u);
        EXPECT_TRUE(typed.contains(QLatin1String("|MAIN ST|   2B|OLDTOWN|")));
        EXPECT_EQ(Address(), typed);
    });
}

TEST_F(GeoEditorTest, WithGeoValidationOffEnterInTheStreetFieldDoesNothing) {
    // The setting is appended before the editor is opened, so the editor runs with it from the
    // start.
    QFile ini(site_.IniFile());
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("\n[Modules]\nGeoValidation=0\n");
    ini.close();
    Open(Number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Offense)->trigger();
        EnterAddress(editor, QStringLiteral("1200"), QStringLiteral("MAIN ST"));
        EXPECT_TRUE(lists_.Take().empty());
        EXPECT_EQ(QApplication::focusWidget(), Edit(editor, "edtOC_STREET"));
        EXPECT_EQ(Edit(editor, "edtOC_STREET")->text(), QStringLiteral("MAIN ST"));
        // The house number reached the record when the focus left its field. The street is still
        // only in its field, which the focus never left, so its place here is empty.
        EXPECT_EQ(Address(), QStringLiteral("    1200|||   2B|OLDTOWN|||  Z9||||1.5|2.5"));
    });
}

class GeoDemoTest : public GeoEditorFixture<test::DemoSite> {};

// The demo's walk: a block of MAIN ST, a corner, a quick key, the places
// named TERVALA, a name with quotes and a street nobody knows.
TEST_F(GeoDemoTest, TheDemosStreetsCornersAndPlacesAreFound) {
    const QString number =
        site_
            .Value(QStringLiteral("OFFENSE"),
                   QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFDESC = 'Burglary of a "
                                  "residence'"))
            .toString()
            .trimmed();
    // Four of the six entries below bring up a list, so the pictures are numbered GeoValidation1
    // to GeoValidation4.
    int grabs = 0;
    lists_.OnShow([&grabs](TfrmGeoValidation& form) {
        test::SaveGrab(form, QStringLiteral("GeoValidation%1").arg(++grabs));
    });
    Open(number, [&](TfrmOffenseReport& editor) {
        editor.EditAction(S::Offense)->trigger();

        lists_.Then(0);
        EnterAddress(editor, QStringLiteral("1200"), QStringLiteral("MAIN ST"));
        std::vector<test::ShownGeoList> shown = lists_.Take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].lines.first().contains(QLatin1String(",ZONE,")));
        EXPECT_EQ(Address(), QStringLiteral("    1200||MAIN ST||TERVALA|FL|32000|  Z1|  D2|  G2|"
                                            "  B2|30.4421|-84.2815"));

        lists_.Then(GeoListScript::Escape);
        // A slash separates the beginnings of two street names and asks for their corner; the
        // number is cleared for it.
        EnterAddress(editor, QString(), QStringLiteral("MAI/OAK"));
        shown = lists_.Take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, QStringLiteral("cross"));
        // The names take 17 characters, so the three blanks after them prove that the text is
        // padded and that no longer name was matched.
        EXPECT_EQ(shown[0].lines.first().left(20), QStringLiteral("MAIN ST / OAK AVE   "));

        // A quick key fills in the address without asking. No answer is queued, so a list would
        // fail the test as unexpected.
        EnterAddress(editor, QString(), QStringLiteral("CITYHALL"));
        EXPECT_TRUE(lists_.Take().empty());
        EXPECT_TRUE(Address().startsWith(QLatin1String("     100||COURT ST|")));

        lists_.Then(GeoListScript::Escape);
        EnterAddress(editor, QString(), QStringLiteral("TERVALA"));
        shown = lists_.Take();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].kind, QStringLiteral("place"));
        EXPECT_EQ(shown[0].lines.size(), 3);  // the titles and two places

        lists_.Then(0);
        // The two apostrophes check that a typed name reaches the search intact.
        EnterAddress(editor, QString(), QStringLiteral("O'LEARY'S PUB"));
        ASSERT_EQ(lists_.Take().size(), 1u);
        EXPECT_TRUE(Address().startsWith(QLatin1String("      77||BAY DR|")));

        // The warning has to be announced before the key press that raises it. It shows the number
        // right-justified to eight characters.
        dialogs_.Expect(core::MsgDlgType::Warning,
                        QStringLiteral("No Matches Found for [     123] [NOWHERE]"));
        EnterAddress(editor, QStringLiteral("123"), QStringLiteral("NOWHERE"));
        EXPECT_TRUE(lists_.Take().empty());
    });
}

}  // namespace
