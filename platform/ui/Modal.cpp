#include "platform/ui/Modal.h"

#include <QDialog>
#include <QHash>
#include <QMetaObject>

namespace ui {

namespace {
QHash<QString, ModalHandler>& Handlers() {
    static QHash<QString, ModalHandler> handlers;
    return handlers;
}
}  // namespace

int ShowModal(QDialog& form) {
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

void SetModalHandler(const QString& className, ModalHandler handler) {
    Handlers().insert(className, std::move(handler));
}

void ClearModalHandler(const QString& className) {
    Handlers().remove(className);
}

}  // namespace ui
