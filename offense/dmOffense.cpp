/*
 * Builds the data module that holds the offense program's databases, queries and lookup lists, all
 * set up in code. The constructor names and connects the databases, declares the data sets on
 * them, then the rules, calculated fields and cross-reference events, and last reads the settings
 * and opens the first tables. That order matters, because each step uses what the one before set
 * up. Most statements wait with parameters or macros that a caller fills before opening them. The
 * options for vessels come later, from a separate call made after login.
 */
#include "offense/dmOffense.h"

#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "offense/utSectionVisibility.h"
#include "platform/os/Paths.h"

// A QPointer turns null by itself when the module is deleted, so code that may run during shutdown
// has to test it before use. The constructor does not set it.
QPointer<TdtmOffense> dtmOffense;

// The hooks are static, so one set serves the whole program whether or not a module exists. Each
// carries its own qualified name as text, which the compiler will not correct when a member is
// renamed.
core::Hook<TdtmMNI*()> TdtmOffense::MNIFactory("TdtmOffense::MNIFactory");
core::Hook<bool()> TdtmOffense::DesktopMailOn("TdtmOffense::DesktopMailOn");
core::Hook<int(const QString&, const QString&, int, const QString&)> TdtmOffense::SendDesktop(
    "TdtmOffense::SendDesktop");
core::Hook<void(QString&, const QString&, const QString&, const QString&, const QString&)>
    TdtmOffense::ReportNumberInputBox("TdtmOffense::ReportNumberInputBox");

TdtmOffense::TdtmOffense(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmOffense"));
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    // Each row holds a reference to a member, so the loop below configures the real database
    // objects and not copies. dbOffense and dbOffenseReadOnly share the program name OFFENSE but
    // are separate connections; a query put on one does not take part in a transaction on the
    // other.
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
    // The data sets must be declared before DataModuleCreate, which opens tblOff_Log and so needs
    // its connection and statement in place.
    DeclareDataSets();
    DeclareRules();
    DeclareCalcFields();
    ConnectCrossReferenceEvents();
    DataModuleCreate();
}

void TdtmOffense::DeclareDataSets() {
    // A statement of several lines keeps them: the search frame and the
    // filter routines edit the line after "WHERE".
    const auto query = [](TTvCustomMSQuery& q, const char* name, TTvSQLDatabase& database,
                          const char* sql) {
        // Loaded comes last, once name, connection and statement are set. Code that reaches a
        // parameter or macro by name has to follow this call, since those names come from the
        // statement text.
        q.setObjectName(QString::fromLatin1(name));
        q.SetConnection(&database);
        q.SetSQL(QString::fromLatin1(sql));
        q.Loaded();
    };
    const auto table = [](TTvMSTable& t, const char* name, TTvSQLDatabase& database,
                          const char* tableName) {
        // The same steps as for a query, with a table or view name in place of a statement.
        t.setObjectName(QString::fromLatin1(name));
        t.SetConnection(&database);
        t.SetTableName(QString::fromLatin1(tableName));
        t.Loaded();
    };
    const auto source = [](ui::DataSource& s, const char* name, db::DataSet& dataSet) {
        s.setObjectName(QString::fromLatin1(name));
        s.SetDataSet(&dataSet);
    };
    // Stored until loaded: the statements keep their own order.
    tblOffenseLookup.SetIndexName(QStringLiteral("OFFNO"));
    tblArrest.SetIndexName(QStringLiteral("ARRESTNO"));
    tblCfgAgncy.SetIndexName(QStringLiteral("ORG_ABBREV"));
    tblFSS_AFIS.SetIndexName(QStringLiteral("FSN"));

    // One offense with the text of its nine choice fields. Each choice has its own LEFT OUTER
    // JOIN, so an unset or unknown id only leaves its lookup NULL; an inner join would make the
    // whole offense vanish. NOLOCK reads without waiting for writers and can therefore show
    // changes that are later rolled back.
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
    // In the list's statement, CombinedFinish and CombinedApproved both come from the approval
    // status: 1 marks only the first, 2 marks both, and anything below 1 marks neither. The 1=1
    // line keeps the statement valid while no search is set, and &USERFILTER after it is replaced
    // as text, so a filter has to bring its own AND.
    tblOffenseMain.SetReadOnly(true);
    tblOffenseMain.SetFetchOnDemand(true);
    // TOP 0 returns the columns and no rows, so the log can be opened for adding entries without
    // loading its history. tblArrest_Log does the same for the arrest log.
    query(tblOff_Log, "tblOff_Log", dbOffense, "SELECT TOP 0 * FROM Off_Log");
    // As it stands this matches every offense; the 1 = 1 is there so that a condition beginning
    // with AND can be added before it is opened.
    query(qryOffNoCheck, "qryOffNoCheck", dbOffense,
          "SELECT OFFENSENO, CAD_INCID FROM OFFENSE WHERE 1 = 1");
    query(tblOFF_NAR, "tblOFF_NAR", dbOffense,
          "SELECT  * FROM  Off_Nar WHERE OffenseNo = :OffenseNo");
    // This set and the next split the report's persons by the TYPE column, V or S, while the
    // pickers further down select on CODE. They read the same table as tblOFF_PER but buffer their
    // own rows, so a change posted through one shows in the others only after they are refreshed.
    query(tblOff_Per_Vic, "tblOff_Per_Vic", dbOffense,
          "SELECT * FROM OFF_PER WITH (NOLOCK) WHERE (OffenseNo = :OffenseNo) AND (TYPE = 'V') "
          "ORDER BY CodeNumber");
    query(tblOff_Per_Sus, "tblOff_Per_Sus", dbOffense,
          "SELECT * FROM OFF_PER WITH (NOLOCK) WHERE (OffenseNo = :OffenseNo) AND (TYPE = 'S') "
          "ORDER BY ECSOID");
    // Fetches the statement of a single person by key, apart from the person lists.
    query(tblOff_Per_Statement, "tblOff_Per_Statement", dbOffense,
          "SELECT A.OffenseNo, A.UniqueKey, A.Statement FROM  Off_Per A WHERE A.UniqueKey = "
          ":UniqueKey");
    // Finds the highest running number used in a year among the ids that start with NOLINK. The id
    // is cut by position: characters 1 to 6 are the word, 7 and 8 the year, and 9 to 15 the
    // number. With CurrYear 24, NOLINK240000123 counts as 123. A year without such ids gives one
    // row holding NULL, not 0, so the caller has to handle that before adding 1.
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

    // Reads the link table alone, without joins; tblRMSLinkedReportsGrid reads the same links
    // together with details of the linked offense.
    query(tblRMSLinkedReports, "tblRMSLinkedReports", dbRMS,
          "SELECT ReportNum, LinkToReportNum, Date, Time, UserName, UserPerNo, Comment, UniqueKey "
          "FROM  RMS_Linked_Reports WHERE ReportNum = :OffenseNo");
    query(qryCadCall_RepNo, "qryCadCall_RepNo", dbCAD,
          "SELECT OFFENSENO, INCIDENTNO FROM vwtv_OffenseCheckNumber WHERE OffenseNo = :OffenseNo");
    query(tblArrest_Log, "tblArrest_Log", dbArrest, "SELECT TOP 0 * FROM Arr_Log");
    // Holds the choices of every group in one set, sorted by group first, so a reader must filter
    // by GroupID. The small queries built from choiceGroups below fetch one group each.
    query(tblCfgChoices, "tblCfgChoices", dbCfg,
          "SELECT * FROM CfgChoices ORDER BY GroupID, Priority, LongDescr");
    query(tblCFG_GOC, "tblCFG_GOC", dbCfg, "SELECT * FROM CFGGOC ORDER BY GOC");
    query(tblHair, "tblHair", dbCfg, "SELECT * FROM CFGHAIR (readuncommitted) ORDER BY CODE");
    query(tblEyes, "tblEyes", dbCfg, "SELECT * FROM CFGEYES (readuncommitted) ORDER BY CODE");
    query(tblRace, "tblRace", dbCfg, "SELECT * FROM CFGRACE (readuncommitted) ORDER BY RACE");
    query(tblSex, "tblSex", dbCfg, "SELECT * FROM CFGGEND (readuncommitted) ORDER BY GENDER");
    table(tblStateChoices, "tblStateChoices", dbCfg, "StateChoices");

    // B and C join the same row through UCRTYPE, one for its description and one for its code,
    // while D goes through NIBRSTYPE. A charge with neither type set still appears, with empty
    // lookups. The condition has a line of its own after WHERE, where the filter routines expect
    // it.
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
    // Selects by the report's unique key, not by its number as tblOFF_AFSS does. Detail sets of
    // both kinds occur in this module, so check which parameter a statement names before filling
    // it; an offense number passed here would simply find no rows.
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
    // The join goes through LinkToReportNum, so the description, officer and date shown belong to
    // the report linked to, while :OffenseNo picks the report the links start from. A link whose
    // target is not in Offense is still listed, with those three columns NULL.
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
    // Inactive codes are left out, so a code stored on an older report may be absent from this
    // list. A lookup that finds nothing does not prove that the stored code is wrong.
    query(tblFSS_AFIS, "tblFSS_AFIS", dbCfg,
          "SELECT REF_NUM, ChargeNum, FSN, AON, ACL, ACD, JUV, FCICCODEV, FSDESC, VIOLATIONCODE,\n"
          "  UNIQUEKEY\n"
          "FROM FSS_AFIS (readuncommitted)\n"
          "WHERE Inactive = 0 ORDER BY FSN");
    query(tblArrest, "tblArrest", dbArrest,
          "SELECT ARRESTNO, LNAME, FNAME, MNAME, TITLE, DOB, RACE, SEX, ECSOID FROM ARREST "
          "(readuncommitted) ORDER BY ARRESTNO");
    // The statement has no WHERE and covers every arrest, so rows are fetched as they are needed
    // and not all at opening.
    tblArrest.SetFetchOnDemand(true);
    // &CodeList stands after a complete condition, so empty text leaves the statement valid and
    // anything else must begin with AND. For example, AND Code IN ('V','S') gives WHERE 1 = 1 AND
    // Code IN ('V','S'). In tblOff_PerLookup the macro of the same name sits inside the brackets
    // of an IN and takes only the list. Types that are not enabled are returned too, sorted after
    // the enabled ones.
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
    // Each query gets the same statement with its own group; qryRelations becomes WHERE GroupID =
    // 1 AND Include = 1. The char pointer comes from a temporary that lives until the call ends,
    // which is long enough because the helper turns it into a QString at once. Keeping such a
    // pointer in a variable would leave it dangling.
    for (const auto& g : choiceGroups)
        query(g.query, g.name, dbCfg,
              QStringLiteral("SELECT * FROM CfgChoices WHERE GroupID = %1 AND Include = 1 "
                             "ORDER BY Priority, LongDescr")
                  .arg(g.group)
                  .toLatin1()
                  .constData());
    // Types with Include off are returned as well, so a reader that offers choices has to test
    // Include and Vehicle itself.
    query(qryPropertyTypes, "qryPropertyTypes", dbCfg,
          "SELECT UniqueKey, UPPER(Description) AS Description, Include, Vehicle FROM "
          "CfgPropertyType (READUNCOMMITTED) ORDER BY Description");
    table(tblDISPCOD1, "tblDISPCOD1", dbCAD, "vwtv_OffenseDispoCodes");
    // The casts give the list one element type; without them the compiler could not deduce it from
    // three different pointers.
    for (db::DataSet* list :
         {static_cast<db::DataSet*>(&tblDISPCOD1), static_cast<db::DataSet*>(&tblArrest),
          static_cast<db::DataSet*>(&tblFSS_AFIS)})
        list->SetReadOnly(true);
    // These lists are read-only, so there is no edit for a record lock to protect.
    tblDISPCOD1.SetRecordLocksMake(false);
    tblArrest.SetRecordLocksMake(false);
    tblFSS_AFIS.SetRecordLocksMake(false);

    // Vehicles and vessels share their shape.
    const auto items = [&](TTvMSQuery& q, const char* name, const char* from, const char* order) {
        // The first argument must give the table the alias A, since the select list, the joins and
        // the ORDER BY passed in all use it. Both placeholders are filled by one arg call. CROSS
        // APPLY keeps an item only if the function returns a row for its key, so that function has
        // to answer for items never entered too.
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
    // The link row stores only the charge's key; code, description and statute text are read from
    // Off_Afss each time, so a changed charge shows here after a refresh. A link whose charge is
    // gone stays visible with empty lookups.
    query(tblOffBusChargeXref, "tblOffBusChargeXref", dbOffense,
          "SELECT A.*, C.FSN AS ChargeCodeLookup, C.FSDESC AS ChargeDescLookup,\n"
          "  C.FCICCODEV AS ChargeLookup\n"
          "FROM Off_BusChargeXref A\n"
          "  LEFT OUTER JOIN Off_Afss C ON C.UniqueKey = A.ChargeID\n"
          "WHERE\n"
          "BUSINESSID= :ID");
    // Unlike the business links, a person's charges are sorted by Priority, with the charge number
    // settling ties.
    query(tblOffPerChargeXref, "tblOffPerChargeXref", dbOffense,
          "SELECT Xref.*, Charge.FSN AS ChargeCodeLookup, Charge.FSDESC AS ChargeDescLookup,\n"
          "  Charge.FCICCODEV AS ChargeLookup\n"
          "FROM Off_PerChargeXref Xref\n"
          "  LEFT OUTER JOIN Off_Afss Charge ON Charge.UniqueKey = Xref.ChargeID\n"
          "WHERE\n"
          "  Xref.PERSONID = :ID\n"
          "ORDER BY Xref.Priority, Charge.FSN");
    // Without a further condition this returns the weapon links of all reports. The (1=1) has its
    // own line after WHERE so that it can be replaced. Weapon and feature take two steps: from the
    // link to OFF_WEAPON, then from its ids to the choice texts.
    query(tblOff_WeaponXref, "tblOff_WeaponXref", dbOffense,
          "SELECT A.*, W.WEAPON, W.WEAPONFEATURE1, W.WEAPONDESCR, C1.LongDescr AS WEAPONLOOKUP,\n"
          "  C2.LongDescr AS WEAPONFEATURELOOKUP\n"
          "FROM Off_WeaponXref A\n"
          "  LEFT OUTER JOIN OFF_WEAPON W ON W.UNIQUEKEY = A.WEAPONID\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = W.WEAPON\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C2 ON C2.ChoiceID = W.WEAPONFEATURE1\n"
          "WHERE\n"
          "(1=1)");
    // Links from weapons to persons and to charges share one table, and only LinkType tells them
    // apart: P here, C in the next set. A row written with another letter would show in neither.
    query(tblOffPerWeaponXref, "tblOffPerWeaponXref", dbOffense,
          "SELECT * FROM Off_WeaponXref WHERE (LinkType = 'P') AND (WeaponID = :Weapon)");
    query(tblOffChargeWeaponXref, "tblOffChargeWeaponXref", dbOffense,
          "SELECT * FROM Off_WeaponXref WHERE (LinkType = 'C') AND (WeaponID = :Weapon)");
    query(qryDVSupplementsDetail, "qryDVSupplementsDetail", dbOffense,
          "SELECT * FROM Off_DVSupplement WHERE UniqueKey = :UniqueKey");
    // Names the table that edits are written to. The key comes from a picked row of
    // qryDVSupplements, which is only a joined list, while this set holds the full record.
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
    // Searches over pawned property replace or extend the 1=1 line. The article name comes from
    // the shared property types, so an item without a type is still found, with ARTICLE NULL.
    // Cfg.. with two dots means the default schema of that database.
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
    // Every report: the lookup reads what its list shows.
    tblOffenseLookup.SetFetchOnDemand(true);

    const auto proc = [](TTvMSStoredProc& p, const char* name, TTvSQLDatabase& database,
                         const char* procName) {
        // Only name, connection and procedure name are set here. Parameter values are the caller's
        // task before opening.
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
    // A separate data set from the one before, so each can hold its own list at the same time. The
    // name is written with database and schema, and therefore does not depend on the connection's
    // current database.
    proc(spGetDrugTaskForceRelated, "spGetDrugTaskForceRelated", dbMobileForms,
         "MobileFormsServer.dbo.sptv_GetMFCfgLookupChoicesList");

    source(dtsPropertyFirearmFinish, "dtsPropertyFirearmFinish", tblPropertyFirearmFinish);
    source(dtsPropertyFirearmType, "dtsPropertyFirearmType", tblPropertyFirearmType);
    source(dsDrugTaskForceRelated, "dsDrugTaskForceRelated", spGetDrugTaskForceRelated);
    // The bracketed aliases become the field names, blanks included, so code or grid columns that
    // refer to Charge Number break if the alias changes. The inner join leaves out a link whose
    // charge no longer exists.
    query(qryDVSuppCharges, "qryDVSuppCharges", dbOffense,
          "SELECT S.UniqueKey, C.FSN AS [Charge Number], C.FCICCODEV AS Charge,\n"
          "  C.FSDESC AS Description\n"
          "FROM Off_DVSuppCharge S\n"
          "  INNER JOIN OFF_AFSS C ON C.UniqueKey = S.ChargeFKey\n"
          "WHERE S.DVSupplementFKey = :UniqueKey\n"
          "ORDER BY C.FSN, C.FCICCODEV, C.FSDESC");
    // The counterpart of qryDVSuppCharges: the offense's charges that the supplement does not have
    // yet. Here the supplement's key is :DVSuppUniqueKey, there it is :UniqueKey. After a charge
    // is added or removed both sets need reopening, or it will show in both or in neither.
    // ChargeFKey must not be NULL, because a single NULL in a NOT IN list makes the test fail for
    // every row.
    query(qryDVSuppAddableCharges, "qryDVSuppAddableCharges", dbOffense,
          "SELECT C.UniqueKey, C.FSN AS [Charge Number], C.FCICCODEV AS Charge,\n"
          "  C.FSDESC AS Description\n"
          "FROM OFF_AFSS C\n"
          "WHERE C.OffenseNo = :OffenseNo AND C.UniqueKey NOT IN\n"
          "  (SELECT ChargeFKey FROM Off_DVSuppCharge WHERE DVSupplementFKey = :DVSuppUniqueKey)\n"
          "ORDER BY C.FSN, C.FCICCODEV, C.FSDESC");
    // Returns exactly one row, Y if at least one person, property item, vehicle or vessel of the
    // offense is entered, else N. An offense without items gives N. EXISTS needs only one matching
    // row, so UNION ALL is enough and duplicates do not matter. A new kind of item needs its own
    // branch here, or its entries will not count.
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

    // A person's display name: each part trimmed, joined by single blanks.
    const auto fullName = [](const char* a, std::initializer_list<const char*> parts) {
        // The ISNULL is essential: in SQL Server NULL joined to text gives NULL, so one missing
        // middle name would blank the whole name. For alias A the part LNAME becomes
        // LTRIM(RTRIM(ISNULL(A.LNAME, ''))), and ' Doe ' comes out as DOE. The parts appear in the
        // order given, which differs between callers.
        QStringList trimmed;
        for (const char* part : parts)
            trimmed << QStringLiteral("LTRIM(RTRIM(ISNULL(%1.%2, '')))")
                           .arg(QLatin1String(a), QLatin1String(part));
        return QStringLiteral("UPPER(%1)").arg(trimmed.join(QStringLiteral(" + ' ' + ")));
    };
    // One arg call fills both placeholders with the person's alias. The expression also reads
    // O.Occur_Date, so every statement that uses it must join Offense under the alias O. It passes
    // today's date as well, so the answer for the same person can change between two openings.
    const QString juvenile =
        QStringLiteral("CFG.dbo.fntv_IsJuvenile2(%1.DOB, O.Occur_Date, GetDate(), %1.CODE)");
    // Returns the bytes by value. Callers take constData within the same query call, and the
    // temporary lives until that call ends.
    const auto text = [](const QString& sql) { return sql.toLatin1(); };

    // The two-argument arg fills both placeholders in one pass, so inserted text is not searched
    // for placeholders again. Offense is joined only to supply the date for the juvenile test,
    // with an outer join so that a person without a matching offense remains. The name is built as
    // last name, title, first name, middle name.
    query(tblOFF_PER, "tblOFF_PER", dbOffense,
          text(QStringLiteral(
                   "SELECT A.*, %1 AS Name, CIC.EnteredInCIC,\n"
                   "  C1.LongDescr AS VictimStatusLookup, C2.LongDescr AS ExtentOfInjuryLookup,\n"
                   "  C3.LongDescr AS ResidenceLookup, C4.LongDescr AS VicRelToOffLookup,\n"
                   "  %2 AS IsJuvenile, PT.Description AS PersonDesc\n"
                   "FROM Off_Per A\n"
                   "  LEFT OUTER JOIN Offense O ON O.OffenseNo = A.OffenseNo\n"
                   "  CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(A.UniqueKey) CIC\n"
                   "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = A.VictimStatus\n"
                   "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C2 ON C2.ChoiceID = A.ExtentOfInjury\n"
                   "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C3 ON C3.ChoiceID = A.Residence\n"
                   "  LEFT OUTER JOIN Cfg.dbo.CfgChoices C4 ON C4.ChoiceID = A.VicRelToOff\n"
                   "  LEFT OUTER JOIN Cfg..CfgOffenseReportPersonType PT ON PT.Code = A.CODE\n"
                   // A line of its own, which the vehicle person selection narrows.
                   "WHERE\n"
                   "A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey\n"
                   "ORDER BY A.OFFENSENO, A.CODE")
                   .arg(fullName("A", {"LNAME", "TITLE", "FNAME", "MNAME"}),
                        juvenile.arg(QLatin1String("A"))))
              .constData());
    // The order of the CASE matters. The juvenile test comes first, then an expunged or sealed
    // last name is shown as it is, and only then is a full name built. The mask applies to
    // FULLNAME; the separate name columns come back as stored. The person whose key is in
    // :UniqueKey is left out, and a NULL key leaves out everybody, because a comparison with NULL
    // is never true.
    query(tblOff_PerLookup, "tblOff_PerLookup", dbOffense,
          text(QStringLiteral(
                   "SELECT CASE WHEN %1 = 1 AND :CanViewJuvenileInfo = 0 THEN '[JUVENILE]'\n"
                   "    WHEN P.LNAME IN ('[EXPUNGED]', '[SEALED]') THEN P.LNAME\n"
                   "    ELSE [MNI].[dbo].[fntv_MakeFullName] (P.FNAME, P.MNAME, P.LNAME, "
                   "P.Title) END AS FULLNAME,\n"
                   "  P.LNAME, P.FNAME, P.MNAME, P.OFFENSENO, P.CODE, P.ECSOID, P.OFFENSENOB,\n"
                   "  P.UNIQUEKEY, %1 AS IsJuvenile\n"
                   "FROM Off_Per P\n"
                   "  LEFT OUTER JOIN Offense O ON O.OffenseNo = P.OffenseNo\n"
                   "WHERE\n"
                   "P.OffenseNo = :OffenseNo AND P.CODE IN (&CodeList) AND P.UniqueKey <> "
                   ":UniqueKey")
                   .arg(juvenile.arg(QLatin1String("P"))))
              .constData());
    {
        // The default of 0 is needed, not just tidy. If the parameter stayed NULL, the test = 0
        // would not be true and the CASE would go on to the real name. With 0 juveniles are masked
        // until a caller raises the value.
        db::Param& canView = tblOff_PerLookup.ParamByName(QStringLiteral("CanViewJuvenileInfo"));
        canView.SetDataType(db::FieldType::Integer);
        canView.SetValue(0);
    }
    // The first row stands for "none" in the supplement's pickers.
    const auto involved = [&](TTvMSQuery& q, const char* name, const char* code) {
        // Column names come from the first SELECT and the values match by position, so both halves
        // must change together. Age is taken from the birth date on the day of occurrence, or on
        // the report date when the former is NULL or 0; without a birth date the stored APPROX_AGE
        // is used. Code that saves a choice must treat the key VIRTUAL_UK as no person. NULL names
        // sort first in SQL Server, which puts that row at the top.
        query(q, name, dbOffenseReadOnly,
              text(QStringLiteral(
                       "SELECT 'VIRTUAL_UK' AS UNIQUEKEY, NULL AS APPROX_AGE, NULL AS SEX, "
                       "NULL AS RACE,\n"
                       "  NULL AS BIRTHPLACE, NULL AS IsJuvenile, NULL AS LNAME, NULL AS FNAME, "
                       "NULL AS MNAME\n"
                       "UNION ALL\n"
                       "SELECT P.UNIQUEKEY,\n"
                       "  CASE WHEN P.DOB IS NOT NULL AND P.DOB <> 0 THEN CONVERT(varchar(5),\n"
                       "    CFG.dbo.fntv_AgeOnDate(P.DOB, CASE WHEN O.OCCUR_DATE IS NULL OR "
                       "O.OCCUR_DATE = 0\n"
                       "      THEN O.REP_DATE ELSE O.OCCUR_DATE END)) ELSE P.APPROX_AGE END,\n"
                       "  P.SEX, R.DESCRIPT, M.B_CITY + ' ' + M.B_STATE + ' ' + M.B_NATION,\n"
                       "  %1, P.LNAME, P.FNAME, P.MNAME\n"
                       "FROM Off_Per P\n"
                       "  LEFT OUTER JOIN Offense O ON O.OffenseNo = P.OffenseNo\n"
                       "  LEFT OUTER JOIN CFG..CFGRACE R ON R.RACE = P.RACE\n"
                       "  LEFT OUTER JOIN MNI..MNI M ON M.ECSOID = P.ECSOID\n"
                       "WHERE P.OffenseNo = :OffenseNo AND P.CODE = '%2'\n"
                       "ORDER BY LNAME, FNAME, MNAME")
                       .arg(juvenile.arg(QLatin1String("P")), QLatin1String(code)))
                  .constData());
        q.ParamByName(QStringLiteral("OffenseNo")).SetSize(15);
    };
    // The codes are those the linked-arrest statement spells out as VICTIM and SUSPECT.
    involved(qryVictim, "qryVictim", "V");
    involved(qryOffender, "qryOffender", "S");
    // One statement serves two uses. GetSingleRecord 0 lists all persons of the offense and
    // ignores the key; 1 returns only the person in :UniqueKey. If it is left NULL the first test
    // is not true, so the key still decides. The name runs first, middle, last, title, unlike in
    // tblOFF_PER.
    query(qryOffenseSubjects, "qryOffenseSubjects", dbOffense,
          text(QStringLiteral(
                   "SELECT p.UNIQUEKEY, p.ECSOID, p.LNAME, p.FNAME, p.MNAME, p.TITLE, "
                   "p.CODE AS PERSONTYPE,\n"
                   "  t.Description AS PersonDesc, p.DOB, p.APPROX_AGE, p.RACE, p.SEX, p.HEIGHT, "
                   "p.WEIGHT,\n"
                   "  p.HAIR, p.EYES, p.SSN, p.ETHNICITY, p.BIRTHPLACE, p.NATION, %1 AS FULLNAME\n"
                   "FROM Off_Per p (READUNCOMMITTED)\n"
                   "  LEFT OUTER JOIN Cfg..CfgOffenseReportPersonType t ON t.Code = p.CODE\n"
                   "WHERE OffenseNo = :OffenseNo AND ((:GetSingleRecord = 0) OR (p.UniqueKey = "
                   ":UniqueKey))\n"
                   "ORDER BY IsNull(LName, ''), IsNull(FName, ''), ECSOID")
                   .arg(fullName("p", {"FNAME", "MNAME", "LNAME", "TITLE"})))
              .constData());
    qryOffenseSubjects.SetReadOnly(true);
    // The type is set by hand because the statement compares this parameter only with a literal,
    // not with a column that would suggest one.
    qryOffenseSubjects.ParamByName(QStringLiteral("GetSingleRecord"))
        .SetDataType(db::FieldType::Integer);
    // Off_Per is joined twice, as V for the victim and S for the offender, each with its own
    // juvenile test. The outer joins keep a supplement in the list when one of them has not been
    // picked yet.
    query(qryDVSupplements, "qryDVSupplements", dbOffenseReadOnly,
          text(QStringLiteral(
                   "SELECT D.UniqueKey, V.LNAME AS VLNAME, V.FNAME AS VFNAME, V.MNAME AS VMNAME,\n"
                   "  S.LNAME AS SLNAME, S.FNAME AS SFNAME, S.MNAME AS SMNAME,\n"
                   "  %1 AS VIsJuvenile, %2 AS SIsJuvenile\n"
                   "FROM Off_DVSupplement D\n"
                   "  LEFT OUTER JOIN Off_Per V ON V.UniqueKey = D.VictimFKey\n"
                   "  LEFT OUTER JOIN Off_Per S ON S.UniqueKey = D.OffenderFKey\n"
                   "  LEFT OUTER JOIN Offense O ON O.OffenseNo = D.OffenseNo\n"
                   "WHERE D.OffenseNo = :OffenseNo\n"
                   "ORDER BY VLNAME, VFNAME, VMNAME, SLNAME, SFNAME, SMNAME")
                   .arg(juvenile.arg(QLatin1String("V")), juvenile.arg(QLatin1String("S"))))
              .constData());
    qryDVSupplementsDetail.ParamByName(QStringLiteral("UniqueKey")).SetSize(15);
    qryDVSuppCharges.ParamByName(QStringLiteral("UniqueKey")).SetSize(22);
    tblOFFENSE.ParamByName(QStringLiteral("OffenseNo")).SetSize(17);

    // CfgArrType is joined three times, once for each group it holds: T1 for the usual types, T3
    // for types when OTTIC is 1, and T2 for the status. The group test stands in ON, not in WHERE,
    // so an arrest without a match stays listed. The bond follows LJBONDFLAG: 1 shows JUDBOND as
    // Judicial, 0 shows LEOBOND as LEO, and any other value, NULL included, shows 0 and no type.
    // An unlisted person code appears as the code itself.
    query(
        qryLinkedArrestReports, "qryLinkedArrestReports", dbOffense,
        "SELECT A.ReportDate AS [Report Date],\n"
        "  CASE WHEN A.OTTIC = 1 THEN T3.LongDescription ELSE T1.LongDescription END AS [Type],\n"
        "  A.ArrestType AS [TypeCode],\n"
        "  CASE WHEN Arrest.dbo.fntv_GetBasePaperType(A.ArrestType) IN ('A', 'N') THEN ''\n"
        "    ELSE UPPER(T2.LongDescription) END AS [Status],\n"
        "  A.WARSTATUS AS [StatusCode],\n"
        "  CASE P.CODE WHEN 'V' THEN 'VICTIM' WHEN 'C' THEN 'COMPLAINANT' WHEN 'S' THEN 'SUSPECT'\n"
        "    WHEN 'RP' THEN 'REPORTING PERSON' WHEN 'WA' THEN 'WITNESS' WHEN 'WB' THEN 'WITNESS'\n"
        "    WHEN 'WC' THEN 'WITNESS' WHEN 'O' THEN 'OWNER' WHEN 'MP' THEN 'MISSING PERSON'\n"
        "    WHEN 'R' THEN 'RUNAWAY' WHEN 'OP' THEN 'OTHER PERSON' WHEN 'RE' THEN 'RESPONDENT'\n"
        "    WHEN 'PL' THEN 'PLAINTIFF' WHEN 'I' THEN 'INVESTIGATOR ASSIGNED'\n"
        "    WHEN 'OL' THEN 'LEO(OTHER)' WHEN 'DF' THEN 'DEFENDENT' WHEN 'SO' THEN 'OTHER "
        "SUSPECT'\n"
        "    ELSE P.CODE END AS [Involvement],\n"
        "  A.ArrestNo AS [Arrest Number], A.OffenseNo AS [Offense Number],\n"
        "  A.CourtCaseNo AS [Court Case Number], A.RepOffName AS [Officer],\n"
        "  CONVERT(money, CASE A.LJBONDFLAG WHEN 1 THEN A.JUDBOND WHEN 0 THEN A.LEOBOND ELSE 0 "
        "END)\n"
        "    AS [Bond Total],\n"
        "  CASE A.LJBONDFLAG WHEN 1 THEN 'Judicial' WHEN 0 THEN 'LEO' ELSE '' END AS [Bond Type]\n"
        "FROM Arrest..vwtv_Arr_Per P\n"
        "  INNER JOIN Arrest..Arrest A ON A.UniqueKey = P.ArrestReportUniqueFKey\n"
        "  LEFT OUTER JOIN Arrest..CfgArrType T1 ON T1.GroupID = 1 AND T1.ArrestType = "
        "A.ArrestType\n"
        "  LEFT OUTER JOIN Arrest..CfgArrType T2 ON T2.GroupID = 2 AND T2.WarStatus = "
        "A.WARSTATUS\n"
        "  LEFT OUTER JOIN Arrest..CfgArrType T3 ON T3.GroupID = 3 AND T3.ArrestType = "
        "A.ArrestType\n"
        "WHERE P.OffenseReportPersonUniqueFKey = :UniqueKey\n"
        "ORDER BY A.ArrestNo");
    qryLinkedArrestReports.SetReadOnly(true);

    // Events run from oldest to newest for one report key. The outer joins keep an event whose
    // category or user is no longer on file.
    query(qryCICHistory, "qryCICHistory", dbRMS,
          "SELECT C.EventDateTime, C.Comments, C.UniqueKey, C.ReportFKey, C.NICNumber,\n"
          "  C.ItemCategory, C.ItemDescription, CH.LongDescr AS EventCategoryName,\n"
          "  E.Name AS UserFullName\n"
          "FROM CIC_Entry C WITH (NOLOCK)\n"
          "  LEFT OUTER JOIN Cfg.dbo.CfgChoices CH ON CH.ChoiceID = C.EventCategory\n"
          "  LEFT OUTER JOIN EMPMAST.dbo.EmpMast E ON E.PerNo = C.USERPERNO\n"
          "WHERE C.ReportFKey = :ReportFKey\n"
          "ORDER BY C.EventDateTime");
    // A NULL and an empty marker count alike, through ISNULL. With the marker [SEALED], for
    // example, the last name reads [SEALED] and the first name, middle name and title are NULL;
    // without one all four come from the person. The newest report is first.
    query(
        qrySRR, "qrySRR", dbRMS,
        // An expunged or sealed subject shows only the report's marker.
        "SELECT SRR.UniqueKey, SRR.ReportDateTime,\n"
        "  CASE WHEN ISNULL(SRR.SubjectSealMarker, '') <> '' THEN SRR.SubjectSealMarker\n"
        "    ELSE P.LName END AS SubjectLName,\n"
        "  CASE WHEN ISNULL(SRR.SubjectSealMarker, '') <> '' THEN NULL ELSE P.FName END\n"
        "    AS SubjectFName,\n"
        "  CASE WHEN ISNULL(SRR.SubjectSealMarker, '') <> '' THEN NULL ELSE P.MName END\n"
        "    AS SubjectMName,\n"
        "  CASE WHEN ISNULL(SRR.SubjectSealMarker, '') <> '' THEN NULL ELSE P.Title END\n"
        "    AS SubjectTitle,\n"
        "  SRR.Finished, SRR.Approved, SRR.RptOfficerName\n"
        "FROM SRR_SubjectResistance SRR\n"
        "  LEFT OUTER JOIN Offense..Off_Per P ON P.UniqueKey = SRR.OffenseReportPersonUniqueFKey\n"
        "WHERE SRR.OffenseReportUniqueFKey = :OffenseReportUniqueFKey\n"
        "ORDER BY ReportDateTime Desc");
    qrySRR.SetReadOnly(true);

    // A master person's or business's vehicles, the newest link first.
    const auto vehicles = [&](db::Query& q, const char* name, const char* owner) {
        // The owner text supplies both the joins and the WHERE, and must call the link table L,
        // because the closing ORDER BY sorts by L.CreatedDate, the date of the link and not of the
        // vehicle. These are plain db::Query objects, so they are set up here and not through the
        // query helper.
        q.setObjectName(QString::fromLatin1(name));
        q.SetConnection(&dbRMS);
        q.SetSQL(QStringLiteral(
                     "SELECT V.UniqueKey, V.MVINo, V.VIN, V.Make, V.Model, V.[Year], "
                     "V.VehicleType,\n"
                     "  V.BodyStyle, V.BodyTypeCategory, V.Doors, V.Condition, V.SpecialFunction,\n"
                     "  V.RegistrationTag, V.RegistrationDecal, V.RegistrationExpiration,\n"
                     "  V.RegistrationState, V.RegistrationIsPermanent, V.CreatedDate, V.Value,\n"
                     "  V.OtherDescription\n"
                     "FROM MasterIndexes.Vehicle V\n"
                     "%1\n"
                     "ORDER BY L.CreatedDate DESC")
                     .arg(QLatin1String(owner)));
        q.SetReadOnly(true);
    };
    // The caller passes the person's ECSOID number; the link table stores the master record's
    // unique key, so the MNI join translates one into the other. The business query does the same
    // through MBI with ECSOBID.
    vehicles(qryPersonVehicles, "qryPersonVehicles",
             "  INNER JOIN MasterIndexes.VehiclePerson L ON L.VehicleKey = V.UniqueKey\n"
             "  INNER JOIN MNI.dbo.MNI ON MNI.UniqueKey = L.PersonKey\n"
             "WHERE MNI.ECSOID = :MNINo");
    vehicles(qryBusinessVehicles, "qryBusinessVehicles",
             "  INNER JOIN MasterIndexes.VehicleBusiness L ON L.VehicleKey = V.UniqueKey\n"
             "  INNER JOIN MBI.dbo.MBI ON MBI.UniqueKey = L.BusinessKey\n"
             "WHERE MBI.ECSOBID = :MBINo");

    // Calls not yet made into reports; the call-history import sets the macros.
    query(qryCallHist, "qryCallHist", dbCAD,
          "SELECT C.UniqueKey, C.OffenseNo, C.IncidentNo, C.OfficerCallNo, C.ReceivedDate,\n"
          "  C.ReceivedTime, C.OccurStreetName, C.OccurHouseNumber, C.OccurStreetDirection,\n"
          "  C.OccurAptLotNumber, C.OccurCity, C.OccurGeoArea, C.OccurGeoLawSub1,\n"
          "  C.OccurGeoLawSub2, C.OccurGeoLawSub3\n"
          "FROM dbo.fntv_GetOffenseCallHistory(&FromReceivedDate, &ToReceivedDate, "
          "&OfficerPerNo,\n"
          "    &IncidentNo, &OffenseNo) C\n"
          "  LEFT OUTER JOIN Offense.dbo.Offense O ON O.OffenseNo = C.OffenseNo\n"
          "WHERE O.OffenseNo IS NULL\n"
          "ORDER BY YEAR(ReceivedDate) DESC, C.OffenseNo DESC");
    // Macros are put into the statement as text, so the word NULL makes a valid call of the
    // function before any search is set. A value that replaces it must be a complete SQL literal,
    // with quotes where it is text. The loop has to name each macro of the statement; one left out
    // would leave a gap between the commas.
    for (const char* macro :
         {"FromReceivedDate", "ToReceivedDate", "OfficerPerNo", "IncidentNo", "OffenseNo"})
        qryCallHist.MacroByName(QString::fromLatin1(macro)).SetValue(QStringLiteral("NULL"));
    qryCallHist.SetReadOnly(true);
    qryCallHist.SetRecordLocksMake(false);

    // A hit names the property row it was found for; checking the row again
    // adds no second hit with the same text.
    sqlAddPawnHit.setObjectName(QStringLiteral("sqlAddPawnHit"));
    sqlAddPawnHit.SetConnection(&dbPawn);
    // A SELECT without FROM yields one row when its WHERE holds and none otherwise, so the check
    // and the insert are a single statement, and an existing hit simply adds nothing. OffPropKey
    // has to be filled: NULL equals nothing, so hits without a key would be added again on every
    // check.
    sqlAddPawnHit.SetSQL(QStringLiteral(
        "INSERT INTO Pawn_Hit ([DATE], [TIME], DESCRIPT, HITTEXT, UNIQUEKEY, OffPropKey)\n"
        "SELECT :Date, :Time, :Descript, :HitText, :UniqueKey, :OffPropKey\n"
        "WHERE NOT EXISTS (SELECT 1 FROM Pawn_Hit WHERE OffPropKey = :OffPropKey AND HITTEXT = "
        ":HitText)"));
    // Parameters of a SELECT list are not tied to a column the way VALUES would tie them, so the
    // date and the long text get their types here.
    sqlAddPawnHit.ParamByName(QStringLiteral("Date")).SetDataType(db::FieldType::DateTime);
    sqlAddPawnHit.ParamByName(QStringLiteral("HitText")).SetDataType(db::FieldType::Memo);

    table(tblCfgOff, "tblCfgOff", dbMobile, "CFGMobile");
    // The evidence lists live in another database and are reached through dbCfg by their full
    // name, so that login needs rights there as well. Default is a reserved word in SQL Server and
    // needs its brackets.
    query(qryEvpAnalysisStatus, "qryEvpAnalysisStatus", dbCfg,
          "SELECT UniqueKey, Description, Include, [Default] FROM Evidence..CFG_AnalysisStatus");
    query(qryEvpAnalysisType, "qryEvpAnalysisType", dbCfg,
          "SELECT UniqueKey, Description, Include FROM Evidence..CFG_AnalysisType");
    // Inner joins mean that a primary agency without a mapped system gives no row at all, and one
    // with several gives several. Readers must test for an empty result before reading
    // Description.
    query(qryAgencyUCRSystem, "qryAgencyUCRSystem", dbCfg,
          "SELECT S.Description\n"
          "FROM CFGAGNCY A\n"
          "  INNER JOIN CfgAgencyUCRSystemMap M ON M.FK_Agency = A.UNIQUEKEY\n"
          "  INNER JOIN CfgUCRSystem S ON S.UniqueKey = M.FK_UCRSystem\n"
          "WHERE A.[Primary] = 1");

    // Filled by the evidence editors; open for the whole run.
    const struct {
        db::VirtualTable& table;
        const char* name;
        std::initializer_list<std::tuple<const char*, db::FieldType, int>> fields;
    } memoryTables[] = {{vtEvidencePersons,
                         "vtEvidencePersons",
                         {{"PersonType", db::FieldType::String, 2},
                          {"PersonDesc", db::FieldType::String, 25},
                          {"MNINo", db::FieldType::String, 15},
                          {"Name", db::FieldType::String, 50},
                          {"FK_PersonKey", db::FieldType::String, 22},
                          {"Locked", db::FieldType::Boolean, 0},
                          {"UniqueKey", db::FieldType::String, 22}}},
                        {vtEvidenceTasks,
                         "vtEvidenceTasks",
                         {{"TypeID", db::FieldType::String, 22},
                          {"Description", db::FieldType::String, 150},
                          {"StatusID", db::FieldType::String, 22},
                          {"Effective", db::FieldType::DateTime, 0},
                          {"Performer", db::FieldType::String, 15},
                          {"PerformerName", db::FieldType::String, 40},
                          {"PerformerUnit", db::FieldType::String, 40},
                          {"Notes", db::FieldType::Memo, 0},
                          {"Created", db::FieldType::DateTime, 0},
                          {"CreatedBy", db::FieldType::String, 15},
                          {"Modified", db::FieldType::DateTime, 0},
                          {"ModifiedBy", db::FieldType::String, 15},
                          {"CreaterUser", db::FieldType::String, 20},
                          {"ModifierUser", db::FieldType::String, 20}}}};
    // The fields must be added before Open, because an in-memory table has no server to take its
    // structure from. Size counts only for the strings; the Boolean, DateTime and Memo fields pass
    // 0.
    for (const auto& m : memoryTables) {
        m.table.setObjectName(QString::fromLatin1(m.name));
        for (const auto& [fieldName, type, size] : m.fields)
            m.table.AddField(QString::fromLatin1(fieldName), type, size);
        m.table.Open();
    }

    // Each source only points at its data set. Both are members of this module, so they live
    // equally long and no source is left pointing at a deleted set.
    source(dtsOFF_PER, "dtsOFF_PER", tblOFF_PER);
    source(dsOffenseSubjects, "dsOffenseSubjects", qryOffenseSubjects);
    source(dsLinkedArrestReports, "dsLinkedArrestReports", qryLinkedArrestReports);
    source(dsSRR, "dsSRR", qrySRR);
    source(dtsPersonVehicles, "dtsPersonVehicles", qryPersonVehicles);
    source(dtsBusinessVehicles, "dtsBusinessVehicles", qryBusinessVehicles);
    source(dsEvidencePersons, "dsEvidencePersons", vtEvidencePersons);
    source(dsEvidenceTasks, "dsEvidenceTasks", vtEvidenceTasks);
    source(dtsFSS_AFIS, "dtsFSS_AFIS", tblFSS_AFIS);
    source(dtsVictim, "dtsVictim", qryVictim);
    source(dtsOffender, "dtsOffender", qryOffender);
    source(dtsInjuries, "dtsInjuries", qryInjuries);
    source(dtsMedicalStatuses, "dtsMedicalStatuses", qryMedicalStatuses);
    source(dtsRelations, "dtsRelations", qryRelations);
    source(dtsStatementofRights, "dtsStatementofRights", qryStatementofRights);
}

// Sets the module's switches from the ini file and opens what has to be ready from the start. It
// runs inside the constructor, so a database that cannot be opened shows up while the module is
// being created.
void TdtmOffense::DataModuleCreate() {
    const bool desktop = !TvConfigInfo.IsMobile();
    const core::IniFile ini = os::ReadIniFile(TvConfigInfo.TervalaIni());
    const QString modules = QStringLiteral("Modules");
    // The default depends on the platform: without an entry, CAD and address validation are on for
    // a desktop and off for a mobile unit. The automatic offense number is on for both. An entry
    // in the file wins over these defaults.
    FUseCad = ini.ReadBool(modules, QStringLiteral("CAD"), desktop);
    FUseGeoValidation = ini.ReadBool(modules, QStringLiteral("GeoValidation"), desktop);
    FAutoOffenseNo = ini.ReadBool(modules, QStringLiteral("AutoOffenseNoWithoutCAD"), true);
    FInitialized = false;
    FUcrOverride = false;
    // On a mobile unit the log stays closed, so code that adds entries has to check that it is
    // active.
    if (desktop) tblOff_Log.Open();

    // This table belongs to the MastCfg module and is shared. It is opened only if needed and is
    // left open, and Locate moves its current record to the primary agency for everyone else who
    // reads it.
    TTvMSTable& agencies = MastCfg().tblCFGAGNCY;
    if (!agencies.Active()) agencies.Open();
    // If no primary agency is found, the && skips the field read, which would otherwise take the
    // value of whatever record is current, and bUseNIBRS becomes false.
    bUseNIBRS = agencies.Locate(QStringLiteral("PRIMARY"), true) &&
                agencies.FieldByName(QStringLiteral("UseNIBRS")).AsBoolean();

    UseMNI = ReadUseMNI(TvConfigInfo.TervalaIni(), modules, umYes);
}

// Reads both vessel switches from the mobile forms database. The constructor does not set them, so
// code that shows vessels or their charges should rely on them only after this call. The agency
// name plays no part in the result.
void TdtmOffense::SetMobileFormsValuesAfterLogin(const QString& /*AgencyName*/) {
    const TSectionOptions options = ReadSectionOptions(dbMobileForms);
    FShowVesselOffenses = options.vesselCharges;
    FShowVessels = options.vessels;
}
