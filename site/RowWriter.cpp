#include "site/RowWriter.h"

#include "platform/core/UniqueKey.h"

#include <QStringList>
#include <QUuid>

namespace site {

QString RowWriter::NewKey() {
    return core::EncodeUniqueKey(QUuid::createUuid());
}

QString RowWriter::Insert(const char* table, const Row& row) {
    QStringList columns, values;
    db::Parameters parameters;
    QString key;
    for (const auto& [column, value] : row) {
        const QString name = QLatin1String(column);
        if (name.compare(u"UniqueKey", Qt::CaseInsensitive) == 0) key = value.toString();
        columns << u'[' + name + u']';
        values << u':' + name;
        parameters.Set(name, value);
    }
    if (key.isEmpty()) {
        key = NewKey();
        columns << QStringLiteral("[UniqueKey]");
        values << QStringLiteral(":UniqueKey");
        parameters.Set(QStringLiteral("UniqueKey"), key);
    }
    connection_.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                            .arg(QLatin1String(table), columns.join(QStringLiteral(", ")),
                                 values.join(QStringLiteral(", "))),
                        parameters);
    return key;
}

void InsertLookupLists(RowWriter& w, std::initializer_list<LookupList> lists) {
    for (const LookupList& l : lists) {
        int order = 0;
        for (const auto& [store, display] : l.entries)
            w.Insert("CfgLookupChoices", {{"LookupName", l.list},
                                          {"StoreValue", store},
                                          {"DisplayValue", display},
                                          {"SortOrder", ++order}});
    }
}

}  // namespace site
