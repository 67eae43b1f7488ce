#pragma once

#include "common/utValidationMessage.h"

class QWidget;

namespace validation {

// Marks the form's data-aware edits, combo boxes, date-time edits, lookup
// combos and check boxes: every one is reset, then the one whose DataField
// a rule names (the first such rule) shows its message as tooltip, in the
// warning colours when the text starts with "Warning:", else in the error
// colours.
void MarkRuleControls(QWidget* AForm, const TRuleFieldMessages& AFieldMessages);

}  // namespace validation
