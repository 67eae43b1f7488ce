/*
 * Puts a catch-all around Qt's event delivery, since exceptions must not travel up through Qt's
 * own event loop.
 */
#include "platform/ui/Application.h"

namespace ui {

Application::Application(int& argc, char** argv, std::chrono::milliseconds freezeTimeout)
    : QApplication(argc, argv), watchdog_(freezeTimeout) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        os::ReportException(std::current_exception());
        // Tells the sender that the event was not handled.
        return false;
    }
}

}  // namespace ui
