#pragma once

#include "involvements/MBIBusinessInterfaces.h"

#include "platform/core/DialogService.h"

// The "Update From MBI" task dialog: two command links, the first to update.
// Esc and the close box answer as the second.
class TMBIBusinessView : public IMBIBusinessView {
public:
    TMBIBusinessView();

    int ShowModal() override;
    QString GetBusinessDetails() const override { return FDialog.content; }
    void SetBusinessDetails(const QString& Value) override { FDialog.content = Value; }

private:
    core::TaskDialogRequest FDialog;
};
