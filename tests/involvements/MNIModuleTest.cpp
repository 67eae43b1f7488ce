/*
 * Runs the master-name data module against test databases and checks what it reads, calculates and
 * stores. The fixture seeds one person, M1, and answers login dialogs from a queue of users. A
 * test usually adds rows by plain SQL, calls the module, and then reads the tables back by SQL, so
 * that the stored result is checked and not just what the module's datasets show. The module is
 * built at its first use and must be released before the site is dropped. The dialog handler, the
 * login hook and the write failure are set outside the fixture object, so its destructor takes
 * them back.
 */
#include "involvements/dmMNI.h"

#include "foundation/fmLoginDialog.h"
#include "foundation/utDataRoutines.h"
#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/Modal.h"
#include "tests/foundation/AccessSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <deque>

// The master-name-index data module on a real site: its datasets, the
// warrant flags, the juvenile right of the session user, the printed summary,
// phones and the change log.

namespace {

using test::SiteUser;

// The two users differ in the right that matters here: the fixture grants VIEWJUV to Sergeant and
// nothing to Officer.
const SiteUser Officer{u"OFFICER"_qs, u"200"_qs, u"OFFICER1"_qs, u"Olive"_qs, {}, u"Ortiz"_qs,
                       u"SO"_qs,      {},        false};
const SiteUser Sergeant{
    u"SERGEANT"_qs, u"300"_qs, u"SERGEANT1"_qs, u"Sam"_qs, {}, u"Stone"_qs, u"SO"_qs, {}, false};

// Holds the site, the queued logins and the module under test, with helpers that write and read
// the databases directly.
class MNIModuleTest : public ::testing::Test {
protected:
    MNIModuleTest() {
        site_.AddUser(Officer);
        site_.AddUser(Sergeant);
        site_.Grant(Sergeant.perNo, u"ALL_APPS"_qs, u"VIEWJUV"_qs, u"FA"_qs);
        TdtmAccess::LoginDialog.Install(ShowLoginDialog);
        // Fills in the real login form and clicks its button, so the form's own code decides the
        // result. The user leaves the queue before the click, which means a further dialog would
        // take the next one. With an empty queue the test fails and the dialog is rejected,
        // because front() on an empty deque is undefined.
        ui::SetModalHandler(u"TfrmLoginDialog"_qs, [this](QDialog& dialog) {
            auto& form = static_cast<TfrmLoginDialog&>(dialog);
            EXPECT_FALSE(logins_.empty()) << "an unexpected login dialog";
            if (logins_.empty()) return int(QDialog::Rejected);
            form.edtUserName->setText(logins_.front().userName);
            form.edtPassword->setText(logins_.front().password);
            logins_.pop_front();
            form.btnLogin->click();
            return form.result();
        });
        // M1 starts with all three flags off. His birth date counts in the age and juvenile tests.
        Execute(
            u"INSERT INTO MNI (UniqueKey, ECSOID, LNAME, FNAME, MNAME, TITLE, DOB, RACE, "
            "SEX, B_CITY, B_STATE, CITIZEN_OF, Arrest, WarAct, WarOth) VALUES ('K1', 'M1', "
            "'DOE', 'JOHN', 'Q', 'JR', '1980-05-06', 'W', 'M', 'TAMPA', 'FL', 'US', 0, 0, "
            "0)"_qs);
    }
    // The order matters: the write failure is switched off before anything else is torn down, and
    // the module with its connection and datasets goes before the databases it uses.
    ~MNIModuleTest() override {
        db::FailSiteWriteForTesting(0);
        module_.reset();
        site_.Drop();
        ui::ClearModalHandler(u"TfrmLoginDialog"_qs);
        TdtmAccess::LoginDialog.Reset();
    }

    // Built on demand, so a test can add rows or fix the clock before the module exists.
    TdtmMNI& Module() {
        if (!module_) module_ = std::make_unique<TdtmMNI>();
        return *module_;
    }
    void Execute(const QString& sql, const QString& database = u"MNI"_qs) {
        site_.Site().Execute(database, sql);
    }
    // One text per row, its columns joined by bars, with bits as true or false and an empty column
    // as nothing between two bars.
    QStringList Rows(const QString& sql, const QString& database = u"MNI"_qs) const {
        return site_.Site().Rows(database, sql);
    }
    // The flags read from the table in the order Arrest, WarAct, WarOth, such as
    // "false|true|false". A number without a record gives an empty text, since value(0) accepts an
    // empty list.
    QString Flags(const char* number = "M1") const {
        return Rows(u"SELECT Arrest, WarAct, WarOth FROM MNI WHERE ECSOID = '%1'"_qs.arg(
                        QLatin1String(number)))
            .value(0);
    }
    // An arrest of the person, at a date, with its arrest person's show code.
    void AddArrest(const char* number, const char* showCode, const char* occurred,
                   const char* person = "M1") {
        // Both rows take their keys from the number: ARR1 gives the arrest AARR1 and the arrest
        // person PARR1, who points back to AARR1.
        Execute(
            u"INSERT INTO Arrest (UniqueKey, ArrestNo, ArrestType, WARSTATUS, OTTIC, "
            "OCCUR_DATE, ReportDate, RepOffName, OffenseNo, Finished) VALUES ('A%1', '%1', "
            "'W', 'AW', 0, '%2', '%2', 'SAM STONE', 'SO26OFF000001', 'X')"_qs.arg(
                QLatin1String(number), QLatin1String(occurred)),
            u"ARREST"_qs);
        // The number and birth date are copied from the person's MNI row at this moment. A test
        // that needs another birth date must change it before adding the arrest, and an unknown
        // person adds no row here.
        Execute(
            u"INSERT INTO Arr_Per (UniqueKey, ArrestReportUniqueFKey, ArrestNo, ECSOID, "
            "CODE, SHOWCODE, DOB) SELECT 'P%1', 'A%1', '%1', ECSOID, 'S', '%2', DOB FROM "
            "MNI WHERE ECSOID = '%3'"_qs.arg(QLatin1String(number), QLatin1String(showCode),
                                             QLatin1String(person)),
            u"ARREST"_qs);
    }
    // The user is queued first because the login shows the dialog at once. With primary true the
    // user becomes the session user; with false he just authorises and the session stays as it
    // was.
    void Login(const SiteUser& user, const QString& caption, bool primary) {
        logins_.push_back(user);
        ASSERT_EQ(site_.Access().Login(caption, primary), user.userName);
    }
    // Reads the right where the module applies it, in the parameter of its arrest query.
    bool JuvenileRight() {
        return Module().tblArrPerLookup.ParamByName(u"CanViewJuvenileInfo"_qs).Value().toBool();
    }

    test::AccessSite site_;
    test::ScriptedDialogs dialogs_;
    // Users waiting to log in, first in first out; the dialog handler takes them from here.
    std::deque<SiteUser> logins_;
    std::unique_ptr<TdtmMNI> module_;
};

TEST_F(MNIModuleTest, EveryDataSetOpensOnAPerson) {
    // D2 has the later date but D1 is marked current, so finding OLD ST first shows that the mark
    // outranks the date.
    Execute(
        u"INSERT INTO MNI_ADD (UNIQUEKEY, ECSOID, STREET, DATE, CURRENTADD) VALUES "
        "('D1', 'M1', 'OLD ST', '2019-01-01', 1), ('D2', 'M1', 'NEW ST', '2024-01-01', 0)"_qs);
    Execute(
        u"INSERT INTO MNI_OCCU (UNIQUEKEY, ECSOID, BUSINESS, DATE) VALUES ('O1', 'M1', "
        "'ACME', '2020-01-01')"_qs);
    Execute(
        u"INSERT INTO MNI_AKA (UNIQUEKEY, ECSOID, LNAME, DATE) VALUES ('K1', 'M1', 'ROE', "
        "'2020-01-01')"_qs);
    Execute(
        u"INSERT INTO MNI_SNAM (UNIQUEKEY, ECSOID, STREETNAME, DATE) VALUES ('S1', 'M1', "
        "'JD', '2020-01-01')"_qs);
    Execute(u"INSERT INTO MNI_LOG (UNIQUEKEY, MNINO, LOG_ACTION) VALUES ('L1', 'M1', 'ADD')"_qs);
    Execute(u"INSERT INTO MBI (UniqueKey, ECSOBID, BUSINESS) VALUES ('B1', 'MBI1', 'ACME')"_qs,
            u"MBI"_qs);
    // C1 and C3 both describe type W, so the lookup has two candidates and WARRANT shows that the
    // first one is taken. C2 has no type and is found by the status AW instead.
    Execute(
        u"INSERT INTO CfgArrType (UniqueKey, GroupID, ArrestType, WarStatus, "
        "ShortDescription, LongDescription) VALUES ('C1', 1, 'W', NULL, 'Warrant', NULL), "
        "('C2', 2, NULL, 'AW', NULL, 'Active warrant'), ('C3', 3, 'W', NULL, 'Ticket', "
        "NULL)"_qs,
        u"ARREST"_qs);
    AddArrest("ARR1", "S", "2024-02-02");
    // The clock stands on his birthday: from 1980-05-06 to 2026-05-06 is 46 full years, so the day
    // itself already counts.
    test::ScopedClock clock(EncodeDate(2026, 5, 6));

    TdtmMNI& m = Module();
    m.OpenAllDetailDataSets(u"M1"_qs);
    // The same list serves twice, for the datasets being open with their row counts and later for
    // all of them being closed.
    const std::pair<TTvMSQuery*, int> details[] = {
        {&m.tblMNI, 1},      {&m.tblMNI_AKA, 1}, {&m.tblMNI_SNAM, 1},     {&m.tblMNI_ADD, 2},
        {&m.tblMNI_OCCU, 1}, {&m.tblMni_Log, 1}, {&m.tblArrPerLookup, 1},
    };
    for (const auto& [dataSet, rows] : details) {
        SCOPED_TRACE(dataSet->objectName().toStdString());
        EXPECT_TRUE(dataSet->Active());
        EXPECT_EQ(dataSet->RecordCount(), rows);
    }
    // The title follows the last name, ahead of the comma.
    EXPECT_EQ(m.tblMNI.FieldByName(u"Name"_qs).AsString(), u"DOE JR, JOHN Q"_qs);
    EXPECT_EQ(m.tblMNI.FieldByName(u"CalcAge"_qs).AsInteger(), 46);
    EXPECT_EQ(m.tblMNI.FieldByName(u"Juv"_qs).AsInteger(), 0);
    EXPECT_EQ(m.tblMNI.FieldByName(u"DOB"_qs).DisplayText(), u"05/06/1980"_qs);
    EXPECT_EQ(m.tblMNI_ADD.FieldByName(u"STREET"_qs).AsString(), u"OLD ST"_qs)
        << "the current address first";
    EXPECT_EQ(m.tblArrPerLookup.FieldByName(u"ArrTypeShortLookup"_qs).AsString(), u"WARRANT"_qs);
    EXPECT_EQ(m.tblArrPerLookup.FieldByName(u"WarStatusLookup"_qs).AsString(),
              u"ACTIVE WARRANT"_qs);
    EXPECT_EQ(m.tblArrPerLookup.FieldByName(u"REPOFFICER"_qs).AsString(), u"SAM STONE"_qs);
    m.CloseAllDetailDataSets();
    for (const auto& [dataSet, rows] : details)
        EXPECT_FALSE(dataSet->Active()) << dataSet->objectName().toStdString();

    // The business dataset is not among the person's details and is opened by its own parameter.
    ReopenDataSetWithParams(m.tblMBI, u"MbiNo"_qs, u"MBI1"_qs);
    EXPECT_EQ(m.tblMBI.FieldByName(u"BUSINESS"_qs).AsString(), u"ACME"_qs);
    m.dsMbiLookup.Open();
    EXPECT_EQ(m.dsMbiLookup.RecordCount(), 1);

    // A row added to a dataset gets its key.
    m.OpenAllDetailDataSets(u"M1"_qs);
    // The key is there straight after Append, before any Post. Cancel then drops the row, so
    // nothing is stored.
    m.tblMNI_SNAM.Append();
    EXPECT_EQ(m.tblMNI_SNAM.FieldByName(u"UniqueKey"_qs).AsString().size(), 22);
    m.tblMNI_SNAM.Cancel();
}

TEST_F(MNIModuleTest, TheWantedFlagsFollowTheArrestPersonsShowCodes) {
    // Code S sets WarAct, A sets Arrest and O sets WarOth. Each case starts from the flags the one
    // before left, so the last one also shows that flags are cleared when no arrest remains.
    const struct {
        std::vector<const char*> showCodes;
        const char* flags;  // Arrest, WarAct, WarOth
    } cases[] = {
        {{"S"}, "false|true|false"},
        {{"A", "O"}, "true|false|true"},
        {{}, "false|false|false"},
    };
    // Counts on across the cases, giving ARR1, then ARR2 and ARR3. Only Arr_Per is emptied between
    // them, so a repeated number would meet the Arrest row still stored under its key.
    int arrests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Execute(u"DELETE FROM Arr_Per"_qs, u"ARREST"_qs);
        for (const char* code : c.showCodes)
            AddArrest(QByteArray("ARR" + QByteArray::number(++arrests)).constData(), code,
                      "2024-02-02");
        EXPECT_TRUE(Module().UpdateMNIWantedFlags(u"M1"_qs, true, true));
        EXPECT_EQ(Flags(), QLatin1String(c.flags));
        // Part 1 of the flags, counted from 0, is WarAct. The module's own dataset must show the
        // new value without the test reopening it.
        EXPECT_EQ(Module().tblMNI.FieldByName(u"WarAct"_qs).AsBoolean(),
                  QString::fromLatin1(c.flags).section(u'|', 1, 1) == u"true")
            << "read again";
    }
    EXPECT_FALSE(Module().UpdateMNIWantedFlags(u"M9"_qs, true, true)) << "no record";
}

// The right is the session user's at every login: a replacing authority
// login takes the new user's, a checking one keeps the logged-in user's.
TEST_F(MNIModuleTest, AJuvenileArrestCountsOnlyForAUserWithTheRight) {
    // At the arrest he was ten.
    Execute(u"UPDATE MNI SET DOB = '2000-01-01'"_qs);
    // Added after the birth date was changed, because AddArrest copies that date into the arrest
    // person.
    AddArrest("ARR1", "S", "2010-03-03");
    TdtmAccess& access = site_.Access();
    // The module exists before the first login, so the checks below show that it follows later
    // logins and does not keep the right it started with.
    TdtmMNI& m = Module();
    EXPECT_FALSE(JuvenileRight()) << "before any login";

    Login(Sergeant, u"OFFENSE REPORTS"_qs, true);
    EXPECT_TRUE(JuvenileRight());
    EXPECT_TRUE(m.UpdateMNIWantedFlags(u"M1"_qs, true, true));
    EXPECT_EQ(Flags(), u"false|true|false"_qs);

    Login(Officer, u"UNAPPROVAL AUTHORITY"_qs, true);
    EXPECT_EQ(access.UserName(), Officer.userName);
    EXPECT_FALSE(JuvenileRight()) << "the new session user's";
    // The arrest is still stored; the new count leaves it out and overwrites the true that the
    // sergeant's run had saved.
    EXPECT_TRUE(m.UpdateMNIWantedFlags(u"M1"_qs, true, true));
    EXPECT_EQ(Flags(), u"false|false|false"_qs) << "the juvenile arrest is ignored";

    Login(Sergeant, u"SUPERVISOR APPROVAL"_qs, false);
    EXPECT_EQ(access.UserName(), Officer.userName);
    EXPECT_FALSE(JuvenileRight()) << "still the logged-in user's, never the authoriser's";

    Login(Officer, u"OFFENSE REPORTS"_qs, true);
    EXPECT_FALSE(JuvenileRight());
}

// The three flags change together or not at all.
TEST_F(MNIModuleTest, AFailedFlagLeavesAllThreeAsTheyWere) {
    // These values are the opposite of what the arrest below gives in all three flags, so any
    // single flag that got through would be seen.
    Execute(u"UPDATE MNI SET Arrest = 1, WarAct = 0, WarOth = 1"_qs);
    AddArrest("ARR1", "S", "2024-02-02");
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        // The failure comes at the second write, when one has already gone through and has to be
        // undone.
        db::FailSiteWriteForTesting(2);
        // The last argument decides whether the error is shown; the call returns false either way.
        if (shown)
            dialogs_.Expect(core::MsgDlgType::Error,
                            u"Cannot update MNI Warrant status.\r\nSite write 2 failed as the "
                            "test asked."_qs);
        EXPECT_FALSE(Module().UpdateMNIWantedFlags(u"M1"_qs, true, shown));
        EXPECT_EQ(Flags(), u"true|false|true"_qs);
        EXPECT_FALSE(Module().dbMNI.InTransaction());
        // A filter left on the arrest lookup would hide rows from whatever reads it next, so it
        // must be off after a failure too.
        EXPECT_FALSE(Module().tblArrPerLookup.Filtered());
    }
    // With writes working again the same arrest turns all three flags round, so the failed
    // attempts left nothing in the way.
    db::FailSiteWriteForTesting(0);
    EXPECT_TRUE(Module().UpdateMNIWantedFlags(u"M1"_qs, false, true));
    EXPECT_EQ(Flags(), u"false|true|false"_qs);
}

TEST_F(MNIModuleTest, TheProtectedPersonsReason) {
    const struct {
        const char* flags;  // I_LEO, I_STATEATT
        bool protectedPerson;
        QString reason;
    } cases[] = {
        {"0, 0", false, QString()},
        {"1, 0", true, u"(Law Enforcement Official, Former, Spouse, or Child of LEO)"_qs},
        {"0, 1", true, u"(State Attorney or Judge)"_qs},
        {"1, 1", true,
         u"(Law Enforcement Official, Former, Spouse, or Child of LEO)\r\n(State Attorney or "
         "Judge)"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        // The pair is split at its comma; the second part of "1, 0" is " 0" and needs trimming.
        Execute(u"UPDATE MNI SET I_LEO = %1, I_STATEATT = %2"_qs.arg(
            QString::fromLatin1(c.flags).section(u',', 0, 0),
            QString::fromLatin1(c.flags).section(u',', 1).trimmed()));
        // The flags were changed behind the module's back by SQL, so the record is opened again
        // before it is checked.
        Module().OpenAllDetailDataSets(u"M1"_qs);
        // The old text must be replaced in every case, even by an empty one when neither flag is
        // set.
        QString reason = u"left over"_qs;
        EXPECT_EQ(TdtmMNI::CheckLeoStatus(Module().tblMNI, reason), c.protectedPerson);
        EXPECT_EQ(reason, c.reason);
    }
}

TEST_F(MNIModuleTest, ThePrintedSummary) {
    // D1 is printed first as the current address although D2 is dated later. D2 has no quadrant,
    // which leaves two spaces in "9  OAK AVE", and its missing apartment and phone drop their
    // labels as well.
    const QString full =
        u"Birth Location: City: TAMPA State: FL Citizenship: US \n"
        "Addresses (Current/Last Known is Listed First)\n"
        "     12 N MAIN ST Apt/Lot: 4 TAMPA FL 33602 Phone: 8135550100 Entered: 1/1/2024\n"
        "     9  OAK AVE BRANDON FL 33511 Entered: 6/1/2024\n"
        "Occupations (Current/Last Known is Listed First)\n"
        "     Business: ACME, Job Title: CLERK, Phone: 8135550199 Entered: 5/5/2023\n"
        "\t     500 S ELM ST Suite: 12 BRANDON GA 33511\n"_qs;
    // Type 1 appends this part to the same text that type 0 gives.
    const QString aliases =
        u"Aliases (Last, First Middle Title DOB)\n"
        "     ROE, JACK P SR 7/8/1979\n"
        "Street Names\n"
        "     JD\n"_qs;
    const QString none = u"     * none found in MNI *\n"_qs;
    // The protected person gets the reasons and no details at all. For the static address the
    // expected text is cut from the full one: the birth line before "Addresses", the given
    // address, then everything from "Occupations" on.
    const struct {
        const char* name;
        const char* number;
        int type;
        QString staticAddress;
        QString expected;
    } cases[] = {
        {"no record", "M9", 0, {}, u"* No Details found in MNI."_qs},
        {"no record, a static address", "M9", 0, u"5 BAY DR"_qs,
         u"Address\n5 BAY DR\n* No Details found in MNI."_qs},
        {"a protected person",
         "M2",
         1,
         {},
         u"(Law Enforcement Official, Former, Spouse, or Child of LEO)\r\n(State Attorney or "
         "Judge)\r\nInformation Private."_qs},
        {"a full record", "M1", 0, {}, full},
        {"with aliases and street names", "M1", 1, {}, full + aliases},
        {"a static address in place of the record's", "M1", 0, u"5 BAY DR"_qs,
         full.section(u"Addresses"_qs, 0, 0) + u"Address\n5 BAY DR\n"_qs +
             full.mid(full.indexOf(u"Occupations"_qs))},
        {"nothing found",
         "M3",
         1,
         {},
         u"Birth Location: \nAddresses (Current/Last Known is Listed First)\n"_qs + none +
             u"Occupations (Current/Last Known is Listed First)\n"_qs + none +
             u"Aliases (Last, First Middle Title DOB)\n"_qs + none + u"Street Names\n"_qs + none},
    };
    // M2 carries both protection flags. M3 has a record but no detail rows, which prints "none
    // found" under the headings, unlike M9, which has no record.
    Execute(
        u"INSERT INTO MNI (UniqueKey, ECSOID, LNAME, I_LEO, I_STATEATT) VALUES ('K2', "
        "'M2', 'LAW', 1, 1), ('K3', 'M3', 'NOBODY', 0, 0)"_qs);
    // Addresses and occupations refer to these rows by key through FKPHONENUM: P1 belongs to the
    // address, P2 to the occupation.
    Execute(
        u"INSERT INTO MNI_PHONE (UniqueKey, MniNo, Phone, [Date]) VALUES ('P1', 'M1', "
        "'8135550100', '2024-01-01'), ('P2', 'M1', '8135550199', '2023-05-05')"_qs);
    Execute(
        u"INSERT INTO MNI_ADD (UNIQUEKEY, ECSOID, HOUSENU, QUAD, STREET, HOUSESU, CITY, "
        "STATE, ZIP, FKPHONENUM, DATE, CURRENTADD) VALUES ('D1', 'M1', '12', 'N', 'MAIN ST', "
        "'4', 'TAMPA', 'FL', '33602', 'P1', '2024-01-01', 1), ('D2', 'M1', '9', NULL, "
        "'OAK AVE', NULL, 'BRANDON', 'FL', '33511', NULL, '2024-06-01', 0)"_qs);
    // HOUSESU is printed as "Suite" for an occupation but as "Apt/Lot" for an address.
    Execute(
        u"INSERT INTO MNI_OCCU (UNIQUEKEY, ECSOID, TITLE, BUSINESS, HOUSENU, QUAD, STREET, "
        "HOUSESU, CITY, STATE, ZIP, FKPHONENUM, DATE) VALUES ('O1', 'M1', 'CLERK', 'ACME', "
        "'500', 'S', 'ELM ST', '12', 'BRANDON', 'GA', '33511', 'P2', '2023-05-05')"_qs);
    Execute(
        u"INSERT INTO MNI_AKA (UNIQUEKEY, ECSOID, LNAME, FNAME, MNAME, TITLE, DOB, DATE) "
        "VALUES ('K1', 'M1', 'ROE', 'JACK', 'P', 'SR', '1979-07-08', '2020-01-01')"_qs);
    Execute(
        u"INSERT INTO MNI_SNAM (UNIQUEKEY, ECSOID, STREETNAME, DATE) VALUES ('S1', 'M1', "
        "'JD', '2020-01-01')"_qs);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Module().GetMniPrintInfo(QLatin1String(c.number), c.type, c.staticAddress),
                  c.expected);
    }
}

TEST_F(MNIModuleTest, APhoneIsAddedUnlessItIsBlank) {
    test::ScopedClock clock(EncodeDate(2026, 5, 6));
    // Three spaces count as blank: the returned key is empty and no row is written.
    EXPECT_EQ(Module().AddPhone(u"M1"_qs, u"   "_qs, 1, EncodeDate(2025, 1, 2), 0), QString());
    EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM MNI_PHONE"_qs), QStringList{u"0"_qs});

    // The apostrophe in M'1 would end a text pasted into SQL, so finding it stored unchanged shows
    // that the number is passed on whole.
    const QString key =
        Module().AddPhone(u"M'1"_qs, u"813-555-0100"_qs, 2, EncodeDate(2025, 1, 2), 0);
    EXPECT_EQ(key.size(), 22);
    // From is the date handed in, while Date is the day on the fixed clock. To stays empty.
    EXPECT_EQ(Rows(u"SELECT UniqueKey, MniNo, Phone, PhoneType, PrimaryNumber, [From], [To], "
                   "[Date] FROM MNI_PHONE"_qs),
              QStringList{key + u"|M'1|813-555-0100|2|false|2025-01-02T00:00:00.000Z||"
                                "2026-05-06T00:00:00.000Z"_qs});
}

TEST_F(MNIModuleTest, TheChangeLogGetsTheRecordsRow) {
    // The time of day is set because the log splits the moment in two: DATE holds midnight of the
    // day and TIME the text 14:35.
    test::ScopedClock clock(EncodeDate(2026, 5, 6) + EncodeTime(14, 35, 0, 0));
    Login(Officer, u"OFFENSE REPORTS"_qs, true);
    TdtmMNI& m = Module();
    // M9 opens the datasets without a record, and the log call then writes nothing.
    m.OpenAllDetailDataSets(u"M9"_qs);
    m.WriteLogRecord(u"UPDATE"_qs);
    EXPECT_EQ(Rows(u"SELECT COUNT(*) FROM MNI_LOG"_qs), QStringList{u"0"_qs}) << "no record";

    m.OpenAllDetailDataSets(u"M1"_qs);
    m.WriteLogRecord(u"UPDATE"_qs);
    EXPECT_EQ(Rows(u"SELECT MNINO, USERNAME, DATE, TIME, LNAME, FNAME, MNAME, TITLE, DOB, "
                   "RACE, SEX, LOG_ACTION FROM MNI_LOG"_qs),
              QStringList{u"M1|OFFICER|2026-05-06T00:00:00.000Z|14:35|DOE|JOHN|Q|JR|"
                          "1980-05-06T00:00:00.000Z|W|M|UPDATE"_qs});
    EXPECT_EQ(Rows(u"SELECT LEN(UNIQUEKEY) FROM MNI_LOG"_qs), QStringList{u"22"_qs});
    // The log's dataset already stands on the new row, and shows the birth date as 5/6/1980 where
    // the person's own dataset shows 05/06/1980.
    EXPECT_EQ(m.tblMni_Log.FieldByName(u"DOB"_qs).DisplayText(), u"5/6/1980"_qs)
        << "the short date";
}

}  // namespace
