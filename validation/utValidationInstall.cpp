/*
 * Connects the report editor's three hooks to the rule engine, the control marking and the message
 * window through small forwarding functions.
 */
#include "validation/utValidationInstall.h"

#include "offense/utReportEditorHooks.h"
#include "validation/fmValidationRulesMsg.h"
#include "validation/utRuleControls.h"
#include "validation/utValidationRules.h"

void InstallEditRuleValidation() {
    ::ValidateDataSetRules.Install(
        [](const std::function<db::DataSet&()>& dataSet, int mode,
           TRuleFieldMessages& fieldMessages, TValidationMessages& messages,
           db::Database* rulesConnection, const QString& tableName, bool reportUnnamedSQLRules) {
            validation::ValidateTableRules(dataSet, mode, fieldMessages, messages,
                                           rulesConnection, tableName, reportUnnamedSQLRules);
        });
    ::MarkRuleControls.Install([](QWidget* form, const TRuleFieldMessages& fieldMessages) {
        validation::MarkRuleControls(form, fieldMessages);
    });
    // Each call creates a window without an owner; SetOriginalPopupParent later gives it its place
    // over an editor.
    EditRuleValidation.Install(
        []() -> IEditRuleValidation* { return new TfrmValidationRulesMsg(); });
}
