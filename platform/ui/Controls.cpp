/*
 * Adds behaviour to existing widgets from outside, without subclassing them, through event filters
 * and signal connections. The filter objects are children of the widget they serve, so nobody has
 * to keep or delete them.
 */
#include "platform/ui/Controls.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenuBar>
#include <QShortcutEvent>
#include <QWidget>

namespace {

class ControlEventFilter : public QObject {
public:
    ControlEventFilter(QWidget* control, QEvent::Type type, std::function<bool(QEvent*)> handler)
        : QObject(control), type_(type), handler_(std::move(handler)) {
        control->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // The type is tested first, so the handler never runs for other events; its answer decides
        // whether the event stops here.
        return event->type() == type_ && handler_(event);
    }

private:
    QEvent::Type type_;
    std::function<bool(QEvent*)> handler_;
};

// Both the menu bar and an action hear a shared key as an ambiguous
// shortcut, which neither runs: the form's action takes it.
class ActionShortcutFilter : public QObject {
public:
    explicit ActionShortcutFilter(QWidget* form) : QObject(form), form_(form) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        // An action hears its own unambiguous key and needs no help. For the menu bar even an
        // unambiguous key is looked up, since an action may share it.
        if (qobject_cast<QAction*>(watched) && !shortcut->isAmbiguous()) return false;
        // The actions are gone through at each key press, so their present enabled and visible
        // state counts. When none fits, false lets the event go on to its receiver.
        for (QAction* action : form_->findChildren<QAction*>()) {
            if (action->menu() || !action->isEnabled() || !action->isVisible() ||
                !action->shortcuts().contains(shortcut->key()))
                continue;
            action->trigger();
            return true;
        }
        return false;
    }
    void Watch() {
        for (QMenuBar* bar : form_->findChildren<QMenuBar*>()) bar->installEventFilter(this);
        for (QAction* action : form_->findChildren<QAction*>())
            if (!action->shortcuts().isEmpty()) action->installEventFilter(this);
    }

private:
    QWidget* form_;
};

}  // namespace

void PreferActionShortcuts(QWidget* form) {
    (new ActionShortcutFilter(form))->Watch();
}

// Each child gets its own flag because Qt does not enable a child that was disabled explicitly
// when its parent is enabled. The recursion overwrites such individual settings.
void SetControlsEnabled(QWidget* control, bool enabled) {
    if (!control) return;
    control->setEnabled(enabled);
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        SetControlsEnabled(child, enabled);
}

void OnControlEvent(QWidget* control, QEvent::Type type, std::function<bool(QEvent*)> handler) {
    new ControlEventFilter(control, type, std::move(handler));
}

void FollowAction(QAbstractButton* button, QAction* action) {
    QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    const auto follow = [button, action] {
        button->setText(action->text());
        // setText gives the button the mnemonic of the new text as its shortcut, so the clearing
        // must follow it every time. With "&Save" the button gets Alt+S, which is removed if the
        // action has Alt+S too.
        if (action->shortcuts().contains(button->shortcut())) button->setShortcut(QKeySequence());
    };
    follow();
    // The button is the connection's context, so the lambda is no longer called once the button is
    // gone.
    QObject::connect(action, &QAction::changed, button, follow);
}
