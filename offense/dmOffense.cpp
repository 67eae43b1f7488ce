#include "offense/dmOffense.h"

#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "platform/os/Paths.h"

QPointer<TdtmOffense> dtmOffense;

core::Hook<TdtmMNI*()> TdtmOffense::MNIFactory("TdtmOffense::MNIFactory");
core::Hook<bool()> TdtmOffense::DesktopMailOn("TdtmOffense::DesktopMailOn");
core::Hook<int(const QString&, const QString&, int, const QString&)> TdtmOffense::SendDesktop(
    "TdtmOffense::SendDesktop");

TdtmOffense::TdtmOffense(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmOffense"));
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    const struct {
        TTvSQLDatabase& database;
        const char* name;
        const char* program;
    } databases[] = {{dbOffense, "dbOffense", "OFFENSE"},
                     {dbOffenseReadOnly, "dbOffenseReadOnly", "OFFENSE"},
                     {dbCfg, "dbCfg", "CFG"},
                     {dbArrest, "dbArrest", "ARREST"},
                     {dbRMS, "dbRMS", "RMS"},
                     {dbPawn, "dbPawn", "PAWN"},
                     {dbCAD, "dbCAD", "CAD"},
                     {dbMBI, "dbMBI", "MBI"},
                     {dbMobile, "dbMobile", "MOBILE"},
                     {dbMobileForms, "dbMobileForms", "MOBILEFORMSSERVER"}};
    for (const auto& d : databases) {
        d.database.setObjectName(QString::fromLatin1(d.name));
        d.database.SetTvConfigInfo(&TvConfigInfo);
        d.database.SetProgramName(QString::fromLatin1(d.program));
    }
    DeclareDataSets();
    ConnectCrossReferenceEvents();
    DataModuleCreate();
}

void TdtmOffense::DeclareDataSets() {
    // A statement of several lines keeps them: the search frame and the
    // filter routines edit the line after "WHERE".
    const auto query = [](TTvCustomMSQuery& q, const char* name, TTvSQLDatabase& database,
                          const char* sql) {
        q.setObjectName(QString::fromLatin1(name));
        q.SetConnection(&database);
        q.SetSQL(QString::fromLatin1(sql));
        q.Loaded();
    };
    const auto table = [](TTvMSTable& t, const char* name, TTvSQLDatabase& database,
                          const char* tableName) {
        t.setObjectName(QString::fromLatin1(name));
        t.SetConnection(&database);
        t.SetTableName(QString::fromLatin1(tableName));
        t.Loaded();
    };
    const auto source = [](ui::DataSource& s, const char* name, db::DataSet& dataSet) {
        s.setObjectName(QString::fromLatin1(name));
        s.SetDataSet(&dataSet);
    };

    query(
        tblOFFENSE, "tblOFFENSE", dbOffense,
        "SELECT\n"
        "  A.OFFENSENO, A.OFFDESC, A.DISP01, A.DISP02, A.DISP03, A.DISP04, A.CAD_INCID,\n"
        "  A.OCCUR_DATE, A.OCCUR_TIME, A.OCCUR_DAT2, A.OCCUR_TIM2, A.REP_DATE, A.REP_TIME,\n"
        "  A.SUP_DATE, A.SUP_TIME, A.ARR_DATE, A.ARR_TIME, A.COMP_DATE, A.COMP_TIME, "
        "A.OC_HOUSENU,\n"
        "  A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_CITY, A.OC_STATE, A.OC_ZIP, A.OC_ZONE,\n"
        "  A.OC_DISTGRD, A.OC_LAWSUB2, A.OC_LAWSUB3, A.OC_NOPRIM, A.OC_INHABIT, A.OC_LATITUDE,\n"
        "  A.OC_LONGITUDE, A.B_ECSOBID, A.B_BUSINESS, A.B_CONTACT, A.B_PHONE, A.B_HOUSENU,\n"
        "  A.B_QUAD, A.B_STREET, A.B_HOUSESU, A.B_CITY, A.B_STATE, A.B_ZIP, A.B_ZONE, "
        "A.B_DISTGRD,\n"
        "  A.B_GEOSUB2, A.B_GEOSUB3, A.B_ECSOBIDB, A.WEAPON, A.WEAPON_01, A.WEAPON_02,\n"
        "  A.WEAPON_03, A.WEAPON_04, A.TARGET_01, A.TARGET_02, A.TARGET_03, A.TARGET_04,\n"
        "  A.TARGET_05, A.TARGET_06, A.TARGET_07, A.TARGET_08, A.TARGET_09, A.TARGET_10,\n"
        "  A.TARGET_11, A.TARGET_12, A.ENTRYM_01, A.ENTRYM_02, A.ENTRYM_03, A.ENTRYM_04,\n"
        "  A.ENTRYM_05, A.ENTRYM_06, A.ENTRYM_07, A.ENTRYM_08, A.ENTRYM_09, A.ENTRYM_10,\n"
        "  A.ENTRYM_11, A.ENTRYM_12, A.ENTRYM_13, A.PENTRY_01, A.PENTRY_02, A.PENTRY_03,\n"
        "  A.PENTRY_04, A.PENTRY_05, A.PENTRY_06, A.PENTRY_07, A.PENTRY_08, A.PENTRY_09,\n"
        "  A.PENTRY_10, A.PENTRY_11, A.POEVIS_01, A.POEVIS_02, A.POEVIS_03, A.POEVIS_04,\n"
        "  A.POEXIT_01, A.POEXIT_02, A.POEXIT_03, A.POEXIT_04, A.POEXIT_05, A.POEXIT_06,\n"
        "  A.POEXIT_07, A.POEXIT_08, A.POEXIT_09, A.POEXIT_10, A.POEXIT_11, A.SUSACT_01,\n"
        "  A.SUSACT_02, A.SUSACT_03, A.SUSACT_04, A.SUSACT_05, A.SUSACT_06, A.SUSACT_07,\n"
        "  A.SUSACT_08, A.SUSACT_09, A.SUSACT_10, A.SUSACT_11, A.SUSACT_12, A.SUSACT_13,\n"
        "  A.SUSACT_14, A.SUSACT_15, A.SUSACT_16, A.SUSACT_17, A.SUSACT_18, A.SUSACT_19,\n"
        "  A.SUSACT_20, A.SUSACT_21, A.SUSACT_22, A.SUSACT_23, A.SUSACT_24, A.SUSACT_25,\n"
        "  A.SUSACT_26, A.SUSACT_27, A.SUSACT_28, A.SUSACT_29, A.WEATHR_01, A.WEATHR_02,\n"
        "  A.WEATHR_03, A.WEATHR_04, A.WEATHR_05, A.SCRTYU_01, A.SCRTYU_02, A.SCRTYU_03,\n"
        "  A.SCRTYU_04, A.SCRTYU_05, A.SCRTYU_06, A.SCRTYU_07, A.SCRTYU_08, A.SCRTYU_09,\n"
        "  A.SCRTYU_10, A.SCRTYU_11, A.SCRTYU_12, A.SCRTYU_13, A.SCRTYU_14, A.CRIMESCENE,\n"
        "  A.ID_OFF, A.ID_OFFNAME, A.ID_OFFPERNO, A.ID_EXP1, A.ID_EXP2, A.ID_EXP3, A.ID_EXP4,\n"
        "  A.PHYEVID, A.LCLEARED, A.L_SCONCUR, A.L_SPTLFU, A.L_SINVFU, A.L_ICONCUR, A.L_IPTLFU,\n"
        "  A.L_IINVFU, A.CLEARDATE, A.CLEAR_AJ, A.OFFREPNO, A.OFFREPNAME, A.OFFREPUNIT,\n"
        "  A.OFFREPPERNO, A.[FORWARD], A.FINISHED, A.SUPAPPROVE, A.SUPNO, A.SUPNAME, A.SUPDATE,\n"
        "  A.SUPTIME, A.SUPPERNO, A.CSSNO, A.CSSNAME, A.CSSDATE, A.CSSTIME, A.CSSPERNO,\n"
        "  A.INVASSNO, A.INVASSNAME, A.REPTAKER, A.REPTAKERPERNO, A.REPTAKERD, A.REPTAKERT,\n"
        "  A.REPTAKERDE, A.REPTAKERTE, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD,\n"
        "  A.INVASSPERNO, A.ExceptClearType, A.OffenseStatus, A.OffenseStatusModifiedDateTime,\n"
        "  A.ArrestNo, A.FirearmType, A.FirearmDescription, A.Weathr_06, A.Weathr_07, "
        "A.Weathr_08,\n"
        "  A.LocationDescr, A.LocationCategory, A.LocationType, A.LightingCond, A.LocationStatus,\n"
        "  A.ClearanceType, A.Circumstances, A.TRANSMITTED, A.XMITTED_ON, A.CHECKEDOUT,\n"
        "  A.CHECKEDOUTON, A.CHECKEDOUTUSER, A.NUMOFCLEARANCES, A.CASENO, A.NUM_OFFENSES,\n"
        "  A.NUM_VICTIMS, A.NUM_OFFENDERS, A.NUM_VEH_STOLEN, A.JUV_FHP, A.FORCED_ENTRY,\n"
        "  A.DISP_TIME, A.OBTS, A.NUM_ARRESTED, A.CASESTATUS, A.SUPREPNO, A.LOC_TYPE_FHP,\n"
        "  A.TYPE_WEAPON_FHP, A.ORI, A.UNIQUEKEY, A.EnteredInCIC, A.OC_COUNTY, "
        "A.OfficerCompleted,\n"
        "  A.OfficerCompletedDateTime, A.ReportDateTime, A.ReportCompletedDateTime,\n"
        "  A.StatuteLimitationsDate, L1.LongDescr AS LocationCategoryLookup,\n"
        "  L2.LongDescr AS LocationTypeLookup, L3.LongDescr AS LightingCondLookup,\n"
        "  L4.LongDescr AS LocationStatusLookup, L5.LongDescr AS ExceptClearTypeLookup,\n"
        "  L6.LongDescr AS OffenseStatusLookup, L7.LongDescr AS ClearanceTypeLookup,\n"
        "  L8.LongDescr AS CircumstancesLookup, L9.LongDescr AS FirearmTypeLookup\n"
        "FROM Offense A WITH (NOLOCK)\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices L1 ON L1.ChoiceID = A.LocationCategory\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices L2 ON L2.ChoiceID = A.LocationType\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices L3 ON L3.ChoiceID = A.LightingCond\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices L4 ON L4.ChoiceID = A.LocationStatus\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices L5 ON L5.ChoiceID = A.ExceptClearType\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices L6 ON L6.ChoiceID = A.OffenseStatus\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices L7 ON L7.ChoiceID = A.ClearanceType\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices L8 ON L8.ChoiceID = A.Circumstances\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices L9 ON L9.ChoiceID = A.FirearmType\n"
        "WHERE OffenseNo = :OffenseNo");
    // The search frame rewrites the first line and the line after WHERE; the
    // main window sets the unit filter; fetched as the list scrolls.
    query(
        tblOffenseMain, "tblOffenseMain", dbOffenseReadOnly,
        "SELECT\n"
        "  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE,\n"
        "  A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU,\n"
        "  A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.[FORWARD], A.INVASSNO,\n"
        "  A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY,\n"
        "  A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime,\n"
        "  A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER,\n"
        "  A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO,\n"
        "  A.OFFREPNO, A.EnteredInCIC,\n"
        "  CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END\n"
        "    AS CombinedFinish,\n"
        "  CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END\n"
        "    AS CombinedApproved,\n"
        "  CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END AS CICIndex,\n"
        "  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup,\n"
        "  EC.LongDescr AS ExceptClearTypeLookup\n"
        "FROM Offense A (readuncommitted)\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType\n"
        "  LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType\n"
        "WHERE\n"
        "1=1\n"
        "&USERFILTER");
    tblOffenseMain.SetReadOnly(true);
    tblOffenseMain.SetFetchOnDemand(true);
    query(tblOff_Log, "tblOff_Log", dbOffense, "SELECT TOP 0 * FROM Off_Log");
    query(qryOffNoCheck, "qryOffNoCheck", dbOffense,
          "SELECT OFFENSENO, CAD_INCID FROM OFFENSE WHERE 1 = 1");
    query(tblOFF_NAR, "tblOFF_NAR", dbOffense,
          "SELECT  * FROM  Off_Nar WHERE OffenseNo = :OffenseNo");
    query(tblOff_Per_Vic, "tblOff_Per_Vic", dbOffense,
          "SELECT * FROM OFF_PER WITH (NOLOCK) WHERE (OffenseNo = :OffenseNo) AND (TYPE = 'V') "
          "ORDER BY CodeNumber");
    query(tblOff_Per_Sus, "tblOff_Per_Sus", dbOffense,
          "SELECT * FROM OFF_PER WITH (NOLOCK) WHERE (OffenseNo = :OffenseNo) AND (TYPE = 'S') "
          "ORDER BY ECSOID");
    query(tblOff_Per_Statement, "tblOff_Per_Statement", dbOffense,
          "SELECT A.OffenseNo, A.UniqueKey, A.Statement FROM  Off_Per A WHERE A.UniqueKey = "
          ":UniqueKey");
    query(tblOffPerSearch, "tblOffPerSearch", dbOffense,
          "SELECT Max(convert(int, SUBSTRING(ECSOID,9,7))) AS NOLINKECSOID FROM OFF_PER WHERE  "
          "(SUBSTRING(ECSOID,1,6) = 'NOLINK') AND (SUBSTRING(ECSOID,7,2) = :CurrYear)");
    query(tblOffPerXref, "tblOffPerXref", dbOffense,
          "SELECT  A.* FROM  Off_PerXref A\nWHERE\nPERSON1ID= :ID");
    query(tblOff_Agencies, "tblOff_Agencies", dbOffense,
          "SELECT  * FROM  Off_Agencies WHERE OffenseNo = :OffenseNo");
    query(tblOFF_USER, "tblOFF_USER", dbOffense, "Select * from OFF_USER\nWhere\n1=1");
    table(tblOFF_NARI, "tblOFF_NARI", dbOffense, "OFF_NARI");
    table(tblOff_BoolToText, "tblOff_BoolToText", dbOffense, "Off_BoolToText");

    query(tblRMSLinkedReports, "tblRMSLinkedReports", dbRMS,
          "SELECT ReportNum, LinkToReportNum, Date, Time, UserName, UserPerNo, Comment, UniqueKey "
          "FROM  RMS_Linked_Reports WHERE ReportNum = :OffenseNo");
    query(qryCadCall_RepNo, "qryCadCall_RepNo", dbCAD,
          "SELECT OFFENSENO, INCIDENTNO FROM vwtv_OffenseCheckNumber WHERE OffenseNo = :OffenseNo");
    query(tblArrest_Log, "tblArrest_Log", dbArrest, "SELECT TOP 0 * FROM Arr_Log");
    query(tblCfgChoices, "tblCfgChoices", dbCfg,
          "SELECT * FROM CfgChoices ORDER BY GroupID, Priority, LongDescr");
    query(tblCFG_GOC, "tblCFG_GOC", dbCfg, "SELECT * FROM CFGGOC ORDER BY GOC");
    query(tblHair, "tblHair", dbCfg, "SELECT * FROM CFGHAIR (readuncommitted) ORDER BY CODE");
    query(tblEyes, "tblEyes", dbCfg, "SELECT * FROM CFGEYES (readuncommitted) ORDER BY CODE");
    query(tblRace, "tblRace", dbCfg, "SELECT * FROM CFGRACE (readuncommitted) ORDER BY RACE");
    query(tblSex, "tblSex", dbCfg, "SELECT * FROM CFGGEND (readuncommitted) ORDER BY GENDER");
    table(tblStateChoices, "tblStateChoices", dbCfg, "StateChoices");

    query(tblOFF_AFSS, "tblOFF_AFSS", dbOffense,
          "SELECT A.*, B.Description AS UCRDescrLookup, C.Code AS UCRCodeLookup,\n"
          "  D.Code AS NIBRSCodeLookup\n"
          "FROM Off_Afss A\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgUcrNibrsChoices B ON B.CodeID = A.UCRTYPE\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgUcrNibrsChoices C ON C.CodeID = A.UCRTYPE\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgUcrNibrsChoices D ON D.CodeID = A.NIBRSTYPE\n"
          "WHERE\n"
          "A.OffenseNo = :OffenseNo");
    query(tblOff_Weapon, "tblOff_Weapon", dbOffense,
          "SELECT O.*, C1.LongDescr AS CalcWeapon, C2.LongDescr AS CalcWeaponFeature\n"
          "FROM OFF_WEAPON O\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = O.WEAPON\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C2 ON C2.ChoiceID = O.WEAPONFEATURE1\n"
          "WHERE (OFFENSENO = :OFFENSENO) ORDER BY O.PRIORITY");
    query(tblOff_Business, "tblOff_Business", dbOffense,
          "SELECT A.*, UPPER(B.LongDescr) AS BusinessTypeLookup\n"
          "FROM OFF_BUSINESS A\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgChoices B ON B.ChoiceID = A.BUSINESSTYPE\n"
          "WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey");
    query(tblOFF_BRSS, "tblOFF_BRSS", dbOffense,
          "SELECT A.*, B.Description AS UCRDescrLookup, B.Code AS UCRCodeLookup\n"
          "FROM Off_BRSS A WITH (NOLOCK)\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgUcrNibrsChoices B ON B.CodeID = A.UCRTYPE\n"
          "WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey\n"
          "ORDER BY Priority, Violation");
    query(tblRMSLinkedReportsGrid, "tblRMSLinkedReportsGrid", dbRMS,
          "SELECT A.ReportNum, A.LinkToReportNum, A.Date, A.Time, A.UserName, A.UserPerNo,\n"
          "  A.Comment, A.UniqueKey, O.OffDesc AS OffenseDescLookup,\n"
          "  O.OffRepName AS ReportingOfficerLookup, O.Rep_Date AS DateReportedLookup\n"
          "FROM RMS_Linked_Reports A\n"
          "  LEFT OUTER JOIN Offense.dbo.Offense O ON O.OffenseNo = A.LinkToReportNum\n"
          "WHERE ReportNum = :OffenseNo");
    query(tblRMSLinkedReportsBackward, "tblRMSLinkedReportsBackward", dbRMS,
          "SELECT A.*, O.OffDesc AS OffenseDescLookup, O.OffRepName AS ReportingOfficerLookup,\n"
          "  O.Rep_Date AS DateReportedLookup\n"
          "FROM RMS_Linked_Reports A\n"
          "  LEFT OUTER JOIN Offense.dbo.Offense O ON O.OffenseNo = A.ReportNum\n"
          "WHERE ReportNum = :OffenseNo");
    query(tblCfgAgncy, "tblCfgAgncy", dbCfg, "SELECT * FROM CFGAGNCY ORDER BY ORG_ABBREV");
    query(tblFSS_AFIS, "tblFSS_AFIS", dbCfg,
          "SELECT REF_NUM, ChargeNum, FSN, AON, ACL, ACD, JUV, FCICCODEV, FSDESC, VIOLATIONCODE,\n"
          "  UNIQUEKEY\n"
          "FROM FSS_AFIS (readuncommitted)\n"
          "WHERE Inactive = 0 ORDER BY FSN");
    query(tblArrest, "tblArrest", dbArrest,
          "SELECT ARRESTNO, LNAME, FNAME, MNAME, TITLE, DOB, RACE, SEX, ECSOID FROM ARREST "
          "(readuncommitted) ORDER BY ARRESTNO");
    tblArrest.SetFetchOnDemand(true);
    query(qryCfgOffenseReportPersonType, "qryCfgOffenseReportPersonType", dbCfg,
          "SELECT * FROM CfgOffenseReportPersonType (READUNCOMMITTED) WHERE 1 = 1 &CodeList "
          "ORDER BY Enabled DESC, Description");
    const struct {
        TTvMSQuery& query;
        const char* name;
        int group;
    } choiceGroups[] = {{qryInjuries, "qryInjuries", 24},
                        {qryMedicalStatuses, "qryMedicalStatuses", 103},
                        {qryRelations, "qryRelations", 1},
                        {qryStatementofRights, "qryStatementofRights", 63}};
    for (const auto& g : choiceGroups)
        query(g.query, g.name, dbCfg,
              QStringLiteral("SELECT * FROM CfgChoices WHERE GroupID = %1 AND Include = 1 "
                             "ORDER BY Priority, LongDescr")
                  .arg(g.group)
                  .toLatin1()
                  .constData());
    query(qryPropertyTypes, "qryPropertyTypes", dbCfg,
          "SELECT UniqueKey, UPPER(Description) AS Description, Include, Vehicle FROM "
          "CfgPropertyType (READUNCOMMITTED) ORDER BY Description");
    table(tblDISPCOD1, "tblDISPCOD1", dbCAD, "vwtv_OffenseDispoCodes");
    for (db::DataSet* list :
         {static_cast<db::DataSet*>(&tblDISPCOD1), static_cast<db::DataSet*>(&tblArrest),
          static_cast<db::DataSet*>(&tblFSS_AFIS)})
        list->SetReadOnly(true);
    tblDISPCOD1.SetRecordLocksMake(false);
    tblArrest.SetRecordLocksMake(false);
    tblFSS_AFIS.SetRecordLocksMake(false);

    // Vehicles and vessels share their shape.
    const auto items = [&](TTvMSQuery& q, const char* name, const char* from, const char* order) {
        query(q, name, dbOffense,
              QStringLiteral(
                  "SELECT A.*, C1.LongDescr AS AreaStolenLookup,\n"
                  "  C2.LongDescr AS OwnerVerificationLookup, C3.LongDescr AS ConditionLookup,\n"
                  "  PT.Description AS VehType, CIC.EnteredInCIC\n"
                  "FROM %1\n"
                  "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = A.AreaStolen\n"
                  "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C2 ON C2.ChoiceID = A.OwnerVerification\n"
                  "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C3 ON C3.ChoiceID = A.ConditionID\n"
                  "  LEFT OUTER JOIN Cfg.dbo.CfgPropertyType PT ON PT.UniqueKey = "
                  "A.FK_PropertyType\n"
                  "  CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(A.UniqueKey) CIC\n"
                  "WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey\n"
                  "ORDER BY %2")
                  .arg(QLatin1String(from), QLatin1String(order))
                  .toLatin1()
                  .constData());
    };
    items(tblOFF_VEH, "tblOFF_VEH", "Off_Veh A (READUNCOMMITTED)", "A.OFFENSENO");
    items(tblOFF_Vessels, "tblOFF_Vessels", "Off_Vessels A WITH (READUNCOMMITTED)",
          "A.VesselYear, A.VesselMake, A.VesselType");
    query(tblOffBusChargeXref, "tblOffBusChargeXref", dbOffense,
          "SELECT A.*, C.FSN AS ChargeCodeLookup, C.FSDESC AS ChargeDescLookup,\n"
          "  C.FCICCODEV AS ChargeLookup\n"
          "FROM Off_BusChargeXref A\n"
          "  LEFT OUTER JOIN Off_Afss C ON C.UniqueKey = A.ChargeID\n"
          "WHERE\n"
          "BUSINESSID= :ID");
    query(tblOffPerChargeXref, "tblOffPerChargeXref", dbOffense,
          "SELECT Xref.*, Charge.FSN AS ChargeCodeLookup, Charge.FSDESC AS ChargeDescLookup,\n"
          "  Charge.FCICCODEV AS ChargeLookup\n"
          "FROM Off_PerChargeXref Xref\n"
          "  LEFT OUTER JOIN Off_Afss Charge ON Charge.UniqueKey = Xref.ChargeID\n"
          "WHERE Xref.PERSONID = :ID ORDER BY Xref.Priority, Charge.FSN");
    query(tblOff_WeaponXref, "tblOff_WeaponXref", dbOffense,
          "SELECT A.*, W.WEAPON, W.WEAPONFEATURE1, W.WEAPONDESCR, C1.LongDescr AS WEAPONLOOKUP,\n"
          "  C2.LongDescr AS WEAPONFEATURELOOKUP\n"
          "FROM Off_WeaponXref A\n"
          "  LEFT OUTER JOIN OFF_WEAPON W ON W.UNIQUEKEY = A.WEAPONID\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = W.WEAPON\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C2 ON C2.ChoiceID = W.WEAPONFEATURE1\n"
          "WHERE\n"
          "(1=1)");
    query(tblOffPerWeaponXref, "tblOffPerWeaponXref", dbOffense,
          "SELECT * FROM Off_WeaponXref WHERE (LinkType = 'P') AND (WeaponID = :Weapon)");
    query(tblOffChargeWeaponXref, "tblOffChargeWeaponXref", dbOffense,
          "SELECT * FROM Off_WeaponXref WHERE (LinkType = 'C') AND (WeaponID = :Weapon)");
    query(qryDVSupplementsDetail, "qryDVSupplementsDetail", dbOffense,
          "SELECT * FROM Off_DVSupplement WHERE UniqueKey = :UniqueKey");
    qryDVSupplementsDetail.SetUpdatingTable(QStringLiteral("Off_DVSupplement"));

    // The item's pawn hit: its lowest status, the newest of those.
    query(tblOFF_PRP, "tblOFF_PRP", dbOffense,
          "SELECT A.*, (P.HitStatus - 108001) + 2 AS Status_Index, P.PawnRepNo, C.LongDescr,\n"
          "  CIC.EnteredInCIC, UPPER(pt.Description) AS ArticleLookup, pt.Firearm\n"
          "FROM Off_Prp A\n"
          "  OUTER APPLY (SELECT TOP 1 H.HitStatus, H.PawnRepNo FROM Pawn.dbo.Pawn_Hit H\n"
          "    WHERE H.OffPropKey = A.UniqueKey ORDER BY H.HitStatus, H.[Date] DESC) P\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C ON C.ChoiceID = P.HitStatus\n"
          "  CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(A.UniqueKey) CIC\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgPropertyType pt ON pt.UniqueKey = A.FK_PropertyType\n"
          "WHERE A.OffenseNo = :OffenseNo\n"
          "ORDER BY A.OffenseNo");
    query(tblOffenseLookup, "tblOffenseLookup", dbOffenseReadOnly,
          "SELECT OFFENSENO, OFFDESC, REP_DATE, OFFREPNAME FROM Offense");
    query(qryPawnProp, "qryPawnProp", dbPawn,
          "SELECT p.PAWNTICKNO, p.SERNO, t.Description AS ARTICLE, p.DESCRIPT, p.BRAND, "
          "p.MODELNO,\n"
          "  p.OAN, p.UniqueKey\n"
          "FROM PAWN_PRP p (READUNCOMMITTED)\n"
          "  LEFT OUTER JOIN Cfg..CfgPropertyType t ON t.UniqueKey = p.FK_PropertyType\n"
          "WHERE\n"
          "1=1");
    for (TTvCustomMSQuery* list : {static_cast<TTvCustomMSQuery*>(&tblOffenseLookup),
                                    static_cast<TTvCustomMSQuery*>(&qryPawnProp)}) {
        list->SetReadOnly(true);
        list->SetRecordLocksMake(false);
    }

    // A hit names the property row it was found for; checking the row again
    // adds no second hit with the same text.
    sqlAddPawnHit.setObjectName(QStringLiteral("sqlAddPawnHit"));
    sqlAddPawnHit.SetConnection(&dbPawn);
    sqlAddPawnHit.SetSQL(QStringLiteral(
        "INSERT INTO Pawn_Hit ([DATE], [TIME], DESCRIPT, HITTEXT, UNIQUEKEY, OffPropKey)\n"
        "SELECT :Date, :Time, :Descript, :HitText, :UniqueKey, :OffPropKey\n"
        "WHERE NOT EXISTS (SELECT 1 FROM Pawn_Hit WHERE OffPropKey = :OffPropKey AND HITTEXT = "
        ":HitText)"));

    const auto proc = [](TTvMSStoredProc& p, const char* name, TTvSQLDatabase& database,
                         const char* procName) {
        p.setObjectName(QString::fromLatin1(name));
        p.SetConnection(&database);
        p.SetStoredProcName(QString::fromLatin1(procName));
        p.Loaded();
    };
    proc(tblPropertyFirearmFinish, "tblPropertyFirearmFinish", dbRMS,
         "tvsp_GetOffenseReportPropertyFirearmFinishList");
    proc(tblPropertyFirearmType, "tblPropertyFirearmType", dbRMS,
         "tvsp_GetOffenseReportPropertyFirearmTypeList");
    proc(spGetMFCfgLookupChoicesList, "spGetMFCfgLookupChoicesList", dbMobileForms,
         "sptv_GetMFCfgLookupChoicesList");
    proc(spGetDrugTaskForceRelated, "spGetDrugTaskForceRelated", dbMobileForms,
         "MobileFormsServer.dbo.sptv_GetMFCfgLookupChoicesList");

    source(dtsPropertyFirearmFinish, "dtsPropertyFirearmFinish", tblPropertyFirearmFinish);
    source(dtsPropertyFirearmType, "dtsPropertyFirearmType", tblPropertyFirearmType);
    source(dsDrugTaskForceRelated, "dsDrugTaskForceRelated", spGetDrugTaskForceRelated);
    query(qryDVSuppCharges, "qryDVSuppCharges", dbOffense,
          "SELECT S.UniqueKey, C.FSN AS [Charge Number], C.FCICCODEV AS Charge,\n"
          "  C.FSDESC AS Description\n"
          "FROM Off_DVSuppCharge S\n"
          "  INNER JOIN OFF_AFSS C ON C.UniqueKey = S.ChargeFKey\n"
          "WHERE S.DVSupplementFKey = :UniqueKey\n"
          "ORDER BY C.FSN, C.FCICCODEV, C.FSDESC");
    query(qryDVSuppAddableCharges, "qryDVSuppAddableCharges", dbOffense,
          "SELECT C.UniqueKey, C.FSN AS [Charge Number], C.FCICCODEV AS Charge,\n"
          "  C.FSDESC AS Description\n"
          "FROM OFF_AFSS C\n"
          "WHERE C.OffenseNo = :OffenseNo AND C.UniqueKey NOT IN\n"
          "  (SELECT ChargeFKey FROM Off_DVSuppCharge WHERE DVSupplementFKey = :DVSuppUniqueKey)\n"
          "ORDER BY C.FSN, C.FCICCODEV, C.FSDESC");
    query(qryCICFlag, "qryCICFlag", dbOffense,
          "SELECT CASE WHEN EXISTS (\n"
          "  SELECT 1 FROM Off_Per X WITH (NOLOCK) CROSS APPLY "
          "RMS.dbo.fntv_IsItemEnteredInCIC(X.UniqueKey) F\n"
          "    WHERE X.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1\n"
          "  UNION ALL SELECT 1 FROM Off_Prp X WITH (NOLOCK) CROSS APPLY "
          "RMS.dbo.fntv_IsItemEnteredInCIC(X.UniqueKey) F\n"
          "    WHERE X.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1\n"
          "  UNION ALL SELECT 1 FROM Off_Veh X WITH (NOLOCK) CROSS APPLY "
          "RMS.dbo.fntv_IsItemEnteredInCIC(X.UniqueKey) F\n"
          "    WHERE X.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1\n"
          "  UNION ALL SELECT 1 FROM Off_Vessels X WITH (NOLOCK) CROSS APPLY "
          "RMS.dbo.fntv_IsItemEnteredInCIC(X.UniqueKey) F\n"
          "    WHERE X.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1)\n"
          "THEN 'Y' ELSE 'N' END AS CICFlag");

    source(dtsDVSuppCharges, "dtsDVSuppCharges", qryDVSuppCharges);
    source(dtsDVSuppAddableCharges, "dtsDVSuppAddableCharges", qryDVSuppAddableCharges);
    source(dtsOFF_PRP, "dtsOFF_PRP", tblOFF_PRP);
    source(dtsOFF_VEH, "dtsOFF_VEH", tblOFF_VEH);
    source(dtsOFF_Vessels, "dtsOFF_Vessels", tblOFF_Vessels);
    source(dtsOffBusChargeXref, "dtsOffBusChargeXref", tblOffBusChargeXref);
    source(dsOffPerChargeXref, "dsOffPerChargeXref", tblOffPerChargeXref);
    source(dtsOff_WeaponXref, "dtsOff_WeaponXref", tblOff_WeaponXref);
    source(dtsDVSupplementsDetail, "dtsDVSupplementsDetail", qryDVSupplementsDetail);
    source(dtsOFF_AFSS, "dtsOFF_AFSS", tblOFF_AFSS);
    source(dtsOff_Weapon, "dtsOff_Weapon", tblOff_Weapon);
    source(dtsOff_Business, "dtsOff_Business", tblOff_Business);
    source(dtsOFF_BRSS, "dtsOFF_BRSS", tblOFF_BRSS);
    source(dtsCfgOffenseReportPersonType, "dtsCfgOffenseReportPersonType",
           qryCfgOffenseReportPersonType);
    source(dtsOFFENSE, "dtsOFFENSE", tblOFFENSE);
    source(dtsOFF_NAR, "dtsOFF_NAR", tblOFF_NAR);
    source(dtsOFF_NARI, "dtsOFF_NARI", tblOFF_NARI);
    source(dsOffPerXref, "dsOffPerXref", tblOffPerXref);
    source(dtsOff_Agencies, "dtsOff_Agencies", tblOff_Agencies);
    source(dtsCfgChoices, "dtsCfgChoices", tblCfgChoices);
}

void TdtmOffense::DataModuleCreate() {
    const bool desktop = !TvConfigInfo.IsMobile();
    const core::IniFile ini = os::ReadIniFile(TvConfigInfo.TervalaIni());
    const QString modules = QStringLiteral("Modules");
    FUseCad = ini.ReadBool(modules, QStringLiteral("CAD"), desktop);
    FUseGeoValidation = ini.ReadBool(modules, QStringLiteral("GeoValidation"), desktop);
    FAutoOffenseNo = ini.ReadBool(modules, QStringLiteral("AutoOffenseNoWithoutCAD"), true);
    FInitialized = false;
    FUcrOverride = false;
    if (desktop) tblOff_Log.Open();

    TTvMSTable& agencies = MastCfg().tblCFGAGNCY;
    if (!agencies.Active()) agencies.Open();
    bUseNIBRS = agencies.Locate(QStringLiteral("PRIMARY"), true) &&
                agencies.FieldByName(QStringLiteral("UseNIBRS")).AsBoolean();

    UseMNI = ReadUseMNI(TvConfigInfo.TervalaIni(), modules, umYes);
}

void TdtmOffense::SetMobileFormsValuesAfterLogin(const QString& /*AgencyName*/) {
    const auto setting = [this](const char* column) {
        return DBSelectValue(dbMobileForms,
                             QStringLiteral("SELECT TOP 1 ISNULL(%1, 0) FROM CfgRMSDefaults WITH "
                                            "(NOLOCK)")
                                 .arg(QLatin1String(column)),
                             {})
            .toBool();
    };
    FShowVesselOffenses = setting("OffenseReportUseBoatCharges");
    FShowVessels = setting("OffenseReportShowVessel");
}
