/*
 * Issues numbers from counters kept in CfgNumberSequence, one row for each type, agency and year.
 * The input is normalised and checked first, then the counter is raised and read back in one
 * transaction, and the result is put together as text. Failures come back as codes 1 to 3 with a
 * description, before any counter is touched.
 */
#include "server/NextNumber.h"

#include "platform/core/UniqueKey.h"
#include "server/ObjectKit.h"

namespace server {

NextNumberResult NextNumber(db::Connection& connection, const QString& numberType,
                            const QString& agency, const QString& serverKey) {
    const QString type = numberType.trimmed().toUpper();
    const QString agencyCode = agency.trimmed().toUpper();
    // With the agency limit below, this keeps a number within 15 characters for as long as the
    // sequence has six digits: 4 + 2 + 3 + 6.
    if (type.isEmpty() || type.size() > 3) return {1, QStringLiteral("Invalid number type")};
    if (agencyCode.isEmpty() || agencyCode.size() > 4) return {2, QStringLiteral("Invalid agency")};
    const QVariant server = SelectValue(
        connection, QStringLiteral("SELECT UniqueKey FROM CfgServer WHERE UniqueKey = :ServerKey"),
        {{QStringLiteral("ServerKey"), serverKey.trimmed()}});
    if (server.isNull()) return {3, QStringLiteral("Unknown server key")};

    // Taken once, so that the update, the insert, the read and the printed number agree even if
    // the year turns meanwhile.
    const int year = Now().date().year();
    const qint64 number = WithinTransaction(connection, [&] {
        db::Parameters key = {{QStringLiteral("NumberType"), type},
                              {QStringLiteral("Agency"), agencyCode},
                              {QStringLiteral("SequenceYear"), year}};
        // The update takes the site's write lock first, so two processes never
        // read the same number.
        if (connection.Execute(
                QStringLiteral("UPDATE CfgNumberSequence SET LastNumber = LastNumber + 1 "
                               "WHERE NumberType = :NumberType AND Agency = :Agency "
                               "AND SequenceYear = :SequenceYear"),
                key) == 0) {
            // No row was updated, so this is the first number of the type for the agency this
            // year. The new row starts at 1, and counting thus restarts each year.
            key.Set(QStringLiteral("UniqueKey"), core::EncodeUniqueKey(QUuid::createUuid()));
            connection.Execute(
                QStringLiteral(
                    "INSERT INTO CfgNumberSequence (UniqueKey, NumberType, Agency, "
                    "SequenceYear, LastNumber) VALUES (:UniqueKey, :NumberType, :Agency, "
                    ":SequenceYear, 1)"),
                key);
        }
        // Read back before the transaction ends, while the counter is still locked. Inside a
        // caller's transaction the lock lasts until that one ends, and a rollback there takes the
        // increment back too.
        return SelectValue(
                   connection,
                   QStringLiteral("SELECT LastNumber FROM CfgNumberSequence WHERE NumberType = "
                                  ":NumberType AND Agency = :Agency AND SequenceYear = "
                                  ":SequenceYear"),
                   std::move(key))
            .toLongLong();
    });
    return {0, FormatReportNumber(agencyCode, year, type, number)};
}

// The year keeps its last two digits, so 2007 gives "07". Six is a minimum width for the sequence:
// 12 becomes "000012", while 1234567 is printed in full.
QString FormatReportNumber(const QString& agency, int year, const QString& type, qint64 sequence) {
    return agency.toUpper() + QStringLiteral("%1").arg(year % 100, 2, 10, QLatin1Char('0')) +
           type.toUpper() + QStringLiteral("%1").arg(sequence, 6, 10, QLatin1Char('0'));
}

}  // namespace server
