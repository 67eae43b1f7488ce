/*
 * Sets up the dialog request with empty content for the presenter to fill, then shows it and
 * returns the dialog service's result unchanged.
 */
#include "involvements/TMNIPersonView.h"

#include "involvements/TMasterIndexUpdateView.h"

TMNIPersonView::TMNIPersonView()
    : FDialog(MasterIndexUpdateRequest(QStringLiteral("person"), QStringLiteral("MNI"),
                                       QStringLiteral("demographics, address and occupation"),
                                       QString())) {}

int TMNIPersonView::ShowModal() {
    return core::Dialogs().ShowTaskDialog(FDialog);
}
