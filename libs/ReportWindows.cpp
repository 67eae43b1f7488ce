#include "libs/ReportWindows.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <exception>

namespace layout {

namespace {

void PreparePrinter(QPrinter& printer) {
    printer.setResolution(Resolution);
    SetUpPage(printer);
}

}  // namespace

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
    dialog.setWindowTitle(document.heading.value(0));
    // The connection goes with the dialog, which this call owns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* target) {
                         try {
                             Draw(document, *target);
                         } catch (const std::exception& e) {
                             host.reportError(QString::fromUtf8(e.what()));
                         } catch (...) {
                             host.reportError(QStringLiteral("The report could not be drawn."));
                         }
                     });
    const ArrowCursor arrow;
    return host.showModal(dialog) == QDialog::Accepted;
}

bool PrintWithDialog(const Document& document, const ModalHost& host) {
    QPrinter printer(QPrinter::HighResolution);
    PreparePrinter(printer);
    QPrintDialog dialog(&printer, host.parent);
    const ArrowCursor arrow;
    if (host.showModal(dialog) != QDialog::Accepted) return false;
    SetUpPage(printer);
    Draw(document, printer);
    return true;
}

}  // namespace layout
