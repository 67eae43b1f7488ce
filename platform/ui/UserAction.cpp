#include "platform/ui/UserAction.h"

#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/os/CrashReporter.h"

namespace ui {

bool RunUserAction(const std::function<void()>& AAction) {
    try {
        AAction();
        return true;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    } catch (...) {
        // Reported here, where the window that asked is still as it was.
        os::ReportException(std::current_exception());
    }
    return false;
}

}  // namespace ui
