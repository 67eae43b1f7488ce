/*
 * Reads the enabled web-service addresses into a map with one query during construction; the map
 * is not refreshed afterwards. Both constructors end in Read, and GetURLByType builds a temporary
 * configuration, so each of its calls queries the database again. The event category text is a
 * separate lookup by choice code.
 */
#include "outside/utWebServiceConfig.h"

#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "foundation/utDataRoutines.h"
#include "platform/db/datasets/Query.h"

QString WebServiceTypeName(TWebServiceTypes AType) {
    static const char* const names[] = {"CAD", "MBI",    "MNI",       "PTW",   "RMS",
                                        "CIC", "Config", "Messaging", "Switch"};
    return QLatin1String(names[AType]);
}

TWebServiceConfig::TWebServiceConfig(db::Database& AConnection) {
    Read(AConnection);
}

TWebServiceConfig::TWebServiceConfig(const QString& ADatabaseName) {
    TTvConfigInfo config;
    // Declared after config so that it is destroyed first: the database is given a pointer to
    // config. Both live only as long as this constructor, by which time Read has copied the
    // addresses.
    TTvSQLDatabase database;
    database.SetTvConfigInfo(&config);
    database.SetProgramName(ADatabaseName.isEmpty() ? QStringLiteral("MobileFormsServer")
                                                    : ADatabaseName);
    Read(database);
}

void TWebServiceConfig::Read(db::Database& AConnection) {
    db::Query services;
    services.SetConnection(&AConnection);
    services.SetReadOnly(true);
    services.SetSQL(QStringLiteral(
        "SELECT WebServiceType, URL FROM CfgMobileFormsWebServices WITH (NOLOCK)WHERE [Enabled] = "
        "1 ORDER BY WebServiceType, [Description], UniqueKey"));
    services.Open();
    for (services.First(); !services.Eof(); services.Next()) {
        const int type = services.FieldByName(QStringLiteral("WebServiceType")).AsInteger();
        // The range is checked before the cast so that FURLs holds declared types only; a stored 9
        // is one past wsSwitch and is skipped.
        if (type < wsCAD || type > wsSwitch) continue;
        const auto key = static_cast<TWebServiceTypes>(type);
        // The first row of a type wins, which is why the query's order matters. An empty URL in
        // that row also takes the place, and later rows of the type are ignored.
        if (!FURLs.contains(key))
            FURLs.insert(key, services.FieldByName(QStringLiteral("URL")).AsString());
    }
}

QString TWebServiceConfig::GetURLByType(TWebServiceTypes AWebServiceType,
                                        db::Database* AConnection) {
    const TWebServiceConfig config =
        AConnection ? TWebServiceConfig(*AConnection) : TWebServiceConfig(QString());
    // A type without a row gives the empty string, because value() returns a default QString.
    return config.URLs().value(AWebServiceType);
}

QString GetCICEventCategoryDescription(db::Database& ADatabase, TCICEntryType AEntryType) {
    return DBSelectValue(ADatabase,
                         QStringLiteral("SELECT TOP 1 LongDescr FROM Cfg.dbo.CfgChoices WITH "
                                        "(NOLOCK) WHERE ChoiceID = :ChoiceID"),
                         {CICEventCategory(AEntryType)})
        .toString();
}
