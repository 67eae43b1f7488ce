/*
 * Builds the two-button update question shared by the business, person and general master-index
 * views, and shows it for the last of these.
 */
#include "involvements/TMasterIndexUpdateView.h"

core::TaskDialogRequest MasterIndexUpdateRequest(const QString& RecordType,
                                                 const QString& IndexType, const QString& Fields,
                                                 const QString& Content) {
    core::TaskDialogRequest request;
    request.title = QStringLiteral("Update From %1").arg(IndexType);
    request.instruction =
        QStringLiteral("Do you want to update this %1 from %2?").arg(RecordType, IndexType);
    request.content = Content;
    // Order matters: callers take the first button's result as consent. With "vehicle" and "MVI"
    // it reads "Update vehicle From MVI".
    request.customButtons = {
        {QStringLiteral("Update %1 From %2").arg(RecordType, IndexType),
         QStringLiteral("Updating this %1 will overwrite the %2 of this %1 in the report you "
                        "are viewing.")
             .arg(RecordType, Fields)},
        {QStringLiteral("Do not update %1 from %2").arg(RecordType, IndexType), QString()},
    };
    request.commandLinks = true;
    // Esc answers as the second button, one above the first result (100 + 1 = 101), so dismissing
    // the dialog never updates.
    request.escapeResult = core::TaskDialogRequest::FirstCustomResult + 1;
    return request;
}

// The request is built anew on each call, so it shows the fields as last set.
bool TMasterIndexUpdateView::ShowModal() {
    return core::Dialogs().ShowTaskDialog(
               MasterIndexUpdateRequest(FRecordType, FIndexType, FFields, FContent)) ==
           core::TaskDialogRequest::FirstCustomResult;
}
