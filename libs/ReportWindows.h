#pragma once

#include "libs/ReportLayout.h"

#include <functional>

class QDialog;
class QPrinter;
class QWidget;

// The modal windows the print and report libraries show a document in,
// drawn by the one layout. Qt only: how a window is shown modally and where
// a failure goes are the caller's.
namespace layout {

struct ModalHost {
    QWidget* parent = nullptr;
    // Shows a dialog modally; its result.
    std::function<int(QDialog&)> showModal;
    // A failure while drawing, which no exception may carry out of the
    // preview's slot.
    std::function<void(const QString&)> reportError;
};

// The arrow cursor while a window of a library is up, whatever the program
// shows (its hourglass covers the library's call).
class ArrowCursor {
public:
    ArrowCursor();
    ~ArrowCursor();
    ArrowCursor(const ArrowCursor&) = delete;
    ArrowCursor& operator=(const ArrowCursor&) = delete;
};

// A printer at the layout's resolution with the layout's page.
void PreparePrinter(QPrinter& printer);

// A modal print preview of the document, titled with its title, the size of
// the screen's available area at the page's width; true when the user printed
// from it (the preview accepts only then).
bool PreviewModal(const Document& document, const ModalHost& host);

// The print dialog, then the document on the printer chosen; true when the
// user printed.
bool PrintWithDialog(const Document& document, const ModalHost& host);

}  // namespace layout
