#include "platform/ui/Application.h"

#include <chrono>

namespace ui {

namespace {
constexpr std::chrono::seconds FreezeTimeout(60);
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv), watchdog_(FreezeTimeout) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        os::ReportException(std::current_exception());
        return false;
    }
}

}  // namespace ui
