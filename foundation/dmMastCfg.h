#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"

#include "platform/core/Hook.h"
#include "platform/ui/DataSource.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <memory>

class QLineEdit;

// The logged-in user as the login module knows it. Both give an empty text
// when nobody is logged in; the login module installs them.
extern core::Hook<QString()> MastCfgLoggedInPerNo;
extern core::Hook<QString()> MastCfgUserPrimaryAgency;

// What report output asks about the agency that prints.
class IPrimaryAgencyInfoProvider {
public:
    virtual ~IPrimaryAgencyInfoProvider() = default;
    // Null when the agency has no logo.
    virtual const QImage* GetLogoAsJpeg() = 0;
    virtual QString GetAgencyName() = 0;
};

// The master configuration: the connections and datasets of agencies, units,
// code tables and employees that lookups and editors bind to, the issue of
// numbers, and the primary agency's facts. Created first at start-up and
// kept for the whole run; its datasets stay closed until a user opens them.
class TdtmMastCfg : public QObject, public IPrimaryAgencyInfoProvider {
    Q_OBJECT

public:
    explicit TdtmMastCfg(QObject* owner = nullptr);
    ~TdtmMastCfg() override;

    int JuvenileSuspectAge() const { return juvenileSuspectAge_; }
    int JuvenileVictimAge() const { return juvenileVictimAge_; }
    int JuvenileAge() const { return juvenileAge_; }

    // The procedure's number trimmed; "ERRORERRORERROR" when none was obtained.
    QString GetNextNumber(const QString& sWhatType, const QString& sAgency);
    QString GetServerKey(const QString& AAgencyAbbrev);

    QString SharedIniReadString(const QString& ASection, const QString& AIdent,
                                const QString& ADefault);
    // A value that is not an integer gives the default.
    int SharedIniReadInteger(const QString& ASection, const QString& AIdent, int ADefault);
    // A number is true unless 0; "True" and "False" in any letter case;
    // anything else raises EConvertError.
    bool SharedIniReadBool(const QString& ASection, const QString& AIdent, bool ADefault);
    bool SharedIniCheckIfExist(const QString& VariableGroup, const QString& VariableId);
    // An error is shown, not passed on.
    void SharedIniWriteString(const QString& VariableGroup, const QString& VariableId,
                              const QString& VariableValue);

    QString GetEmployeeDivision(const QString& sPerno);

    const QImage* GetLogoAsJpeg() override;
    QString GetAgencyName() override;

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbCFG, dbCAD, dbCADMain, dbEmpMast, dbMCT_WEB, dbOffense;

    TTvMSTable tblCFGRACE, tblCFGGEND, tblCFGUNIT, tblCFGAGNCY, tblCFGGNXTN;
    TTvMSQuery tblCFGLOGO;
    TTvMSTable tblCADGEO, tblCFG_CAD, tblCFGRANK, tblCFGPUNIT, tblCFGPOSIT, tblAREACODE,
        tblCFGINTEL, tblCFGHAIR, tblCFGEYES, tblGANGCFG, tblCFGSTATE, tblNCICCode, tblVehClr,
        tblVehStyle, tblEmpMast, tblPAGE_GTW, tblPAGE_TXQ, tblCFG_PGEO, tblCfgChoices;
    TTvMSQuery qryConfig;
    TTvMSTable tblNextNumber, tblCFGRACE_FBI, tblCFGHAIR_FBI, tblCFGEYES_FBI, tblCFGGEND_FBI;
    TTvMSQuery qryCADGEO, qryGetOrgFromOrg_Abbrev, qryCfgServer;
    TTvMSTable tblCFGServer, tblCfgApp;
    TTvMSQuery qryIBRSCfg, qryCfgGEND;
    TTvMSTable tblIBRSXRef;
    TTvMSQuery qryIsNIBRS, qryCFGRace, qrySharedIni, qryUpdateSharedIni, qryInsertSharedIni,
        qryCFGLOGOList, qryEmpMast, qryCfgCourt, qryCfgSolvabilityCheck;
    TTvMSTable tblCfgSolvabilityQuestions;
    TTvMSQuery qryCfgSolvabilityRecommendations, qryCfgCaseRoles;
    TTvMSTable tblCFGDivisions;
    TTvMSQuery qryCFGUnits, qryCfgSRR, qryOffSectionCfg;
    TTvMSStoredProc tvsp_GetNextNum;
    TTvMSTable tblCfgTerminateReason, tblCFG_EMPMAST_ID_TYPE;
    TTvMSQuery qryCfgCountry, qryProperty;
    TTvMSStoredProc spPropertyConfig;
    TTvMSTable tblCfgEmpMastHistType;
    TTvMSQuery qryEmpMastHistoryAvailableFields;
    TTvMSTable tblCfgEmpMastHistFields, tblCfgStates;
    TTvMSQuery qryCfgBusinessTypeStandard, qryCfgBusinessType, qryCfgCaseActivity;

    // The data sources other units bind to by these names.
    ui::DataSource dtsCFGSTATE, dtsqryCADGEO, dtsCADGEO;

private:
    void DeclareDataSets();
    void DeclareFbiLookups();
    void CreateSteps();
    void qryPropertyBeforePost(db::DataSet& dataSet);
    void qryCfgCourtBeforePost(db::DataSet& dataSet);

    int juvenileSuspectAge_ = 18;
    int juvenileVictimAge_ = 18;
    int juvenileAge_ = 18;
    std::unique_ptr<QImage> logo_;
};

// The global instance; null until start-up creates it.
extern QPointer<TdtmMastCfg> dtmMastCfg;
// The global instance, created on demand (owned by the application object).
TdtmMastCfg& MastCfg();

// The default area code (empty in a mobile installation) and the area-level
// names, read when the module is created.
struct TGeoAreaNames {
    QString GEO_PRIMARY_NAME, GEO_LAW_SUB1_NAME, GEO_LAW_SUB2_NAME, GEO_LAW_SUB3_NAME,
        GEO_FIRE_SUB1_NAME, GEO_FIRE_SUB2_NAME, GEO_FIRE_SUB3_NAME, GEO_EMS_SUB1_NAME,
        GEO_EMS_SUB2_NAME, GEO_EMS_SUB3_NAME;
    QString PrimaryLawLabel, LawSub1Label, LawSub2Label;
};
const QString& DefaultAreaCode();
const TGeoAreaNames& GeoAreaNames();

// The primary agency's column for an item ("NAME", "ABBREV", "POPULATION",
// ...); "XXXX" for another item, no agency, or an error.
QString GetAgencyInfo(const QString& Item);
bool PrimaryAgencyHasUCRSystem();
QString FormatPhoneNumber(const QString& Phone);
// The agency, the two-digit year and the letters.
QString MakeReportNumberPrefix(const QString& Letters);
void PrepareReportNumberEdit(QLineEdit& Edit, const QString& Letters);
void NormalizeReportNumberEdit(QLineEdit& Edit);
