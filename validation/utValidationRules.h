#pragma once

#include "common/utValidationMessage.h"

#include <QList>
#include <QString>
#include <functional>

namespace db {
class Database;
class DataSet;
}  // namespace db

// Edit rules: rows the agency keeps in vwtv_ValidationRules (with their
// dependent rows in CfgValidationRulesDepData) that a report's rows must
// pass. Rules of types 4 and 0 clear and cut fields of the validated dataset
// and post them (a write that fails is the rule's warning, and the row stays
// as it was); the others report. Report values reach rules only as the
// bound UniqueKey and in comparisons made here. The editors reach the
// engine through the hooks of offense/utReportEditorHooks.h, which carry the
// same names; hence the namespace.

namespace validation {

enum class TDepDataLogicalOperator { ddoNone = 0, ddoAnd = 1, ddoOr = 2 };

// A member of a group, or a group of a rule, with its join to the one before.
struct TDepDataResult {
    TDepDataLogicalOperator Operator = TDepDataLogicalOperator::ddoNone;
    bool Violation = false;
};

// "and" joins OR the violations (all parts must be met), "or" joins AND them
// (one met part is enough).
bool CombineViolations(const QList<TDepDataResult>& AResults);

// The rule table name: ATableName when given, else the first table after
// FROM in the query's statement, upper case, without "dbo." or brackets.
QString ResolveRuleTableName(db::DataSet& ADataSet, const QString& ATableName);

// AMode 0 checks the current row, 1 every row (leaving the first current).
// A rules view that cannot be read raises EDatabaseError; a rule that cannot
// be applied adds a warning that says why.
void ValidateDataSetRules(db::DataSet& ADataSet, int AMode, TRuleFieldMessages& AFieldMessages,
                          TValidationMessages& AMessages, db::Database* ARulesConnection,
                          const QString& ATableName, bool AReportUnnamedSQLRules);

// The same, with the rows asked of ADataSet only once the table is known to
// have rules: a table without rules is never opened. Without ATableName or
// ARulesConnection the rows are asked for first, to name them.
void ValidateTableRules(const std::function<db::DataSet&()>& ADataSet, int AMode,
                        TRuleFieldMessages& AFieldMessages, TValidationMessages& AMessages,
                        db::Database* ARulesConnection, const QString& ATableName,
                        bool AReportUnnamedSQLRules);

// Dataset routines with a bounded number of attempts, free for any use; an
// attempt that raises counts as failed and the error goes no further. (The
// changing rules make their one attempt themselves, so as to say why it
// failed.)
bool IsDataSetEditing(db::DataSet& ADataSet);
bool EditWithRetry(db::DataSet& ADataSet, int AAttempts);
bool PostWithRetry(db::DataSet& ADataSet, bool AEditFirst, int AAttempts);
bool CancelIfEditing(db::DataSet& ADataSet);
bool PostIfEditing(db::DataSet& ADataSet);

}  // namespace validation
