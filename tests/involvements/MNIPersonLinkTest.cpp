#include "involvements/TMNIPersonPresenter.h"
#include "involvements/TMNIPersonView.h"
#include "involvements/TMniPersonFinder.h"

#include "platform/core/FormatDateTime.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "tests/foundation/MastCfgSite.h"
#include "tests/involvements/MNISite.h"

#include <gtest/gtest.h>
#include <QFile>
#include <vector>

// Master-name persons read from the index, the "Update From MNI" question and
// the choice of a person through the link library.

namespace {

// The error expected when the number asked about has no MNI row. It is shown in place of the
// update question.
const QString NotFound =
    u"Person cannot be located in the Master Name Index.\r\nProbable cause: Another user has "
    "deleted the MNI record."_qs;

class MNIPersonLinkTest : public test::MastCfgTest {
protected:
    // The finder reads through database_, so the connection is set before a test body runs. M100
    // is inserted here too, which is why tests use that number without adding it.
    MNIPersonLinkTest() {
        database_.SetConnection(connection_.get());
        AddPerson(u"M100"_qs);
    }
    // The statement log may point at log_, a member, so it is detached in the destructor body,
    // before the members are destroyed.
    ~MNIPersonLinkTest() override { db::SetStatementLogForTesting(nullptr); }

    void Execute(const QString& sql) { site_.Execute(u"MNI"_qs, sql); }
    // A master-name record with every column the finder reads; extra columns
    // and values replace the defaults' tail.
    void AddPerson(const QString& number, const QString& leo = u"0, 0"_qs,
                   const QString& dob = u"'1980-02-03'"_qs) {
        // %1 fills both the key and the number, so M200 gets the key KEY-M200. %2 is unquoted and
        // covers two columns at once, I_LEO and I_STATEATT: "0, 1" clears the first and sets the
        // second. %3 is unquoted as well, so a date brings its own quotes and NULL can be passed
        // bare.
        Execute(
            u"INSERT INTO MNI (UniqueKey, ECSOID, LNAME, FNAME, MNAME, TITLE, RACE, SEX, "
            "ETHNICITY, APPROX_AGE, HEIGHT, WEIGHT, HAIR, EYES, SSN, IDNO, IDSTATE, IDTYPE, "
            "OCA, B_CITY, B_NATION, I_LEO, I_STATEATT, DOB) VALUES ('KEY-%1', '%1', 'DOE', "
            "'JANE', 'Q', 'JR', 'W', 'F', 2, '35', '507', 140, 'BLK', 'BRO', '123-45-6789', "
            "'D123', 'FL', 'DL', 'OCA1', 'MIAMI', 'US', %2, %3)"_qs.arg(number, leo, dob));
    }
    // An address of the record M100.
    void AddAddress(const char* key, const char* street, const char* current, const char* date,
                    const char* phoneKey = "") {
        // The last placeholders are out of order: the phone key is %5, the date %4 and the current
        // flag %3. The flag is unquoted, so "1", "0" and "NULL" work as SQL values. The spaces
        // round the house number let a test tell the raw value from a trimmed one.
        Execute(
            u"INSERT INTO MNI_ADD (UniqueKey, ECSOID, HOUSENU, QUAD, STREET, HOUSESU, CITY, "
            "COUNTY, STATE, ZIP, ZONE, DISTGRID, GEOSUB2, GEOSUB3, LATITUDE, LONGITUDE, "
            "[FROM], [TO], FKPHONENUM, DATE, CURRENTADD) VALUES ('%1', 'M100', ' 12 ', 'N', "
            "'%2', '4', 'TAMPA', 'HILLSBOROUGH', 'FL', '33602', 'Z1', 'G1', 'G2', 'G3', "
            "27.95, -82.46, '01/01/2020', '12/31/2025', '%5', '%4', %3)"_qs.arg(
                QLatin1String(key), QLatin1String(street), QLatin1String(current),
                QLatin1String(date), QLatin1String(phoneKey)));
    }
    void AddOccupation(const char* key, const char* business, const char* date,
                       const char* phoneKey = "") {
        // The address parts differ from those of AddAddress, column by column, so a reader that
        // took the home address for the work address would fail the comparison.
        Execute(
            u"INSERT INTO MNI_OCCU (UniqueKey, ECSOID, TITLE, BUSINESS, HOUSENU, QUAD, "
            "STREET, HOUSESU, CITY, COUNTY, STATE, ZIP, ZONE, DISTGRID, GEOSUB2, GEOSUB3, "
            "LATITUDE, LONGITUDE, [FROM], [TO], FKPHONENUM, DATE) VALUES ('%1', 'M100', "
            "'CLERK', '%2', '500', 'S', 'ELM ST', '12', 'BRANDON', 'POLK', 'GA', '33511', "
            "'Z2', 'H1', 'H2', 'H3', 27.9, -82.3, '02/02/2021', '03/03/2024', '%4', '%3')"_qs.arg(
                QLatin1String(key), QLatin1String(business), QLatin1String(date),
                QLatin1String(phoneKey)));
    }
    void AddPhone(const char* key, const char* phone) {
        // MniNo ties the phone to the person; an address or occupation refers to it by holding
        // this key in FKPHONENUM.
        Execute(
            u"INSERT INTO MNI_PHONE (UniqueKey, MniNo, Phone) VALUES ('%1', 'M100', '%2')"_qs.arg(
                QLatin1String(key), QLatin1String(phone)));
    }

    std::shared_ptr<IPerson> Read(const QString& number) {
        // Uses a new finder for each read. The gateway exists even for an unknown number; it is
        // the person that is null then.
        return TMniPersonFinder(database_).Find(number)->GetPerson();
    }
    std::shared_ptr<TMNIPersonPresenter> Presenter() {
        // View and finder are the program's own; tests steer the presenter through the queued
        // dialogs and the database rows.
        return std::make_shared<TMNIPersonPresenter>(std::make_shared<TMNIPersonView>(),
                                                     std::make_shared<TMniPersonFinder>(database_));
    }
    int FinderRuns() const {
        // Takes each address query as one run of the finder. Nothing is counted until a test
        // attaches log_, and a DELETE FROM MNI_ADD made while logging would be counted as well.
        return static_cast<int>(std::count_if(log_.begin(), log_.end(), [](const auto& s) {
            return s.sql.contains(u"FROM MNI_ADD"_qs);
        }));
    }

    // Declared before database_, which is given its raw pointer, so that it is destroyed after it.
    std::unique_ptr<db::Connection> connection_ = site_.Connect(u"MNI"_qs);
    db::Database database_;
    std::vector<db::LoggedStatement> log_;
};

TEST_F(MNIPersonLinkTest, ARecordIsReadWithItsAddressOccupationAndPhones) {
    AddPhone("PH1", "8135550100");
    AddPhone("PH2", "8135550199");
    AddAddress("A1", "MAIN ST", "1", "2024-01-01", "PH1");
    // Of the two occupations the one dated 2023 is expected, not the one from 2019. Its phone is
    // PH2 while the address has PH1, so swapped phones would show.
    AddOccupation("O1", "ACME", "2023-05-05", "PH2");
    AddOccupation("O2", "OLDCO", "2019-05-05");

    const auto person = Read(u"M100"_qs);
    ASSERT_NE(person, nullptr);
    const QStringList values = {person->UniqueKey(), person->MNINo(),      person->LastName(),
                                person->FirstName(), person->MiddleName(), person->Title(),
                                person->Race(),      person->Sex(),        person->Age(),
                                person->Height(),    person->HairColor(),  person->EyeColor(),
                                person->SSN(),       person->DLNumber(),   person->DLState(),
                                person->DLType(),    person->OCA(),        person->BirthPlace(),
                                person->Nation(),    person->ReportKey(),  person->ReportNo()};
    // The age of 35 comes from APPROX_AGE and is not worked out from the date of birth. The last
    // two values, the report's key and number, have no column in the row and read as empty.
    EXPECT_EQ(
        values,
        (QStringList{u"KEY-M100"_qs,    u"M100"_qs, u"DOE"_qs, u"JANE"_qs, u"Q"_qs,    u"JR"_qs,
                     u"W"_qs,           u"F"_qs,    u"35"_qs,  u"507"_qs,  u"BLK"_qs,  u"BRO"_qs,
                     u"123-45-6789"_qs, u"D123"_qs, u"FL"_qs,  u"DL"_qs,   u"OCA1"_qs, u"MIAMI"_qs,
                     u"US"_qs,          QString(),  QString()}));
    EXPECT_EQ(person->Ethnicity(), 2);
    EXPECT_EQ(person->Weight(), 140);
    EXPECT_EQ(person->DOB(), EncodeDate(1980, 2, 3));
    EXPECT_FALSE(person->LEO());

    // The house number keeps its surrounding spaces here; they disappear only in the text of the
    // question.
    const auto home = person->Address();
    EXPECT_EQ((QStringList{home->StreetNumber(), home->StreetDirection(), home->StreetName(),
                           home->UnitNumber(), home->City(), home->County(), home->State(),
                           home->ZipCode(), home->GeoArea(), home->GeoSub1(), home->GeoSub2(),
                           home->GeoSub3(), home->Phone(), home->FromDate(), home->ToDate()}),
              (QStringList{u" 12 "_qs, u"N"_qs, u"MAIN ST"_qs, u"4"_qs, u"TAMPA"_qs,
                           u"HILLSBOROUGH"_qs, u"FL"_qs, u"33602"_qs, u"Z1"_qs, u"G1"_qs, u"G2"_qs,
                           u"G3"_qs, u"8135550100"_qs, u"01/01/2020"_qs, u"12/31/2025"_qs}));
    EXPECT_EQ(home->Latitude(), 27.95);
    EXPECT_EQ(home->Longitude(), -82.46);

    const auto occupation = person->Occupation();
    const auto work = occupation->Address();
    EXPECT_EQ(
        (QStringList{occupation->BusinessName(), occupation->Position(), work->StreetNumber(),
                     work->StreetDirection(), work->StreetName(), work->UnitNumber(), work->City(),
                     work->County(), work->State(), work->ZipCode(), work->GeoArea(),
                     work->GeoSub1(), work->GeoSub2(), work->GeoSub3(), work->Phone(),
                     work->FromDate(), work->ToDate()}),
        (QStringList{u"ACME"_qs, u"CLERK"_qs, u"500"_qs, u"S"_qs, u"ELM ST"_qs, u"12"_qs,
                     u"BRANDON"_qs, u"POLK"_qs, u"GA"_qs, u"33511"_qs, u"Z2"_qs, u"H1"_qs, u"H2"_qs,
                     u"H3"_qs, u"8135550199"_qs, u"02/02/2021"_qs, u"03/03/2024"_qs}));
    EXPECT_EQ(work->Latitude(), 27.9);
    EXPECT_EQ(work->Longitude(), -82.3);
}

TEST_F(MNIPersonLinkTest, TheCurrentAddressComesFirstThenTheNewestThenByStreet) {
    // In each case the row inserted first is not the expected one, so reading in insertion order
    // would fail. In the second case the NULL flag counts as not current, and the expected row is
    // neither the first nor the last.
    const struct {
        const char* name;
        std::vector<std::vector<const char*>> addresses;  // street, current, date
        const char* expected;
    } cases[] = {
        {"the current address beats a newer one",
         {{"NEW ST", "0", "2024-06-01"}, {"OLD ST", "1", "2019-01-01"}},
         "OLD ST"},
        {"without a current one the newest date wins",
         {{"A ST", "0", "2020-01-01"}, {"B ST", "0", "2024-01-01"}, {"C ST", "NULL", "2022-01-01"}},
         "B ST"},
        {"equal dates sort by street",
         {{"ZED ST", "0", "2024-01-01"}, {"ALPHA ST", "0", "2024-01-01"}},
         "ALPHA ST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the case before would join the sort, and a leftover current address would win
        // over the new ones.
        Execute(u"DELETE FROM MNI_ADD"_qs);
        int n = 0;
        for (const auto& a : c.addresses) {
            // The array is named so that the pointer passed on stays valid during the call. Keys
            // run A1, A2 and so on within a case.
            const QByteArray key = "A" + QByteArray::number(++n);
            AddAddress(key.constData(), a[0], a[1], a[2]);
        }
        EXPECT_EQ(Read(u"M100"_qs)->Address()->StreetName(), QString::fromLatin1(c.expected));
    }
}

TEST_F(MNIPersonLinkTest, ARecordWithoutAddressesReadsAnEmptyOneAndAStateAttorneyIsProtected) {
    // Only I_STATEATT is set, with I_LEO at 0, and LEO() must still be true; M100, with both at 0,
    // answers false.
    AddPerson(u"M200"_qs, u"0, 1"_qs);
    const auto person = Read(u"M200"_qs);
    ASSERT_NE(person, nullptr);
    const auto home = person->Address();
    // The address object itself exists, so callers can read it without a null check. A null and an
    // empty QString compare equal, so either passes.
    for (const QString& text : {home->StreetNumber(), home->StreetName(), home->City(),
                                home->State(), home->Phone(), home->FromDate()})
        EXPECT_EQ(text, QString());
    EXPECT_EQ(home->Latitude(), 0);
    EXPECT_EQ(home->Longitude(), 0);
    EXPECT_EQ(person->Occupation()->BusinessName(), QString());
    EXPECT_TRUE(person->LEO());
    EXPECT_FALSE(Read(u"M100"_qs)->LEO());
}

TEST_F(MNIPersonLinkTest, AnUnknownNumberReadsNoPersonAndTheIndexIsNeverWritten) {
    TMniPersonFinder finder(database_);
    const auto gateway = finder.Find(u"M999"_qs);
    EXPECT_EQ(gateway->GetPerson(), nullptr);
    // The gateway is given a person first, so that a refusal below cannot come from having nothing
    // to write.
    gateway->SetPerson(TPerson::Builder()->Build());
    // Calls the three write methods through member pointers. Each must throw; a call that returns
    // reaches ADD_FAILURE.
    for (const auto& write : {&IGateway::Insert, &IGateway::Update, &IGateway::Delete}) {
        try {
            ((*gateway).*write)();
            ADD_FAILURE() << "written";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), u"Not Implemented"_qs);
        }
    }
}

TEST_F(MNIPersonLinkTest, TheQuestionShowsThePersonsDetails) {
    AddAddress("A1", "MAIN ST", "1", "2024-01-01");
    // The space and the tab round the name must be gone in the question, which shows plain ACME.
    AddOccupation("O1", " ACME\t", "2023-05-05");
    AddPerson(u"M300"_qs, u"0, 0"_qs, u"NULL"_qs);
    // Answers are queued in the order of the questions: 100 is the update button and 101 the one
    // that declines.
    dialogs_.ExpectTask(u"Do you want to update this person from MNI?"_qs, 100);
    dialogs_.ExpectTask(u"Do you want to update this person from MNI?"_qs, 101);
    const auto presenter = Presenter();
    EXPECT_TRUE(presenter->ConfirmUpdate(u"M100"_qs));
    EXPECT_FALSE(presenter->ConfirmUpdate(u"M300"_qs));

    ASSERT_EQ(dialogs_.Tasks().size(), 2u);
    const core::TaskDialogRequest& shown = dialogs_.Tasks()[0];
    EXPECT_EQ(shown.title, u"Update From MNI"_qs);
    // The house number " 12 " is trimmed, then number, direction, street and unit are joined by
    // single spaces. For M300 these four are empty, which leaves the three spaces before the first
    // comma in the second question, and the missing date leaves two spaces before Race.
    EXPECT_EQ(shown.content,
              u"DOE, JANE Q\nDOB: 02/03/1980 Race: W Sex: F\nAddress:\n12 N MAIN "
              "ST 4, TAMPA, FL\nOccupation:\nACME"_qs);
    ASSERT_EQ(shown.customButtons.size(), 2u);
    EXPECT_EQ(shown.customButtons[0].caption, u"Update person From MNI"_qs);
    EXPECT_EQ(shown.customButtons[0].note,
              u"Updating this person will overwrite the demographics, address and occupation "
              "of this person in the report you are viewing."_qs);
    EXPECT_EQ(shown.customButtons[1].caption, u"Do not update person from MNI"_qs);
    EXPECT_TRUE(shown.commandLinks);
    // Without a date of birth, nor addresses of its own.
    EXPECT_EQ(dialogs_.Tasks()[1].content,
              u"DOE, JANE Q\nDOB:  Race: W Sex: F\nAddress:\n   , , \nOccupation:\n"_qs);
}

TEST_F(MNIPersonLinkTest, OnlyTheUpdateButtonAgrees) {
    const auto presenter = Presenter();
    dialogs_.ExpectTask(u"update this person"_qs, 100);
    EXPECT_TRUE(presenter->ConfirmUpdate(u"M100"_qs));
    dialogs_.ExpectTask(u"update this person"_qs, 101);
    EXPECT_FALSE(presenter->ConfirmUpdate(u"M100"_qs)) << "the second button";
    // The value the dialog returns when closed is taken from the request itself and played back as
    // an answer. The test fixes only what it may not be: 100 would mean consent.
    const int closed = dialogs_.Tasks().back().escapeResult;
    EXPECT_NE(closed, 100);
    EXPECT_NE(closed, 0) << "Esc and the close box must answer";
    dialogs_.ExpectTask(u"update this person"_qs, closed);
    EXPECT_FALSE(presenter->ConfirmUpdate(u"M100"_qs)) << "closed";

    dialogs_.Expect(core::MsgDlgType::Error, NotFound);
    EXPECT_FALSE(presenter->ConfirmUpdate(u"M999"_qs));
    // The same presenter held M100 after the questions above, so a failed lookup also drops the
    // person read before.
    EXPECT_EQ(presenter->GetPerson(), nullptr);
}

TEST_F(MNIPersonLinkTest, EachQuestionReadsTheRecordAgain) {
    const auto presenter = Presenter();
    // Attached just before the questions, so that only their address queries are counted.
    db::SetStatementLogForTesting(&log_);
    dialogs_.ExpectTask(u"update this person"_qs, 101);
    presenter->ConfirmUpdate(u"M100"_qs);
    Execute(u"UPDATE MNI SET LNAME = 'ROE' WHERE ECSOID = 'M100'"_qs);
    // The queued text is a fragment of the question's content. It matches only if the changed
    // surname was read from the table again, since a person kept from the first question would
    // still be DOE.
    dialogs_.ExpectTask(u"ROE, JANE"_qs, 101);
    presenter->ConfirmUpdate(u"M100"_qs);
    EXPECT_EQ(FinderRuns(), 2);
}

// The link library, as the person editor's presenter calls it.

QString nestedAnswer;
// The library takes a bare function pointer, which cannot capture, so the nested call reports
// through these globals. They outlive a test and must be reset before use.
bool nestedCalled = false;
void CallAgain() {
    nestedCalled = true;
    nestedAnswer = MasterNameIndexLink({}, u"OFFICER"_qs, u"Offense Report"_qs, false);
}

TEST_F(MNIPersonLinkTest, TheLinkLibraryChoosesTheRecord) {
    test::MNILibStandIn library;
    const auto presenter = Presenter();
    library.SetAnswer(u"M100"_qs);
    EXPECT_TRUE(presenter->LinkPerson(u"OFFICER"_qs, u"Offense Report"_qs));
    // Three texts are passed, joined by a bar; the leading bar shows that the first one is empty.
    EXPECT_EQ(library.LastArguments(), u"|OFFICER|Offense Report"_qs);
    EXPECT_EQ(library.AppHandle(), 0) << "no main window";
    ASSERT_NE(presenter->GetPerson(), nullptr);
    EXPECT_EQ(presenter->GetPerson()->MNINo(), u"M100"_qs);

    // An empty answer means that nobody was chosen. LinkPerson then returns false without
    // replacing the person, and the call count of 2 shows that the library was really asked.
    library.SetAnswer({});
    EXPECT_FALSE(presenter->LinkPerson(u"OFFICER"_qs, u"Offense Report"_qs));
    EXPECT_EQ(presenter->GetPerson()->MNINo(), u"M100"_qs) << "the choice before stays";
    EXPECT_EQ(library.Calls(), 2);
}

TEST_F(MNIPersonLinkTest, WithoutTheLibraryTheChoiceBeforeStays) {
    const auto presenter = Presenter();
    dialogs_.ExpectTask(u"update this person"_qs, 101);
    // Answering 101 declines the update, yet the presenter has read M100 and holds it. That is the
    // choice the failing calls must leave alone.
    presenter->ConfirmUpdate(u"M100"_qs);
    const QString file = GetLibFolder() + u"MNILib.so"_qs;
    // The second attempt must fail with the same message, so a failed load leaves no half-made
    // state behind.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            presenter->LinkPerson(u"OFFICER"_qs, u"Offense Report"_qs);
            ADD_FAILURE() << "linked";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), file + u" not found"_qs);
        }
    }
    EXPECT_EQ(presenter->GetPerson()->MNINo(), u"M100"_qs);

    // Once it is there, it is found.
    test::MNILibStandIn library;
    library.SetAnswer(u"M100"_qs);
    EXPECT_EQ(MasterNameIndexLink({}, {}, {}, false), u"M100"_qs);
}

TEST_F(MNIPersonLinkTest, ACallWhileOneRunsAnswersNothing) {
    test::MNILibStandIn library;
    library.SetAnswer(u"M100"_qs);
    // CallAgain runs inside the outer call, while that one has not yet returned.
    library.SetDuringCall(CallAgain);
    nestedCalled = false;
    // A value other than empty, so that the empty answer checked below must come from the nested
    // call.
    nestedAnswer = u"unset"_qs;
    EXPECT_EQ(MasterNameIndexLink({}, u"OFFICER"_qs, u"Offense Report"_qs, false), u"M100"_qs);
    EXPECT_TRUE(nestedCalled);
    EXPECT_EQ(nestedAnswer, QString());
    // One call, not two: the nested one was turned away before it reached the library.
    EXPECT_EQ(library.Calls(), 1);
    // And after it, calls go through again.
    library.SetDuringCall(nullptr);
    EXPECT_EQ(MasterNameIndexLink({}, {}, {}, false), u"M100"_qs);
}

TEST_F(MNIPersonLinkTest, TheAnswerIsReadAsAtMost24Characters) {
    test::MNILibStandIn library;
    // The answer has 30 characters; the first 24 come back and the last six, 567890, are cut off.
    library.SetAnswer(u"123456789012345678901234567890"_qs);
    EXPECT_EQ(MasterNameIndexLink({}, {}, {}, false), u"123456789012345678901234"_qs);
}

TEST_F(MNIPersonLinkTest, TheLibraryStaysLoadedUnlessACallerUnloadsIt) {
    test::MNILibStandIn library;
    library.SetAnswer(u"M100"_qs);
    EXPECT_EQ(MasterNameIndexLink({}, {}, {}, false), u"M100"_qs);
    // Removing the file leaves the loaded library usable, so the next call succeeds only if no new
    // load is tried. That call passes true and unloads after answering, which makes the third one
    // look for the file and throw.
    ASSERT_TRUE(QFile::remove(library.File()));
    EXPECT_EQ(MasterNameIndexLink({}, {}, {}, true), u"M100"_qs) << "still loaded";
    EXPECT_THROW(MasterNameIndexLink({}, {}, {}, false), Exception) << "unloaded: looked for again";
}

TEST_F(MNIPersonLinkTest, ALibraryThatCannotServeIsReported) {
    const QString file = GetLibFolder() + u"MNILib.so"_qs;
    const auto message = [] {
        try {
            MasterNameIndexLink({}, {}, {}, false);
        } catch (const Exception& e) {
            return e.Message();
        }
        // Reached when the call does not throw, and makes the comparison fail with a readable
        // text.
        return u"no error"_qs;
    };
    {
        test::MNILibStandIn library(false);
        EXPECT_EQ(message(), u"MasterNameIndex_Linked not found in MNILib.so"_qs);
        EXPECT_EQ(library.AppHandle(), 0) << "the window is handed over first";
    }
    QFile notALibrary(os::NativePath(file));
    ASSERT_TRUE(notALibrary.open(QIODevice::WriteOnly));
    notALibrary.write("not a library");
    notALibrary.close();
    // The file exists but cannot be loaded, which gives a message other than the one for a missing
    // file.
    EXPECT_EQ(message(), u"Error loading "_qs + file);
}

}  // namespace
