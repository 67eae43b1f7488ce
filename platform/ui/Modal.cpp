#include "platform/ui/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHash>
#include <QMetaObject>
#include <QWindow>

namespace ui {

namespace {
QHash<QString, ModalHandler>& Handlers() {
    static QHash<QString, ModalHandler> handlers;
    return handlers;
}
QList<QDialog*>& Shown() {
    static QList<QDialog*> shown;
    return shown;
}
class ShownForm {
public:
    explicit ShownForm(QDialog& form) { Shown().append(&form); }
    ShownForm(const ShownForm&) = delete;
    ShownForm& operator=(const ShownForm&) = delete;
    ~ShownForm() { Shown().removeLast(); }
};
// Closing a window drops its platform window, and Qt stops taking it for the
// focus window without letting go of its focus tracking; its next showing
// tracks it once more, so a form shown again and again would announce each
// focus change as often as it had been shown. Qt tracks the focus window only.
class FocusTrackingRelease {
public:
    explicit FocusTrackingRelease(QDialog& form) : form_(form) {}
    FocusTrackingRelease(const FocusTrackingRelease&) = delete;
    FocusTrackingRelease& operator=(const FocusTrackingRelease&) = delete;
    ~FocusTrackingRelease() {
        QWindow* window = form_.windowHandle();
        if (window && QGuiApplication::focusWindow() != window)
            QObject::disconnect(window, &QWindow::focusObjectChanged, qApp, nullptr);
    }

private:
    QDialog& form_;
};

}  // namespace

int ShowModal(QDialog& form) {
    const FocusTrackingRelease release(form);
    const ShownForm shown(form);
    for (const QMetaObject* meta = form.metaObject(); meta; meta = meta->superClass()) {
        const auto it = Handlers().constFind(QString::fromLatin1(meta->className()));
        if (it != Handlers().constEnd()) {
            const int result = (*it)(form);
            form.setResult(result);
            return result;
        }
    }
    return form.exec();
}

QWidget* ActiveModalForm() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return Shown().isEmpty() ? nullptr : Shown().constLast();
}

void SetModalHandler(const QString& className, ModalHandler handler) {
    Handlers().insert(className, std::move(handler));
}

void ClearModalHandler(const QString& className) {
    Handlers().remove(className);
}

}  // namespace ui
