#pragma once

#include "platform/core/Hook.h"

#include <QString>
#include <memory>

// The mail bridge of the outside systems, which the main window makes when
// its mail switch goes on.
class ITervalaMail {
public:
    virtual ~ITervalaMail() = default;
    virtual bool Login() = 0;
    // A desktop message to a personnel number; priority 0 for a removal or
    // change, 1 for a new assignment.
    virtual bool SendDesktop(const QString& sTo, const QString& sSubject, const QString& sMessage,
                             int iPriority) = 0;
};

// Makes the bridge for the library file when the main window's mail switch
// goes on.
extern core::Hook<std::unique_ptr<ITervalaMail>(const QString& LibraryFile)> CreateMailBridge;
