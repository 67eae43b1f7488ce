#pragma once

#include <QString>

class QWidget;

namespace ui {

// The folder an export or print-to-file dialog starts in: the folder last
// chosen in one during the run, else the user's documents folder. The run's
// choice is kept on the application object, so that the print libraries the
// program loads share it.
QString DocumentFolder();
// Notes the folder of the file the user chose in such a dialog; an empty
// name forgets it.
void KeepDocumentFolder(const QString& chosenFile);
// Puts a print dialog's print-to-file name in DocumentFolder(), keeping the
// file name Qt proposes. Qt starts it in the working or the home folder and
// takes another only through the printer's output file name, which would
// also switch the printer to PDF; a dialog without the name's edit is left
// as it is.
void StartPrintToFileInDocumentFolder(QWidget& printDialog);

}  // namespace ui
