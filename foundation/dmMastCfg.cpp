/*
 * Binds the shared configuration tables and answers questions from them: agency details, shared
 * settings, next numbers, the logo, phone and report number formats. MastCfg creates the module on
 * first use; its constructor sets up connections, then datasets, then lookups, and only then runs
 * CreateSteps, which already reads the database. The default area code and the area names live in
 * unit variables, filled by CreateSteps and cleared with the module, and free functions such as
 * FormatPhoneNumber read them. Error handling differs: some routines answer a marker text or show
 * a dialog, others let exceptions through.
 */
#include "foundation/dmMastCfg.h"

#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "foundation/utTvUtils.h"

#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Format.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/IniFile.h"
#include "platform/db/datasets/Query.h"
#include "platform/os/Paths.h"

#include <QCoreApplication>
#include <QLineEdit>

// qryPropertyBeforePost stamps its rows with this answer, and GetAgencyInfo uses the next hook's
// answer to pick the agency on a desktop.
core::Hook<QString()> MastCfgLoggedInPerNo("MastCfgLoggedInPerNo");
core::Hook<QString()> MastCfgUserPrimaryAgency("MastCfgUserPrimaryAgency");

QPointer<TdtmMastCfg> dtmMastCfg;

namespace {

// Returned in place of a number whenever GetNextNumber fails, so a caller has to compare with it
// before using the result.
const QString NoNumber = QStringLiteral("ERRORERRORERROR");
const QString NoAgencyInfo = QStringLiteral("XXXX");

// Filled by CreateSteps and read by FormatPhoneNumber; empty before a module exists and on a
// mobile machine.
QString defaultAreaCode;
TGeoAreaNames geoAreaNames;

void NewUniqueKey(db::DataSet& dataSet) {
    dataSet.FieldByName(QStringLiteral("UniqueKey")).SetAsString(CreateUniqueKey());
}

// Works for the select, update and insert statements alike, because all three name their key
// parameters the same way.
void SetSharedIniKey(db::SqlDataSet& query, const QString& group, const QString& id) {
    query.ParamByName(QStringLiteral("VariableGroup")).SetValue(group);
    query.ParamByName(QStringLiteral("VariableId")).SetValue(id);
}

// Calculated-field handler of both employee datasets; CALLNOTRIM is worked out from CALLNO for the
// row at hand and is not stored.
void CallNoTrim(db::DataSet& dataSet) {
    dataSet.FieldByName(QStringLiteral("CALLNOTRIM"))
        .SetAsString(dataSet.FieldByName(QStringLiteral("CALLNO")).AsString().trimmed());
}

// The filter language's quoted literal.
QString FilterLiteral(const QString& value) {
    // A'B becomes 'A''B'; without the doubling the inner quote would end the literal early.
    return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Gives the dataset its filter back however the caller leaves.
class FilterGuard {
public:
    // Holds a reference, so the dataset has to outlive the guard. Create it before the first
    // change to the filter: what it saves here is what comes back.
    explicit FilterGuard(db::DataSet& dataSet)
        : dataSet_(dataSet), filter_(dataSet.Filter()), filtered_(dataSet.Filtered()) {}
    // The filter is switched off while its text is replaced, so the old text takes effect only if
    // it was on before. Exceptions stop here because one leaving a destructor ends the program.
    ~FilterGuard() {
        try {
            dataSet_.SetFiltered(false);
            dataSet_.SetFilter(filter_);
            dataSet_.SetFiltered(filtered_);
        } catch (const std::exception&) {
            // A filter that applied before applies again; nothing else can fail here.
        }
    }
    FilterGuard(const FilterGuard&) = delete;
    FilterGuard& operator=(const FilterGuard&) = delete;

private:
    db::DataSet& dataSet_;
    QString filter_;
    bool filtered_;
};

}  // namespace

TdtmMastCfg::TdtmMastCfg(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmMastCfg"));
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    const struct {
        TTvSQLDatabase& database;
        const char* name;
        const char* program;
    } databases[] = {{dbCFG, "dbCFG", "CFG"},
                     {dbCAD, "dbCAD", "CAD"},
                     {dbCADMain, "dbCADMain", "CAD"},
                     {dbEmpMast, "dbEmpMast", "EMPMAST"},
                     {dbMCT_WEB, "dbMCT_WEB", "MCT_WEB"},
                     {dbOffense, "dbOffense", "OFFENSE"}};
    for (const auto& d : databases) {
        d.database.setObjectName(QString::fromLatin1(d.name));
        d.database.SetTvConfigInfo(&TvConfigInfo);
        d.database.SetProgramName(QString::fromLatin1(d.program));
    }
    DeclareDataSets();
    DeclareFbiLookups();
    dtsCFGSTATE.setObjectName(QStringLiteral("dtsCFGSTATE"));
    dtsCFGSTATE.SetDataSet(&tblCFGSTATE);
    dtsqryCADGEO.setObjectName(QStringLiteral("dtsqryCADGEO"));
    dtsqryCADGEO.SetDataSet(&qryCADGEO);
    dtsCADGEO.setObjectName(QStringLiteral("dtsCADGEO"));
    dtsCADGEO.SetDataSet(&tblCADGEO);
    CreateSteps();
}

TdtmMastCfg::~TdtmMastCfg() {
    // The QPointer is cleared by ~QObject, which runs after this body, so the test still sees the
    // instance. Destroying a second module leaves the shared values alone.
    if (dtmMastCfg == this) {
        defaultAreaCode.clear();
        geoAreaNames = {};
    }
}

void TdtmMastCfg::DeclareDataSets() {
    // Without a key: read-only lists, views, procedures and the statements
    // that only run.
    enum Key { NoKey, NewKey };
    const auto table = [](TTvMSTable& t, const char* name, const char* tableName,
                          TTvSQLDatabase& database, Key key) {
        t.setObjectName(QString::fromLatin1(name));
        t.SetConnection(&database);
        t.SetTableName(QString::fromLatin1(tableName));
        if (key == NewKey) t.AfterInsert = NewUniqueKey;
        t.Loaded();
    };
    const auto query = [](TTvMSQuery& q, const char* name, const char* sql,
                          TTvSQLDatabase& database, Key key) {
        q.setObjectName(QString::fromLatin1(name));
        q.SetConnection(&database);
        q.SetSQL(QString::fromLatin1(sql));
        if (key == NewKey) q.AfterInsert = NewUniqueKey;
        q.Loaded();
    };
    const auto proc = [](TTvMSStoredProc& p, const char* name, const char* procName,
                         TTvSQLDatabase& database) {
        p.setObjectName(QString::fromLatin1(name));
        p.SetConnection(&database);
        p.SetStoredProcName(QString::fromLatin1(procName));
        p.Loaded();
    };

    table(tblCFGRACE, "tblCFGRACE", "CFGRACE", dbCFG, NewKey);
    table(tblCFGGEND, "tblCFGGEND", "CFGGEND", dbCFG, NewKey);
    table(tblCFGUNIT, "tblCFGUNIT", "CFGUNIT", dbCFG, NewKey);
    table(tblCFGAGNCY, "tblCFGAGNCY", "CFGAGNCY", dbCFG, NewKey);
    table(tblCFGGNXTN, "tblCFGGNXTN", "CFGGNXTN", dbCFG, NewKey);
    // The WHERE on A drops logos without an agency, so the LEFT JOIN acts like an inner join and
    // only the primary agency's logos are read.
    query(tblCFGLOGO, "tblCFGLOGO",
          "SELECT L.* FROM CFGLOGO L LEFT JOIN CFGAGNCY A ON L.AGENCY = A.UNIQUEKEY WHERE "
          "A.\"PRIMARY\" = 1",
          dbCFG, NewKey);
    table(tblCADGEO, "tblCADGEO", "CADGEO", dbCADMain, NoKey);
    tblCADGEO.SetReadOnly(true);
    tblCADGEO.SetRecordLocksMake(false);
    table(tblCFG_CAD, "tblCFG_CAD", "vwtv_CfgGeoAreaNames", dbCAD, NoKey);
    table(tblCFGRANK, "tblCFGRANK", "CFGRANK", dbCFG, NewKey);
    table(tblCFGPUNIT, "tblCFGPUNIT", "CFGPUNIT", dbCFG, NewKey);
    table(tblCFGPOSIT, "tblCFGPOSIT", "CFGPOSIT", dbCFG, NewKey);
    table(tblAREACODE, "tblAREACODE", "AREACODE", dbCFG, NewKey);
    table(tblCFGINTEL, "tblCFGINTEL", "CFGINTEL", dbCFG, NewKey);
    table(tblCFGHAIR, "tblCFGHAIR", "CFGHAIR", dbCFG, NewKey);
    table(tblCFGEYES, "tblCFGEYES", "CFGEYES", dbCFG, NewKey);
    table(tblGANGCFG, "tblGANGCFG", "GANGCFG", dbCFG, NewKey);
    table(tblCFGSTATE, "tblCFGSTATE", "CFGSTATE", dbCFG, NewKey);
    table(tblNCICCode, "tblNCICCode", "NCICCODE", dbCFG, NewKey);
    table(tblVehClr, "tblVehClr", "VEHCLR", dbCFG, NewKey);
    table(tblVehStyle, "tblVehStyle", "VEHSTYLE", dbCFG, NewKey);
    table(tblEmpMast, "tblEmpMast", "EMPMAST", dbEmpMast, NewKey);
    table(tblPAGE_GTW, "tblPAGE_GTW", "PAGE_GTW", dbMCT_WEB, NewKey);
    table(tblPAGE_TXQ, "tblPAGE_TXQ", "PAGE_TXQ", dbMCT_WEB, NewKey);
    table(tblCFG_PGEO, "tblCFG_PGEO", "CFG_PGEO", dbCAD, NewKey);
    table(tblCfgChoices, "tblCfgChoices", "CfgChoices", dbCFG, NewKey);
    query(qryConfig, "qryConfig", "SELECT * FROM CFGAGNCY WHERE [PRIMARY] = 1", dbCFG, NoKey);
    table(tblNextNumber, "tblNextNumber", "CfgNextNumber", dbCFG, NewKey);
    table(tblCFGRACE_FBI, "tblCFGRACE_FBI", "CFGRACE_FBI", dbCFG, NewKey);
    table(tblCFGHAIR_FBI, "tblCFGHAIR_FBI", "CFGHAIR_FBI", dbCFG, NewKey);
    table(tblCFGEYES_FBI, "tblCFGEYES_FBI", "CFGEYES_FBI", dbCFG, NewKey);
    table(tblCFGGEND_FBI, "tblCFGGEND_FBI", "CFGGEND_FBI", dbCFG, NewKey);
    query(qryCADGEO, "qryCADGEO", "SELECT * FROM CADGEO ORDER BY STREET", dbCAD, NoKey);
    query(qryGetOrgFromOrg_Abbrev, "qryGetOrgFromOrg_Abbrev",
          "SELECT ORG FROM CFGAGNCY WHERE ORG_ABBREV = :ORG_ABBREV", dbCFG, NoKey);
    query(qryCfgServer, "qryCfgServer", "SELECT * FROM CfgServer WHERE ServerKey = :ServerKey",
          dbCFG, NoKey);
    table(tblCFGServer, "tblCFGServer", "CfgServer", dbCFG, NewKey);
    table(tblCfgApp, "tblCfgApp", "CfgAGNCYAPP", dbCFG, NewKey);
    query(qryIBRSCfg, "qryIBRSCfg", "SELECT * FROM CFGIBRS", dbCFG, NoKey);
    query(qryCfgGEND, "qryCfgGEND", "SELECT * FROM CFGGEND ORDER BY CODE", dbCFG, NewKey);
    table(tblIBRSXRef, "tblIBRSXRef", "CFGIBRS", dbCFG, NewKey);
    query(qryIsNIBRS, "qryIsNIBRS", "SELECT UseNIBRS FROM CFGAGNCY WHERE [PRIMARY] = 1", dbCFG,
          NoKey);
    query(qryCFGRace, "qryCFGRace", "SELECT * FROM CFGRACE ORDER BY CODE", dbCFG, NewKey);
    query(qrySharedIni, "qrySharedIni",
          "SELECT VariableValue FROM SHAREDINI WHERE VariableGroup = :VariableGroup AND "
          "VariableId = :VariableId",
          dbCFG, NoKey);
    // Group and id are set to the very values they are matched on, so only VariableValue changes.
    query(qryUpdateSharedIni, "qryUpdateSharedIni",
          "UPDATE SharedIni SET VariableGroup = :VariableGroup, VariableId = :VariableId, "
          "VariableValue = :VariableValue WHERE VariableGroup = :VariableGroup AND VariableId = "
          ":VariableId",
          dbCFG, NoKey);
    // This runs as a plain statement, not as an insert through a dataset, so NewUniqueKey does not
    // apply and a server function makes the key.
    query(qryInsertSharedIni, "qryInsertSharedIni",
          "INSERT INTO SharedIni (VariableGroup, VariableId, VariableValue,UniqueKey) VALUES "
          "(:VariableGroup, :VariableId, :VariableValue, tvadmin.dbo.fntv_GetUniqueID(NEWID()))",
          dbCFG, NoKey);
    query(qryCFGLOGOList, "qryCFGLOGOList", "SELECT * FROM CFGLOGO WHERE AGENCY = :CurrentAgency",
          dbCFG, NewKey);
    query(qryEmpMast, "qryEmpMast",
          "SELECT UNIQUEKEY, NAME, CALLNO, UNIT, PERNO, HIDE, LNAME, FNAME, MNAME, AGENCY, TITLE, "
          "ISAPPARATUS FROM EMPMAST",
          dbEmpMast, NoKey);
    query(qryCfgCourt, "qryCfgCourt",
          "SELECT UniqueKey, CourtDesc, CourtCode, Include FROM CfgCourtTypes", dbCFG, NoKey);
    query(qryCfgSolvabilityCheck, "qryCfgSolvabilityCheck",
          "SELECT * FROM CfgSolvabilityQuestions WHERE Include = 1 ORDER BY Priority", dbOffense,
          NoKey);
    table(tblCfgSolvabilityQuestions, "tblCfgSolvabilityQuestions", "CfgSolvabilityQuestions",
          dbOffense, NewKey);
    query(qryCfgSolvabilityRecommendations, "qryCfgSolvabilityRecommendations",
          "SELECT * FROM CfgSolvabilityRecommendations", dbOffense, NewKey);
    query(qryCfgCaseRoles, "qryCfgCaseRoles",
          "SELECT * FROM CfgCaseRoles WHERE ChoiceID <> 111001 ORDER BY Include DESC, Priority, "
          "Description",
          dbOffense, NoKey);
    table(tblCFGDivisions, "tblCFGDivisions", "CFGDIVISIONS", dbCFG, NewKey);
    // InUseByEmployee is 'In Use' when an employee who is not hidden has the same agency and unit.
    // READUNCOMMITTED keeps the check from waiting for locks on EMPMAST, at the price of seeing
    // uncommitted rows.
    query(qryCFGUnits, "qryCFGUnits",
          "SELECT U.ORG_UNIT, U.GEO_PRIMARY_AREA, U.ORG_ABBREV, U.ARCHIVE, U.UNIQUEKEY,\n"
          "  CASE WHEN EXISTS (SELECT 1 FROM EMPMAST.DBO.EMPMAST E WITH (READUNCOMMITTED)\n"
          "    WHERE E.HIDE = 0 AND E.AGENCY = U.ORG_ABBREV AND E.UNIT = U.ORG_UNIT)\n"
          "  THEN 'In Use' ELSE '' END AS InUseByEmployee\n"
          "FROM CFGUNIT U",
          dbCFG, NewKey);
    query(qryCfgSRR, "qryCfgSRR", "SELECT * FROM CfgSRR", dbCFG, NoKey);
    query(qryOffSectionCfg, "qryOffSectionCfg",
          "SELECT * FROM SharedINI WHERE VariableGroup = 'RMS_SectionCfg' ORDER BY VariableID",
          dbCFG, NoKey);
    proc(tvsp_GetNextNum, "tvsp_GetNextNum", "tvsp_GetNextNumber;1", dbCFG);
    table(tblCfgTerminateReason, "tblCfgTerminateReason", "CfgTerminateReason", dbCFG, NewKey);
    table(tblCFG_EMPMAST_ID_TYPE, "tblCFG_EMPMAST_ID_TYPE", "dbo.CFG_EMPMAST_ID_TYPE", dbEmpMast,
          NewKey);
    query(qryCfgCountry, "qryCfgCountry", "SELECT * FROM CfgCountry ORDER BY Description", dbCFG,
          NewKey);
    query(qryProperty, "qryProperty",
          "SELECT UniqueKey, Description, Include, Vehicle, IncludePawnPurge, Firearm, "
          "LastModified, ModifiedBy FROM CFG..CfgPropertyType Property WHERE UniqueKey = "
          ":UniqueKey",
          dbCFG, NewKey);
    proc(spPropertyConfig, "spPropertyConfig", "tvsp_GetPropertyItemUCRConfiguration;1", dbCFG);
    table(tblCfgEmpMastHistType, "tblCfgEmpMastHistType", "CfgEmpMastHistType", dbEmpMast, NewKey);
    query(qryEmpMastHistoryAvailableFields, "qryEmpMastHistoryAvailableFields",
          "SELECT * FROM CfgEmpMastHistFields ORDER BY TableName, FieldName", dbEmpMast, NoKey);
    table(tblCfgEmpMastHistFields, "tblCfgEmpMastHistFields", "CfgEmpMastHistFields", dbEmpMast,
          NewKey);
    table(tblCfgStates, "tblCfgStates", "CFGSTATES", dbCFG, NewKey);
    query(qryCfgBusinessTypeStandard, "qryCfgBusinessTypeStandard",
          "SELECT * FROM CfgBusinessTypeStandard", dbCFG, NoKey);
    query(qryCfgBusinessType, "qryCfgBusinessType", "SELECT * FROM CfgBusinessType", dbCFG, NewKey);
    query(qryCfgCaseActivity, "qryCfgCaseActivity", "SELECT * FROM CfgCaseActivity", dbOffense,
          NoKey);

    // The order fields stored with the module; creation sets the rest.
    tblCFGAGNCY.SetOrderFields(QStringLiteral("ORG_ABBREV"));
    tblCfgApp.SetOrderFields(QStringLiteral("Description;Type"));
    tblCFGDivisions.SetOrderFields(QStringLiteral("Division"));
    tblCFG_EMPMAST_ID_TYPE.SetOrderFields(QStringLiteral("Description"));
    tblCfgEmpMastHistFields.SetOrderFields(QStringLiteral("TableName;FieldName"));

    for (db::DataSet* employees : std::initializer_list<db::DataSet*>{&qryEmpMast, &tblEmpMast}) {
        employees->AddField(QStringLiteral("CALLNOTRIM"), db::FieldType::String, 10,
                            db::FieldKind::Calculated);
        employees->OnCalcFields = CallNoTrim;
    }

    qryProperty.BeforePost = [this](db::DataSet& d) { qryPropertyBeforePost(d); };
    qryCfgCourt.BeforePost = [this](db::DataSet& d) { qryCfgCourtBeforePost(d); };
}

// Each lookup column takes the key column's value in the current row, finds the FBI row whose
// FBI_KEYLINK equals it and shows that row's column of the same name. A CFGRACE row with RACE_ID
// 3, say, shows the FBI_RACECODE of the CFGRACE_FBI row with FBI_KEYLINK 3.
void TdtmMastCfg::DeclareFbiLookups() {
    const struct {
        db::DataSet& dataSet;
        TTvMSTable& fbi;
        const char* key;
        const char* code;
        const char* description;
    } lookups[] = {
        {tblCFGRACE, tblCFGRACE_FBI, "RACE_ID", "FBI_RACECODE", "FBI_RACEDESC"},
        {qryCFGRace, tblCFGRACE_FBI, "RACE_ID", "FBI_RACECODE", "FBI_RACEDESC"},
        {tblCFGGEND, tblCFGGEND_FBI, "FBI_KEYLINK", "FBI_GENDCODE", nullptr},
        {qryCfgGEND, tblCFGGEND_FBI, "FBI_KEYLINK", "FBI_GENDCODE", nullptr},
        {tblCFGHAIR, tblCFGHAIR_FBI, "HAIR_ID", "FBI_HAIRCODE", "FBI_HAIRDESC"},
        {tblCFGEYES, tblCFGEYES_FBI, "EYES_ID", "FBI_EYESCODE", "FBI_EYESDESC"},
    };
    for (const auto& l : lookups)
        for (const char* result : {l.code, l.description}) {
            // The gender datasets are listed with a code only; their null description is skipped.
            if (!result) continue;
            const QString name = QString::fromLatin1(result);
            l.dataSet.AddField(name, db::FieldType::String, 30, db::FieldKind::Lookup)
                .SetLookup(&l.fbi, QStringLiteral("FBI_KEYLINK"), QString::fromLatin1(l.key), name);
        }
}

// Runs once, at the end of the constructor, and catches nothing: a database error here stops the
// module from being created.
void TdtmMastCfg::CreateSteps() {
    // 18 stands in when the setting is absent or is not a whole number; the same goes for the two
    // ages below.
    juvenileSuspectAge_ =
        SharedIniReadInteger(QStringLiteral("JuvenileAges"), QStringLiteral("S"), 18);
    juvenileVictimAge_ =
        SharedIniReadInteger(QStringLiteral("JuvenileAges"), QStringLiteral("V"), 18);
    juvenileAge_ =
        SharedIniReadInteger(QStringLiteral("JuvenileAges"), QStringLiteral("General"), 18);

    // Replaces the ORG_ABBREV order given in DeclareDataSets. PRIMARY is a reserved word in SQL
    // Server and needs its quotes.
    tblCFGAGNCY.SetOrderFields(QStringLiteral("\"PRIMARY\";ORG_ABBREV"));
    tblNextNumber.SetOrderFields(QStringLiteral("TYPE"));
    tblCFGUNIT.SetOrderFields(QStringLiteral("ORG_ABBREV;ORG_UNIT;GEO_PRIMARY_AREA"));
    tblCFG_PGEO.SetOrderFields(QStringLiteral("GEO_PRIMARY_AREA"));
    tblCFGRANK.SetOrderFields(QStringLiteral("RANK"));
    tblCFGPUNIT.SetOrderFields(QStringLiteral("UNITPOS"));
    tblCFGPOSIT.SetOrderFields(QStringLiteral("POSITION"));

    // On a mobile machine neither AREACODE nor the area-name view is opened here: the area code
    // stays empty and the fallback labels below apply.
    const bool desktop = !TvConfigInfo.IsMobile();
    defaultAreaCode.clear();
    if (desktop) {
        tblAREACODE.Open();
        defaultAreaCode = tblAREACODE.FieldByName(QStringLiteral("AREACODE")).AsString();
        tblAREACODE.Close();
    }

    const QString description = QStringLiteral("Description");
    tblCfgTerminateReason.SetOrderFields(description);
    tblCfgEmpMastHistType.SetOrderFields(description);
    tblCFGHAIR.SetOrderFields(QStringLiteral("CODE"));
    tblCFGEYES.SetOrderFields(QStringLiteral("CODE"));
    tblCFGSTATE.SetOrderFields(QStringLiteral("CODE"));
    tblCfgStates.SetOrderFields(QStringLiteral("State"));
    tblCFGRACE_FBI.SetOrderFields(QStringLiteral("FBI_RACECODE"));
    tblCFGHAIR_FBI.SetOrderFields(QStringLiteral("FBI_HAIRCODE"));
    tblCFGEYES_FBI.SetOrderFields(QStringLiteral("FBI_EYESCODE"));
    tblNCICCode.SetOrderFields(QStringLiteral("DESCRIPT"));
    tblGANGCFG.SetOrderFields(QStringLiteral("NAME"));
    tblVehClr.SetOrderFields(QStringLiteral("DESCRIPT"));
    tblVehStyle.SetOrderFields(QStringLiteral("BODYSTYLE"));
    tblCADGEO.SetOrderFields(QStringLiteral("STREET"));

    geoAreaNames = {};
    if (desktop) tblCFG_CAD.Open();
    if (tblCFG_CAD.Active()) {
        const auto name = [this](const char* field) {
            return tblCFG_CAD.FieldByName(QString::fromLatin1(field)).AsString();
        };
        // The values are assigned by position, so their order has to follow the members of
        // TGeoAreaNames. The last three repeat the primary name and the first two law names.
        geoAreaNames = {
            name("GEO_PRIMARY_NAME"),   name("GEO_LAW_SUB1_NAME"),  name("GEO_LAW_SUB2_NAME"),
            name("GEO_LAW_SUB3_NAME"),  name("GEO_FIRE_SUB1_NAME"), name("GEO_FIRE_SUB2_NAME"),
            name("GEO_FIRE_SUB3_NAME"), name("GEO_EMS_SUB1_NAME"),  name("GEO_EMS_SUB2_NAME"),
            name("GEO_EMS_SUB3_NAME"),  name("GEO_PRIMARY_NAME"),   name("GEO_LAW_SUB1_NAME"),
            name("GEO_LAW_SUB2_NAME")};
        tblCFG_CAD.Close();
    } else {
        // Only these three labels get a fallback; the other members keep the values from the reset
        // above.
        geoAreaNames.PrimaryLawLabel = QStringLiteral("ZONE");
        geoAreaNames.LawSub1Label = QStringLiteral("DIST");
        geoAreaNames.LawSub2Label = QStringLiteral("GRID");
    }

    SetQueryOrderBy(qryEmpMast, QStringLiteral("CALLNO"));
    tblEmpMast.SetOrderFields(QStringLiteral("CALLNO"));
    tblPAGE_GTW.SetOrderFields(QStringLiteral("GATEWAY"));
    tblCfgChoices.SetOrderFields(QStringLiteral("GroupID;Priority;LongDescr"));
}

// Runs before inserts and edits alike, so both stamps tell of the last post made through
// qryProperty.
void TdtmMastCfg::qryPropertyBeforePost(db::DataSet& dataSet) {
    dataSet.FieldByName(QStringLiteral("LastModified")).SetAsDateTime(Now());
    dataSet.FieldByName(QStringLiteral("ModifiedBy")).SetAsString(MastCfgLoggedInPerNo());
}

// Spaces count as blank. The text names exactly what is missing, and a row with both values leaves
// through the early return and is posted.
void TdtmMastCfg::qryCfgCourtBeforePost(db::DataSet& dataSet) {
    const bool noCode =
        dataSet.FieldByName(QStringLiteral("CourtCode")).AsString().trimmed().isEmpty();
    const bool noName =
        dataSet.FieldByName(QStringLiteral("CourtDesc")).AsString().trimmed().isEmpty();
    QString refusal;
    if (noCode && noName)
        refusal = QStringLiteral("Court Code and Court Name cannot be blank");
    else if (noCode)
        refusal = QStringLiteral("Court Code cannot be blank");
    else if (noName)
        refusal = QStringLiteral("Court Name cannot be blank");
    if (refusal.isEmpty()) return;
    core::MessageDlg(refusal, core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
    // The exception is what stops the post; the message box alone would not.
    throw EAbort();
}

// Draws a number from the stored procedure for one type, agency and server key; an empty sAgency
// means the current agency's abbreviation. A refusal by the procedure shows a dialog with the
// details, an exception shows nothing, and both answer NoNumber.
QString TdtmMastCfg::GetNextNumber(const QString& sWhatType, const QString& sAgency) {
    try {
        const QString agency =
            sAgency.isEmpty() ? GetAgencyInfo(QStringLiteral("ABBREV")) : sAgency;
        const QString serverKey = TvConfigInfo.ServerKey();
        tvsp_GetNextNum.Prepare();
        tvsp_GetNextNum.ParamByName(QStringLiteral("NumberType")).SetValue(sWhatType);
        tvsp_GetNextNum.ParamByName(QStringLiteral("Agency")).SetValue(agency);
        tvsp_GetNextNum.ParamByName(QStringLiteral("ServerKey")).SetValue(serverKey);
        // The procedure object is reused, so the output value of an earlier call is cleared first.
        tvsp_GetNextNum.ParamByName(QStringLiteral("NextNumber")).SetValue(QVariant());
        tvsp_GetNextNum.ExecProc();
        // Zero means success and NextNumber holds the number; with any other code the same
        // parameter is shown as the error description.
        const int code =
            tvsp_GetNextNum.ParamByName(QStringLiteral("RETURN_VALUE")).Value().toInt();
        const QString text =
            tvsp_GetNextNum.ParamByName(QStringLiteral("NextNumber")).Value().toString();
        if (code == 0) return text.trimmed();
        const QString crlf = QStringLiteral("\r\n");
        core::MessageDlg(
            QStringLiteral("Could not obtain next number for ") + core::ApplicationTitle() +
                QStringLiteral(".  ") + crlf +
                QStringLiteral(
                    "Please contact your administrator with the following information:  ") +
                crlf + QStringLiteral("Error returned by tvsp_GetNextNumber.  ") + crlf +
                QStringLiteral("Code: ") + QString::number(code) + crlf +
                QStringLiteral("Description: ") + text + crlf + QStringLiteral("Number Type: ") +
                sWhatType + crlf + QStringLiteral("Agency: ") + agency + crlf +
                QStringLiteral("Server Key: ") + serverKey,
            core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return NoNumber;
    } catch (const std::exception&) {
        return NoNumber;
    }
}

// An empty abbreviation asks for the primary agency and answers an empty text if no key is found;
// a given abbreviation for which no key is found raises instead.
QString TdtmMastCfg::GetServerKey(const QString& AAgencyAbbrev) {
    if (AAgencyAbbrev.isEmpty())
        return DBSelectValue(
                   dbCFG,
                   QStringLiteral("SELECT TOP 1 ServerKey FROM CfgAgncy WHERE [Primary] = 1"), {})
            .toString();
    const QVariant key = DBSelectValue(
        dbCFG,
        QStringLiteral("SELECT TOP 1 ServerKey FROM CfgAgncy WHERE Org_Abbrev = :AgencyAbbrev"),
        {AAgencyAbbrev});
    if (key.isNull())
        throw Exception(Format(QStringLiteral("Agency '%s' does not exist in table CfgAgncy."),
                               {AAgencyAbbrev}));
    return key.toString();
}

QString TdtmMastCfg::SharedIniReadString(const QString& ASection, const QString& AIdent,
                                         const QString& ADefault) {
    // The query object is shared with SharedIniCheckIfExist, so it is closed before it gets new
    // parameter values and runs again.
    qrySharedIni.Close();
    SetSharedIniKey(qrySharedIni, ASection, AIdent);
    qrySharedIni.Open();
    // The default replaces only a missing row; a row whose value is empty answers the empty text.
    const QString value =
        qrySharedIni.IsEmpty()
            ? ADefault
            : qrySharedIni.FieldByName(QStringLiteral("VariableValue")).AsString();
    qrySharedIni.Close();
    return value;
}

// The default travels through the string reader as text. With a default of 18, a missing row gives
// 18, ' 21 ' gives 21, and 'abc' or an empty value falls back to 18.
int TdtmMastCfg::SharedIniReadInteger(const QString& ASection, const QString& AIdent,
                                      int ADefault) {
    bool ok = false;
    const int value =
        SharedIniReadString(ASection, AIdent, QString::number(ADefault)).trimmed().toInt(&ok);
    return ok ? value : ADefault;
}

// Numbers are tried first, nonzero meaning true, then True or False in any letter case. So '-1',
// '2' and 'TRUE' are true, '0' is false, and text such as 'yes' or an empty value raises
// EConvertError instead of giving the default.
bool TdtmMastCfg::SharedIniReadBool(const QString& ASection, const QString& AIdent, bool ADefault) {
    const QString text = SharedIniReadString(ASection, AIdent,
                                             ADefault ? QStringLiteral("-1") : QStringLiteral("0"));
    bool isNumber = false;
    const qlonglong number = text.trimmed().toLongLong(&isNumber);
    if (isNumber) return number != 0;
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    throw EConvertError(QStringLiteral("'%1' is not a valid boolean value").arg(text));
}

// Tells a missing row from a row with an empty value, which SharedIniReadString with an empty
// default cannot.
bool TdtmMastCfg::SharedIniCheckIfExist(const QString& VariableGroup, const QString& VariableId) {
    qrySharedIni.Close();
    SetSharedIniKey(qrySharedIni, VariableGroup, VariableId);
    qrySharedIni.Open();
    const bool exists = !qrySharedIni.IsEmpty();
    qrySharedIni.Close();
    return exists;
}

void TdtmMastCfg::SharedIniWriteString(const QString& VariableGroup, const QString& VariableId,
                                       const QString& VariableValue) {
    try {
        // The existence check decides between update and insert, so a key already there gets a new
        // value and not a second row.
        TTvMSQuery& write = SharedIniCheckIfExist(VariableGroup, VariableId) ? qryUpdateSharedIni
                                                                             : qryInsertSharedIni;
        SetSharedIniKey(write, VariableGroup, VariableId);
        write.ParamByName(QStringLiteral("VariableValue")).SetValue(VariableValue);
        write.ExecSQL();
    } catch (const std::exception& e) {
        // The error ends here in a dialog; the caller gets no sign that nothing was written.
        core::MessageDlg(QString::fromUtf8(e.what()) +
                             QStringLiteral(" / Procedure : TdtmMastCfg.SharedIniWriteString"),
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    }
}

// EMPMAST stores the key of a CFGDivisions row, which is read through another connection, so the
// name takes two reads. An unknown employee and one without a division both give an empty text,
// and the second read is skipped.
QString TdtmMastCfg::GetEmployeeDivision(const QString& sPerno) {
    const QVariant division = DBSelectValue(
        dbEmpMast,
        QStringLiteral("SELECT DIVISION FROM EMPMAST (READUNCOMMITTED) WHERE PERNO = :PERNO"),
        {sPerno});
    if (division.toString().isEmpty()) return {};
    return DBSelectValue(dbCFG,
                         QStringLiteral("SELECT DIVISION FROM CFGDivisions (READUNCOMMITTED) WHERE "
                                        "UNIQUEKEY = :DIVISIONFOREIGNKEY"),
                         {division})
        .toString();
}

// Decodes the logo once and keeps it; the module owns the image, so the pointer is valid only
// while the module lives. No row or a null field gives a null pointer and is asked again at the
// next call. An empty field or data that is not a JPEG gives an empty QImage, which is kept and
// not retried.
const QImage* TdtmMastCfg::GetLogoAsJpeg() {
    if (!logo_) {
        // A dataset that a caller had open stays open, though First moves its cursor to the first
        // row.
        const bool wasOpen = tblCFGLOGO.Active();
        if (!wasOpen) tblCFGLOGO.Open();
        tblCFGLOGO.First();
        const db::Field& field = tblCFGLOGO.FieldByName(QStringLiteral("AgencyLogo"));
        if (!tblCFGLOGO.IsEmpty() && !field.IsNull()) {
            logo_ = std::make_unique<QImage>();
            const QByteArray bytes = field.AsBytes();
            if (!bytes.isEmpty()) logo_->loadFromData(bytes, "JPEG");
        }
        if (!wasOpen) tblCFGLOGO.Close();
    }
    return logo_.get();
}

QString TdtmMastCfg::GetAgencyName() {
    return GetAgencyInfo(QStringLiteral("NAME"));
}

TdtmMastCfg& MastCfg() {
    // dtmMastCfg is set only after the constructor returns, so nothing the constructor runs may
    // call MastCfg or GetAgencyInfo: each call would start building another module. The
    // application object owns the result, and the QPointer turns null when the module is
    // destroyed, after which a new call builds a new one.
    if (!dtmMastCfg) dtmMastCfg = new TdtmMastCfg(QCoreApplication::instance());
    return *dtmMastCfg;
}

const QString& DefaultAreaCode() {
    return defaultAreaCode;
}
const TGeoAreaNames& GeoAreaNames() {
    return geoAreaNames;
}

// Answers one column of the current agency's row; item names are compared without regard to case.
// It brings CFGAGNCY up to date, sets the filter, reads, and lets the guard put the old filter
// back. A standard exception ends in the same marker as an unknown item, while an empty column
// comes back empty.
QString GetAgencyInfo(const QString& Item) {
    static const std::pair<const char*, const char*> columns[] = {
        {"NAME", "ORG"},
        {"ABBREV", "ORG_ABBREV"},
        {"ORGCOUNTY", "ORG_COUNTY"},
        {"ORGSTATE", "ORG_STATE"},
        {"ORG_STATEA", "ORG_STATEA"},
        {"BOSS", "ORG_HEAD"},
        {"BOSS_TITLE", "ORG_TITLE"},
        {"STREET", "ORG_ADD"},
        {"CITY", "ORG_CITY"},
        {"STATE", "ORG_STATEA"},
        {"ZIP", "ORG_ZIP"},
        {"MSTREET", "ORG_MADD"},
        {"MCITY", "ORG_MCITY"},
        {"MSTATE", "ORG_MSTATE"},
        {"MZIP", "ORG_MZIP"},
        {"PHONE", "ORG_PHONE"},
        {"ORI", "ORI"},
        {"UNIQUEKEY", "UNIQUEKEY"},
    };
    try {
        TdtmMastCfg& module = MastCfg();
        TTvMSTable& agencies = module.tblCFGAGNCY;
        if (agencies.Active())
            agencies.Refresh();
        else
            agencies.Open();
        // Taken before the first change to the filter. On every return below, the result is built
        // before the guard restores the old filter.
        const FilterGuard guard(agencies);
        agencies.SetFiltered(false);
        agencies.SetFilter(QStringLiteral("PRIMARY = TRUE"));
        // A mobile machine reads its agency from the ini file, a desktop asks the hook; an empty
        // answer leaves the primary agency filter set above in force.
        const QString agency =
            module.TvConfigInfo.IsMobile()
                ? os::ReadIniFile(module.TvConfigInfo.TervalaIni())
                      .ReadString(QStringLiteral("USER_DATA"), QStringLiteral("Agency"), {})
                : MastCfgUserPrimaryAgency();
        if (!agency.isEmpty())
            agencies.SetFilter(QStringLiteral("ORG_ABBREV = ") + FilterLiteral(agency));
        agencies.SetFiltered(true);
        if (agencies.IsEmpty()) return NoAgencyInfo;
        // Pop_Served is read as a number, so it is handled apart from the text columns of the
        // table.
        if (Item.compare(QLatin1String("POPULATION"), Qt::CaseInsensitive) == 0)
            return QString::number(agencies.FieldByName(QStringLiteral("Pop_Served")).AsInteger());
        // Two names may lead to one column, as STATE and ORG_STATEA do. A name that is not listed
        // falls through to the marker.
        for (const auto& [item, column] : columns)
            if (Item.compare(QLatin1String(item), Qt::CaseInsensitive) == 0)
                return agencies.FieldByName(QLatin1String(column)).AsString();
        return NoAgencyInfo;
    } catch (const std::exception&) {
        return NoAgencyInfo;
    }
}

bool PrimaryAgencyHasUCRSystem() {
    // The LEFT JOINs return a row even for an agency without any system, with UCR.UniqueKey null;
    // the last condition removes it, since it would otherwise count as 1.
    return DBSelectValue(MastCfg().dbCFG,
                         QStringLiteral("SELECT COUNT(Agency.UniqueKey) FROM CfgAgncy Agency LEFT "
                                        "JOIN CfgAgencyUCRSystemMap MAP ON [MAP].FK_Agency = "
                                        "Agency.UNIQUEKEY LEFT JOIN CfgUCRSystem UCR ON "
                                        "UCR.UniqueKey = [MAP].FK_UCRSystem WHERE [PRIMARY] = 1 "
                                        "AND UCR.UniqueKey IS NOT NULL"),
                         {})
               .toInt() >= 1;
}

// The tests look at length and dash only, not at digits. With area code 312, the texts 3125551234,
// 5551234 and 555-1234 all become (312)555-1234; anything else comes back unchanged. No result of
// one step matches a later test.
QString FormatPhoneNumber(const QString& Phone) {
    const QString dash = QStringLiteral("-");
    QString result = Phone;
    if (result.size() == 10 && !result.contains(dash))
        result = u'(' + result.left(3) + u')' + result.mid(3, 3) + dash + result.mid(6, 4);
    if (result.size() == 7 && !result.contains(dash))
        result = u'(' + defaultAreaCode + u')' + result.left(3) + dash + result.mid(3, 4);
    if (result.size() == 8 && result.contains(dash))
        result = u'(' + defaultAreaCode + u')' + result.trimmed();
    return result;
}

// For agency ABC in 2031 and Letters ' cr ' the result is ABC31CR.
QString MakeReportNumberPrefix(const QString& Letters) {
    return GetAgencyInfo(QStringLiteral("ABBREV")).trimmed() +
           FormatDateTime(QStringLiteral("yy"), Date()) + Letters.toUpper().trimmed();
}

// Fills an empty edit with the prefix and puts the user at the sequence: position 6, counted from
// 1, selects the six characters from index 5, so typing replaces them. Without a sequence the
// cursor goes to the end of the text.
void PrepareReportNumberEdit(QLineEdit& Edit, const QString& Letters) {
    if (Edit.text().isEmpty()) Edit.setText(MakeReportNumberPrefix(Letters));
    const int sequence = ReportSequencePos(Edit.text());
    if (sequence > 0)
        Edit.setSelection(sequence - 1, 6);
    else {
        Edit.deselect();
        Edit.setCursorPosition(static_cast<int>(Edit.text().size()));
    }
}

void NormalizeReportNumberEdit(QLineEdit& Edit) {
    if (Edit.text().isEmpty()) return;
    Edit.setText(NormalizeReportNumber(Edit.text()));
    bool isNumber = false;
    const qlonglong sequence = GetReportSequence(Edit.text()).toLongLong(&isNumber);
    // A sequence of zero, such as 000000, is treated as no report number and empties the edit. A
    // sequence that is not a number leaves the normalized text in place.
    if (isNumber && sequence == 0) Edit.clear();
}
