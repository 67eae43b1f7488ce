/*
 * Shows a field's display text in a label, with any markup in it appearing literally.
 */
#include "platform/ui/DBText.h"

namespace ui {

DBText::DBText(QWidget* parent) : QLabel(parent), link_(this) {
    setTextFormat(Qt::PlainText);
    link_.OnDataChange = [this] {
        const db::Field* field = link_.Field();
        setText(field ? field->DisplayText() : QString());
    };
}

}  // namespace ui
