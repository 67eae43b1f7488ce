#pragma once

#include "platform/os/CrashReporter.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace os {

struct CrashArchive {
    QString fileName;
    QByteArray data;
};

// The address a web or FTP upload goes to: the scheme the method demands (an
// HTTPS upload is never made over plain HTTP), and the port from the settings
// when the URL names none.
QUrl CrashUploadUrl(const CrashSendSettings& settings);

// The message the mail methods send: text and the archive attached.
QByteArray CrashMailMessage(const CrashSendSettings& settings, const CrashArchive& archive);

// Sends synchronously with time-outs; needs no event loop. Returns an empty
// text on success, else what failed.
QString SendCrashArchive(const CrashSendSettings& settings, const CrashArchive& archive);

// Once per process, before any thread sends.
void InitializeSending();

}  // namespace os
