#include "platform/ui/Install.h"

#include "platform/ui/QtDialogService.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QShortcutEvent>

namespace ui {

namespace {
class OverrideCursor : public core::BusyIndicator {
public:
    void Begin() override { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    void End() override { QGuiApplication::restoreOverrideCursor(); }
};

// A button's mnemonic or shortcut clicks it at once, as the mouse does: the
// toolkit would show the button pressed and act only 100 ms later. An
// ambiguous key keeps the toolkit's way of moving the focus between buttons.
class ImmediateButtonShortcuts : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (!button || shortcut->isAmbiguous() || shortcut->key() != button->shortcut())
            return false;
        if (button->isEnabled()) {
            if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
                button->setFocus(Qt::ShortcutFocusReason);
            button->click();
        }
        return true;
    }
};
}  // namespace

void InstallUi() {
    static QtDialogService dialogs;
    static OverrideCursor cursor;
    core::InstallDialogService(&dialogs);
    core::InstallBusyIndicator(&cursor);
    static ImmediateButtonShortcuts buttonShortcuts;
    qApp->installEventFilter(&buttonShortcuts);
}

}  // namespace ui
