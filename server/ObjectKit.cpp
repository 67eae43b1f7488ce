/*
 * Small helpers for the server's procedures and functions: they describe parameters, register
 * routines, fetch single values, set return values and interpret dates. A routine is registered
 * with its parameter descriptions, and later answers a call by writing into the parameter set
 * under the same names. Null or an invalid date stands for "nothing found" here, so callers test
 * for that and expect no exception.
 */
#include "server/ObjectKit.h"

#include <QTime>

namespace server {

db::ParameterInfo In(const QString& name, db::ValueType type, int size) {
    return {name, type, size, db::ParameterDirection::Input};
}

db::ParameterInfo InOut(const QString& name, db::ValueType type, int size) {
    return {name, type, size, db::ParameterDirection::InputOutput};
}

// The return value is a parameter under a reserved name, the one that SetReturn writes to.
db::ParameterInfo Returns(db::ValueType type) {
    return {db::ReturnValueName, type, 0, db::ParameterDirection::ReturnValue};
}

void Register(db::ObjectKind kind, const QString& name, std::vector<db::ParameterInfo> parameters,
              db::ServerRoutine routine, std::vector<db::Column> columns) {
    db::Registry::Instance().Register(db::MakeServerObject(kind, name, std::move(parameters),
                                                           std::move(columns), std::move(routine)));
}

// A null result can mean either that no row was found or that the column itself is null; callers
// that must tell these apart need to query for the row.
QVariant SelectValue(db::Connection& connection, const QString& sql, db::Parameters&& parameters) {
    const auto result = connection.Query(sql, parameters);
    return result->RowCount() > 0 ? result->Value(0, 0) : QVariant();
}

QDateTime DateTimeArgument(const QVariant& value) {
    if (value.isNull()) return {};
    if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
    const QString text = value.toString().trimmed();
    // The formats are tried in turn and each must fit the whole text, so "3/7/2026 14:05" fails
    // the first and is read by the second as 7 March.
    for (const char* format : {"M/d/yyyy h:mm:ss", "M/d/yyyy h:mm", "M/d/yyyy",
                               "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        QDateTime parsed = QDateTime::fromString(text, QLatin1String(format));
        if (parsed.isValid()) {
            // Marks the time as UTC without shifting the clock reading, so later differences
            // between such values are not disturbed by daylight saving.
            parsed.setTimeSpec(Qt::UTC);
            return parsed;
        }
    }
    return {};
}

int AgeOn(const QDate& birth, const QDate& date) {
    if (!birth.isValid() || !date.isValid() || date < birth) return -1;
    int years = date.year() - birth.year();
    // The birthday has not yet come in that year. Born on 15 June 2000, a person is 19 on 14 June
    // 2020 and 20 a day later.
    if (date.month() < birth.month() || (date.month() == birth.month() && date.day() < birth.day()))
        --years;
    return years;
}

void SetReturn(db::Parameters& parameters, const QVariant& value) {
    parameters.Set(db::ReturnValueName, value, db::ParameterDirection::ReturnValue);
}

}  // namespace server
