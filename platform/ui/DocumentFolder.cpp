/*
 * Remembers the folder of the last chosen file in a property of the application object, and offers
 * it as the starting folder for later dialogs.
 */
#include "platform/ui/DocumentFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QVariant>

namespace ui {

namespace {
// Reading and writing must use the same name: Qt returns an invalid value for an unknown property,
// which here reads as no folder chosen.
const char* const LastFolderProperty = "tervalaDocumentFolder";
}  // namespace

QString DocumentFolder() {
    const QCoreApplication* application = QCoreApplication::instance();
    const QString last =
        application ? application->property(LastFolderProperty).toString() : QString();
    if (!last.isEmpty()) return last;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// Only the folder is kept: /data/out/list.pdf leaves /data/out. An empty string stored makes
// DocumentFolder fall back to the documents folder.
void KeepDocumentFolder(const QString& chosenFile) {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->setProperty(LastFolderProperty, chosenFile.isEmpty()
                                                         ? QString()
                                                         : QFileInfo(chosenFile).absolutePath());
}

void StartPrintToFileInDocumentFolder(QWidget& printDialog) {
    // The edit's name is the one Qt's print dialog gives it.
    auto* name = printDialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!name) return;
    // The proposed folder is cut off first, so /home/print.pdf contributes only print.pdf to the
    // new path.
    const QString proposed = QFileInfo(name->text()).fileName();
    name->setText(QDir::cleanPath(DocumentFolder()) + u'/' + proposed);
}

}  // namespace ui
