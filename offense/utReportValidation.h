#pragma once

#include "common/utValidationMessage.h"

#include <QString>
#include <QVariant>
#include <vector>

class TdtmOffense;

// A value a rule that changes data (clear a field, cut a text) gave a row
// of a report table while it was validated.
struct TValidationChange {
    QString TableName;  // the rule table: "Offense", "Off_Per", ...
    QString RowKey;     // the row's UniqueKey
    QString FieldName;
    QVariant Value;
};

struct TReportValidation {
    // The sections whose tables are validated only while they are shown.
    bool BoatingShown = false;
    bool VesselsShown = false;
    TRuleFieldMessages FieldMessages;
    TValidationMessages Messages;
    // What the changing rules did to the copies; the report is untouched.
    std::vector<TValidationChange> Changes;
};

// The edit-rule pass over the open report of the offense data module: each
// report table in its order that has rules, read through dbMobileForms, is
// copied into the module's query for it, which runs the table's statement
// afresh at every pass, and handed to those rules. The copies keep what the changing
// rules post or delete, so later rules see it and the report does not
// change. The datasets' controls stay quiet meanwhile. Nothing is validated
// for a Montana IBRS agency's report of clearance type 9002. A rules view
// that cannot be read raises.
void ValidateReportTables(TdtmOffense& m, TReportValidation& ARun);
