#pragma once

#include "platform/core/Hook.h"

#include <QString>

// The report editor's entry routines, as offense code outside the editor
// reaches them (the main window's Open, Add and Delete, the reverse-links
// dialog's View Report). The report editor fills the hook.
class IReportEditor {
public:
    virtual ~IReportEditor() = default;
    // Opens the report for editing or viewing, as the user's rights allow.
    virtual void DoOffense(const QString& AOffenseNumber, const QString& ALoginName) = 0;
    // Creates a report; true with its number and unique key when one was made.
    virtual bool Add(const QString& ALoginName, QString& ANewOffenseNumber,
                     QString& AUniqueKey) = 0;
    virtual void Delete(const QString& AOffenseNumber, const QString& ALoginName) = 0;
};

extern core::Hook<IReportEditor&()> ReportEditor;

// The open report editor's edit check (which takes the report's edit flag
// and may prompt) and its laptop check-out, as the supplement editors ask
// them; the report editor's unit answers. With no report editor open
// nothing refuses the edit and nothing is checked out.
bool OpenReportCanEdit(bool ABypassUnapprove);
bool OpenReportIsCheckedOutServer();
