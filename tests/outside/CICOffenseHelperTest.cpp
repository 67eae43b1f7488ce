/*
 * Checks how a report's items are described for the center, and how the helper keeps the report's
 * flag, entry history and access level in step. The first test feeds hand-made rows to the item
 * functions and needs no database. The other tests share a fixture that fills a test site with
 * report R1, opens it in the offense module and drives the helper against it. Results are read
 * back from the site's tables, from the open data sets, or from hooks installed in place of the
 * history and entry forms.
 */
#include "outside/utCICOffenseHelper.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "platform/core/DateTime.h"
#include "tests/offense/OffenseSite.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <initializer_list>
#include <memory>

// The open report's link to the crime-information center.

namespace {

// A row of named values; any letter case finds a column.
TCICItemRow Row(std::initializer_list<std::pair<const char*, QVariant>> values) {
    QVariantHash row;
    // Names are stored and looked up in lower case, so SERNO and serno reach the same value. A
    // column that was not listed gives an invalid QVariant, which is how the cases below express a
    // missing field.
    for (const auto& [column, value] : values)
        row.insert(QString::fromLatin1(column).toLower(), value);
    // The closure holds its own copy of the hash, so the row stays usable after this function has
    // returned.
    return [row](const QString& column) { return row.value(column.toLower()); };
}

// Midnight in UTC, so the date does not depend on the time zone of the machine that runs the test.
QDateTime Day(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::UTC);
}

TEST(CICItems, EachListDescribesItsCurrentItemAsTheCenterFilesIt) {
    struct Case {
        const char* name;
        // The item functions share one signature, so the table can hold each as a plain pointer
        // and a single loop can run them.
        TCICItem (*itemOf)(const TCICItemRow&);
        TCICItemRow row;
        const char* description;
        TCICItemCategory category;
        TCICItemType type;
        // Empty for a person, whose type is ciUnknown.
        const char* procedure;
    };
    // Missing parts drop out together with their separators: without a BRAND the article reads
    // "LAPTOP SN-4471". A vehicle with a TAG shows state and tag, and one without shows the VIN
    // and leaves the state out as well; vessels do the same with registration number and HIN. A
    // caliber counts only when Firearm is true, and a date of birth on day zero counts as none.
    const Case cases[] = {
        {"a firearm", CICPropertyItem,
         Row({{"Firearm", true},
              {"BRAND", "COLT"},
              {"DESCRIPT", "PISTOL"},
              {"FirearmCaliber", ".45"},
              {"SERNO", "C1234"}}),
         "COLT PISTOL .45 C1234", ccFirearm, ciStolenGun, "dbo.sptv_CICEntry_GetStolenGun"},
        {"an article without a brand", CICPropertyItem,
         Row({{"Firearm", false}, {"DESCRIPT", "LAPTOP"}, {"SERNO", "SN-4471"}}), "LAPTOP SN-4471",
         ccArticle, ciStolenArticle, "dbo.sptv_CICEntry_GetStolenArticle"},
        {"an article ignores a caliber", CICPropertyItem,
         Row({{"BRAND", "ACME"}, {"DESCRIPT", "DRILL"}, {"FirearmCaliber", ".22"}}), "ACME DRILL",
         ccArticle, ciStolenArticle, "dbo.sptv_CICEntry_GetStolenArticle"},
        {"a vehicle with a tag", CICVehicleItem,
         Row({{"MAKE", "FORD"},
              {"MODEL", "F150"},
              {"YEAR", "2018"},
              {"VIN", "1FTRX18W1XKA12345"},
              {"STATE", "FL"},
              {"TAG", "ABC1234"}}),
         "FORD F150 2018 FL ABC1234", ccVehicle, ciStolenVehicle,
         "dbo.sptv_CICEntry_GetStolenVehicle"},
        {"a vehicle without a tag", CICVehicleItem,
         Row({{"MAKE", "FORD"}, {"YEAR", "2018"}, {"VIN", "1FTRX18W1XKA12345"}, {"STATE", "FL"}}),
         "FORD 2018 1FTRX18W1XKA12345", ccVehicle, ciStolenVehicle,
         "dbo.sptv_CICEntry_GetStolenVehicle"},
        {"a tag without a state", CICVehicleItem, Row({{"MODEL", "CIVIC"}, {"TAG", "XYZ9"}}),
         "CIVIC XYZ9", ccVehicle, ciStolenVehicle, "dbo.sptv_CICEntry_GetStolenVehicle"},
        {"a registered vessel", CICVesselItem,
         Row({{"VesselMake", "Bayliner"},
              {"VesselType", "Runabout"},
              {"VesselYear", "2015"},
              {"VesselHIN", "BAY12345K515"},
              {"VesselRegState", "FL"},
              {"VesselRegNo", "FL1234AB"}}),
         "Bayliner Runabout 2015 FL FL1234AB", ccVessel, ciStolenBoat,
         "dbo.sptv_CICEntry_GetStolenBoat"},
        {"a vessel without a registration number", CICVesselItem,
         Row({{"VesselType", "Canoe"}, {"VesselHIN", "OTC00001A515"}, {"VesselRegState", "FL"}}),
         "Canoe OTC00001A515", ccVessel, ciStolenBoat, "dbo.sptv_CICEntry_GetStolenBoat"},
        {"a person", CICPersonItem,
         Row({{"CalcLName", "DOE"},
              {"CalcFName", "JANE"},
              {"CalcTitle", "JR"},
              {"DOB", Day(1986, 9, 2)}}),
         "DOE, JANE JR 9/2/1986", ccPerson, ciUnknown, ""},
        {"a person without a date of birth", CICPersonItem,
         Row({{"CalcLName", "DOE"}, {"CalcFName", "JANE"}}), "DOE, JANE", ccPerson, ciUnknown, ""},
        {"a person born on day zero", CICPersonItem,
         Row({{"CalcLName", "DOE"}, {"DOB", DateTimeToQDateTime(0)}}), "DOE", ccPerson, ciUnknown,
         ""},
        {"a person known by a first name", CICPersonItem,
         Row({{"CalcFName", "JANE"}, {"DOB", Day(2001, 12, 24)}}), "JANE 12/24/2001", ccPerson,
         ciUnknown, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is K1 in each case, so it is answered here instead of being repeated in the
        // table; other columns go on to the case's own row. The comparison ignores case, as Row
        // does.
        const TCICItem item = c.itemOf([&c](const QString& column) {
            return column.compare(u"UniqueKey", Qt::CaseInsensitive) == 0 ? QVariant(u"K1"_qs)
                                                                          : c.row(column);
        });
        EXPECT_EQ(item.Key, u"K1"_qs);
        EXPECT_EQ(item.Description, QLatin1String(c.description));
        EXPECT_EQ(item.Category, c.category);
        EXPECT_EQ(item.Type, c.type);
        EXPECT_EQ(item.EntryDataProcedure, QLatin1String(c.procedure));
    }
}

// Bound into the inserts and later handed to the helper, so the stored rows and the helper speak
// of the same report.
const QString Number = u"SO26OFF000001"_qs;

// A report with a person, a vehicle entered in the center, a property item
// and a vessel, opened in the offense data module for a user with full
// access to the center.
class CICHelperTest : public test::OffenseTest {
protected:
    // The rows and the access grant are written first, then the access module is made and given
    // its user, and only then is the report opened, so that the data sets find everything in
    // place.
    CICHelperTest() {
        const auto add = [this](const char* database, const char* sql) {
            // Binds the report number as :N and nothing else; the remaining values are written out
            // in the SQL.
            site_.Execute(QLatin1String(database), QLatin1String(sql), {{u"N"_qs, Number}});
        };
        add("OFFENSE",
            "INSERT INTO Offense (UniqueKey, OFFENSENO, OFFDESC, EnteredInCIC) "
            "VALUES ('R1', :N, 'THEFT', 'N')");
        add("OFFENSE",
            "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
            "FNAME) VALUES ('PER1', :N, 'R1', 'V', 'DOE', 'JANE')");
        add("OFFENSE",
            "INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, YEAR, MAKE, "
            "MODEL, TAG, STATE) VALUES ('V1', :N, 'R1', '2018', 'FORD', 'F150', 'ABC1234', 'FL')");
        add("OFFENSE",
            "INSERT INTO Off_Prp (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, DESCRIPT, SERNO) "
            "VALUES ('P1', :N, 'R1', 'LAPTOP', 'SN-4471')");
        add("OFFENSE",
            "INSERT INTO Off_Vessels (UniqueKey, OffenseNo, OffenseReportUniqueFKey, VesselYear, "
            "VesselMake, VesselType, VesselHIN) "
            "VALUES ('B1', :N, 'R1', '2015', 'BAY', 'RUN', 'BAY12345K515')");
        // This single row makes V1 an entered item. PER1, P1 and B1 have no history, and the
        // report's own flag still says N, so a test can watch it change.
        add("RMS",
            "INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ReportNumber, ItemFKey, ReportType, "
            "EventCategory) VALUES ('C1', 'R1', :N, 'V1', 'O', 105001)");
        // The vessel row holds the codes BAY and RUN; these choices supply the words Bayliner and
        // Runabout that its description is expected to show.
        add("MOBILEFORMSSERVER",
            "INSERT INTO CfgLookupChoices (UniqueKey, LookupName, StoreValue, DisplayValue) "
            "VALUES ('L1', 'VesselMake', 'BAY', 'Bayliner'), "
            "('L2', 'VesselType', 'RUN', 'Runabout')");
        Grant(u"FA"_qs);
        // Grants change between the cases of a test.
        AppendToSiteFile("[UserAccess]\nPermissionCaching=0\n");
        // The global is a bare pointer. The fixture owns the object through access_ and must clear
        // the global before that member is destroyed.
        access_ = std::make_unique<TdtmAccess>();
        dtmAccess = access_.get();
        access_->SetUserName(test::TestSite::UserName, true);
        Offense().SetParamsAndOpenOffense(u"R1"_qs);
        helper_.SetCICFlagPanel(&flag_);
    }
    // The hooks may hold references to locals of a finished test, so they are removed first. The
    // offense module goes next, while the access module it was opened under still exists.
    ~CICHelperTest() override {
        ShowCICList.Reset();
        ViewCICEntry.Reset();
        offense_.reset();
        dtmAccess = nullptr;
    }

    // Empties the table before inserting, so repeated calls can reuse the row key A1 and exactly
    // one grant is in force. An empty level leaves no row at all, for which the helper reports XX.
    void Grant(const QString& level) {
        site_.Execute(u"UserAccess"_qs, u"DELETE FROM AccessV4"_qs);
        if (!level.isEmpty())
            site_.Execute(u"UserAccess"_qs,
                          u"INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, UNIQUEKEY) "
                          "VALUES ('RMS', 'OFFENSE', 'CIC', :Level, :PerNo, 'A1')"_qs,
                          {{u"Level"_qs, level}, {u"PerNo"_qs, test::TestSite::PerNo}});
    }
    // Reads the table and not the open data set, so it shows what was really posted. The column
    // name is joined into the SQL, since a name cannot be a bound parameter.
    QString Stored(const char* column) {
        return site_
            .Value(u"OFFENSE"_qs, u"SELECT "_qs + QLatin1String(column) +
                                      u" FROM Offense WHERE UniqueKey = 'R1'"_qs)
            .toString();
    }
    // Counts by item alone, so rows of the same item under other reports are included.
    int HistoryRows(const QString& item) {
        return site_
            .Value(u"RMS"_qs, u"SELECT COUNT(*) FROM CIC_Entry WHERE ItemFKey = :Item"_qs,
                   {{u"Item"_qs, item}})
            .toInt();
    }
    QColor FlagColor() const { return flag_.palette().color(QPalette::Window); }

    std::unique_ptr<TdtmAccess> access_;
    // Declared before helper_, so it is destroyed after it and the label handed to the helper
    // outlives the helper.
    QLabel flag_;
    TCICOffenseHelper helper_;
};

TEST_F(CICHelperTest, DeletingAnEnteredItemAsksAndNoKeepsIt) {
    // The return value says whether the deletion may go on: No gives false, Yes gives true. The
    // second expectation names only a part of the message.
    dialogs_.Expect(core::MsgDlgType::Warning,
                    u"This record has been submitted to CIC. Would you like to delete anyway?"_qs,
                    core::ModalResult::No);
    EXPECT_FALSE(helper_.CheckCIC(u"R1"_qs, u"V1"_qs));
    dialogs_.Expect(core::MsgDlgType::Warning, u"submitted to CIC"_qs, core::ModalResult::Yes);
    EXPECT_TRUE(helper_.CheckCIC(u"R1"_qs, u"V1"_qs));
    // An item never entered goes without a question.
    EXPECT_TRUE(helper_.CheckCIC(u"R1"_qs, u"P1"_qs));
    // CheckCIC only asks. Even after the Yes the history row of V1 is still there, because
    // removing it is the work of DeleteCIC.
    EXPECT_EQ(HistoryRows(u"V1"_qs), 1);
}

TEST_F(CICHelperTest, DeletingTheHistoryCommitsOrRollsBackWithTheCaller) {
    // The same item's row under another report stays.
    site_.Execute(u"RMS"_qs,
                  u"INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ItemFKey) "
                  "VALUES ('C2', 'R2', 'V1'), ('C3', 'R1', 'P1')"_qs);
    // CIC_Entry is in the RMS database, yet the transaction is begun on the offense connection.
    // The rows expected below hold only if DeleteCIC works inside this transaction.
    TTvSQLDatabase& offense = Offense().dbOffense;
    // The rollback has to run first, since it leaves C1 for the second pass. After it all three
    // rows remain; after the commit only C1 is gone, because C2 belongs to report R2 and C3 to
    // item P1.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit);
        offense.StartTransaction();
        helper_.DeleteCIC(u"R1"_qs, u"V1"_qs);
        // Ending the transaction is left to the caller; had DeleteCIC committed, the rollback
        // could not bring C1 back.
        EXPECT_TRUE(offense.InTransaction());
        commit ? offense.Commit() : offense.Rollback();
        EXPECT_EQ(site_.Rows(u"RMS"_qs, u"SELECT UniqueKey FROM CIC_Entry ORDER BY UniqueKey"_qs),
                  commit ? QStringList({u"C2"_qs, u"C3"_qs})
                         : QStringList({u"C1"_qs, u"C2"_qs, u"C3"_qs}));
    }
}

TEST_F(CICHelperTest, TheReportFlagFollowsItsItemsFromYesBackToNo) {
    TdtmOffense& m = Offense();
    ReopenDataSetWithParams(m.qryCICHistory, u"ReportFKey"_qs, u"R1"_qs);
    ASSERT_EQ(m.qryCICHistory.RecordCount(), 1);
    // A pending change of the report row is posted first.
    m.tblOFFENSE.Edit();
    // Left unposted here, so finding the new text in the table below proves that UpdateCICStatus
    // posted the pending edit too.
    m.tblOFFENSE.FieldByName(u"OFFDESC"_qs).SetAsString(u"GRAND THEFT"_qs);

    helper_.UpdateCICStatus();
    EXPECT_EQ(Stored("EnteredInCIC"), u"Y"_qs);
    EXPECT_EQ(Stored("OFFDESC"), u"GRAND THEFT"_qs);
    // The open row must be out of edit mode and show the new flag, not just the table behind it.
    EXPECT_EQ(m.tblOFFENSE.State(), db::DataSetState::Browse);
    EXPECT_EQ(m.tblOFFENSE.FieldByName(u"EnteredInCIC"_qs).AsString(), u"Y"_qs);
    EXPECT_EQ(FlagColor(), QColor(Qt::white));
    EXPECT_EQ(flag_.palette().color(QPalette::WindowText), QColor(Qt::black));

    // With V1's row gone the report has no entry left, so the flag returns to N. The test does not
    // reopen the history query itself, so its count of zero also shows that it was refreshed on
    // the way.
    helper_.DeleteCIC(u"R1"_qs, u"V1"_qs);
    helper_.UpdateCICStatus();
    EXPECT_EQ(Stored("EnteredInCIC"), u"N"_qs);
    EXPECT_EQ(m.tblOFFENSE.FieldByName(u"EnteredInCIC"_qs).AsString(), u"N"_qs);
    EXPECT_EQ(m.qryCICHistory.RecordCount(), 0);
    // The idle colours are compared with the application's palette instead of fixed values, so the
    // check holds under different styles.
    EXPECT_EQ(FlagColor(), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(flag_.palette().color(QPalette::WindowText),
              QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
}

TEST_F(CICHelperTest, TheAccessLevelIsReadPerReportAndReadOnlyEntriesOpenAtMostLimited) {
    struct Case {
        const char* granted;
        const char* level;
        bool readOnly;
        const char* opened;
    };
    // Read-only lowers a level but does not raise one: FA opens as LA, LA stays LA, and XX, the
    // level without a grant, stays XX.
    const Case cases[] = {{"FA", "FA", false, "FA"},
                          {"FA", "FA", true, "LA"},
                          {"LA", "LA", false, "LA"},
                          {"LA", "LA", true, "LA"},
                          {"", "XX", true, "XX"}};
    QString opened;
    // Takes the place of the entry form and keeps the level it was opened with. The connection is
    // compared by address, so it must be the module's own RMS connection and not another one to
    // the same database.
    ViewCICEntry.Install([&](const QString& key, TCICReportType type, const QString& level,
                             TTvSQLDatabase& connection, const TCICEntryEvent& afterEdit) {
        EXPECT_EQ(key, u"C1"_qs);
        EXPECT_EQ(type, crOffense);
        EXPECT_EQ(&connection, &Offense().dbRMS);
        EXPECT_TRUE(afterEdit);
        opened = level;
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(QLatin1String(c.granted)).arg(c.readOnly).toStdString());
        Grant(QLatin1String(c.granted));
        // The number is the same in each case, yet the level has to follow the new grant, so
        // setting it must lead to a fresh reading of the access table.
        helper_.SetReportNumber(Number);
        EXPECT_EQ(helper_.ReportNumber(), Number);
        EXPECT_EQ(helper_.CICAccessLevel(), QLatin1String(c.level));
        EXPECT_TRUE(helper_.ViewCICHistoryEntry(u"C1"_qs, c.readOnly));
        EXPECT_EQ(opened, QLatin1String(c.opened));
    }
}

TEST_F(CICHelperTest, HistoryViewsNeedTheHistoryFormAndShowTheCurrentItem) {
    // Until the history form exists a view raises, naming its hook.
    try {
        helper_.ViewCICListPerson();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(u"ShowCICList"_qs)) << e.Message().toStdString();
    }

    std::vector<TCICItem> shown;
    // Takes the place of the history form and collects the items shown. The number is compared
    // trimmed, so padding does not matter, and the four callbacks must be set.
    ShowCICList.Install([&](const TCICHistoryShowing& showing) {
        EXPECT_EQ(showing.AccessLevel, u"FA"_qs);
        EXPECT_EQ(showing.ReportKey, u"R1"_qs);
        EXPECT_EQ(showing.ReportNumber.trimmed(), Number);
        EXPECT_EQ(showing.Connection, &Offense().dbRMS);
        EXPECT_TRUE(showing.OnGetCICEntryData && showing.AfterAdd && showing.AfterEdit &&
                    showing.AfterDelete);
        shown.push_back(showing.Item);
    });
    helper_.ViewCICListVessel();
    helper_.ViewCICListVehicle();
    // Stops the test here if a showing is absent, because the indexes below would run past the end
    // of the vector.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Key, u"B1"_qs);
    // B1 has no registration number, so its HIN closes the description.
    EXPECT_EQ(shown[0].Description, u"Bayliner Runabout 2015 BAY12345K515"_qs);
    EXPECT_EQ(shown[1].Description, u"FORD F150 2018 FL ABC1234"_qs);
    // The report's flag is brought up to date after each showing.
    EXPECT_EQ(Stored("EnteredInCIC"), u"Y"_qs);

    // An empty list shows nothing.
    Offense().tblOFF_PRP.Close();
    // The table is closed around the deletion, so that opening it again reads the list as empty.
    site_.Execute(u"OFFENSE"_qs, u"DELETE FROM Off_Prp"_qs);
    Offense().tblOFF_PRP.Open();
    helper_.ViewCICListProperty();
    EXPECT_EQ(shown.size(), 2u);
}

}  // namespace
