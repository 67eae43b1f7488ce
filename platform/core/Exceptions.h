#pragma once

#include "platform/core/StackTrace.h"

#include <QByteArray>
#include <QString>
#include <exception>

// The runtime library's exception classes. Every error the system raises or
// catches by class derives from Exception and carries a user-facing message.
// The stack is taken where the exception is made, so that a crash report
// still has it after the handler that catches it has unwound.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return message_; }
    // A handler that adds to the message and raises the same exception again.
    void SetMessage(QString message);
    const char* what() const noexcept override { return utf8_.constData(); }
    const core::StackTrace& Stack() const { return stack_; }

private:
    QString message_;
    QByteArray utf8_;
    core::StackTrace stack_;
};

// Ends an operation without any message to the user.
class EAbort : public Exception {
public:
    explicit EAbort(QString message = QStringLiteral("Operation aborted"))
        : Exception(std::move(message)) {}
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// A value outside the range its target can hold.
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

// An integer sum beyond its type, as the runtime library raises it.
class EIntOverflow : public Exception {
public:
    EIntOverflow() : Exception(QStringLiteral("Integer overflow")) {}
};

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

// A database failure. ErrorNumber is the server's error number where the engine
// knows one (the system tests some of them), 0 otherwise.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(QString message, int errorNumber = 0)
        : Exception(std::move(message)), errorNumber_(errorNumber) {}
    int ErrorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// Raises EAbort: the runtime library's silent abort.
[[noreturn]] void Abort();

// A value a data-aware control cannot accept (data-entry validation).
class EDBEditError : public Exception {
public:
    using Exception::Exception;
};
