#include "involvements/utMNILink.h"
#include "involvements/utMasterIndexLib.h"
#include "offense/fmOFF.h"
#include "platform/db/Connection.h"
#include "tests/foundation/MastCfgSite.h"
#include "tests/involvements/StandInSite.h"
#include "tests/offense/MainWindowSite.h"
#include "tests/support/DemoSite.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <functional>

// The master-index library: how the program makes it ready, and its
// stand-in's master name index on the demo site.

namespace {

// The main window made, as the program has it once it has started.
class MasterIndexLibTest : public test::MainWindowTest {
protected:
    // Asking for winId makes Qt create the native window, so there is a handle to give to a
    // library. frmOFF is how the program finds its main window, and the destructor clears it
    // again.
    MasterIndexLibTest() {
        Window().winId();
        frmOFF = &Window();
    }
    ~MasterIndexLibTest() override { frmOFF = nullptr; }

    // The parent of the window the person index opens; its search is cancelled.
    static QWidget* SearchWindowParent(IMasterIndexes& indexes) {
        QWidget* parent = nullptr;
        // A null parent is a possible result, so a separate flag records that the window opened at
        // all.
        bool shown = false;
        const test::ScopedModalHandler handler(u"TfrmMNISearch"_qs, [&](QDialog& form) {
            shown = true;
            parent = form.parentWidget();
            test::Click(form, "btnCancel");
            return form.result();
        });
        // The handler above runs inside this call, so shown and parent are set by the time it
        // returns. A cancelled search answers null.
        EXPECT_EQ(indexes.PersonIndex()->LinkPerson(nullptr, u"Offense Report"_qs,
                                                    u"Information provided from Offense Report"_qs),
                  nullptr);
        EXPECT_TRUE(shown);
        return parent;
    }
};

TEST_F(MasterIndexLibTest, AReadyLibraryIsGivenTheMainWindow) {
    test::PlaceLibrary(test::BuildPath(TEST_STAND_IN_DIR "/MasterIndexLib.so"),
                       u"MasterIndexLib.so"_qs);
    TMasterIndexLib library;
    std::shared_ptr<IMasterIndexes> indexes;
    // 0 is the answer of a library that is ready; only then is the main window handed over, which
    // the parent of the search window shows.
    EXPECT_EQ(library.GetIndex(indexes), 0);
    ASSERT_NE(indexes, nullptr);
    EXPECT_EQ(SearchWindowParent(*indexes), &Window());
}

TEST_F(MasterIndexLibTest, ALibraryNotReadyIsNotGivenTheWindowAndAMissingOneIsLookedForAgain) {
    try {
        // No library has been placed yet, so loading must throw. The shared access point is used
        // here and again at the end of the test, with the file put in place between the two.
        MasterIndexLibrary();
        ADD_FAILURE() << "loaded";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(u"Cannot load library "_qs)) << e.what();
    }
    test::PlaceLibrary(test::BuildPath(TEST_MASTERINDEXLIB_NOT_READY), u"MasterIndexLib.so"_qs);
    TMasterIndexLib library;
    std::shared_ptr<IMasterIndexes> indexes;
    // The answer 1 is passed on unchanged, and the index object is still delivered. It works, but
    // its windows have no parent because the main window was not handed over.
    EXPECT_EQ(library.GetIndex(indexes), 1) << "the library's own answer";
    EXPECT_EQ(SearchWindowParent(*indexes), nullptr);
    ASSERT_NE(MasterIndexLibrary(), nullptr) << "the next call loads";
}

// An index window opened from the report editor, or from a dialog over it,
// belongs to that window: the window manager raises it with the index window
// and does not bring the report list in front of the editor.
TEST_F(MasterIndexLibTest, TheIndexWindowsBelongToTheWindowInFront) {
    test::PlaceStandIns();
    // The parents form a chain from the main window to the editor to the dialog over it. The names
    // serve the failure message below.
    QDialog editor(&Window());
    editor.setObjectName(u"frmOffenseReport"_qs);
    QDialog overEditor(&editor);
    overEditor.setObjectName(u"dlgOverEditor"_qs);
    // Each entry pairs the form an index opens with the call that opens it. Persons and vehicles
    // go through the master-index library, businesses through the separate link function.
    const struct {
        const char* searchForm;
        std::function<void()> open;
    } indexes[] = {
        {"TfrmMNISearch",
         [] {
             MasterIndexLibrary()->PersonIndex()->LinkPerson(
                 nullptr, u"Offense Report"_qs, u"Information provided from Offense Report"_qs);
         }},
        {"TfrmMVISearch",
         [] { MasterIndexLibrary()->VehicleIndex()->AddVehicle(u"Offense Report"_qs); }},
        {"TfrmMBISearch",
         [] { MasterBusinessIndexLink({}, u"OFFICER"_qs, u"Offense Report"_qs, false); }},
    };
    for (const auto& index : indexes) {
        QWidget* parent = nullptr;
        // Stays registered for all three window arrangements of one index, so parent has to be
        // cleared for each.
        const test::ScopedModalHandler search(QLatin1String(index.searchForm), [&](QDialog& form) {
            parent = form.parentWidget();
            test::Click(form, "btnCancel");
            return form.result();
        });
        // Null stands for the main window alone. The cast gives the three list elements one type,
        // without which the loop would not compile.
        for (QDialog* front : {static_cast<QDialog*>(nullptr), &editor, &overEditor}) {
            // Otherwise the parent found in the round before could pass for this one if no window
            // opened.
            parent = nullptr;
            // The editor is shown, and the dialog over it from the editor.
            const test::ScopedModalHandler shown(u"QDialog"_qs, [&](QDialog& form) {
                // Runs once for each plain dialog shown. With overEditor in front, the editor
                // comes first, does not match and shows overEditor; the second run matches and
                // opens the index. With the editor in front, the first run matches.
                if (&form == front)
                    index.open();
                else
                    ui::ShowModal(overEditor);
                return 0;
            });
            if (front)
                ui::ShowModal(editor);
            else
                index.open();
            // The expected parent is the innermost dialog open at that moment, or the main window
            // if there is none.
            QWidget* expected = front ? static_cast<QWidget*>(front) : &Window();
            EXPECT_EQ(parent, expected)
                << index.searchForm << " over " << expected->objectName().toStdString();
        }
    }
}

// The stand-in's master name index on the demo site.
class PersonIndexTest : public test::MastCfgFixture<test::DemoSite> {
protected:
    // The libraries are placed before the test body, as Index() loads on first use.
    PersonIndexTest() { test::PlaceStandIns(); }

    static std::shared_ptr<IPersonIndex> Index() { return MasterIndexLibrary()->PersonIndex(); }
    // A report person as the offense person gateway reads one.
    static std::shared_ptr<IPerson> ReportPerson() {
        // The names fill the search window, and the rest is what New stores. The first step of a
        // builder is called through a pointer and the following ones on a reference, hence the
        // change from -> to a dot.
        return TPerson::Builder()
            ->WithLastName(u"HARWOOD"_qs)
            .WithFirstName(u"NINA"_qs)
            .WithMiddleName(u"J"_qs)
            .WithDOB(EncodeDate(1990, 7, 4))
            .WithRace(u"W"_qs)
            .WithSex(u"F"_qs)
            .WithWeight(130)
            .WithAddress(TAddress::Builder()
                             ->WithStreetNumber(u"5"_qs)
                             .WithStreetName(u"ELM ST"_qs)
                             .WithCity(u"TERVALA"_qs)
                             .WithState(u"FL"_qs)
                             .WithLatitude(30.5)
                             .Build())
            .WithOccupation(TOccupation::Builder()
                                ->WithBusinessName(u"SUNCOAST DINER"_qs)
                                .WithPosition(u"COOK"_qs)
                                .Build())
            .Build();
    }
    static std::shared_ptr<IPerson> Link(const std::shared_ptr<IPerson>& person) {
        return Index()->LinkPerson(person, u"Offense Report"_qs,
                                   u"Information provided from Offense Report"_qs);
    }
    // The master-name rows and the sequence, to see that nothing was left.
    QStringList MasterNames() const {
        // Gives the row counts of the three tables and then the last number used. Comparing two
        // such lists shows a leftover row as well as a number spent on a failed attempt.
        QStringList rows;
        for (const char* table : {"MNI", "MNI_ADD", "MNI_OCCU"})
            rows << site_.Rows(u"MNI"_qs, u"SELECT COUNT(*) FROM "_qs + QLatin1String(table));
        return rows + site_.Rows(u"MNI"_qs, u"SELECT LastNumber FROM MNI_Sequence"_qs);
    }
};

TEST_F(PersonIndexTest, ThePersonChosenComesBackWithItsCurrentAddressAndOccupation) {
    QStringList filled;
    const test::ScopedModalHandler handler(u"TfrmMNISearch"_qs, [&](QDialog& form) {
        // The fields are read before anything is typed, to catch what the program filled in from
        // the report person.
        filled = {test::Child<QLineEdit>(form, "edtLastName").text(),
                  test::Child<QLineEdit>(form, "edtFirstName").text()};
        test::Type(form, "edtLastName", u"HAR"_qs);
        // The first name was filled with NINA, which would keep ELLEN HARPER out of the list.
        test::Type(form, "edtFirstName", {});
        test::Click(form, "btnSearch");
        test::SelectRow(form, "grdNames", u"HARPER"_qs);
        test::Click(form, "btnSelect");
        return form.result();
    });
    const auto person = Link(ReportPerson());
    EXPECT_EQ(filled, (QStringList{u"HARWOOD"_qs, u"NINA"_qs})) << "the report person's names";
    ASSERT_NE(person, nullptr);
    EXPECT_EQ((QStringList{person->MNINo(), person->LastName(), person->FirstName(),
                           person->MiddleName(), person->Race(), person->Sex()}),
              (QStringList{u"MNI000124"_qs, u"HARPER"_qs, u"ELLEN"_qs, u"Q"_qs, u"W"_qs, u"F"_qs}));
    EXPECT_EQ(person->DOB(), EncodeDate(1978, 3, 14));
    EXPECT_FALSE(person->LEO());
    // The address marked current is taken over a newer one, the same order the finder of the
    // program follows.
    EXPECT_EQ(person->Address()->StreetName(), u"OAK AVE"_qs) << "current, though older";
    EXPECT_EQ(person->Occupation()->BusinessName(), u"ACME HARDWARE"_qs);
    EXPECT_EQ(person->Occupation()->Position(), u"CASHIER"_qs);
    EXPECT_EQ(person->Occupation()->Address()->Phone(), u"8505550142"_qs);
}

TEST_F(PersonIndexTest, GivingUpAnswersNothing) {
    const test::ScopedModalHandler handler(u"TfrmMNISearch"_qs, [](QDialog& form) {
        test::Click(form, "btnCancel");
        return form.result();
    });
    // The report person passed in must not come back as if it had been chosen.
    EXPECT_EQ(Link(ReportPerson()), nullptr);
}

// New adds the record, its current address and its occupation with a number
// of the sequence, in one transaction: with each write failing in turn,
// nothing is left and no number is used.
TEST_F(PersonIndexTest, ANewRecordIsAddedWholeOrNotAtAll) {
    const QStringList before = MasterNames();
    const test::ScopedModalHandler handler(u"TfrmMNISearch"_qs, [](QDialog& form) {
        // A successful New accepts the window by itself. After a failed write the window is still
        // open, so it is cancelled and LinkPerson returns null, which starts the next pass.
        test::Click(form, "btnNew");
        // A failure is shown and the window stays.
        if (form.result() != QDialog::Accepted) test::Click(form, "btnCancel");
        return form.result();
    });
    std::shared_ptr<IPerson> added;
    int k = 1;
    for (; !added; ++k) {
        SCOPED_TRACE(k);
        // Makes the k-th write fail. Passes 1 to 4 each break one of the four writes; in pass 5
        // there is no fifth write to break, so the record is added.
        db::FailSiteWriteForTesting(k);
        if (k <= 4) dialogs_.Expect(core::MsgDlgType::Error, u"failed as the test asked"_qs);
        added = Link(ReportPerson());
        if (!added) {
            // Checked after each failure, because a later success would hide rows left by an
            // earlier pass.
            EXPECT_EQ(MasterNames(), before);
        }
    }
    // The last pass asked for the failure of a fifth write that never came, so the request is
    // withdrawn.
    db::FailSiteWriteForTesting(0);
    // The loop counter goes up once more after the successful fifth pass, which gives 6.
    EXPECT_EQ(k, 6) << "the number, the record, its address and its occupation: four writes";
    // The number is the prefix MNI and the sequence value padded to six digits. That it is 128,
    // the same as LastNumber below, shows that the four failed passes used up no numbers.
    EXPECT_EQ(added->MNINo(), u"MNI000128"_qs);
    EXPECT_EQ(added->LastName(), u"HARWOOD"_qs);
    EXPECT_EQ(added->DOB(), EncodeDate(1990, 7, 4));
    EXPECT_EQ(added->Weight(), 130);
    EXPECT_EQ(added->Address()->StreetName(), u"ELM ST"_qs);
    EXPECT_EQ(added->Address()->Latitude(), 30.5);
    EXPECT_EQ(added->Occupation()->BusinessName(), u"SUNCOAST DINER"_qs);
    // The new address must carry the current flag, as the flag decides which address is read
    // first.
    EXPECT_EQ(
        site_.Value(u"MNI"_qs, u"SELECT CURRENTADD FROM MNI_ADD WHERE ECSOID = 'MNI000128'"_qs),
        QVariant(true));
    EXPECT_EQ(site_.Value(u"MNI"_qs, u"SELECT LastNumber FROM MNI_Sequence"_qs), QVariant(128));
}

TEST_F(PersonIndexTest, ARecordOpensReadOnlyWithItsAddressesOccupationsAndPhones) {
    QString names;
    QStringList addresses, occupations, phones;
    const test::ScopedModalHandler handler(u"TfrmMNIRecord"_qs, [&](QDialog& form) {
        names = test::Child<QLabel>(form, "lblNames").text();
        // The last argument is the number of columns read; a row comes back as their texts joined
        // by a bar.
        addresses = test::GridRows(form, "grdAddresses", 3);
        occupations = test::GridRows(form, "grdOccupations", 2);
        phones = test::GridRows(form, "grdPhones", 1);
        test::Click(form, "btnClose");
        return form.result();
    });
    const auto indexes = MasterIndexLibrary();
    indexes->SetUserName(u"ADMIN"_qs);
    indexes->PersonIndex()->ViewPerson(u"MNI000124"_qs);
    // Called after the record window has closed, when there is no such window left to raise; it
    // must simply return.
    indexes->BringToFront();
    EXPECT_EQ(names, u"MNI000124 HARPER, ELLEN Q\nDOB: 03/14/1978  Race: W  Sex: F"_qs);
    ASSERT_EQ(addresses.size(), 2);
    // Only the first and last columns are compared; the one between them is left open.
    EXPECT_TRUE(addresses[0].startsWith(u"22 OAK AVE, TERVALA, FL 32001|"_qs));
    EXPECT_TRUE(addresses[0].endsWith(u"|Yes"_qs)) << "the current one first";
    EXPECT_TRUE(addresses[1].startsWith(u"900 BAY DR"_qs));
    EXPECT_EQ(occupations, QStringList{u"ACME HARDWARE|CASHIER"_qs});
    EXPECT_EQ(phones, QStringList{u"8505550142"_qs});

    // An unknown number is answered with this error. The expectation is queued first because the
    // dialog appears during the call.
    dialogs_.Expect(core::MsgDlgType::Error, u"No master-name record MNI000999."_qs);
    indexes->PersonIndex()->ViewPerson(u"MNI000999"_qs);
}

// The stand-in's master vehicle index over vehicles of a tag prefix of their own.
class VehicleIndexTest : public PersonIndexTest {
protected:
    VehicleIndexTest() {
        // The numbers run in another order than the tags: MVI900001 has the highest QZX tag. A
        // list sorted by number would therefore fail. The last vehicle has the prefix QZY and must
        // stay out of a search for QZX.
        const struct {
            const char *key, *number, *tag, *make;
        } vehicles[] = {{"VK1", "MVI900001", "QZX300", "FORD"},
                        {"VK2", "MVI900002", "QZX100", "DODGE"},
                        {"VK3", "MVI900003", "QZX200", "JEEP"},
                        {"VK4", "MVI900004", "QZY100", "KIA"}};
        for (const auto& v : vehicles)
            site_.Execute(u"RMS"_qs,
                          u"INSERT INTO Vehicle (UniqueKey, MVINo, VIN, Make, Model, [Year], "
                          "VehicleType, Doors, Condition, RegistrationTag, RegistrationState, "
                          "RegistrationExpiration, [Value], OtherDescription) VALUES (:Key, "
                          ":Number, :Vin, :Make, 'M1', '2019', 3, 4, 291, :Tag, 'FL', "
                          "'2027-06-30', 9000, 'DENT')"_qs,
                          {{u"Key"_qs, QLatin1String(v.key)},
                           {u"Number"_qs, QLatin1String(v.number)},
                           {u"Vin"_qs, u"VIN"_qs + QLatin1String(v.number)},
                           {u"Make"_qs, QLatin1String(v.make)},
                           {u"Tag"_qs, QLatin1String(v.tag)}});
        // Only VK3 gets colours and features, so the other vehicles can show that empty lists are
        // handled. Body locations 1 and 3 leave a gap, which tells a lookup by location from one
        // by position.
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO VehicleColor (UniqueKey, VehicleKey, BodyLocation, Color) "
                      "VALUES ('C1', 'VK3', 1, 'GRN'), ('C2', 'VK3', 3, 'BLK')"_qs);
        site_.Execute(u"RMS"_qs,
                      u"INSERT INTO VehicleFeature (UniqueKey, VehicleKey, Feature) "
                      "VALUES ('F1', 'VK3', 10), ('F2', 'VK3', 18)"_qs);
    }
    // Asks the library each time, so the first call in a test does the loading, after the
    // constructor has placed the files.
    static std::shared_ptr<IVehicleIndex> Vehicles() {
        return MasterIndexLibrary()->VehicleIndex();
    }
};

TEST_F(VehicleIndexTest, ATagPrefixListsItsVehiclesInTagOrderAndTheChosenComesBackWhole) {
    QStringList listed;
    const test::ScopedModalHandler handler(u"TfrmMVISearch"_qs, [&](QDialog& form) {
        // Typed in lower case, while the stored tags are in capitals; the search must still find
        // them.
        test::Type(form, "edtTag", u"qzx"_qs);
        test::Click(form, "btnSearch");
        // Copied before a row is selected, so it shows the list as the search left it.
        listed = test::GridRows(form, "grdVehicles", 7);
        test::SelectRow(form, "grdVehicles", u"MVI900003"_qs);
        test::Click(form, "btnSelect");
        return form.result();
    });
    const auto vehicle = Vehicles()->AddVehicle(u"Offense Report"_qs);
    // Sorted by tag: QZX100, QZX200, QZX300. The vehicle tagged QZY100 is missing, as it should
    // be.
    EXPECT_EQ(listed, (QStringList{u"MVI900002|2019|DODGE|M1|QZX100|FL|VINMVI900002"_qs,
                                   u"MVI900003|2019|JEEP|M1|QZX200|FL|VINMVI900003"_qs,
                                   u"MVI900001|2019|FORD|M1|QZX300|FL|VINMVI900001"_qs}));
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(
        (QStringList{vehicle->MVINo(), vehicle->Make(), vehicle->Year(), vehicle->RegistrationTag(),
                     vehicle->OtherDescription(), vehicle->UniqueKey()}),
        (QStringList{u"MVI900003"_qs, u"JEEP"_qs, u"2019"_qs, u"QZX200"_qs, u"DENT"_qs,
                     u"VK3"_qs}));
    EXPECT_EQ(vehicle->VehicleType(), 3);
    EXPECT_EQ(vehicle->Doors(), 4);
    EXPECT_EQ(vehicle->Condition(), 291);
    EXPECT_EQ(vehicle->Value(), 9000);
    EXPECT_EQ(vehicle->RegistrationExpiration(), EncodeDate(2027, 6, 30));
    ASSERT_EQ(vehicle->Colors().size(), 2u);
    // The key is the body location, not a position in a list: 1 is green and 3 is black, and there
    // is no 2.
    EXPECT_EQ(vehicle->Colors().at(1)->Color(), u"GRN"_qs);
    EXPECT_EQ(vehicle->Colors().at(3)->Color(), u"BLK"_qs);
    ASSERT_EQ(vehicle->Features().size(), 2u);
    // Features are keyed by their own number, so the key and the value read back agree.
    EXPECT_EQ(vehicle->Features().at(18)->Feature(), 18);
}

TEST_F(VehicleIndexTest, CancelAnswersNothingAndANumberAnswersItsVehicleOrNothing) {
    const test::ScopedModalHandler handler(u"TfrmMVISearch"_qs, [](QDialog& form) {
        test::Click(form, "btnCancel");
        return form.result();
    });
    EXPECT_EQ(Vehicles()->AddVehicle(u"Offense Report"_qs), nullptr);
    const auto vehicle = Vehicles()->GetVehicle(u"MVI900004"_qs);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->Make(), u"KIA"_qs);
    // A vehicle without colours has an empty collection, not an error.
    EXPECT_TRUE(vehicle->Colors().empty());
    // An unknown number gives null and no dialog, unlike ViewVehicle, which shows an error.
    EXPECT_EQ(Vehicles()->GetVehicle(u"MVI999999"_qs), nullptr);
}

TEST_F(VehicleIndexTest, ARecordOpensReadOnlyWithItsColoursAndFeatures) {
    QString lines;
    QStringList colors, features;
    const test::ScopedModalHandler handler(u"TfrmMVIRecord"_qs, [&](QDialog& form) {
        lines = test::Child<QLabel>(form, "lblNames").text();
        colors = test::GridRows(form, "grdColors", 2);
        features = test::GridRows(form, "grdFeatures", 1);
        test::Click(form, "btnClose");
        return form.result();
    });
    Vehicles()->ViewVehicle(u"MVI900003"_qs);
    EXPECT_EQ(lines, u"MVI900003 2019 JEEP M1\nVIN: VINMVI900003  Tag: QZX200 FL"_qs);
    // Rows show the location and then the colour, in ascending order of location; features are
    // sorted by number too.
    EXPECT_EQ(colors, (QStringList{u"1|GRN"_qs, u"3|BLK"_qs}));
    EXPECT_EQ(features, (QStringList{u"10"_qs, u"18"_qs}));

    dialogs_.Expect(core::MsgDlgType::Error, u"No master-vehicle record MVI999999."_qs);
    Vehicles()->ViewVehicle(u"MVI999999"_qs);
}

// The routine behind Search, as the window runs it: prefixes upper-cased and bound.
TEST_F(VehicleIndexTest, TheSearchRoutineIsExported) {
    // Calls the exported routine by name. A result row is divided by bars and starts with the
    // vehicle number, which is all that is kept, so the joined text shows both the matches and
    // their order.
    const auto search = [](const QString& tag, const QString& vin) {
        QStringList numbers;
        for (const QString& row :
             test::SearchExport(u"MasterIndexLib.dll"_qs, "MasterVehicleIndex_Search", tag, vin))
            numbers << row.section(u'|', 0, 0);
        return numbers.join(u' ');
    };
    EXPECT_EQ(search(u"qzx"_qs, {}), u"MVI900002 MVI900003 MVI900001"_qs);
    // Both prefixes must fit. QZ alone matches all four vehicles, and the VIN prefix narrows them
    // to one.
    EXPECT_EQ(search(u"QZ"_qs, u"vinmvi900004"_qs), u"MVI900004"_qs);
    // Without the % and the underscore the prefixes are QZ and VIN, which fit all four vehicles.
    // Had the characters been kept as plain text, nothing would match.
    EXPECT_EQ(search(u"QZ%"_qs, u"VIN_"_qs), u"MVI900002 MVI900003 MVI900001 MVI900004"_qs)
        << "wildcards typed are dropped";
    // The apostrophe stays part of the text searched for. No tag starts with it, so the list is
    // empty and the statement still runs.
    EXPECT_EQ(search(u"'QZ"_qs, {}), u""_qs);
}

// New checks the entries, naming a refused field with the window left open,
// and writes the vehicle, its colours and features under a number of its own
// sequence in one transaction: with each write failing in turn, nothing is
// left and no number is used.
TEST_F(VehicleIndexTest, ANewVehicleIsCheckedAndAddedWholeOrNotAtAll) {
    // Includes the row count of the sequence table, so a second sequence row would be noticed, and
    // then the last number itself.
    const auto counts = [this] {
        QStringList rows;
        for (const char* table : {"Vehicle", "VehicleColor", "VehicleFeature", "MVI_Sequence"})
            rows << site_.Rows(u"RMS"_qs, u"SELECT COUNT(*) FROM "_qs + QLatin1String(table));
        return rows + site_.Rows(u"RMS"_qs, u"SELECT LastNumber FROM MVI_Sequence"_qs);
    };
    // The sequence afresh, the demo's own vehicles' numbers aside.
    site_.Execute(u"RMS"_qs, u"DELETE FROM MVI_Sequence"_qs);
    // Starting from 0 makes the first number given MVI000001, whatever the demo data holds.
    site_.Execute(u"RMS"_qs,
                  u"INSERT INTO MVI_Sequence (UniqueKey, LastNumber) VALUES ('S1', 0)"_qs);
    const QStringList before = counts();
    // Two years ahead of today is refused whenever the test is run; a fixed year would become
    // valid in time.
    const QString year = u"%1"_qs.arg(QDate::currentDate().year() + 2);
    // The entry form opens while this click is being handled, so the handler below runs nested
    // inside this one.
    const test::ScopedModalHandler search(u"TfrmMVISearch"_qs, [](QDialog& form) {
        test::Click(form, "btnNew");
        return form.result();
    });
    const test::ScopedModalHandler fill(u"TfrmMVINew"_qs, [&](QDialog& form) {
        test::Type(form, "edtVIN", u"1gcek19t45e123456"_qs);
        test::Type(form, "edtYear", year);
        test::Type(form, "edtMake", u"chevrolet"_qs);
        test::Type(form, "edtModel", u"silverado"_qs);
        test::Type(form, "edtTag", u"qzz900"_qs);
        // February has no 30th day, so the text has the right shape but is not a date.
        test::Type(form, "edtDecalExp", u"02/30/2027"_qs);
        test::Type(form, "edtValue", u"15000"_qs);
        test::Child<QCheckBox>(form, "chkFeature14").setChecked(true);
        auto& color = test::Child<QComboBox>(form, "cboColorBody");
        // The test adds its own entry and selects it by the last index, so it does not rely on the
        // colours the form lists.
        color.addItem(u"RED"_qs, u"RED"_qs);
        color.setCurrentIndex(color.count() - 1);
        test::Click(form, "btnOK");
        // Each OK reports one refused field and leaves the form open. The first stops at the year,
        // the second at the decal date, and the third gets as far as writing.
        if (form.result() != QDialog::Accepted) {
            test::Type(form, "edtYear", u"2021"_qs);
            test::Click(form, "btnOK");
        }
        if (form.result() != QDialog::Accepted) {
            test::Type(form, "edtDecalExp", u"02/28/2027"_qs);
            test::Click(form, "btnOK");
        }
        // Still open after both corrections means that the write failed, so the form is given up
        // and this pass adds nothing.
        if (form.result() != QDialog::Accepted) test::Click(form, "btnCancel");
        return form.result();
    });
    std::shared_ptr<IVehicle> added;
    int k = 1;
    // The limit of 10 ends the test if the vehicle is never added, where the loop would otherwise
    // not stop.
    for (; !added && k < 10; ++k) {
        SCOPED_TRACE(k);
        // Both entry errors come up in every pass, since the form is filled afresh each time. The
        // write error follows them in the first four passes only.
        dialogs_.Expect(core::MsgDlgType::Error, u"Year: four digits, not after"_qs);
        dialogs_.Expect(core::MsgDlgType::Error, u"Decal Expiration: not a date"_qs);
        if (k <= 4) dialogs_.Expect(core::MsgDlgType::Error, u"failed as the test asked"_qs);
        db::FailSiteWriteForTesting(k);
        added = Vehicles()->AddVehicle(u"Offense Report"_qs);
        if (!added) {
            EXPECT_EQ(counts(), before);
        }
    }
    db::FailSiteWriteForTesting(0);
    // The loop can also end at its limit with nothing added, so this is checked before the vehicle
    // is used.
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(k, 6) << "the number, the vehicle, its colour and its feature: four writes";
    EXPECT_EQ(added->MVINo(), u"MVI000001"_qs);
    // Text typed in lower case comes back in capitals, and the year is the corrected one.
    EXPECT_EQ((QStringList{added->VIN(), added->Make(), added->Model(), added->Year(),
                           added->RegistrationTag()}),
              (QStringList{u"1GCEK19T45E123456"_qs, u"CHEVROLET"_qs, u"SILVERADO"_qs, u"2021"_qs,
                           u"QZZ900"_qs}));
    EXPECT_EQ(added->RegistrationExpiration(), EncodeDate(2027, 2, 28));
    EXPECT_EQ(added->Value(), 15000);
    // The colour chosen in the body box is stored under location 1.
    ASSERT_EQ(added->Colors().count(1), 1u);
    EXPECT_EQ(added->Colors().at(1)->Color(), u"RED"_qs);
    EXPECT_EQ(added->Features().size(), 1u);
    EXPECT_EQ(added->Features().count(14), 1u);
    // The sequence stands at 1 after four failed passes and one success, so a number taken in a
    // failed pass was given back.
    EXPECT_EQ(site_.Value(u"RMS"_qs, u"SELECT LastNumber FROM MVI_Sequence"_qs), QVariant(1));
}

}  // namespace
