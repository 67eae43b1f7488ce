#include "platform/ui/Install.h"

#include "platform/ui/QtDialogService.h"

#include <QCursor>
#include <QGuiApplication>

namespace ui {

namespace {
class OverrideCursor : public core::BusyIndicator {
public:
    void Begin() override { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    void End() override { QGuiApplication::restoreOverrideCursor(); }
};
}  // namespace

void InstallUi() {
    static QtDialogService dialogs;
    static OverrideCursor cursor;
    core::InstallDialogService(&dialogs);
    core::InstallBusyIndicator(&cursor);
}

}  // namespace ui
