#include "platform/ui/Controls.h"

#include <QWidget>

void SetControlsEnabled(QWidget* control, bool enabled) {
    if (!control) return;
    control->setEnabled(enabled);
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        SetControlsEnabled(child, enabled);
}
