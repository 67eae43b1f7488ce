#pragma once

#include "common/CommonInterfaces.h"
#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "offense/utCadServices.h"
#include "platform/ui/DataSource.h"

#include <QObject>
#include <QPointer>

// The offense data module: the connections of the offense program and the
// datasets every report editor binds to by name.
class TdtmOffense : public QObject {
    Q_OBJECT

public:
    // Reads the site's module switches and the primary agency's reporting
    // system; opens the audit table on a desktop.
    explicit TdtmOffense(QObject* owner = nullptr);

    // After a desktop login: the two vessel switches of the site's defaults.
    // The agency is not used.
    void SetMobileFormsValuesAfterLogin(const QString& AgencyName);

    // The login values the main window sets after login.
    QString UserName() const { return FUserName; }
    void SetUserName(const QString& value) { FUserName = value; }
    QString AccessLevel() const { return FAccessLevel; }
    void SetAccessLevel(const QString& value) { FAccessLevel = value; }
    QString UserPerNo() const { return FUserPerNo; }
    void SetUserPerNo(const QString& value) { FUserPerNo = value; }
    QString CallNo() const { return FCallNo; }
    void SetCallNo(const QString& value) { FCallNo = value; }

    bool Initialized() const { return FInitialized; }
    bool UcrOverride() const { return FUcrOverride; }
    void SetUcrOverride(bool value) { FUcrOverride = value; }
    bool UseCad() const { return FUseCad; }
    bool UseGeoValidation() const { return FUseGeoValidation; }
    bool AutoOffenseNo() const { return FAutoOffenseNo; }
    bool ShowVesselOffenses() const { return FShowVesselOffenses; }
    bool ShowVessels() const { return FShowVessels; }

    bool bUseNIBRS = false;
    TUseMNI UseMNI = umYes;

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbOffense, dbOffenseReadOnly, dbCfg, dbArrest, dbRMS, dbPawn, dbCAD, dbMBI,
        dbMobile, dbMobileForms;

    TTvMSQuery tblOFFENSE, tblOffenseMain, tblOff_Log;
    TTvMSQuery qryOffNoCheck, tblOFF_NAR, tblOff_Per_Vic, tblOff_Per_Sus, tblOff_Per_Statement,
        tblOffPerSearch, tblOffPerXref, tblOff_Agencies, tblOFF_USER;
    TTvMSTable tblOFF_NARI, tblOff_BoolToText;
    TTvMSQuery tblRMSLinkedReports, qryCadCall_RepNo, tblArrest_Log, tblCfgChoices, tblCFG_GOC,
        tblHair, tblEyes, tblRace, tblSex;
    TTvMSTable tblStateChoices;
    TTvMSQuery tblOFF_AFSS, tblOff_Weapon, tblOff_Business, tblOFF_BRSS, tblRMSLinkedReportsGrid,
        tblRMSLinkedReportsBackward, tblCfgAgncy, tblFSS_AFIS, tblArrest,
        qryCfgOffenseReportPersonType, qryInjuries, qryMedicalStatuses, qryRelations,
        qryStatementofRights, qryPropertyTypes;
    TTvMSTable tblDISPCOD1;
    TTvMSQuery tblOFF_VEH, tblOFF_Vessels, tblOffBusChargeXref, tblOffPerChargeXref,
        tblOff_WeaponXref, tblOffPerWeaponXref, tblOffChargeWeaponXref, qryDVSupplementsDetail;
    TTvMSQuery tblOFF_PRP, tblOffenseLookup, qryPawnProp, qryDVSuppCharges, qryDVSuppAddableCharges,
        qryCICFlag;
    TTvMSStoredProc tblPropertyFirearmFinish, tblPropertyFirearmType, spGetMFCfgLookupChoicesList,
        spGetDrugTaskForceRelated;

    // The data sources forms bind to by these names.
    ui::DataSource dtsOFFENSE, dtsDVSuppCharges, dtsDVSuppAddableCharges, dtsOFF_AFSS,
        dtsOff_Weapon, dtsOff_Business, dtsOFF_BRSS, dtsCfgOffenseReportPersonType, dtsOFF_VEH,
        dtsOFF_Vessels, dtsOffBusChargeXref, dsOffPerChargeXref, dtsOff_WeaponXref,
        dtsDVSupplementsDetail, dtsOFF_PRP, dtsPropertyFirearmFinish, dtsPropertyFirearmType,
        dsDrugTaskForceRelated, dtsOFF_NAR, dtsOFF_NARI, dsOffPerXref, dtsOff_Agencies,
        dtsCfgChoices;

    // Creating a report: blank, from a dispatch call or from an arrest report.
    bool FillCadIncident(const QString& AIncidentNumber, const QString& AOffenseNumber,
                         TtvCadIncident& ACadIncident);

    // Numbers of a new report. AFieldName is OFFENSENO or CAD_INCID.
    bool InputNewReportNumber(const QString& ANumberDescription, const QString& AFieldName,
                              const QString& AReportType, bool AForceUnique,
                              QString& AReportNumber);
    bool InputNewOffenseNumber(QString& AOffenseNumber);
    bool InputNewIncidentNumber(QString& AIncidentNumber);
    bool CheckReportNumberExists(const QString& AFieldName, const QString& AReportNumber);
    QString GetNextOffenseNumber();
    // Placeholder master numbers of persons and businesses not linked to an
    // index, drawn from a counter per year ("NOLINK" + yy + sequence).
    QString CalcNoLinkEcsoid();
    QString CalcNoLinkMBINo();

private:
    void DeclareDataSets();
    void DataModuleCreate();

    QString FUserName;
    QString FAccessLevel;
    QString FUserPerNo;
    QString FCallNo;
    bool FInitialized = false;
    bool FUcrOverride = false;
    bool FUseCad = false;
    bool FUseGeoValidation = false;
    bool FAutoOffenseNo = true;
    bool FShowVesselOffenses = false;
    bool FShowVessels = false;
};

// The global instance; null until start-up creates it.
extern QPointer<TdtmOffense> dtmOffense;
