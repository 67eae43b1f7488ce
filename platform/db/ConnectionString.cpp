#include "platform/db/ConnectionString.h"

#include "platform/core/Exceptions.h"

#include <QHash>
#include <QStringList>

namespace db {

ConnectionSettings ConnectionSettings::Parse(const QString& connectionString) {
    // Every connect parses its string, and a site has few: each is parsed
    // once per thread. A refused one is not kept.
    thread_local QHash<QString, ConnectionSettings> parsed;
    if (const auto known = parsed.constFind(connectionString); known != parsed.cend())
        return *known;
    ConnectionSettings settings;
    QStringList names;
    for (const QString& item : connectionString.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0) continue;
        const QString name = item.left(eq).trimmed();
        const QString value = item.mid(eq + 1).trimmed();
        // An overlay replaces the first item of a name: a second one would
        // silently win over it.
        if (names.contains(name, Qt::CaseInsensitive))
            throw EDatabaseError(
                QStringLiteral("The connection string names the key '%1' more than once.")
                    .arg(name));
        names.append(name);
        if (name.compare(QLatin1String("Provider"), Qt::CaseInsensitive) == 0)
            settings.provider = value;
        else if (name.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0)
            settings.dataSource = value;
        else if (name.compare(QLatin1String("Initial Catalog"), Qt::CaseInsensitive) == 0)
            settings.initialCatalog = value;
    }
    if (parsed.size() >= 64) parsed.clear();
    parsed.insert(connectionString, settings);
    return settings;
}

}  // namespace db
