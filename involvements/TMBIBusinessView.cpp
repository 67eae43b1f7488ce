/*
 * Prepares the dialog request once with empty content, which SetBusinessDetails fills before
 * ShowModal passes the request on and returns the raw button result.
 */
#include "involvements/TMBIBusinessView.h"

#include "involvements/TMasterIndexUpdateView.h"

TMBIBusinessView::TMBIBusinessView()
    : FDialog(MasterIndexUpdateRequest(QStringLiteral("business"), QStringLiteral("MBI"),
                                       QStringLiteral("name, contact information and address"),
                                       QString())) {}

int TMBIBusinessView::ShowModal() {
    return core::Dialogs().ShowTaskDialog(FDialog);
}
