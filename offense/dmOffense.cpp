#include "offense/dmOffense.h"

#include "foundation/dmMastCfg.h"
#include "platform/os/Paths.h"

QPointer<TdtmOffense> dtmOffense;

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
    DataModuleCreate();
}

void TdtmOffense::DeclareDataSets() {
    // A statement of several lines keeps them: the search frame and the
    // filter routines edit the line after "WHERE".
    const auto query = [](TTvMSQuery& q, const char* name, TTvSQLDatabase& database,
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
