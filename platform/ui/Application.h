#pragma once

#include "platform/os/CrashReporter.h"

#include <QApplication>
#include <chrono>

namespace ui {

// The application object. An exception that escapes an event handler is
// handed to the crash reporter and the event loop goes on; EAbort is silent.
// A watchdog reports a user-interface thread that stops answering.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv,
                std::chrono::milliseconds freezeTimeout = std::chrono::seconds(60));
    bool notify(QObject* receiver, QEvent* event) override;

private:
    os::FreezeWatchdog watchdog_;
};

}  // namespace ui
