// Arrest report types and served warrants (ARREST).

#include "server/ObjectKit.h"

namespace server {

namespace {

using db::ObjectKind;
using db::ValueType;

// The paper type letter of an arrest type: its configured BasePaperType, or
// the type's own first letter.
std::unique_ptr<db::Result> BasePaperType(db::Connection& connection, db::Parameters& p) {
    const QString type = p.Value(QStringLiteral("@ArrestType")).toString().trimmed().toUpper();
    const QString configured =
        SelectValue(connection,
                    QStringLiteral("SELECT BasePaperType FROM CfgArrType WHERE GroupID = 1 AND "
                                   "ArrestType = :ArrestType"),
                    {{QStringLiteral("ArrestType"), type}})
            .toString()
            .trimmed()
            .toUpper();
    SetReturn(p, configured.isEmpty() ? type.left(1) : configured.left(1));
    return nullptr;
}

// A warrant is served when its arrest report carries the warrant status "S".
std::unique_ptr<db::Result> IsServed(db::Connection& connection, db::Parameters& p) {
    const QString status =
        SelectValue(connection,
                    QStringLiteral("SELECT WARSTATUS FROM Arrest WHERE ArrestNo = :ArrestNo"),
                    {{QStringLiteral("ArrestNo"), p.Value(QStringLiteral("@ArrestNo"))}})
            .toString()
            .trimmed();
    SetReturn(p, status.compare(u"S", Qt::CaseInsensitive) == 0);
    return nullptr;
}

}  // namespace

void RegisterArrestObjects() {
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_GetBasePaperType"),
             {Returns(ValueType::Text), In(QStringLiteral("@ArrestType"), ValueType::Text, 5)},
             BasePaperType);
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_IsServed"),
             {Returns(ValueType::Boolean), In(QStringLiteral("@LName"), ValueType::Text, 25),
              In(QStringLiteral("@FName"), ValueType::Text, 20),
              In(QStringLiteral("@ArrestNo"), ValueType::Text, 15)},
             IsServed);
}

}  // namespace server
