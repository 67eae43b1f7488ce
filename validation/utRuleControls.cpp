/*
 * Puts rule messages on a form's controls by matching each control's DataField with the field
 * names in the messages, ignoring case and outer blanks.
 */
#include "validation/utRuleControls.h"

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/RuleMark.h"

namespace validation {

namespace {

// The control's DataField, or null when it is not a control the rules mark.
// DBDateTimeEdit is a DBEdit.
const QString* MarkableField(QWidget* control) {
    // The pointer refers to the control's own string, so it is good only while the control lives.
    if (auto* edit = qobject_cast<ui::DBEdit*>(control)) return &edit->DataField();
    if (auto* combo = qobject_cast<ui::DBComboBox*>(control)) return &combo->DataField();
    if (auto* lookup = qobject_cast<ui::DBLookupCombo*>(control)) return &lookup->DataField();
    if (auto* check = qobject_cast<ui::DBCheckBox*>(control)) return &check->DataField();
    return nullptr;
}

}  // namespace

void MarkRuleControls(QWidget* AForm, const TRuleFieldMessages& AFieldMessages) {
    if (!AForm) return;
    for (QWidget* control : AForm->findChildren<QWidget*>()) {
        const QString* field = MarkableField(control);
        if (!field) continue;
        // The reset comes before the name check, so a control whose DataField is blank loses an
        // old mark too.
        ui::SetRuleMark(control, ui::RuleMark::None);
        const QString name = field->trimmed().toUpper();
        if (name.isEmpty()) continue;
        for (const TRuleFieldMessage& message : AFieldMessages) {
            if (message.FieldName.trimmed().toUpper() != name) continue;
            // A field "LastName" matches a message for " LASTNAME ". The break keeps the first
            // match, so later messages for that field do not replace its tooltip.
            ui::SetRuleMark(control,
                            message.MessageText.startsWith(QLatin1String("Warning:"))
                                ? ui::RuleMark::Warning
                                : ui::RuleMark::Error,
                            message.MessageText);
            break;
        }
    }
}

}  // namespace validation
