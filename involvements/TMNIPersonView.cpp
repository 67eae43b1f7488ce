#include "involvements/TMNIPersonView.h"

TMNIPersonView::TMNIPersonView() {
    FDialog.title = QStringLiteral("Update From MNI");
    FDialog.instruction = QStringLiteral("Do you want to update this person from MNI?");
    FDialog.customButtons = {
        {QStringLiteral("Update person From MNI"),
         QStringLiteral("Updating this person will overwrite the demographics, address and "
                        "occupation of this person in the report you are viewing.")},
        {QStringLiteral("Do not update person from MNI"), QString()},
    };
    FDialog.commandLinks = true;
    FDialog.escapeResult = core::TaskDialogRequest::FirstCustomResult + 1;
}

int TMNIPersonView::ShowModal() {
    return core::Dialogs().ShowTaskDialog(FDialog);
}
