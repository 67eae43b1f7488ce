/*
 * Creates the offense module over a test site and checks what it takes from there: switches from
 * the site file, the primary agency's NIBRS flag, the vessel defaults, and the SQL and joined
 * columns of its data sets. Offense() supplies the module, so whatever its creation reads, such as
 * the [Modules] section or the agency row, must be in place before the first call. Rows that a
 * data set reads can still be added until that set opens. The vessel switches are different: a
 * separate call after login loads them, and it can be repeated on the same module.
 */
#include "tests/offense/OffenseSite.h"

#include <gtest/gtest.h>

// The offense data module's creation over a real site.

using test::MobileOffenseTest;
using test::OffenseTest;

// With no [Modules] section written by the test, a desktop has dispatch, geography and automatic
// numbering switched on. The audit table is already open after creation, and empty.
TEST_F(OffenseTest, ADesktopWithoutSwitchesUsesDispatchAndGeographyAndOpensTheAuditTable) {
    TdtmOffense& module = Offense();
    EXPECT_TRUE(module.UseCad());
    EXPECT_TRUE(module.UseGeoValidation());
    EXPECT_TRUE(module.AutoOffenseNo());
    EXPECT_TRUE(module.tblOff_Log.Active());
    EXPECT_TRUE(module.tblOff_Log.IsEmpty());
    EXPECT_FALSE(module.Initialized());
    EXPECT_FALSE(module.UcrOverride());
    EXPECT_EQ(module.UseMNI, umYes);
}

// The same absence of switches gives a different result here: dispatch and geography are off and
// the audit table stays closed, while automatic numbering and UseMNI match the desktop.
TEST_F(MobileOffenseTest, AMobileSiteWithoutSwitchesKeepsTheAuditTableClosed) {
    TdtmOffense& module = Offense();
    EXPECT_FALSE(module.UseCad());
    EXPECT_FALSE(module.UseGeoValidation());
    EXPECT_TRUE(module.AutoOffenseNo());
    EXPECT_FALSE(module.tblOff_Log.Active());
    EXPECT_EQ(module.UseMNI, umYes);
}

TEST_F(OffenseTest, TheModulesSectionSetsTheSwitches) {
    // Written before Offense() is called, because the switches are taken when the module is
    // created. The three zeros turn off what a desktop has on by default, and UseMNI=2 becomes
    // umAsk.
    AppendToSiteFile("[Modules]\nCAD=0\nGeoValidation=0\nAutoOffenseNoWithoutCAD=0\nUseMNI=2\n");
    TdtmOffense& module = Offense();
    EXPECT_FALSE(module.UseCad());
    EXPECT_FALSE(module.UseGeoValidation());
    EXPECT_FALSE(module.AutoOffenseNo());
    EXPECT_EQ(module.UseMNI, umAsk);
}

// The flag counts just for a primary agency: in the third case UseNIBRS is 1 but PRIMARY is 0, and
// the result is false.
TEST_F(OffenseTest, NibrsFollowsThePrimaryAgency) {
    struct Case {
        const char* update;
        bool expected;
    } cases[] = {
        {"UPDATE CFGAGNCY SET UseNIBRS = 1", true},
        {"UPDATE CFGAGNCY SET UseNIBRS = 0", false},
        {"UPDATE CFGAGNCY SET UseNIBRS = 1, [PRIMARY] = 0", false},
    };
    // The updates have no WHERE clause and build on one another. The third leaves no primary
    // agency behind, so a case added after it would have to set PRIMARY again.
    for (const Case& c : cases) {
        site_.Execute(QStringLiteral("CFG"), QString::fromLatin1(c.update));
        // The flag is checked on a newly created module, so the old objects are dropped after the
        // update and Offense() builds them again.
        offense_.reset();
        module_.reset();
        EXPECT_EQ(Offense().bUseNIBRS, c.expected) << c.update;
    }
}

// A plain round trip: no login and no matching database row stand behind these values.
TEST_F(OffenseTest, LoginValuesAreKeptAsSet) {
    TdtmOffense& module = Offense();
    module.SetUserName(u"OFFICER"_qs);
    module.SetUserPerNo(u"00200"_qs);
    module.SetAccessLevel(u"LA"_qs);
    module.SetCallNo(u"A12"_qs);
    EXPECT_EQ(module.UserName(), u"OFFICER"_qs);
    EXPECT_EQ(module.UserPerNo(), u"00200"_qs);
    EXPECT_EQ(module.AccessLevel(), u"LA"_qs);
    EXPECT_EQ(module.CallNo(), u"A12"_qs);
}

// Opening a data set makes the server resolve its tables and columns, so a name that does not fit
// the schema shows up here as an exception. The list is kept by hand: a new data set is covered
// once it is added to it.
TEST_F(OffenseTest, EveryDeclaredDataSetOpensOnTheSchema) {
    TdtmOffense& module = Offense();
    // Pointers to the common base allow plain tables and SQL queries in one list; the loop finds
    // out which ones take parameters.
    db::DataSet* const dataSets[] = {&module.tblOff_Log,
                                     &module.qryOffNoCheck,
                                     &module.tblOFF_NAR,
                                     &module.tblOff_Per_Vic,
                                     &module.tblOff_Per_Sus,
                                     &module.tblOff_Per_Statement,
                                     &module.tblOffPerSearch,
                                     &module.tblOffPerXref,
                                     &module.tblOff_Agencies,
                                     &module.tblOFF_USER,
                                     &module.tblOFF_NARI,
                                     &module.tblOff_BoolToText,
                                     &module.tblRMSLinkedReports,
                                     &module.qryCadCall_RepNo,
                                     &module.tblArrest_Log,
                                     &module.tblCfgChoices,
                                     &module.tblCFG_GOC,
                                     &module.tblHair,
                                     &module.tblEyes,
                                     &module.tblRace,
                                     &module.tblSex,
                                     &module.tblStateChoices,
                                     &module.tblOFF_AFSS,
                                     &module.tblOff_Weapon,
                                     &module.tblOff_Business,
                                     &module.tblOFF_BRSS,
                                     &module.tblRMSLinkedReportsGrid,
                                     &module.tblRMSLinkedReportsBackward,
                                     &module.tblCfgAgncy,
                                     &module.tblFSS_AFIS,
                                     &module.tblArrest,
                                     &module.qryCfgOffenseReportPersonType,
                                     &module.qryInjuries,
                                     &module.qryMedicalStatuses,
                                     &module.qryRelations,
                                     &module.qryStatementofRights,
                                     &module.qryPropertyTypes,
                                     &module.tblDISPCOD1,
                                     &module.tblOFFENSE,
                                     &module.tblOffenseMain,
                                     &module.tblOFF_VEH,
                                     &module.tblOFF_Vessels,
                                     &module.tblOffBusChargeXref,
                                     &module.tblOffPerChargeXref,
                                     &module.tblOff_WeaponXref,
                                     &module.tblOffPerWeaponXref,
                                     &module.tblOffChargeWeaponXref,
                                     &module.qryDVSupplementsDetail,
                                     &module.tblOFF_PRP,
                                     &module.tblOffenseLookup,
                                     &module.qryPawnProp,
                                     &module.tblPropertyFirearmFinish,
                                     &module.tblPropertyFirearmType,
                                     &module.qryDVSuppCharges,
                                     &module.qryDVSuppAddableCharges,
                                     &module.qryCICFlag,
                                     &module.tblOFF_PER,
                                     &module.qryVictim,
                                     &module.qryOffender,
                                     &module.qryOffenseSubjects,
                                     &module.qryDVSupplements,
                                     &module.qryLinkedArrestReports,
                                     &module.qryCICHistory,
                                     &module.qrySRR,
                                     &module.qryPersonVehicles,
                                     &module.qryBusinessVehicles,
                                     &module.qryCallHist,
                                     &module.qryEvpAnalysisStatus,
                                     &module.qryEvpAnalysisType,
                                     &module.qryAgencyUCRSystem};
    // The macro's text becomes part of the statement, so the quotes belong to the value. This
    // lookup is left out of the list and opened by itself after the loop.
    module.tblOff_PerLookup.MacroByName(u"CodeList"_qs).SetValue(u"'V'"_qs);
    for (db::DataSet* dataSet : dataSets) {
        // Names the data set in a failure message, which would otherwise show just the loop's
        // line.
        SCOPED_TRACE(dataSet->objectName().toStdString());
        // Every parameter gets a value before the opening: 0 for integers and X for the rest, so
        // that a number column is not compared with text. The values need not match a row, since
        // the test asks just whether the statement runs.
        if (auto* query = dynamic_cast<db::SqlDataSet*>(dataSet))
            for (int i = 0; i < query->Params().Count(); ++i)
                query->Params()[i].SetValue(
                    query->Params()[i].DataType() == db::FieldType::Integer ? QVariant(0)
                                                                            : QVariant(u"X"_qs));
        // EXPECT lets the loop go on after a failure, so one run reports all the data sets that do
        // not open.
        EXPECT_NO_THROW(dataSet->Open());
        dataSet->Close();
    }
    module.tblOff_PerLookup.ParamByName(u"OffenseNo"_qs).SetValue(u"X"_qs);
    module.tblOff_PerLookup.ParamByName(u"UniqueKey"_qs).SetValue(u"X"_qs);
    EXPECT_NO_THROW(module.tblOff_PerLookup.Open());
    // These two are already active although the test never opens them.
    EXPECT_TRUE(module.vtEvidencePersons.Active());
    EXPECT_TRUE(module.vtEvidenceTasks.Active());
}

// The statements are compared line by line because code that edits them relies on the positions:
// WHERE stands alone on its line and the condition follows on the next. Joining or splitting lines
// would leave the SQL valid but break this.
TEST_F(OffenseTest, StatementsTheFilterRoutinesEditAreHeldAsLines) {
    TdtmOffense& module = Offense();
    EXPECT_EQ(module.tblOffPerXref.SQL(), (QStringList{u"SELECT  A.* FROM  Off_PerXref A"_qs,
                                                       u"WHERE"_qs, u"PERSON1ID= :ID"_qs}));
    const QStringList main = module.tblOffenseMain.SQL();
    EXPECT_TRUE(main.first().startsWith(u"SELECT"_qs));
    // The always true 1=1 lets the text put in for USERFILTER begin with AND; with no condition
    // before it, such a filter would be a syntax error.
    EXPECT_EQ(main.mid(main.size() - 4),
              (QStringList{
                  u"  LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType"_qs,
                  u"WHERE"_qs, u"1=1"_qs, u"&USERFILTER"_qs}));
    // The comparison is case sensitive, so "Where" is expected exactly as written here.
    EXPECT_EQ(module.tblOFF_USER.SQL(),
              (QStringList{u"Select * from OFF_USER"_qs, u"Where"_qs, u"1=1"_qs}));
}

// The three reports differ in the columns behind the computed ones: K1 is completed, approved and
// has a status, K2 is just completed, and K3 is none of these.
TEST_F(OffenseTest, TheHeaderAndTheListDescribeTheReportsChoices) {
    site_.Execute(u"CFG"_qs,
                  u"INSERT INTO CfgChoices (UniqueKey, GroupID, ChoiceID, LongDescr) "
                  "VALUES ('C1', 80, 8001, 'OPEN')"_qs);
    site_.Execute(u"OFFENSE"_qs,
                  u"INSERT INTO Offense (UniqueKey, OFFENSENO, OffenseStatus, SUPAPPROVE, "
                  "OfficerCompleted, EnteredInCIC) VALUES "
                  "('K1', 'SO26OFF000001', 8001, 'X', 1, 'Y'), "
                  "('K2', 'SO26OFF000002', NULL, '', 1, 'N'), "
                  "('K3', 'SO26OFF000003', NULL, '', 0, NULL)"_qs);
    TdtmOffense& module = Offense();

    module.tblOFFENSE.ParamByName(u"OffenseNo"_qs).SetValue(u"SO26OFF000001"_qs);
    module.tblOFFENSE.Open();
    EXPECT_EQ(module.tblOFFENSE.RecordCount(), 1);
    EXPECT_EQ(module.tblOFFENSE.FieldByName(u"OffenseStatusLookup"_qs).AsString(), u"OPEN"_qs);
    // The report stores no clearance type, so the lookup is null, while the stored status 8001 is
    // shown as OPEN.
    EXPECT_TRUE(module.tblOFFENSE.FieldByName(u"ClearanceTypeLookup"_qs).IsNull());

    // OfficerCompleted 1 gives the X in CombinedFinish, and SUPAPPROVE gives the one in
    // CombinedApproved. EnteredInCIC 'Y' becomes index 7; both 'N' and NULL give no index.
    struct Row {
        const char* key;
        const char* finish;
        const char* approved;
        // A QVariant, so that the absence of a value can be expected as well as a number.
        QVariant cicIndex;
        const char* status;
    } rows[] = {{"K1", "X", "X", 7, "OPEN"},
                {"K2", "X", "", QVariant(), ""},
                {"K3", "", "", QVariant(), ""}};
    // K0 is the key of no report, so the filter removes nothing and three rows remain. It shows
    // that a condition starting with AND fits where the macro stands.
    module.tblOffenseMain.MacroByName(u"USERFILTER"_qs).SetValue(u"AND A.UniqueKey <> 'K0'"_qs);
    module.tblOffenseMain.Open();
    EXPECT_EQ(module.tblOffenseMain.RecordCount(), 3);
    for (const Row& r : rows) {
        ASSERT_TRUE(module.tblOffenseMain.Locate(u"UNIQUEKEY"_qs, QString::fromLatin1(r.key)));
        // Reads from the current row, so Locate has to come first.
        const auto text = [&](const char* name) {
            return module.tblOffenseMain.FieldByName(QString::fromLatin1(name)).AsString();
        };
        EXPECT_EQ(text("CombinedFinish"), QString::fromLatin1(r.finish)) << r.key;
        EXPECT_EQ(text("CombinedApproved"), QString::fromLatin1(r.approved)) << r.key;
        EXPECT_EQ(module.tblOffenseMain.FieldByName(u"CICIndex"_qs).Value(), r.cicIndex) << r.key;
        EXPECT_EQ(text("OffenseStatusLookup"), QString::fromLatin1(r.status)) << r.key;
    }
}

// P1 has four hits. The lowest HitStatus wins first, 108001, which leaves H2 and H3; the later
// date then picks H3, LOW-NEW. H4 is newer still but loses on its status.
TEST_F(OffenseTest, APropertyItemShowsItsLowestNewestPawnHit) {
    site_.Execute(
        u"OFFENSE"_qs,
        u"INSERT INTO Off_Prp (UniqueKey, OffenseNo) VALUES ('P1', 'R1'), ('P2', 'R1')"_qs);
    site_.Execute(
        u"PAWN"_qs,
        u"INSERT INTO Pawn_Hit (UNIQUEKEY, OffPropKey, HitStatus, PawnRepNo, [DATE]) VALUES "
        "('H1', 'P1', 108002, 'OLD', '2026-01-01'), "
        "('H2', 'P1', 108001, 'LOW-OLD', '2026-01-02'), "
        "('H3', 'P1', 108001, 'LOW-NEW', '2026-01-03'), "
        "('H4', 'P1', 108003, 'HIGH', '2026-01-04')"_qs);
    TdtmOffense& module = Offense();
    module.tblOFF_PRP.ParamByName(u"OffenseNo"_qs).SetValue(u"R1"_qs);
    module.tblOFF_PRP.Open();
    // Two rows for two items: the four hits of P1 do not multiply its row, and P2 stays listed
    // without a hit.
    ASSERT_EQ(module.tblOFF_PRP.RecordCount(), 2);
    ASSERT_TRUE(module.tblOFF_PRP.Locate(u"UniqueKey"_qs, u"P1"_qs));
    EXPECT_EQ(module.tblOFF_PRP.FieldByName(u"PawnRepNo"_qs).AsString(), u"LOW-NEW"_qs);
    EXPECT_EQ(module.tblOFF_PRP.FieldByName(u"Status_Index"_qs).AsInteger(), 2);
    ASSERT_TRUE(module.tblOFF_PRP.Locate(u"UniqueKey"_qs, u"P2"_qs));
    EXPECT_TRUE(module.tblOFF_PRP.FieldByName(u"PawnRepNo"_qs).IsNull());
}

// The cases run on one module without recreating it, so each call must replace the values of the
// one before. The last case shows this: its NULLs turn ShowVessels back to false after the third
// case set it.
TEST_F(OffenseTest, TheVesselSwitchesComeFromTheSiteDefaultsAfterLogin) {
    struct Case {
        const char* row;  // nullptr: no row
        bool vesselOffenses;
        bool vessels;
    } cases[] = {{nullptr, false, false},
                 {"('D1', 1, 0)", true, false},
                 {"('D1', 0, 1)", false, true},
                 {"('D1', NULL, NULL)", false, false}};
    for (const Case& c : cases) {
        // Removes the previous case's row, so the table holds one row at most and the first case
        // finds none.
        site_.Execute(u"MOBILEFORMSSERVER"_qs, u"DELETE FROM CfgRMSDefaults"_qs);
        // The values are spliced into the statement as SQL text, which is how a case can give
        // NULL.
        if (c.row)
            site_.Execute(u"MOBILEFORMSSERVER"_qs,
                          u"INSERT INTO CfgRMSDefaults (UniqueKey, OffenseReportUseBoatCharges, "
                          "OffenseReportShowVessel) VALUES "_qs +
                              QString::fromLatin1(c.row));
        Offense().SetMobileFormsValuesAfterLogin(u"SO"_qs);
        EXPECT_EQ(Offense().ShowVesselOffenses(), c.vesselOffenses) << (c.row ? c.row : "none");
        EXPECT_EQ(Offense().ShowVessels(), c.vessels) << (c.row ? c.row : "none");
    }
}
