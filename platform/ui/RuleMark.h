#pragma once

#include <QString>

class QWidget;

namespace ui {

// The colours an edit-rule validation gives a data-aware control.
enum class RuleMark { None, Error, Warning };

// Marks the control: an edit or combo box shows the mark's colours while it
// lacks the focus (error red with yellow text, warning yellow with red text)
// and its own colours while it has it; a check box shows them as its fill.
// The hint becomes the tooltip. RuleMark::None restores the control's own
// colours and clears the tooltip.
void SetRuleMark(QWidget* control, RuleMark mark, const QString& hint = {});
RuleMark RuleMarkOf(const QWidget* control);

}  // namespace ui
