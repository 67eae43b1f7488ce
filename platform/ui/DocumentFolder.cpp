#include "platform/ui/DocumentFolder.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace ui {

namespace {
QString& LastFolder() {
    static QString folder;
    return folder;
}
}  // namespace

QString DocumentFolder() {
    if (!LastFolder().isEmpty()) return LastFolder();
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void KeepDocumentFolder(const QString& chosenFile) {
    LastFolder() = chosenFile.isEmpty() ? QString() : QFileInfo(chosenFile).absolutePath();
}

}  // namespace ui
