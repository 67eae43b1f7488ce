#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The runtime library's exception classes. Every error the system raises or
// catches by class derives from Exception and carries a user-facing message.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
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
