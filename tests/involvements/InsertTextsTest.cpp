// The narrative's prepared texts: the outline and the header as text, and
// the list dialog over the report's rows.
#include "involvements/fmOffCustomInsertStrings.h"
#include "offense/dmOffense.h"
#include "platform/core/DateTime.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/Modal.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/DemoSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QPushButton>
#include <QTest>

namespace {

// A template piece of exactly the width the outline cuts: "<NAME...>".
QString Piece(const char* name, int width) {
    return (u'<' + QLatin1String(name)).leftJustified(width - 1, u'.') + u'>';
}

// Characters 38, 93-94, 165-167, 249, 270 and 309-310 are the "#"s.
const QString P1 = Piece("LOCATION", 37), P2 = Piece("VICTIMS", 18), P3 = Piece("SUSPECTS", 36),
              P4 = Piece("VEHICLES", 25), P5 = Piece("CHARGES", 45), P6 = Piece("WEAPONS", 81),
              P7 = Piece("PROPERTY", 20), P8 = Piece("WITNESSES", 38), P9 = Piece("END", 45);
const QString Template = P1 + u'#' + P2 + P3 + u"##"_qs + P4 + P5 + u"###"_qs + P6 + u'#' + P7 +
                         u'#' + P8 + u"##"_qs + P9;

TOutlineVehicle Vehicle(const char* code, std::array<bool, 8> conditions) {
    return {QLatin1String(code), u"FORD"_qs, u"F150"_qs, u"PK"_qs, u"2"_qs, u"ABC123"_qs,
            u"FL"_qs,            u"1FT0000"_qs, conditions};
}

TCaseOutlineData FullReport() {
    TCaseOutlineData data;
    data.houseNumber = u"12"_qs;
    data.street = u"MAIN ST"_qs;
    data.city = u"TAMPA"_qs;
    data.state = u"FL"_qs;
    data.zip = u"33602"_qs;
    data.persons = {{u"V"_qs, u"JANE"_qs, u"Q"_qs, u"DOE"_qs, {}},
                    {u"S"_qs, u"JOHN"_qs, {}, u"ROE"_qs, u"JR"_qs},
                    {u"WB"_qs, u"ANN"_qs, {}, u"LEE"_qs, {}},
                    {u"W"_qs, u"NOT"_qs, {}, u"LISTED"_qs, {}}};
    data.vehicles = {Vehicle("S", {false, true}), Vehicle("V", {true})};
    data.charges = {{u"812.014"_qs, u"1"_qs, u"THEFT"_qs, u"GRAND THEFT"_qs, u"A"_qs, u"F"_qs,
                     u"T"_qs, u"42"_qs}};
    data.properties = {{u"S"_qs, u"TOOLS"_qs, u"TL"_qs},
                       {u"Z"_qs, u"BICYCLE"_qs, u"BI"_qs},
                       {u"R"_qs, u"NOT LISTED"_qs, {}}};
    data.weapons = {true, false, false, true};
    return data;
}

const QString Location = u"   12 MAIN ST TAMPA FL 33602\r"_qs;
const QString Victims = u"   DOE, JANE Q\r"_qs;
const QString Suspects = u"   ROE JR, JOHN\r"_qs;
const QString VehicleLines =
    u"   MAKE       : FORD\r   MODEL      : F150\r   BODY STYLE : PK\r   DOORS      : 2\r"
    u"   TAG/STATE  : ABC123 / FL\r   VIN        : 1FT0000\r"_qs;
const QString Charges =
    u"   FSS ...................... : 812.014\r   COUNTS ................... : 1\r"
    u"   AOL2 ..................... : THEFT\r   DESC ..................... : GRAND THEFT\r"
    u"   GENERAL OFFENSE CODE (GOC) : Attempt\r   ARREST CHARGE LEVEL  (ACL) : Felony\r"
    u"   ARREST CHARGE DEGREE (ACD) : Third Degree\r   ARREST OFFENSE NUMBER(AON) : 42\r\r"_qs;
const QString Weapons = u"   FIRE ARM -\r   HAND, FIST,...\r"_qs;
const QString Property =
    u"   PROPERTY CODE: STOLEN   ARTICLE: TOOLS   NCIC CODE: TL\r"
    u"   PROPERTY CODE: SEIZED   ARTICLE: BICYCLE   NCIC CODE: BI\r"_qs;
const QString Witnesses = u"   LEE, ANN\r"_qs;

}  // namespace

TEST(CaseOutlineTest, GoldenTexts) {
    ASSERT_EQ(Template.size(), 355);
    const QString full = P1 + u'\n' + Location + P2 + Victims + P3 + Suspects + P4 + VehicleLines +
                         u"   CONDITION  : GOOD\r"_qs + P5 + Charges + P6 + Weapons + P7 +
                         Property + P8 + Witnesses + P9;
    EXPECT_EQ(CaseOutline(Template, FullReport()), full);

    // A shorter template: parts cut short or empty, every section in its order.
    const QString shortTemplate = Template.left(60);
    EXPECT_EQ(CaseOutline(shortTemplate, FullReport()),
              P1 + u'\n' + Location + P2 + Victims + P3.left(4) + Suspects + VehicleLines +
                  u"   CONDITION  : GOOD\r"_qs + Charges + Weapons + Property + Witnesses);

    // No victims: nothing between the second and third parts.
    TCaseOutlineData noVictims = FullReport();
    noVictims.persons.erase(noVictims.persons.begin());
    EXPECT_TRUE(CaseOutline(Template, noVictims).contains(P2 + P3));

    // A vehicle without a condition still ends its line: the next starts anew.
    TCaseOutlineData noCondition = FullReport();
    noCondition.vehicles = {Vehicle("S", {}), Vehicle("S", {false, false, false, false, false,
                                                            false, false, true})};
    EXPECT_TRUE(CaseOutline(Template, noCondition)
                    .contains(P4 + VehicleLines + u"   CONDITION  : \r"_qs + VehicleLines +
                              u"   CONDITION  : BURNED\r"_qs + P5));

    // Weapons in their order; property of codes S and Z only.
    TCaseOutlineData weapons = FullReport();
    weapons.weapons = {false, true, true, false};
    EXPECT_TRUE(CaseOutline(Template, weapons)
                    .contains(P6 + u"   KNIFE -\r   OTHER/DANGEROUS -\r"_qs + P7));
}

TEST(CaseOutlineTest, SupplementalHeaderKeepsItsOpenBracket) {
    const QString rule(80, u'=');
    EXPECT_EQ(SupplementalHeader({u"101"_qs, u"JOHN SMITH"_qs, u"PATROL"_qs, u"SGT JONES"_qs,
                                  u"3/14/2024"_qs, u"3/15/2024"_qs, u"2:25:00 PM"_qs,
                                  u"CLERK"_qs}),
              rule + u"\nPREVIOUSLY REPORTED BY:  101  JOHN SMITH\n"_qs +
                  u"                                           UNIT:  PATROL\n"_qs + rule +
                  u"\nPREVIOUSLY APPROVED BY:  SGT JONES   ON  3/14/2024\n"_qs + rule +
                  u"\nREPORT SUPPLEMENT [Added on:  3/15/2024   2:25:00 PM by Report Taker:  "
                  u"CLERK\n"_qs +
                  rule + u"\n\n"_qs);
}

namespace {

const QString Number = u"SO26OFF000001"_qs;

class InsertTextsTest : public test::ReportEditorTest {
protected:
    InsertTextsTest() {
        Grant(u"OFFENSE_REPORTS"_qs, u"FA"_qs);
        Report(Number, u"OC_HOUSENU = '12', OC_STREET = 'MAIN ST', OC_CITY = 'TAMPA', OC_STATE = "
                       u"'FL', OC_ZIP = '33602', WEAPON_01 = 1, WEAPON_04 = 1, OFFREPNO = '101', "
                       u"OFFREPNAME = 'JOHN SMITH', OFFREPUNIT = 'PATROL', SUPNAME = 'SGT JONES', "
                       u"SUPDATE = '2024-03-14'"_qs);
        const auto run = [this](const QString& sql) { site_.Execute(u"OFFENSE"_qs, sql); };
        for (const char* person :
             {"'P1', 'V', 'DOE', 'JANE', 'Q', NULL", "'P2', 'S', 'ROE', 'JOHN', NULL, 'JR'",
              "'P3', 'WB', 'LEE', 'ANN', NULL, NULL"})
            run(u"INSERT INTO Off_Per (UNIQUEKEY, CODE, LNAME, FNAME, MNAME, TITLE, OFFENSENO, "
                u"OffenseReportUniqueFKey) VALUES ("_qs +
                QLatin1String(person) + u", 'SO26OFF000001', 'KSO26OFF000001')"_qs);
        for (const char* vehicle : {"'V1', 'S', 1", "'V2', 'V', 0"})
            run(u"INSERT INTO Off_Veh (UNIQUEKEY, CODE1, IS_GOOD, MAKE, MODEL, BODYSTYLE, DOORS, "
                u"TAG, STATE, VIN, OFFENSENO, OffenseReportUniqueFKey) VALUES ("_qs +
                QLatin1String(vehicle) +
                u", 'FORD', 'F150', 'PK', '2', 'ABC123', 'FL', '1FT0000', 'SO26OFF000001', "
                u"'KSO26OFF000001')"_qs);
        run(u"INSERT INTO Off_Afss (UNIQUEKEY, FSN, COUNTS, FCICCODEV, FSDESC, GOC, ACL, ACD, AON, "
            u"OFFENSENO, OffenseReportUniqueFKey) VALUES ('C1', '812.014', 1, 'THEFT', 'GRAND "
            u"THEFT', 'A', 'F', 'T', '42', 'SO26OFF000001', 'KSO26OFF000001')"_qs);
        site_.Execute(u"CFG"_qs, u"INSERT INTO CfgPropertyType (UniqueKey, Description) VALUES "
                                 u"('T1', 'Tools'), ('T2', 'Bicycle')"_qs);
        for (const char* item : {"'R1', 'S', 'T1', 'TL'", "'R2', 'Z', 'T2', 'BI'",
                                 "'R3', 'R', 'T1', 'XX'"})
            run(u"INSERT INTO Off_Prp (UNIQUEKEY, CODE, FK_PropertyType, NCICCODE, OFFENSENO, "
                u"OffenseReportUniqueFKey) VALUES ("_qs +
                QLatin1String(item) + u", 'SO26OFF000001', 'KSO26OFF000001')"_qs);
        run(u"INSERT INTO OFF_NARI (UNIQUEKEY, DESCRIPTION, INSERT_TEXT) VALUES ('A', 'CASE "
            u"OUTLINE', :T), ('B', 'Supplemental Header', 'x'), ('C', 'Miranda', 'Read.'), "
            u"('D', 'SUPPLEMENTAL HEADER', 'y')"_qs.replace(u":T"_qs, u'\'' + Template + u'\''));
    }
    ~InsertTextsTest() override {
        ui::ClearModalHandler(u"TfrmOffCustomInsertStrings"_qs);
        ui::ClearModalHandler(u"TfrmOffCustomInsertStringRecord"_qs);
    }
    // The insert dialog over the open report; the steps run while it shows.
    QString OnDialog(const std::function<void(TfrmOffCustomInsertStrings&)>& steps) {
        ui::SetModalHandler(u"TfrmOffCustomInsertStrings"_qs, [steps](QDialog& dialog) {
            auto& list = static_cast<TfrmOffCustomInsertStrings&>(dialog);
            list.show();
            steps(list);
            if (list.isVisible()) list.close();
            return list.result();
        });
        QString result;
        Open(Number, [&](TfrmOffenseReport&) { result = InsertTextDialog(); });
        return result;
    }
    static void Choose(const char* key) {
        ASSERT_TRUE(dtmOffense->tblOFF_NARI.Locate(u"UniqueKey"_qs, QLatin1String(key)));
    }
    QStringList Texts() {
        return site_.Rows(u"OFFENSE"_qs,
                          u"SELECT DESCRIPTION, INSERT_TEXT FROM OFF_NARI ORDER BY DESCRIPTION"_qs);
    }
};

}  // namespace

TEST_F(InsertTextsTest, TheOutlineComesFromTheReportAndLeavesItsRowsWhereTheyWere) {
    std::vector<QVariant> before;
    std::vector<db::DataSet*> dataSets;
    int scrolls = 0;
    const QString outline = OnDialog([&](TfrmOffCustomInsertStrings& list) {
        TdtmOffense& m = *dtmOffense;
        dataSets = {&m.tblOFF_PER, &m.tblOFF_VEH, &m.tblOFF_AFSS, &m.tblOFF_PRP};
        for (db::DataSet* d : dataSets) {
            d->Last();
            before.push_back(d->FieldByName(u"UniqueKey"_qs).Value());
            const auto own = d->AfterScroll;
            d->AfterScroll = [&scrolls, own](db::DataSet& s) {
                ++scrolls;
                if (own) own(s);
            };
        }
        Choose("A");
        list.actInsertText->trigger();
        EXPECT_FALSE(list.isVisible());
        for (std::size_t i = 0; i < dataSets.size(); ++i) {
            EXPECT_EQ(dataSets[i]->FieldByName(u"UniqueKey"_qs).Value(), before[i]);
            dataSets[i]->AfterScroll = nullptr;
        }
    });
    EXPECT_EQ(scrolls, 0) << "the walk runs no scroll handler";
    EXPECT_EQ(outline, P1 + u'\n' + Location + P2 + Victims + P3 + Suspects + P4 + VehicleLines +
                           u"   CONDITION  : GOOD\r"_qs + P5 + Charges + P6 + Weapons + P7 +
                           Property + P8 + Witnesses + P9);
}

TEST_F(InsertTextsTest, TheHeaderMatchesItsNameInAnyCaseAndOtherTextsAreInsertedAsStored) {
    test::ScopedClock clock(EncodeDate(2026, 3, 15) + EncodeTime(14, 25, 0, 0));
    const QString rule(80, u'=');
    EXPECT_EQ(OnDialog([](TfrmOffCustomInsertStrings& list) {
                  Choose("B");
                  list.actInsertText->trigger();
              }),
              rule + u"\nPREVIOUSLY REPORTED BY:  101  JOHN SMITH\n"_qs +
                  u"                                           UNIT:  PATROL\n"_qs + rule +
                  u"\nPREVIOUSLY APPROVED BY:  SGT JONES   ON  3/14/2024\n"_qs + rule +
                  u"\nREPORT SUPPLEMENT [Added on:  3/15/2026   2:25:00 PM by Report Taker:  "_qs +
                  test::TestSite::UserName + u'\n' + rule + u"\n\n"_qs);
    EXPECT_EQ(OnDialog([](TfrmOffCustomInsertStrings& list) {
                  Choose("C");
                  list.actInsertText->trigger();
              }),
              u"Read."_qs);
    EXPECT_EQ(OnDialog([](TfrmOffCustomInsertStrings& list) {
                  Choose("C");
                  list.actCloseCancel->trigger();
              }),
              QString());
}

TEST_F(InsertTextsTest, FindLocatesCaseSensitivelyOnAPartialKey) {
    struct Case {
        const char* name;
        std::optional<QString> answer;
        const char* key;
        const char* notFound;
    } cases[] = {
        {"prefix", u"Mir"_qs, "C", nullptr},
        {"trimmed", u"  SUPPLEMENTAL  "_qs, "D", nullptr},
        {"letter case counts", u"case"_qs, "A", "Description of [case] Not Found..."},
        {"cancelled", std::nullopt, "D", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnDialog([&](TfrmOffCustomInsertStrings& list) {
            Choose("D");
            dialogs_.ExpectInputBox(u"Description to Find: "_qs, c.answer);
            if (c.notFound) dialogs_.Expect(core::MsgDlgType::Information, QLatin1String(c.notFound));
            list.actFindRecord->trigger();
            EXPECT_EQ(dtmOffense->tblOFF_NARI.FieldByName(u"UniqueKey"_qs).AsString(),
                      QLatin1String(c.key));
        });
    }
}

TEST_F(InsertTextsTest, TheBuiltInRowsAreProtectedAndTheOthersArePosted) {
    OnDialog([this](TfrmOffCustomInsertStrings& list) {
        for (const char* key : {"A", "D"}) {
            Choose(key);
            dialogs_.Expect(core::MsgDlgType::Warning,
                            u"You cannot Change the [CASE OUTLINE] or [SUPPLEMENTAL HEADER] Insert "
                            u"Text Definition!"_qs);
            list.actEditRecord->trigger();
            dialogs_.Expect(core::MsgDlgType::Warning,
                            u"You cannot Delete the [CASE OUTLINE] Insert Text Definition!"_qs);
            list.actDeleteRecord->trigger();
        }
        // Add, edit and delete each post.
        ui::SetModalHandler(u"TfrmOffCustomInsertStringRecord"_qs, [](QDialog& dialog) {
            auto& record = static_cast<TfrmOffCustomInsertStringRecord&>(dialog);
            record.show();
            record.edtDescription->selectAll();
            QTest::keyClicks(record.edtDescription, u"Arrest"_qs);
            record.memInsertText->selectAll();
            QTest::keyClicks(record.memInsertText, u"Arrested on sight."_qs);
            test::Click(record.btnSaveClose);
            return record.result();
        });
        dialogs_.Expect(core::MsgDlgType::Confirmation, u"Add A New Record?"_qs,
                        core::ModalResult::Yes);
        list.actAddRecord->trigger();
        EXPECT_TRUE(Texts().contains(u"Arrest|Arrested on sight."_qs));
        Choose("C");
        list.actEditRecord->trigger();
        EXPECT_FALSE(Texts().contains(u"Miranda|Read."_qs));
        EXPECT_EQ(Texts().count(u"Arrest|Arrested on sight."_qs), 2);
        Choose("C");
        dialogs_.Expect(core::MsgDlgType::Confirmation, u"Delete Current Record?"_qs,
                        core::ModalResult::Yes);
        list.actDeleteRecord->trigger();
        EXPECT_EQ(Texts().count(u"Arrest|Arrested on sight."_qs), 1);
        EXPECT_EQ(Texts().size(), 4);
    });
}

namespace {

class DemoOutlineTest : public test::OffenseFixture<test::DemoSite> {};

}  // namespace

// The demo's template over the stolen vehicle: its vehicle is the victim's
// (owner code V), so the outline lists none.
TEST_F(DemoOutlineTest, TheStolenVehicleOutlineFromTheDemoTemplate) {
    TdtmOffense& m = Offense();
    m.SetParamsAndOpenOffense(
        site_.Value(u"OFFENSE"_qs, u"SELECT UniqueKey FROM Offense WHERE OFFDESC = 'Stolen vehicle'"_qs)
            .toString());
    const QString outlineTemplate =
        site_.Value(u"OFFENSE"_qs,
                    u"SELECT INSERT_TEXT FROM OFF_NARI WHERE DESCRIPTION = 'CASE OUTLINE'"_qs)
            .toString();
    ASSERT_EQ(outlineTemplate.size(), 355);
    TfrmOffCustomInsertStrings list;
    const QString outline = list.BuildCaseOutline(outlineTemplate);
    // The juvenile suspect's name stays masked.
    EXPECT_EQ(outline,
              u"CASE OUTLINE\r\nLOCATION OF OCCURRENCE:\n   1200 MAIN ST TERVALA FL \r"
              u"\r\nVICTIM(S) ...:\r\n   DOE, JANE\r"
              u"\r\nSUSPECT(S) ......................:   [JUVENILE],\r   UNKNOWN, UNKNOWN UNKNOWN\r"
              u"\r\nVEHICLE(S) .........:\r\n"
              u"\r\nCHARGES ..................................:"
              u"   FSS ...................... : 812.014\r"
              u"   COUNTS ................... : 1\r"
              u"   AOL2 ..................... : 2399\r"
              u"   DESC ..................... : Theft\r"
              u"   GENERAL OFFENSE CODE (GOC) : Not Applicable\r"
              u"   ARREST CHARGE LEVEL  (ACL) : Misdemeanor\r"
              u"   ARREST CHARGE DEGREE (ACD) : \r"
              u"   ARREST OFFENSE NUMBER(AON) : \r\r"
              u"\r\nWEAPONS ......................................................................:"
              u"   FIRE ARM -\r"
              u"\r\nPROPERTY ........:"
              u"   PROPERTY CODE: STOLEN   ARTICLE: COMPUTER HARDWARE/SOFTWARE   NCIC CODE: CP\r"
              u"   PROPERTY CODE: SEIZED   ARTICLE: FIREARMS   NCIC CODE: HG\r"
              u"   PROPERTY CODE: STOLEN   ARTICLE: BICYCLES   NCIC CODE: BI\r"
              u"   PROPERTY CODE: SEIZED   ARTICLE: DRUGS/NARCOTICS   NCIC CODE: DR\r"
              u"\r\nWITNESS(ES) .......................:   MORALES, LUIS\r"
              u"\r\nNARRATIVE ..............................:\r\n"_qs);
}
