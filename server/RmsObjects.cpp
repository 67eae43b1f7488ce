// Crime-information-center entries, firearm lists and UCR submissions (RMS).

#include "server/ObjectKit.h"

#include <QXmlStreamWriter>

namespace server {

namespace {

using db::ObjectKind;
using db::ValueType;

// Builds a routine that runs one fixed query. The lambda copies the SQL but holds argument only as
// a pointer, so pass a string literal or something else that outlives the registration.
db::ServerRoutine Rows(const QString& sql, const char* argument = nullptr) {
    return [sql, argument](db::Connection& connection, db::Parameters& p) {
        db::Parameters parameters;
        // The caller's parameter has a leading @ and the SQL placeholder a colon, so the first
        // character is dropped: "@UniqueKey" is bound as UniqueKey for :UniqueKey. Other
        // parameters of the caller don't reach the query.
        if (argument)
            parameters.Set(QLatin1String(argument).mid(1), p.Value(QLatin1String(argument)));
        auto rows = connection.Query(sql, parameters);
        // Set only after the query has run, so 0 is not reported when Query throws.
        p.Set(db::ReturnValueName, 0, db::ParameterDirection::ReturnValue);
        return rows;
    };
}

std::unique_ptr<db::Result> IsItemEnteredInCIC(db::Connection& connection, db::Parameters& p) {
    // Gives a single row, also for an item without an entry, which reads false. Name and type of
    // the column repeat those in RegisterRmsObjects; change both together.
    auto row = std::make_unique<db::Result>(
        std::vector<db::Column>{{QStringLiteral("EnteredInCIC"), ValueType::Boolean}});
    row->AddRow({ItemEnteredInCIC(connection, p.Value(QStringLiteral("@ItemKey")))});
    return row;
}

// The submission's reports as XML for the state's UCR repository.
std::unique_ptr<db::Result> UltraReportXml(db::Connection& connection, db::Parameters& p) {
    const QVariant submission = p.Value(QStringLiteral("@SubmissionID"));
    // The LEFT JOIN keeps a report that has no Offense row; its OFFENSENO is then null and its
    // OffenseNo attribute empty.
    const auto reports = connection.Query(
        QStringLiteral("SELECT S.ReportFKey, O.OFFENSENO FROM NIBRS_SubmissionID S "
                       "LEFT JOIN Offense O ON O.UniqueKey = S.ReportFKey "
                       "WHERE S.SubmissionID = :SubmissionID ORDER BY O.OFFENSENO"),
        {{QStringLiteral("SubmissionID"), submission}});
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Submission"));
    writer.writeAttribute(QStringLiteral("Action"), p.Value(QStringLiteral("@Action")).toString());
    writer.writeAttribute(QStringLiteral("ReportType"),
                          p.Value(QStringLiteral("@ReportType")).toString());
    writer.writeAttribute(QStringLiteral("SubmissionID"), submission.toString());
    // A submission without reports skips the loop and still yields a well-formed document with a
    // bare Submission element.
    for (qsizetype row = 0; row < reports->RowCount(); ++row) {
        writer.writeStartElement(QStringLiteral("Report"));
        writer.writeAttribute(QStringLiteral("Key"), reports->Value(row, 0).toString());
        writer.writeAttribute(QStringLiteral("OffenseNo"),
                              reports->Value(row, 1).toString().trimmed());
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    // The function is scalar: its answer travels as the return value, and the null result means
    // there are no rows. The text is taken after writeEndDocument, when the document is complete.
    p.Set(db::ReturnValueName, xml, db::ParameterDirection::ReturnValue);
    return nullptr;
}

}  // namespace

// Tests only whether an entry exists: the key selected is never used, and several entries for one
// item count the same as one.
bool ItemEnteredInCIC(db::Connection& connection, const QVariant& itemKey) {
    return !SelectValue(connection,
                        QStringLiteral("SELECT UniqueKey FROM CIC_Entry WHERE ItemFKey = :ItemKey"),
                        {{QStringLiteral("ItemKey"), itemKey}})
                .isNull();
}

void RegisterRmsObjects() {
    Register(ObjectKind::TableFunction, QStringLiteral("fntv_IsItemEnteredInCIC"),
             {In(QStringLiteral("@ItemKey"), ValueType::Text, 22)}, IsItemEnteredInCIC,
             {{QStringLiteral("EnteredInCIC"), ValueType::Boolean}});
    // Both firearm lists read one table, told apart by ListName. Rows gets no argument here, so
    // nothing is bound. Choices with equal SortOrder fall back to DisplayValue, which keeps their
    // order stable.
    Register(ObjectKind::Procedure,
             QStringLiteral("tvsp_GetOffenseReportPropertyFirearmFinishList"),
             {Returns(ValueType::Int32)},
             Rows(QStringLiteral("SELECT StoreValue, DisplayValue FROM CfgPropertyFirearmChoices "
                                 "WHERE ListName = 'FINISH' ORDER BY SortOrder, DisplayValue")));
    Register(ObjectKind::Procedure, QStringLiteral("tvsp_GetOffenseReportPropertyFirearmTypeList"),
             {Returns(ValueType::Int32)},
             Rows(QStringLiteral("SELECT StoreValue, DisplayValue FROM CfgPropertyFirearmChoices "
                                 "WHERE ListName = 'TYPE' ORDER BY SortOrder, DisplayValue")));
    // The item's row for the center's entry form, whose fields are site data.
    const std::pair<const char*, const char*> items[] = {
        {"sptv_CICEntry_GetStolenArticle", "Off_Prp"},
        {"sptv_CICEntry_GetStolenGun", "Off_Prp"},
        {"sptv_CICEntry_GetStolenVehicle", "Off_Veh"},
        {"sptv_CICEntry_GetStolenBoat", "Off_Vessels"}};
    // A table name can't be a bound parameter, so it is put into the text from the fixed list
    // above, while the key stays bound. For sptv_CICEntry_GetStolenBoat the query becomes SELECT *
    // FROM Off_Vessels WHERE UniqueKey = :UniqueKey.
    for (const auto& [name, table] : items)
        Register(ObjectKind::Procedure, QLatin1String(name),
                 {Returns(ValueType::Int32), In(QStringLiteral("@UniqueKey"), ValueType::Text, 22),
                  In(QStringLiteral("@PerNo"), ValueType::Text, 15),
                  In(QStringLiteral("@IsEntry"), ValueType::Boolean)},
                 Rows(QStringLiteral("SELECT * FROM %1 WHERE UniqueKey = :UniqueKey")
                          .arg(QLatin1String(table)),
                      "@UniqueKey"));
    // Action and ReportType arrive as integers and are copied into the XML as text; only
    // SubmissionID selects reports.
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_ULTRA_XML_GenerateReport"),
             {Returns(ValueType::Text), In(QStringLiteral("@Action"), ValueType::Int32),
              In(QStringLiteral("@ReportType"), ValueType::Int32),
              In(QStringLiteral("@SubmissionID"), ValueType::Text, 36)},
             UltraReportXml);
}

}  // namespace server
