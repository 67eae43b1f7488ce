/*
 * Exercises the master configuration module and the free functions around it against a test site's
 * databases. Most tests seed rows first, create the module through Module(), then call it and
 * compare the result with the rows or with messages caught by the dialog script. That order
 * matters where creating the module reads the data, as with the area code. User and agency come
 * from hooks that read fixture members at call time, so changing a member affects the next call.
 * Where a stored procedure has to misbehave, its entry in the shared registry is swapped for the
 * length of a scope.
 */
#include "foundation/dmMastCfg.h"

#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Registry.h"
#include "server/NextNumber.h"
#include "tests/foundation/MastCfgSite.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>

// The master configuration over a real site: numbers, agency facts, shared
// settings and the rules of its datasets.

namespace {

using test::MastCfgTest;
using test::MobileMastCfgTest;

// What GetNextNumber returns when it has no number to give, both when the procedure refuses and
// when the call itself fails. A caller cannot tell the two apart by this value.
const QString NoNumber = QStringLiteral("ERRORERRORERROR");

// Puts a test routine in place of a server object for the span of a test.
class ScopedServerObject {
public:
    // The original is looked up in the initialiser list, before Unregister removes it, and the
    // shared pointer keeps it alive meanwhile. A null replacement leaves the name unregistered,
    // which imitates a missing procedure. A replacement has to carry the same name, or the
    // destructor would not remove it.
    ScopedServerObject(const QString& name, std::shared_ptr<const db::ServerObject> replacement)
        : name_(name), original_(db::Registry::Instance().Find(name)) {
        db::Registry::Instance().Unregister(name);
        if (replacement) db::Registry::Instance().Register(std::move(replacement));
    }
    // The registry is one instance shared by the tests of the process, so the original has to
    // return even when a test leaves early.
    ~ScopedServerObject() {
        db::Registry::Instance().Unregister(name_);
        if (original_) db::Registry::Instance().Register(original_);
    }

private:
    QString name_;
    // Null when nothing was registered under the name; the destructor then leaves it unregistered.
    std::shared_ptr<const db::ServerObject> original_;
};

// A tvsp_GetNextNumber that answers as told and records what it was sent.
struct NextNumberFixture {
    // The procedure's return value: the tests use 0 for a number granted and another value for a
    // refusal, with text then holding the description.
    int code = 0;
    QString text;
    QStringList sent;  // type, agency, server key

    // The routine captures this and reads code and text at each call, so later changes to the
    // fixture take effect. The fixture therefore has to outlive the registered object and is
    // declared before the ScopedServerObject.
    std::shared_ptr<const db::ServerObject> Object() {
        using db::ParameterDirection;
        using db::ValueType;
        return db::MakeServerObject(
            db::ObjectKind::Procedure, QStringLiteral("tvsp_GetNextNumber"),
            {{db::ReturnValueName, ValueType::Int32, 0, ParameterDirection::ReturnValue},
             {QStringLiteral("@NumberType"), ValueType::Text, 3, ParameterDirection::Input},
             {QStringLiteral("@Agency"), ValueType::Text, 4, ParameterDirection::Input},
             {QStringLiteral("@ServerKey"), ValueType::Text, 22, ParameterDirection::Input},
             {QStringLiteral("@NextNumber"), ValueType::Text, 15, ParameterDirection::InputOutput}},
            {}, [this](db::Connection&, db::Parameters& p) {
                // Recorded before answering, so a test can see what the module really passed, such
                // as the agency it filled in for an empty one.
                sent = {p.Value(QStringLiteral("@NumberType")).toString(),
                        p.Value(QStringLiteral("@Agency")).toString(),
                        p.Value(QStringLiteral("@ServerKey")).toString()};
                p.Set(QStringLiteral("@NextNumber"), text);
                p.Set(db::ReturnValueName, code);
                // A null result means no rows; the answer travels through the two parameters set
                // above.
                return std::unique_ptr<db::Result>();
            });
    }
};

// The first call runs the site's real procedure, whose first OFF number of the year has sequence
// 1. After that the fake answers, so trimming and the parameters sent can be checked exactly.
TEST_F(MastCfgTest, NextNumberComesFromTheProcedureTrimmed) {
    const QString number = Module().GetNextNumber(QStringLiteral("OFF"), QString());
    const int year = QDate::currentDate().year();
    EXPECT_EQ(number,
              server::FormatReportNumber(test::TestSite::Agency, year, QStringLiteral("OFF"), 1));

    NextNumberFixture fixture;
    // Two trailing blanks, which the returned number must not have.
    fixture.text = QStringLiteral("SO26OFF000042  ");
    const ScopedServerObject replaced(QStringLiteral("tvsp_GetNextNumber"), fixture.Object());
    EXPECT_EQ(Module().GetNextNumber(QStringLiteral("ARR"), QString()),
              QStringLiteral("SO26OFF000042"));
    // The empty agency was replaced by the site's own before the call. The next call names PD,
    // which has to arrive as given.
    EXPECT_EQ(fixture.sent,
              (QStringList{QStringLiteral("ARR"), test::TestSite::Agency, site_.ServerKey()}));
    Module().GetNextNumber(QStringLiteral("OFF"), QStringLiteral("PD"));
    EXPECT_EQ(fixture.sent.value(1), QStringLiteral("PD"));
}

// A refusal by the procedure, code 3, is shown to the user with its details. A call that cannot
// run at all is silent, yet both return the same error text.
TEST_F(MastCfgTest, ARefusedNumberShowsTheErrorAndACallThatFailsShowsNothing) {
    NextNumberFixture fixture;
    fixture.code = 3;
    fixture.text = QStringLiteral("No sequence");
    {
        // The block puts the real procedure back at its end, so the second replacement below
        // starts from the site's normal state.
        const ScopedServerObject replaced(QStringLiteral("tvsp_GetNextNumber"), fixture.Object());
        // The title is set because the message quotes it: "next number for Records."
        core::SetApplicationTitle(QStringLiteral("Records"));
        dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("Could not obtain next number"));
        EXPECT_EQ(Module().GetNextNumber(QStringLiteral("OFF"), QStringLiteral("PD")), NoNumber);
        // ASSERT and not EXPECT, since the next check reads element 0.
        ASSERT_EQ(dialogs_.Shown().size(), 1u);
        // Compared in full, including the two blanks before several of the line breaks, so any
        // change of wording in the module has to be made here too.
        EXPECT_EQ(dialogs_.Shown()[0].text,
                  QStringLiteral("Could not obtain next number for Records.  \r\n"
                                 "Please contact your administrator with the following "
                                 "information:  \r\n"
                                 "Error returned by tvsp_GetNextNumber.  \r\n"
                                 "Code: 3\r\nDescription: No sequence\r\nNumber Type: OFF\r\n"
                                 "Agency: PD\r\nServer Key: ") +
                      site_.ServerKey());
    }
    // Nothing is registered under the name now, so the call itself fails. The count below staying
    // at 1 shows that no second message appeared.
    const ScopedServerObject missing(QStringLiteral("tvsp_GetNextNumber"), nullptr);
    EXPECT_EQ(Module().GetNextNumber(QStringLiteral("OFF"), QString()), NoNumber);
    EXPECT_EQ(dialogs_.Shown().size(), 1u);
}

// The update has no WHERE and so gives each agency row the key K1. An empty agency and the site's
// own abbreviation both have to find it.
TEST_F(MastCfgTest, ServerKeyOfAnAgency) {
    site_.Execute(QStringLiteral("CFG"), QStringLiteral("UPDATE CFGAGNCY SET ServerKey = 'K1'"));
    EXPECT_EQ(Module().GetServerKey(QString()), QStringLiteral("K1"));
    EXPECT_EQ(Module().GetServerKey(test::TestSite::Agency), QStringLiteral("K1"));
    // Written as try and catch because the message is part of what is checked; it has to name the
    // agency asked for. FAIL() ends the test if nothing is thrown.
    try {
        Module().GetServerKey(QStringLiteral("ZZ"));
        FAIL() << "an unknown agency must raise";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Agency 'ZZ' does not exist in table CfgAgncy.");
    }
}

TEST_F(MastCfgTest, CreationReadsTheJuvenileAgesAreaCodeAndAreaNames) {
    // Inserted before Module(), because the default area code is read when the module is created.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO AREACODE (UNIQUEKEY, AREACODE) VALUES ('A', '904')"));
    Module();
    EXPECT_EQ(Module().JuvenileSuspectAge(), 18);
    EXPECT_EQ(Module().JuvenileVictimAge(), 16);
    // Agrees with the suspect's age of 18, not with the victim's 16.
    EXPECT_EQ(Module().JuvenileAge(), 18);
    EXPECT_EQ(DefaultAreaCode(), QStringLiteral("904"));
    // Creation reads its settings and leaves these tables closed.
    EXPECT_FALSE(Module().tblCFGAGNCY.Active());
    EXPECT_FALSE(Module().tblCFG_CAD.Active());

    struct Case {
        const char* phone;
        const char* formatted;
    };
    // Ten digits are split as they are, and seven digits, with or without the usual hyphen, get
    // the default area code 904. Counting digits is not enough: 12-34-567 also has seven, but its
    // hyphens stand elsewhere and it comes back unchanged, as do 904-555-12 and the empty text.
    const Case cases[] = {
        {"9045551234", "(904)555-1234"}, {"5551234", "(904)555-1234"},
        {"555-1234", "(904)555-1234"},   {"904-555-12", "904-555-12"},
        {"12-34-567", "12-34-567"},      {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPhoneNumber(QLatin1String(c.phone)), QLatin1String(c.formatted)) << c.phone;
}

// The area code row exists here too, but on a mobile site it is not used, so the brackets stay
// empty.
TEST_F(MobileMastCfgTest, AMobileSiteHasNoAreaCodeAndAnswersForThePrimaryAgency) {
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO AREACODE (UNIQUEKEY, AREACODE) VALUES ('A', '904')"));
    Module();
    EXPECT_EQ(FormatPhoneNumber(QStringLiteral("5551234")), QStringLiteral("()555-1234"));
    EXPECT_EQ(GeoAreaNames().PrimaryLawLabel, QStringLiteral("ZONE"));
    EXPECT_EQ(GeoAreaNames().LawSub2Label, QStringLiteral("GRID"));
    // The fixture's constructor wrote a terminal file without an agency, so the answer is the
    // primary one.
    EXPECT_EQ(GetAgencyInfo(QStringLiteral("ABBREV")), test::TestSite::Agency);
    AddAgency(QStringLiteral("PD"), QStringLiteral("City Police"), false);
    // Rewrites the terminal file after the module was created; the next call has to follow it
    // without a new module.
    SetMobileAgency(QStringLiteral("PD"));
    EXPECT_EQ(GetAgencyInfo(QStringLiteral("NAME")), QStringLiteral("City Police"));
}

TEST_F(MastCfgTest, AgencyInfoByItem) {
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("UPDATE CFGAGNCY SET Pop_Served = 120500, ORG_PHONE = '5551234'"));
    // The apostrophe checks that an abbreviation is quoted properly when it is used to find the
    // row.
    AddAgency(QStringLiteral("O'B"), QStringLiteral("O'Brien Police"), false);
    Module();
    struct Case {
        const char* userAgency;
        const char* item;
        QString expected;
    };
    // An empty user agency stands for the primary one. Items are accepted in either case, as
    // "population" and "NAME" show. An item that is not known, like FAX, and an agency without a
    // row both give XXXX and raise nothing.
    const Case cases[] = {
        {"", "population", QStringLiteral("120500")},
        {"", "NAME", QStringLiteral("Test Sheriff's Office")},
        {"", "abbrev", test::TestSite::Agency},
        {"", "STATE", QStringLiteral("FL")},
        {"", "PHONE", QStringLiteral("5551234")},
        {"", "FAX", QStringLiteral("XXXX")},
        {"O'B", "NAME", QStringLiteral("O'Brien Police")},
        {"NONE", "NAME", QStringLiteral("XXXX")},
    };
    for (const Case& c : cases) {
        // The hook returns this member at each call, so assigning it is all that is needed to
        // switch agency.
        userAgency_ = QLatin1String(c.userAgency);
        EXPECT_EQ(GetAgencyInfo(QLatin1String(c.item)), c.expected) << c.userAgency << c.item;
    }
    // The user's agency is still NONE from the last case, hence the same XXXX.
    EXPECT_EQ(Module().GetAgencyName(), QStringLiteral("XXXX"));
}

// The module's own agency table is opened and filtered by the caller here. GetAgencyInfo has to
// leave both the filter text and the switch as it found them, first with the filter on, then with
// it off and an error on the way.
TEST_F(MastCfgTest, AgencyInfoGivesTheCallersFilterBackEvenAfterAnError) {
    TTvMSTable& agencies = Module().tblCFGAGNCY;
    agencies.Open();
    agencies.SetFilter(QStringLiteral("ORG_ABBREV = 'SO'"));
    agencies.SetFiltered(true);
    EXPECT_EQ(GetAgencyInfo(QStringLiteral("NAME")), QStringLiteral("Test Sheriff's Office"));
    EXPECT_EQ(agencies.Filter(), QStringLiteral("ORG_ABBREV = 'SO'"));
    EXPECT_TRUE(agencies.Filtered());

    agencies.SetFiltered(false);
    // Replaces the fixture's hook with one that throws. The error must not reach the caller: the
    // result is XXXX. The fixture's destructor resets the hook.
    MastCfgUserPrimaryAgency.Install(
        []() -> QString { throw Exception(QStringLiteral("forced")); });
    EXPECT_EQ(GetAgencyInfo(QStringLiteral("NAME")), QStringLiteral("XXXX"));
    EXPECT_EQ(agencies.Filter(), QStringLiteral("ORG_ABBREV = 'SO'"));
    EXPECT_FALSE(agencies.Filtered());
}

TEST_F(MastCfgTest, SharedSettingsKeepTheirOwnConversions) {
    TdtmMastCfg& module = Module();
    const QString group = QStringLiteral("Test");
    // Each value is stored under its own text as the key, so the key in a check below also tells
    // what is stored.
    for (const char* value : {"1", "false", "Y", "-2", "TRUE", "12x"})
        module.SharedIniWriteString(group, QLatin1String(value), QLatin1String(value));
    // The default passed is the opposite of the expected result wherever a value is stored, so
    // falling back to it would fail the check.
    EXPECT_TRUE(module.SharedIniReadBool(group, QStringLiteral("1"), false));
    EXPECT_FALSE(module.SharedIniReadBool(group, QStringLiteral("false"), true));
    EXPECT_TRUE(module.SharedIniReadBool(group, QStringLiteral("-2"), false));
    EXPECT_TRUE(module.SharedIniReadBool(group, QStringLiteral("TRUE"), false));
    EXPECT_TRUE(module.SharedIniReadBool(group, QStringLiteral("missing"), true));
    // The two readers differ on text they cannot convert: the boolean one throws, even though a
    // default is given, while the integer one returns its default, as 12x does below.
    EXPECT_THROW(module.SharedIniReadBool(group, QStringLiteral("Y"), true), EConvertError);
    EXPECT_EQ(module.SharedIniReadInteger(group, QStringLiteral("-2"), 5), -2);
    EXPECT_EQ(module.SharedIniReadInteger(group, QStringLiteral("12x"), 5), 5);
    EXPECT_EQ(module.SharedIniReadInteger(group, QStringLiteral("missing"), 5), 5);

    // Writing an existing key has to replace its value, which the read after it confirms.
    module.SharedIniWriteString(group, QStringLiteral("1"), QStringLiteral("changed"));
    EXPECT_EQ(module.SharedIniReadString(group, QStringLiteral("1"), {}),
              QStringLiteral("changed"));
    EXPECT_TRUE(module.SharedIniCheckIfExist(group, QStringLiteral("1")));
    EXPECT_FALSE(module.SharedIniCheckIfExist(group, QStringLiteral("missing")));
}

// A post with a blank code or name is stopped by a message followed by EAbort. A text of blanks
// counts as empty, and when both are blank a single message names both.
TEST_F(MastCfgTest, ACourtNeedsACodeAndAName) {
    struct Case {
        const char* code;
        const char* name;
        const char* refusal;
    };
    const Case cases[] = {
        {" ", "", "Court Code and Court Name cannot be blank"},
        {"", "County Court", "Court Code cannot be blank"},
        {"CC", "  ", "Court Name cannot be blank"},
    };
    TTvMSQuery& courts = Module().qryCfgCourt;
    courts.Open();
    for (const Case& c : cases) {
        dialogs_.Expect(core::MsgDlgType::Information, QLatin1String(c.refusal));
        courts.Append();
        courts.FieldByName(QStringLiteral("CourtCode")).SetAsString(QLatin1String(c.code));
        courts.FieldByName(QStringLiteral("CourtDesc")).SetAsString(QLatin1String(c.name));
        EXPECT_THROW(courts.Post(), EAbort) << c.refusal;
        EXPECT_EQ(dialogs_.Shown().back().text, QLatin1String(c.refusal));
        // Drops the refused row, which is still being inserted, before the next round appends
        // another.
        courts.Cancel();
    }
    // Counted in the database itself, to show that none of the three rows was stored.
    EXPECT_EQ(
        site_.Value(QStringLiteral("CFG"), QStringLiteral("SELECT COUNT(*) FROM CfgCourtTypes")),
        0);
}

// The test fills in the description alone; the key, the user and the time have to be added by the
// dataset on the way to the table.
TEST_F(MastCfgTest, APropertyTypeIsStampedWithTheUser) {
    perNo_ = QStringLiteral("00100");
    TTvMSQuery& property = Module().qryProperty;
    // Set before Open, because the query is run with this parameter.
    property.ParamByName(QStringLiteral("UniqueKey")).SetValue(QString());
    property.Open();
    property.Append();
    property.FieldByName(QStringLiteral("Description")).SetAsString(QStringLiteral("Bicycle"));
    property.Post();
    // The key is generated, so its length is checked and not its value.
    EXPECT_EQ(property.FieldByName(QStringLiteral("UniqueKey")).AsString().size(), 22);
    // Read back through the site and not through the dataset, so this is what was stored. The
    // number comes from perNo_ by way of the logged-in user's hook.
    EXPECT_EQ(site_.Value(QStringLiteral("CFG"),
                          QStringLiteral("SELECT ModifiedBy FROM CfgPropertyType")),
              QStringLiteral("00100"));
    EXPECT_FALSE(site_
                     .Value(QStringLiteral("CFG"),
                            QStringLiteral("SELECT LastModified FROM CfgPropertyType"))
                     .isNull());
}

TEST_F(MastCfgTest, UnitsInUseDivisionsUcrSystemsAndFbiCodes) {
    const auto cfg = [this](const char* sql) {
        site_.Execute(QStringLiteral("CFG"), QLatin1String(sql));
    };
    // U1 and U3 share the name PATROL but belong to different agencies, and U2 has just a hidden
    // employee. With the employees below, U1 alone counts as in use.
    cfg("INSERT INTO CFGUNIT (UNIQUEKEY, ORG_ABBREV, ORG_UNIT) VALUES ('U1', 'SO', 'PATROL'), "
        "('U2', 'SO', 'SWAT'), ('U3', 'PD', 'PATROL')");
    cfg("INSERT INTO CFGDIVISIONS (UNIQUEKEY, DIVISION) VALUES ('D1', 'Operations')");
    site_.Execute(
        QStringLiteral("EMPMAST"),
        QStringLiteral("INSERT INTO EMPMAST (UNIQUEKEY, PERNO, AGENCY, UNIT, HIDE, DIVISION) "
                       "VALUES ('E1', 'P1', 'SO', 'PATROL', 0, 'D1'), "
                       "('E2', 'P2', 'SO', 'SWAT', 1, NULL)"));
    TTvMSQuery& units = Module().qryCFGUnits;
    units.Open();
    QStringList inUse;
    for (units.First(); !units.Eof(); units.Next())
        inUse << units.FieldByName(QStringLiteral("UNIQUEKEY")).AsString() + u'=' +
                     units.FieldByName(QStringLiteral("InUseByEmployee")).AsString();
    // Sorted here so that the comparison does not depend on the order of the query's rows.
    inUse.sort();
    EXPECT_EQ(inUse, (QStringList{QStringLiteral("U1=In Use"), QStringLiteral("U2="),
                                  QStringLiteral("U3=")}));

    // The employee row holds the division's key D1, and the module returns the name behind it. A
    // null division gives an empty text.
    EXPECT_EQ(Module().GetEmployeeDivision(QStringLiteral("P1")), QStringLiteral("Operations"));
    EXPECT_EQ(Module().GetEmployeeDivision(QStringLiteral("P2")), QString());

    EXPECT_FALSE(PrimaryAgencyHasUCRSystem());
    cfg("INSERT INTO CfgUCRSystem (UniqueKey, Description) VALUES ('S1', 'NIBRS')");
    // The map row links the system to the primary agency's key. Asked again on the same module,
    // the answer turns from false to true.
    cfg("INSERT INTO CfgAgencyUCRSystemMap (UniqueKey, FK_Agency, FK_UCRSystem) "
        "SELECT 'M1', UNIQUEKEY, 'S1' FROM CFGAGNCY WHERE [PRIMARY] = 1");
    EXPECT_TRUE(PrimaryAgencyHasUCRSystem());

    cfg("INSERT INTO CFGRACE_FBI (UNIQUEKEY, RACE_ID, FBI_RACECODE, FBI_RACEDESC) VALUES "
        "('F1', 'R-FBI', 'W', 'White')");
    // FBI_KEYLINK matches RACE_ID, here R-FBI, and not the UNIQUEKEY F1 of the FBI row.
    cfg("INSERT INTO CFGRACE (UNIQUEKEY, RACE, DESCRIPT, FBI_KEYLINK) VALUES ('R1', 'W', 'White', "
        "'R-FBI')");
    // The two FBI fields read from the race table get their values from this one, so it is opened
    // first.
    Module().tblCFGRACE_FBI.Open();
    Module().tblCFGRACE.Open();
    EXPECT_EQ(Module().tblCFGRACE.FieldByName(QStringLiteral("FBI_RACECODE")).AsString(),
              QStringLiteral("W"));
    EXPECT_EQ(Module().tblCFGRACE.FieldByName(QStringLiteral("FBI_RACEDESC")).AsString(),
              QStringLiteral("White"));
}

TEST_F(MastCfgTest, TheLogoIsAskedForAgainOnlyWhileItIsNull) {
    // A null answer is not kept: the same module finds the logo once a row has been added.
    EXPECT_EQ(Module().GetLogoAsJpeg(), nullptr);
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray jpeg;
    // The buffer writes straight into jpeg, so the byte array holds the image when it is bound to
    // the statement below.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "JPEG"));
    // The SELECT supplies the primary agency's UNIQUEKEY, since the logo row refers to the agency
    // by key and not by abbreviation.
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CFGLOGO (UNIQUEKEY, AGENCY, AgencyLogo) SELECT 'L1', "
                                 "UNIQUEKEY, :Logo FROM CFGAGNCY WHERE [PRIMARY] = 1"),
                  {{QStringLiteral("Logo"), jpeg}});
    const QImage* logo = Module().GetLogoAsJpeg();
    ASSERT_NE(logo, nullptr);
    // JPEG is lossy, so the size is compared and not the pixels.
    EXPECT_EQ(logo->size(), QSize(4, 3));
    EXPECT_FALSE(Module().tblCFGLOGO.Active());
    site_.Execute(QStringLiteral("CFG"), QStringLiteral("DELETE FROM CFGLOGO"));
    // With the row deleted the same pointer comes back, so a logo once found is held by the module
    // and not read again.
    EXPECT_EQ(Module().GetLogoAsJpeg(), logo);
}

// Follows a number through its three helpers: building the prefix, preparing the edit and
// normalising what was typed. Type codes are trimmed and put in upper case, so " off " becomes
// OFF.
TEST_F(MastCfgTest, ReportNumberEdits) {
    Module();
    EXPECT_EQ(MakeReportNumberPrefix(QStringLiteral(" off ")),
              test::TestSite::Agency + Year() + QStringLiteral("OFF"));

    QLineEdit edit;
    // An empty edit is filled with the prefix, unselected and with the cursor at the end, ready
    // for the sequence to be typed.
    PrepareReportNumberEdit(edit, QStringLiteral("OFF"));
    EXPECT_EQ(edit.text(), test::TestSite::Agency + Year() + QStringLiteral("OFF"));
    EXPECT_FALSE(edit.hasSelectedText());
    EXPECT_EQ(edit.cursorPosition(), edit.text().size());

    // A complete number is kept, and its sequence is selected, so typing replaces 000123 and
    // leaves SO26OFF standing.
    edit.setText(QStringLiteral("SO26OFF000123"));
    PrepareReportNumberEdit(edit, QStringLiteral("OFF"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("000123"));

    struct Case {
        const char* typed;
        const char* normalized;
    };
    // so15off12 becomes SO15OFF000012: upper case, sequence padded to six digits. A sequence of
    // zero is no valid number and empties the edit.
    const Case cases[] = {{"so15off0", ""}, {"so15off12", "SO15OFF000012"}, {"", ""}};
    for (const Case& c : cases) {
        edit.setText(QLatin1String(c.typed));
        NormalizeReportNumberEdit(edit);
        EXPECT_EQ(edit.text(), QLatin1String(c.normalized)) << c.typed;
    }
}

}  // namespace

// The configuration queries read their tables, each with a row seeded.
TEST_F(MastCfgTest, ConfigurationQueriesReadTheirTables) {
    const auto cfg = [this](const char* sql) {
        site_.Execute(QStringLiteral("CFG"), QLatin1String(sql));
    };
    cfg("INSERT INTO CfgSRR (UniqueKey, Code, Description, Include) VALUES ('S1', 'TASER', "
        "'Taser', 1)");
    // Mexico is inserted before Canada, and the reverse is expected below, so the query's own
    // ordering is tested. The history fields UNIT and RANK are seeded the same way.
    cfg("INSERT INTO CfgCountry (UniqueKey, Code, Description, Include) VALUES ('C1', 'MEX', "
        "'Mexico', 1), ('C2', 'CAN', 'Canada', 1)");
    cfg("INSERT INTO CFGIBRS (UNIQUEKEY, UCRCODE, IBRSCODE, DESCRIPTION) VALUES ('I1', '05', "
        "'220', 'Burglary')");
    cfg("INSERT INTO CfgBusinessTypeStandard (UniqueKey, Code, Description) VALUES ('B1', 49001, "
        "'Retail')");
    // StandardCode repeats the code 49001 of the standard row inserted just above.
    cfg("INSERT INTO CfgBusinessType (UniqueKey, Code, Description, StandardCode, Include) VALUES "
        "('B2', 1, 'Pawn Shop', 49001, 1)");
    site_.Execute(QStringLiteral("EMPMAST"),
                  QStringLiteral("INSERT INTO CfgEmpMastHistFields (UniqueKey, TableName, "
                                 "FieldName) VALUES ('H1', 'EMPMAST', 'UNIT'), ('H2', 'EMPMAST', "
                                 "'RANK')"));
    // The query is held by reference, so the loop opens the module's own dataset and can do so
    // although the table is const.
    const struct {
        TTvMSQuery& query;
        const char* field;
        QStringList values;
    } cases[] = {
        {Module().qryConfig, "ORG_ABBREV", {test::TestSite::Agency}},
        {Module().qryCfgSRR, "Description", {"Taser"}},
        {Module().qryCfgCountry, "Description", {"Canada", "Mexico"}},
        {Module().qryIBRSCfg, "IBRSCODE", {"220"}},
        {Module().qryCfgBusinessTypeStandard, "Description", {"Retail"}},
        {Module().qryCfgBusinessType, "StandardCode", {"49001"}},
        {Module().qryEmpMastHistoryAvailableFields, "FieldName", {"RANK", "UNIT"}},
    };
    for (const auto& c : cases) {
        c.query.Open();
        QStringList values;
        for (c.query.First(); !c.query.Eof(); c.query.Next())
            values << c.query.FieldByName(QLatin1String(c.field)).AsString().trimmed();
        // Compared without sorting, so the order of the rows counts as well. The object name tells
        // which query failed.
        EXPECT_EQ(values, c.values) << c.query.objectName().toStdString();
    }
}
