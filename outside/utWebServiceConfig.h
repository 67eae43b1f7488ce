#pragma once

#include "outside/utCICTypes.h"

#include <QMap>
#include <QString>

namespace db {
class Database;
}

enum TWebServiceTypes {
    wsCAD,
    wsMBI,
    wsMNI,
    wsPTW,
    wsRMS,
    wsCIC,
    wsConfig,
    wsMessaging,
    wsSwitch
};

// "CAD", "MBI", ... "Switch".
QString WebServiceTypeName(TWebServiceTypes AType);

// The site's web-service addresses: for each type, the first enabled row in
// the order of type, description and key.
class TWebServiceConfig {
public:
    explicit TWebServiceConfig(db::Database& AConnection);
    // On a connection of its own for the program name; "" means
    // "MobileFormsServer".
    explicit TWebServiceConfig(const QString& ADatabaseName);

    const QMap<TWebServiceTypes, QString>& URLs() const { return FURLs; }

    // The type's address from that connection (the default database without
    // one); "" when the site has none.
    static QString GetURLByType(TWebServiceTypes AWebServiceType,
                                db::Database* AConnection = nullptr);

private:
    void Read(db::Database& AConnection);

    QMap<TWebServiceTypes, QString> FURLs;
};

// The display text of the entry type's event category; "" when the choice
// is missing.
QString GetCICEventCategoryDescription(db::Database& ADatabase, TCICEntryType AEntryType);
