#pragma once

#include "involvements/MNIPersonInterfaces.h"

#include "platform/core/DialogService.h"

// The "Update From MNI" task dialog: two command links, the first to update.
// Esc and the close box answer as the second.
class TMNIPersonView : public IMNIPersonView {
public:
    TMNIPersonView();

    void SetPersonDetails(const QString& Value) override { FDialog.content = Value; }
    QString GetPersonDetails() const override { return FDialog.content; }
    int ShowModal() override;

private:
    core::TaskDialogRequest FDialog;
};
