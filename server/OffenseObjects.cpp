// Report access, approval status, narratives and the domestic-violence
// supplement (OFFENSE).

#include "server/ObjectKit.h"

#include "platform/core/DateTime.h"
#include "platform/core/FormatDateTime.h"

namespace server {

namespace {

using db::ObjectKind;
using db::ValueType;

// A report without a CaseRestrictedAccess row is open to everyone; a
// restricted one only to its lead investigator, its reporting officer and the
// persons of its team.
bool PersonHasOffenseAccess(db::Connection& connection, const QVariant& offenseNo,
                            const QVariant& perNo) {
    const db::Parameters report = {{QStringLiteral("OffenseNo"), offenseNo}};
    const auto restricted = connection.Query(
        QStringLiteral("SELECT UniqueKey FROM CaseRestrictedAccess "
                       "WHERE OffenseNumber = :OffenseNo OR CaseNumber = :OffenseNo"),
        db::Parameters(report));
    if (restricted->RowCount() == 0) return true;
    const QString person = perNo.toString().trimmed();
    if (person.isEmpty()) return false;
    const db::Parameters both = {{QStringLiteral("OffenseNo"), offenseNo},
                                 {QStringLiteral("PerNo"), person}};
    return !SelectValue(
                connection,
                QStringLiteral("SELECT OFFENSENO FROM Offense WHERE OFFENSENO = :OffenseNo AND "
                               "(INVASSPERNO = :PerNo OR OFFREPPERNO = :PerNo)"),
                db::Parameters(both))
                .isNull() ||
           !SelectValue(
                connection,
                QStringLiteral("SELECT PerNo FROM CaseInvTeam WHERE CaseNumber = :OffenseNo "
                               "AND PerNo = :PerNo"),
                db::Parameters(both))
                .isNull();
}

// 2 approved (SUPAPPROVE "X"), 1 finished by its officer, else 0.
int ReportApprovalStatus(db::Connection& connection, const QVariant& offenseNo) {
    const auto report = connection.Query(
        QStringLiteral(
            "SELECT SUPAPPROVE, OfficerCompleted FROM Offense WHERE OFFENSENO = :OffenseNo"),
        {{QStringLiteral("OffenseNo"), offenseNo}});
    if (report->RowCount() == 0) return 0;
    if (report->Value(0, 0).toString().trimmed().compare(u"X", Qt::CaseInsensitive) == 0) return 2;
    return report->Value(0, 1).toBool() ? 1 : 0;
}

std::unique_ptr<db::Result> ApproveNarrative(db::Connection& connection, db::Parameters& p) {
    const qint64 approved = WithinTransaction(connection, [&] {
        // The narrative report prints who approved the text and when.
        const QVariant name = SelectValue(
            connection,
            QStringLiteral("SELECT LTRIM(RTRIM(ISNULL(FNAME, '') + ' ' + ISNULL(LNAME, ''))) "
                           "FROM EMPMAST.dbo.EmpMast WHERE PERNO = :PerNo"),
            {{QStringLiteral("PerNo"), p.Value(QStringLiteral("@PerNo"))}});
        return connection.Execute(
            QStringLiteral("UPDATE Off_Nar SET Approved = 1, SUPNAME = :SupName, "
                           "SUPDATE = :SupDate, SUPTIME = :SupTime WHERE UNIQUEKEY = "
                           ":NarrativeKey"),
            {{QStringLiteral("SupName"), name.isNull() ? QVariant(QString()) : name},
             {QStringLiteral("SupDate"), DateTimeToQDateTime(::Date())},
             {QStringLiteral("SupTime"), FormatDateTime(QStringLiteral("hh:nn"), ::Now())},
             {QStringLiteral("NarrativeKey"), p.Value(QStringLiteral("@NarrativeKey"))}});
    });
    const bool found = approved > 0;
    p.Set(QStringLiteral("@ErrorMsg"),
          found ? QString() : QStringLiteral("The narrative to approve no longer exists."),
          db::ParameterDirection::InputOutput);
    SetReturn(p, found ? 0 : 1);
    return nullptr;
}

db::ServerRoutine SupplementRows(const QString& sql) {
    return [sql](db::Connection& connection, db::Parameters& p) {
        auto rows = connection.Query(
            sql, {{QStringLiteral("SupplementKey"), p.Value(QStringLiteral("@SupplementKey"))}});
        SetReturn(p, 0);
        return rows;
    };
}

}  // namespace

void RegisterOffenseObjects() {
    const auto offenseNo = In(QStringLiteral("@OffenseNo"), ValueType::Text, 15);
    Register(
        ObjectKind::ScalarFunction, QStringLiteral("fntv_PersonHasOffenseAccess"),
        {Returns(ValueType::Boolean), offenseNo, In(QStringLiteral("@PerNo"), ValueType::Text, 15)},
        [](db::Connection& connection, db::Parameters& p) -> std::unique_ptr<db::Result> {
            SetReturn(p, PersonHasOffenseAccess(connection, p.Value(QStringLiteral("@OffenseNo")),
                                                p.Value(QStringLiteral("@PerNo"))));
            return nullptr;
        });
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_GetReportApprovalStatus"),
             {Returns(ValueType::Int32), offenseNo},
             [](db::Connection& connection, db::Parameters& p) -> std::unique_ptr<db::Result> {
                 SetReturn(p,
                           ReportApprovalStatus(connection, p.Value(QStringLiteral("@OffenseNo"))));
                 return nullptr;
             });
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_VehicleEnteredInCIC"),
             {Returns(ValueType::Boolean), In(QStringLiteral("@VehicleKey"), ValueType::Text, 22)},
             [](db::Connection& connection, db::Parameters& p) -> std::unique_ptr<db::Result> {
                 SetReturn(p, ItemEnteredInCIC(connection, p.Value(QStringLiteral("@VehicleKey"))));
                 return nullptr;
             });
    Register(ObjectKind::Procedure, QStringLiteral("sptv_ApproveNarrative"),
             {Returns(ValueType::Int32), In(QStringLiteral("@PerNo"), ValueType::Text, 15),
              In(QStringLiteral("@NarrativeKey"), ValueType::Text, 22),
              InOut(QStringLiteral("@ErrorMsg"), ValueType::Text, 255)},
             ApproveNarrative);
    const auto supplementKey = In(QStringLiteral("@SupplementKey"), ValueType::Text, 22);
    Register(ObjectKind::Procedure, QStringLiteral("tvsp_GetOffenseReportDVSupplement"),
             {Returns(ValueType::Int32), supplementKey},
             SupplementRows(QStringLiteral(
                 "SELECT * FROM Off_DVSupplement WHERE UniqueKey = :SupplementKey")));
    Register(ObjectKind::Procedure, QStringLiteral("tvsp_GetOffenseReportDVSuppCharges"),
             {Returns(ValueType::Int32), supplementKey},
             SupplementRows(QStringLiteral("SELECT C.*, A.FSN, A.FSDESC FROM Off_DVSuppCharge C "
                                           "LEFT JOIN Off_Afss A ON A.UNIQUEKEY = C.ChargeFKey "
                                           "WHERE C.DVSupplementFKey = :SupplementKey")));
}

}  // namespace server
