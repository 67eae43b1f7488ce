/*
 * Shows a laid-out document in Qt's print preview or prints it through the print dialog. Both ways
 * first give the printer the layout's resolution and page, then run their dialog through the
 * host's showModal and leave the pages to Draw. The preview draws each time its dialog asks for
 * pages, while printing draws once, after the dialog is accepted.
 */
#include "libs/ReportWindows.h"

#include "platform/ui/DocumentFolder.h"

#include <QAction>
#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <exception>

namespace layout {

void PreparePrinter(QPrinter& printer) {
    printer.setResolution(Resolution);
    SetUpPage(printer);
}

// Qt stacks override cursors: the arrow covers one set earlier, such as a wait cursor, until the
// destructor pops it.
ArrowCursor::ArrowCursor() {
    QApplication::setOverrideCursor(Qt::ArrowCursor);
}

ArrowCursor::~ArrowCursor() {
    QApplication::restoreOverrideCursor();
}

bool PreviewModal(const Document& document, const ModalHost& host) {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintPreviewDialog dialog(&printer, host.parent);
    dialog.setWindowTitle(document.title);
    printer.setDocName(document.title);
    // The connection goes with the dialog, which this call owns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* target) {
                         // An exception must not leave a slot and unwind through Qt, so it ends
                         // here as a message to the host.
                         try {
                             Draw(document, *target);
                         } catch (const std::exception& e) {
                             host.reportError(QString::fromUtf8(e.what()));
                         } catch (...) {
                             host.reportError(QStringLiteral("The report could not be drawn."));
                         }
                     });
    // The screen's room at the page's width; restored, the window keeps a
    // readable page rather than its small size hint.
    if (const QScreen* screen =
            host.parent ? host.parent->screen() : QGuiApplication::primaryScreen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    // Through the window's own action, so that its tool bar shows the zoom.
    if (auto* fitWidth = dialog.findChild<QAction*>(QStringLiteral("fitWidthAction")))
        fitWidth->trigger();
    else if (auto* preview = dialog.findChild<QPrintPreviewWidget*>())
        preview->fitToWidth();
    const ArrowCursor arrow;
    // Printing from the preview accepts the dialog; closing it gives false.
    return host.showModal(dialog) == QDialog::Accepted;
}

bool PrintWithDialog(const Document& document, const ModalHost& host) {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    printer.setDocName(document.title);
    QPrintDialog dialog(&printer, host.parent);
    ui::StartPrintToFileInDocumentFolder(dialog);
    const ArrowCursor arrow;
    if (host.showModal(dialog) != QDialog::Accepted) return false;
    // The name is empty unless the output goes to a file.
    if (!printer.outputFileName().isEmpty()) ui::KeepDocumentFolder(printer.outputFileName());
    // The dialog lets the user change paper, orientation and margins, so the layout's page is set
    // again before Draw measures it.
    SetUpPage(printer);
    Draw(document, printer);
    return true;
}

}  // namespace layout
