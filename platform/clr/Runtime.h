#pragma once

#include "platform/core/Exceptions.h"

#include <QString>
#include <cstdint>

namespace clr {

// A failure with a COM error code.
class EOleSysError : public Exception {
public:
    EOleSysError(QString message, uint32_t errorCode)
        : Exception(std::move(message)), errorCode_(errorCode) {}
    uint32_t ErrorCode() const { return errorCode_; }

private:
    uint32_t errorCode_;
};

// The code of a runtime that the configuration file rules out.
inline constexpr uint32_t CLR_E_SHIM_RUNTIMELOAD = 0x80131700;

// The runtime objects live in. It starts as the application configuration
// file allows: a <supportedRuntime version="..."/> naming "v4.0" or
// "v4.0." and a build, or no such element, or no file at all. Elements that
// name only other versions fail with CLR_E_SHIM_RUNTIMELOAD.
class Runtime {
public:
    // The program file followed by ".config" until another is set.
    QString ConfigurationFile() const;
    void SetConfigurationFile(const QString& path) { configurationFile_ = path; }

    // A second start while running does nothing.
    void Start();
    bool Started() const { return started_; }

private:
    QString configurationFile_;
    bool started_ = false;
};

// The program's runtime.
Runtime& ProgramRuntime();

}  // namespace clr
