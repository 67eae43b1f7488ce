#include "platform/db/ConnectionString.h"

#include "platform/core/Exceptions.h"

#include <QStringList>

namespace db {

ConnectionSettings ConnectionSettings::Parse(const QString& connectionString) {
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
    return settings;
}

}  // namespace db
