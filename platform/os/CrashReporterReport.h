#pragma once

#include "platform/os/CrashReporter.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <exception>
#include <optional>

namespace os {

// The class, message and stack of an exception; the stack only for ours.
CrashInfo CrashInfoOf(std::exception_ptr error);

struct CrashReportContent {
    CrashInfo error;
    QDateTime time;
    QStringList customData;
    std::optional<ActiveControlInfo> activeControl;
    QStringList notes;  // what the reporter itself could not do
    QString reproduceText;
};

// The report text: application, exception, active control, computer,
// operating system, network, custom data, call stack, modules, processes,
// what the user was doing and the reporter's own notes.
QString BuildCrashReport(const CrashReportContent& content);
// One line per address: module, symbol and offset where they can be told.
QStringList SymbolizeStack(const core::StackTrace& stack);

// A time as file names carry it: 20240131_235959.
QString FileNameStamp(const QDateTime& time);

// When the program started, as the reports give it.
void NoteStartTime();

}  // namespace os
