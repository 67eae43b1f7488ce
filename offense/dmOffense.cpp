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
    tblOff_Log.setObjectName(QStringLiteral("tblOff_Log"));
    tblOff_Log.SetConnection(&dbOffense);
    tblOff_Log.SetSQL(QStringLiteral("SELECT TOP 0 * FROM Off_Log"));
    tblOff_Log.Loaded();
    DataModuleCreate();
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
