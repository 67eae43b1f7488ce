#pragma once

#include <QString>

namespace ui {

// The folder an export or print-to-file dialog starts in: the folder last
// chosen in one during the run, else the user's documents folder.
QString DocumentFolder();
// Notes the folder of the file the user chose in such a dialog; an empty
// name forgets it.
void KeepDocumentFolder(const QString& chosenFile);

}  // namespace ui
