#include "platform/ui/Controls.h"

#include <QWidget>

namespace {

class ControlEventFilter : public QObject {
public:
    ControlEventFilter(QWidget* control, QEvent::Type type, std::function<bool(QEvent*)> handler)
        : QObject(control), type_(type), handler_(std::move(handler)) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == type_ && handler_(event);
    }

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> handler_;
};

}  // namespace

void SetControlsEnabled(QWidget* control, bool enabled) {
    if (!control) return;
    control->setEnabled(enabled);
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        SetControlsEnabled(child, enabled);
}

void OnControlEvent(QWidget* control, QEvent::Type type, std::function<bool(QEvent*)> handler) {
    new ControlEventFilter(control, type, std::move(handler));
}
