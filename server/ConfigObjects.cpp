// Dates, ages and names (CFG, MNI) and the property UCR configuration (CFG).

#include "server/ObjectKit.h"

namespace server {

namespace {

using db::ObjectKind;
using db::ValueType;

// Applies when the configured value is not a whole number.
constexpr int DefaultJuvenileAge = 18;

// The SharedINI "JuvenileAges" value for a person code: suspects (S) and
// victims (V) have their own, every other code the General one.
int JuvenileAge(db::Connection& connection, const QString& personCode) {
    const QString code = personCode.trimmed().toUpper();
    // " v" is looked up as "V", while "W" or an empty code is looked up as "General".
    const QString id = code == u"S" || code == u"V" ? code : QStringLiteral("General");
    bool ok = false;
    const int age =
        SelectValue(connection,
                    QStringLiteral("SELECT VariableValue FROM SharedINI WHERE "
                                   "VariableGroup = 'JuvenileAges' AND VariableId = :VariableId"),
                    {{QStringLiteral("VariableId"), id}})
            .toString()
            .trimmed()
            .toInt(&ok);
    // Empty or non-numeric text fails the conversion and gives 18. A stored 0 is a valid number
    // and is kept, and then no age counts as juvenile.
    return ok ? age : DefaultJuvenileAge;
}

// Answers 1 or 0, never NULL. With a limit of 18, age 17 gives 1 and age 18 gives 0. A negative
// age from AgeOn gives 0 without the limit being looked up.
std::unique_ptr<db::Result> IsJuvenile(db::Connection& connection, db::Parameters& p) {
    const QDate birth = DateTimeArgument(p.Value(QStringLiteral("@DOB"))).date();
    QDateTime on = DateTimeArgument(p.Value(QStringLiteral("@OccurDate")));
    // The age counts on the day of the occurrence; the current date only stands in when that day
    // is missing or not valid.
    if (!on.isValid()) on = DateTimeArgument(p.Value(QStringLiteral("@CurrentDate")));
    const int age = AgeOn(birth, on.date());
    SetReturn(p, age >= 0 && age < JuvenileAge(connection,
                                               p.Value(QStringLiteral("@PersonCode")).toString())
                     ? 1
                     : 0);
    return nullptr;
}

std::unique_ptr<db::Result> AgeOnDate(db::Connection&, db::Parameters& p) {
    const int age = AgeOn(DateTimeArgument(p.Value(QStringLiteral("@DOB"))).date(),
                          DateTimeArgument(p.Value(QStringLiteral("@OnDate"))).date());
    // A negative age becomes NULL, so that it can't be mistaken for 0, the real age of a baby in
    // its first year.
    SetReturn(p, age >= 0 ? QVariant(age) : QVariant());
    return nullptr;
}

// Keeps the calendar day as it stands and sets the time to midnight, marked as UTC: 5 March 17:40
// becomes 5 March 00:00. A value that is not a valid date gives NULL.
std::unique_ptr<db::Result> JustTheDate(db::Connection&, db::Parameters& p) {
    const QDateTime value = DateTimeArgument(p.Value(QStringLiteral("@Value")));
    SetReturn(
        p, value.isValid() ? QVariant(QDateTime(value.date(), QTime(0, 0), Qt::UTC)) : QVariant());
    return nullptr;
}

// The non-empty parts, trimmed, joined by separator.
QString JoinParts(const QStringList& parts, const QString& separator) {
    // Blank parts are dropped before joining, so no separator is left at an end or doubled in the
    // middle.
    QStringList kept;
    for (const QString& part : parts)
        if (!part.trimmed().isEmpty()) kept << part.trimmed();
    return kept.join(separator);
}

// "Smith Jr, John A": last name and title, then first and middle name.
std::unique_ptr<db::Result> MakeFullName(db::Connection&, db::Parameters& p) {
    // The two halves are joined by spaces first and then by a comma. Without first and middle name
    // the second half is empty and the outer call drops it, which gives "Smith Jr" with no
    // trailing comma.
    const auto part = [&](const char* name) { return p.Value(QLatin1String(name)).toString(); };
    SetReturn(p, JoinParts({JoinParts({part("@LName"), part("@Title")}, QStringLiteral(" ")),
                            JoinParts({part("@FName"), part("@MName")}, QStringLiteral(" "))},
                           QStringLiteral(", ")));
    return nullptr;
}

}  // namespace

// The parameter names declared here must match those the handlers read through p.Value, since the
// two are tied together only by their text.
void RegisterConfigObjects() {
    const auto birth = In(QStringLiteral("@DOB"), ValueType::DateTime);
    Register(
        ObjectKind::ScalarFunction, QStringLiteral("fntv_IsJuvenile2"),
        {Returns(ValueType::Int32), birth, In(QStringLiteral("@OccurDate"), ValueType::DateTime),
         In(QStringLiteral("@CurrentDate"), ValueType::DateTime),
         In(QStringLiteral("@PersonCode"), ValueType::Text, 10)},
        IsJuvenile);
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_AgeOnDate"),
             {Returns(ValueType::Int32), birth, In(QStringLiteral("@OnDate"), ValueType::DateTime)},
             AgeOnDate);
    Register(ObjectKind::ScalarFunction, QStringLiteral("JustTheDate"),
             {Returns(ValueType::DateTime), In(QStringLiteral("@Value"), ValueType::DateTime)},
             JustTheDate);
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_MakeFullName"),
             {Returns(ValueType::Text), In(QStringLiteral("@FName"), ValueType::Text, 20),
              In(QStringLiteral("@MName"), ValueType::Text, 20),
              In(QStringLiteral("@LName"), ValueType::Text, 25),
              In(QStringLiteral("@Title"), ValueType::Text, 5)},
             MakeFullName);
    Register(ObjectKind::Procedure, QStringLiteral("tvsp_GetPropertyItemUCRConfiguration"),
             {Returns(ValueType::Int32)}, [](db::Connection& connection, db::Parameters& p) {
                 // The rows go back as the result set, and the return value is 0 whether or not
                 // there are any.
                 auto rows = connection.Query(QStringLiteral(
                     "SELECT PropertyType, UCRPropertyCode, UCRDescription, NIBRSPropertyCode, "
                     "NIBRSDescription FROM CfgPropertyUCRConfiguration ORDER BY PropertyType"));
                 SetReturn(p, 0);
                 return rows;
             });
}

}  // namespace server
