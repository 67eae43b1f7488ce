/*
 * Checks the display fields the offense module computes, using rows seeded through SQL: masked
 * juveniles, ages, stamps, property codes, relationships, weapon links and history names. The
 * fixture is a template over the desktop and mobile site fixtures, so one seed of report K1 and
 * persons A, J and S serves both. A test adds its own rows, calls LogIn where the juvenile right
 * matters, and then calls Open to get the module on K1. Stored rows that change after that are
 * seen once the person list is refreshed or moved, because the relationship list follows the
 * current person.
 */
#include "foundation/dmAccess.h"
#include "foundation/utTransLog.h"
#include "tests/offense/OffenseSite.h"

#include <gtest/gtest.h>
#include <memory>

// The display fields the module computes beside the stored columns.

namespace {

using test::MobileOffenseTest;
using test::OffenseTest;

// A report with an adult and a juvenile victim (the server's clock judges
// the age) and a suspect without a birth date.
template <typename Fixture>
class CalculatedFields : public Fixture {
protected:
    // The persons carry both the report's number R1 and its key K1. SUP_DATE has a time beside it
    // while REPTAKERT is NULL, and the stamp test depends on that difference.
    void SetUp() override {
        // Persons need two statements because the column lists differ: A and J give a DOB, S gives
        // an APPROX_AGE instead.
        for (const char* sql :
             {"INSERT INTO Offense (UniqueKey, OFFENSENO, OCCUR_DATE, SUP_DATE, SUP_TIME, "
              "REPTAKERD, REPTAKERT, CHECKEDOUT) VALUES ('K1', 'R1', '2016-03-10', '2015-07-03', "
              "'09:05', '2015-07-01', NULL, 1)",
              "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, ECSOID, "
              "LNAME, FNAME, MNAME, TITLE, SSN, DOB, IDNO, IDSTATE, IDTYPE, OCA) VALUES "
              "('A', 'R1', 'K1', 'V', 'M1', 'ADAMS', 'ANN', 'B', 'MRS', '111-11-1111', "
              "'1980-03-15', 'ID1', 'FL', 'DL', 'OCA1'), "
              "('J', 'R1', 'K1', 'V', 'M2', 'JONES', 'JIM', 'K', 'JR', '222-22-2222', "
              "'2010-06-01', 'ID2', 'GA', 'DL', 'OCA2')",
              "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, ECSOID, "
              "LNAME, FNAME, APPROX_AGE) VALUES ('S', 'R1', 'K1', 'S', 'M3', 'SMITH', 'SAM', "
              "'40')"})
            this->site_.Execute(u"OFFENSE"_qs, QString::fromLatin1(sql));
    }
    // The fixture keeps ownership of the module; callers get a reference. The `this->` is required
    // because the base class depends on the template parameter.
    TdtmOffense& Open() {
        TdtmOffense& m = this->Offense();
        m.SetParamsAndOpenOffense(u"K1"_qs);
        return m;
    }
    // The access module logged in as the test user, with or without the
    // juvenile-information right.
    void LogIn(bool juvenileRight) {
        // The right is a row for the test user's PerNo. It is stored before the access module is
        // created and given its user, so it is there whenever that module reads it.
        if (juvenileRight)
            this->site_.Execute(u"UserAccess"_qs,
                                u"INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, "
                                "UNIQUEKEY) VALUES ('RMS', 'ALL_APPS', 'VIEWJUV', 'FA', :PerNo, "
                                "'G1')"_qs,
                                {{u"PerNo"_qs, test::TestSite::PerNo}});
        access_ = std::make_unique<TdtmAccess>();
        // The global is a plain pointer to the object access_ owns, so whoever resets access_ must
        // clear dtmAccess first.
        dtmAccess = access_.get();
        access_->SetUserName(test::TestSite::UserName, true);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its own
        // expectations.
        ASSERT_EQ(access_->CanViewJuvenileInfo(), juvenileRight);
    }
    // Clears the global before destroying its object, so dtmAccess never points at a deleted
    // module. GoogleTest runs this after a failed assertion too.
    void TearDown() override {
        dtmAccess = nullptr;
        access_.reset();
    }
    // Reads AsString, whereas ExpectPersons compares DisplayText. Comparing the result with
    // QString() accepts a null and an empty text alike, since Qt treats the two as equal.
    static QString Text(db::DataSet& d, const char* field) {
        return d.FieldByName(QString::fromLatin1(field)).AsString();
    }

    // Stays null in tests that never call LogIn.
    std::unique_ptr<TdtmAccess> access_;
};

using DesktopFields = CalculatedFields<OffenseTest>;
using MobileFields = CalculatedFields<MobileOffenseTest>;

// (row, field) -> text, for a user without the right, with it, and on a laptop.
struct Shown {
    const char* key;
    const char* field;
    // Equals full for the adult and for the person without a birth date; the two differ just for
    // J.
    const char* masked;
    const char* full;
};
// J, born 2010-06-01, is 15 on the fixed date 2026-03-14 because the birthday in June is still to
// come; the age shows even when the name is masked. S takes 40 from APPROX_AGE, and AGEONDATE
// stays empty for want of a DOB.
const Shown PersonFields[] = {
    {"J", "CalcLName", "[JUVENILE]", "JONES"},
    {"J", "CalcFName", "", "JIM"},
    {"J", "CalcMName", "", "K"},
    {"J", "CalcTitle", "", "JR"},
    {"J", "CalcSSN", "", "222-22-2222"},
    {"J", "CalcMniNo", "JUVENILE", "M2"},
    {"J", "CalcIDNo", "", "ID2"},
    {"J", "CalcIDState", "", "GA"},
    {"J", "CalcIDType", "", "DL"},
    {"J", "CalcOCA", "", "OCA2"},
    {"J", "CalcDOB", "", "6/1/2010"},
    {"J", "CALCAGE", "15", "15"},
    {"A", "CalcLName", "ADAMS", "ADAMS"},
    {"A", "CalcMniNo", "M1", "M1"},
    {"S", "CALCAGE", "40", "40"},
    {"S", "AGEONDATE", "", ""},
};

// Walks the table above, picking the masked or the full column. A person that cannot be located
// ends the walk at once, while a wrong text is reported and the walk continues.
void ExpectPersons(TdtmOffense& m, bool masked) {
    test::ScopedClock clock(EncodeDate(2026, 3, 14));
    // The caller's Open ran before the clock was set, so the rows are read again to compute the
    // ages for the fixed date.
    m.tblOFF_PER.Refresh();
    for (const Shown& s : PersonFields) {
        SCOPED_TRACE(std::string(s.key) + " " + s.field);
        ASSERT_TRUE(m.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, QString::fromLatin1(s.key)));
        EXPECT_EQ(m.tblOFF_PER.FieldByName(QString::fromLatin1(s.field)).DisplayText(),
                  QString::fromLatin1(masked ? s.masked : s.full));
    }
}

TEST_F(DesktopFields, AJuvenileIsMaskedForAUserWithoutTheRight) {
    LogIn(false);
    // LogIn has to come before Open, so that the rows are computed with dtmAccess already set.
    ExpectPersons(Open(), true);
}

TEST_F(DesktopFields, AUserWithTheRightSeesJuvenilesInFull) {
    LogIn(true);
    ExpectPersons(Open(), false);
}

TEST_F(MobileFields, ALaptopShowsJuvenilesInFull) {
    // No LogIn here: the full texts appear without this test granting any right.
    ExpectPersons(Open(), false);
}

// A was born on 1980-03-15, so the age turns from 35 to 36 between 14 and 15 March 2016, and a
// date before the birth gives 0 instead of a negative number. AGEONDATE counts to OCCUR_DATE,
// 2016-03-10, five days short of the birthday, and so stays 35 whatever today is.
TEST_F(DesktopFields, AgesCountWholeYearsToTodayAndToTheOccurrence) {
    TdtmOffense& m = Open();
    struct {
        TDateTime today;
        const char* age;
    } cases[] = {{EncodeDate(2016, 3, 14), "35"},
                 {EncodeDate(2016, 3, 15), "36"},
                 {EncodeDate(1979, 1, 1), "0"}};
    for (const auto& c : cases) {
        // Declared inside the loop so that it ends with its case, before the next date is set.
        test::ScopedClock clock(c.today);
        m.tblOFF_PER.Refresh();
        ASSERT_TRUE(m.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, u"A"_qs));
        EXPECT_EQ(Text(m.tblOFF_PER, "CALCAGE"), QString::fromLatin1(c.age));
        EXPECT_EQ(m.tblOFF_PER.FieldByName(u"AGEONDATE"_qs).AsInteger(), 35) << "on 3/10/2016";
    }
}

TEST_F(DesktopFields, TheVictimListMasksNamesAndItsFirstRowNamesNobody) {
    LogIn(false);
    TdtmOffense& m = Open();
    // This query is bound to the report's number, not to the key K1 that Open uses.
    m.qryVictim.ParamByName(u"OffenseNo"_qs).SetValue(u"R1"_qs);
    m.qryVictim.Open();
    QStringList names;
    for (m.qryVictim.First(); !m.qryVictim.Eof(); m.qryVictim.Next())
        names << Text(m.qryVictim, "CalcNAME") + u'|' + Text(m.qryVictim, "CalcFNAME");
    // The first row gives a single space as the name and an empty first name. The masked row keeps
    // its place after ADAMS and loses its first name too.
    EXPECT_EQ(names, (QStringList{u" |"_qs, u"ADAMS, ANN B|ANN"_qs, u"[JUVENILE]|"_qs}));
}

TEST_F(DesktopFields, ThePersonLookupNamesJuvenilesOnlyToUsersWithoutTheRight) {
    // A bracketed last name is expected to stand alone: the lookup shows [SEALED] without ", SAM".
    site_.Execute(u"OFFENSE"_qs, u"UPDATE Off_Per SET LNAME = '[SEALED]' WHERE UNIQUEKEY = 'S'"_qs);
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        LogIn(right);
        TdtmOffense& m = Open();
        // The code list is SQL text, so each code brings its own quotes. NONE is the key of no
        // seeded person.
        m.OpenTblOff_PerLookup(u"R1"_qs, u"'V', 'S'"_qs, u"NONE"_qs);
        QStringList names;
        for (m.tblOff_PerLookup.First(); !m.tblOff_PerLookup.Eof(); m.tblOff_PerLookup.Next())
            names << Text(m.tblOff_PerLookup, "FULLNAME");
        // With the right J reads JONES JR, JIM K, without it [JUVENILE]. The row stays last in
        // both rounds, so the order does not follow the text shown.
        EXPECT_EQ(names,
                  right
                      ? (QStringList{u"[SEALED]"_qs, u"ADAMS MRS, ANN B"_qs, u"JONES JR, JIM K"_qs})
                      : (QStringList{u"[SEALED]"_qs, u"ADAMS MRS, ANN B"_qs, u"[JUVENILE]"_qs}));
        // Ends the round as TearDown would, and empties AccessV4 so that a granted right cannot
        // carry over into another LogIn.
        dtmAccess = nullptr;
        access_.reset();
        site_.Execute(u"UserAccess"_qs, u"DELETE FROM AccessV4"_qs);
    }
}

TEST_F(DesktopFields, TheReportAndListShowStampsAndTheCheckOut) {
    TdtmOffense& m = Open();
    // SUP_DATE 2015-07-03 and SUP_TIME 09:05 are joined into one text. A date without its time, as
    // in REPTAKERD, gives an empty text, not the bare date.
    EXPECT_EQ(Text(m.tblOFFENSE, "LastModifiedDateTimeCalc"), u"7/3/2015 09:05"_qs);
    EXPECT_EQ(Text(m.tblOFFENSE, "CreatedDateTimeCalc"), QString()) << "no time taken";
    m.tblOffenseMain.Open();
    EXPECT_EQ(m.tblOffenseMain.FieldByName(u"CheckedOutImg"_qs).AsInteger(), 1);
    EXPECT_TRUE(m.tblOffenseMain.FieldByName(u"State"_qs).IsNull());
}

// SR shows that characters after the first are ignored: it reads STOLEN. A letter outside the
// list, such as Q, and an empty code both give an empty text.
TEST_F(DesktopFields, APropertyCodeIsJudgedByItsFirstCharacter) {
    struct {
        const char* code;
        const char* shown;
    } cases[] = {{"*", "STOLEN/REC"},
                 {"B", "BURNED"},
                 {"C", "COUNTERFEITED/FORGED"},
                 {"D", "DAMAGED"},
                 {"E", "EVIDENCE"},
                 {"F", "FOUND"},
                 {"L", "LOST"},
                 {"M", "MISSING"},
                 {"SR", "STOLEN"},
                 {"U", "UNKNOWN"},
                 {"Z", "SEIZED"},
                 {"Q", ""},
                 {"", ""}};
    // The key is the code plus '#', which gives even the empty code a usable key, "#", and keeps
    // the keys distinct for Locate below.
    for (const auto& c : cases)
        site_.Execute(u"OFFENSE"_qs,
                      u"INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, CODE) VALUES "
                      "(:Key, 'R1', :Code)"_qs,
                      {{u"Key"_qs, QString::fromLatin1(c.code) + u'#'},
                       {u"Code"_qs, QString::fromLatin1(c.code)}});
    TdtmOffense& m = Open();
    for (const auto& c : cases) {
        ASSERT_TRUE(m.tblOFF_PRP.Locate(u"UNIQUEKEY"_qs, QString::fromLatin1(c.code) + u'#'));
        EXPECT_EQ(Text(m.tblOFF_PRP, "PropCode"), QString::fromLatin1(c.shown)) << c.code;
        EXPECT_EQ(m.tblOFF_PRP.FieldByName(u"EnteredInCICImageIndex"_qs).AsInteger(), -1);
    }
}

// Row X links A, a victim, to S, a suspect. The roles come from the persons' codes, so Victim and
// Offender read the same whether A or S is current. The blank after SAM remains because S has no
// middle name.
TEST_F(DesktopFields, ARelationshipNamesVictimAndOffenderFromTheCurrentPerson) {
    site_.Execute(u"CFG"_qs,
                  u"INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, LongDescr) "
                  "VALUES ('C1', 1, 501, 'SPOUSE')"_qs);
    site_.Execute(u"OFFENSE"_qs,
                  u"INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID, "
                  "RELPER1TOPER2, Priority) VALUES ('X', 'A', 'S', 501, 1)"_qs);
    LogIn(false);
    TdtmOffense& m = Open();
    struct {
        const char* person;
        const char* victim;
        const char* offender;
    } cases[] = {{"A", "ADAMS, ANN B", "SMITH, SAM "}, {"S", "ADAMS, ANN B", "SMITH, SAM "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.person);
        ASSERT_TRUE(m.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, QString::fromLatin1(c.person)));
        // The list holds the row from either end: S finds it too, although S stands in PERSON2ID.
        ASSERT_EQ(m.tblOffPerXref.RecordCount(), 1);
        EXPECT_EQ(Text(m.tblOffPerXref, "Victim"), QString::fromLatin1(c.victim));
        EXPECT_EQ(Text(m.tblOffPerXref, "Offender"), QString::fromLatin1(c.offender));
        EXPECT_EQ(Text(m.tblOffPerXref, "RelPer1ToPer2Calc"), u"SPOUSE"_qs);
    }
    // Seen from a person who is neither: the relationship alone.
    site_.Execute(u"OFFENSE"_qs, u"UPDATE Off_Per SET CODE = 'W' WHERE UNIQUEKEY = 'S'"_qs);
    // The new code W reaches the module through this Refresh; S is then neither victim nor
    // suspect.
    m.tblOFF_PER.Refresh();
    ASSERT_TRUE(m.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, u"S"_qs));
    EXPECT_EQ(Text(m.tblOffPerXref, "Victim"), QString());
    EXPECT_EQ(Text(m.tblOffPerXref, "Offender"), QString());
    EXPECT_EQ(Text(m.tblOffPerXref, "RelPer1ToPer2Calc"), u"SPOUSE"_qs);
}

// The other sides' names and the relations' texts are read with the list
// each time it opens: a text changed meanwhile shows, a juvenile stays
// masked, and a row pointed at another person or relation names that one.
TEST_F(DesktopFields, ARelationshipShowsTheStoredNamesAndTextsAtEachOpening) {
    site_.Execute(u"CFG"_qs,
                  u"INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, LongDescr) "
                  "VALUES ('C1', 1, 501, 'SPOUSE'), ('C2', 1, 502, 'SIBLING')"_qs);
    site_.Execute(u"OFFENSE"_qs,
                  u"INSERT INTO Off_PerXref (UNIQUEKEY, PERSON1ID, PERSON2ID, RELPER1TOPER2, "
                  "Priority) VALUES ('X1', 'A', 'S', 501, 1), ('X2', 'A', 'J', 501, 2)"_qs);
    LogIn(false);
    TdtmOffense& m = Open();
    // Moves to the relationship and returns "Offender|relation". It uses EXPECT because ASSERT
    // cannot be used in a lambda that returns a value.
    const auto shown = [&m](const char* relationship) {
        EXPECT_TRUE(m.tblOffPerXref.Locate(u"UNIQUEKEY"_qs, QString::fromLatin1(relationship)));
        return Text(m.tblOffPerXref, "Offender") + u'|' +
               Text(m.tblOffPerXref, "RelPer1ToPer2Calc");
    };
    ASSERT_TRUE(m.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, u"A"_qs));
    EXPECT_EQ(shown("X1"), u"SMITH, SAM |SPOUSE"_qs);
    // J is coded V just like A, yet stands as the Offender opposite the current person A.
    EXPECT_EQ(shown("X2"), u"[JUVENILE]|SPOUSE"_qs);

    site_.Execute(u"OFFENSE"_qs, u"UPDATE Off_Per SET LNAME = 'SMYTHE' WHERE UNIQUEKEY = 'S'"_qs);
    site_.Execute(u"CFG"_qs, u"UPDATE CfgChoices SET LongDescr = 'WIFE' WHERE ChoiceID = 501"_qs);
    // Leaving A and coming back makes the relationship list open again, which is when the changed
    // name and text are read.
    ASSERT_TRUE(m.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, u"S"_qs));
    ASSERT_TRUE(m.tblOFF_PER.Locate(u"UNIQUEKEY"_qs, u"A"_qs));
    EXPECT_EQ(shown("X1"), u"SMYTHE, SAM |WIFE"_qs);

    // The row is changed but not posted: the computed fields must follow the new PERSON2ID and
    // relation during the edit, with J still masked.
    m.tblOffPerXref.Edit();
    m.tblOffPerXref.FieldByName(u"PERSON2ID"_qs).SetAsString(u"J"_qs);
    m.tblOffPerXref.FieldByName(u"RELPER1TOPER2"_qs).SetAsInteger(502);
    EXPECT_EQ(Text(m.tblOffPerXref, "Offender"), u"[JUVENILE]"_qs);
    EXPECT_EQ(Text(m.tblOffPerXref, "RelPer1ToPer2Calc"), u"SIBLING"_qs);
    // Drops the edit, so X1 keeps S and 501 in the database.
    m.tblOffPerXref.Cancel();
}

// Weapon W has a person link (P) and two charge links (C), one of which points at a charge that
// does not exist. That link is still listed, with three empty texts.
TEST_F(DesktopFields, AWeaponsLinksNameTheirPersonAndCharge) {
    site_.Execute(u"OFFENSE"_qs,
                  u"INSERT INTO Off_Afss (UNIQUEKEY, OFFENSENO, FSN, FSDESC, FCICCODEV) VALUES "
                  "('C', 'R1', '812.014', 'THEFT', 'LARC')"_qs);
    site_.Execute(u"OFFENSE"_qs,
                  u"INSERT INTO Off_WeaponXref (UNIQUEKEY, WEAPONID, LINK, LINKTYPE) VALUES "
                  "('L1', 'W', 'S', 'P'), ('L2', 'W', 'C', 'C'), ('L3', 'W', 'GONE', 'C')"_qs);
    TdtmOffense& m = Open();
    m.tblOffPerWeaponXref.ParamByName(u"Weapon"_qs).SetValue(u"W"_qs);
    m.tblOffPerWeaponXref.Open();
    // L1 is the sole person link, so the row the list opens on is the one to check.
    EXPECT_EQ(Text(m.tblOffPerWeaponXref, "CalcCode"), u"S"_qs);
    EXPECT_EQ(Text(m.tblOffPerWeaponXref, "CalcName"), u"SMITH, SAM "_qs);
    m.tblOffChargeWeaponXref.ParamByName(u"Weapon"_qs).SetValue(u"W"_qs);
    m.tblOffChargeWeaponXref.Open();
    QStringList charges;
    for (m.tblOffChargeWeaponXref.First(); !m.tblOffChargeWeaponXref.Eof();
         m.tblOffChargeWeaponXref.Next())
        charges << Text(m.tblOffChargeWeaponXref, "CalcChargeCode") + u'|' +
                       Text(m.tblOffChargeWeaponXref, "CalcChargeDesc") + u'|' +
                       Text(m.tblOffChargeWeaponXref, "CalcCharge");
    // Sorting makes the check independent of row order; "812.014" comes before "||" because digits
    // sort below the bar.
    charges.sort();
    EXPECT_EQ(charges, (QStringList{u"812.014|THEFT|LARC"_qs, u"||"_qs}));
}

TEST_F(DesktopFields, HistoryCallsAndCodesShowTheirNames) {
    site_.Execute(u"RMS"_qs,
                  u"INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ItemCategory) VALUES "
                  "('E0', 'K1', 0), ('E4', 'K1', 4), ('E5', 'K1', 5)"_qs);
    site_.Execute(u"CAD"_qs,
                  u"INSERT INTO CFGDISPO (UniqueKey, Code, DESCRIPT, Offense) VALUES "
                  "('D', ' AB ', 'X', 1)"_qs);
    TdtmOffense& m = Open();
    m.qryCICHistory.ParamByName(u"ReportFKey"_qs).SetValue(u"K1"_qs);
    m.qryCICHistory.Open();
    QStringList names;
    for (m.qryCICHistory.First(); !m.qryCICHistory.Eof(); m.qryCICHistory.Next())
        names << Text(m.qryCICHistory, "ItemCategoryName");
    // Sorted because the order in which the entries arrive is not part of the check.
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Person"_qs, u"Unknown"_qs, u"Vehicle"_qs}));
    m.tblDISPCOD1.Open();
    // The code is stored as " AB ", and the blanks go at both ends.
    EXPECT_EQ(Text(m.tblDISPCOD1, "CodeTrim"), u"AB"_qs);
}

}  // namespace
