#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace server {

// What tvsp_GetNextNumber answers: code 0 and the number, or a non-zero code
// and a description of the failure.
struct NextNumberResult {
    int code = 0;
    QString text;
};

// The next number of a type for an agency in the current year, from one
// sequence per type, agency and year that no two processes share a number of.
// The number is in its normal form: agency, two-digit year, type, and a
// sequence of at least six digits. serverKey names the site's CfgServer row.
NextNumberResult NextNumber(db::Connection& connection, const QString& numberType,
                            const QString& agency, const QString& serverKey);

// "SO" 2026 "OFF" 12 -> "SO26OFF000012".
QString FormatReportNumber(const QString& agency, int year, const QString& type, qint64 sequence);

}  // namespace server
