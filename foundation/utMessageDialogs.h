#pragma once

#include "platform/core/DialogService.h"

#include <QStringList>
#include <optional>

// Message boxes and confirmations shown as task dialogs.

// "\n" where task dialogs take a line feed, else CR LF.
bool TaskDialogUsesLineFeed(bool forceCRLF);
QString TaskDialogLineBreak(bool forceCRLF);
QString JoinWithDialogLineBreaks(const QString& a, const QString& b, bool forceCRLF);

// The modal result of the button pressed; 0 for Help (after opening the help
// at helpContext when it is positive) and for anything else.
core::ModalResult TaskMessageDlg(const QString& text, core::MsgDlgType type,
                                 core::MsgDlgButtons buttons, int helpContext);
core::ModalResult TaskMessageDlgEx(const QString& text, core::MsgDlgType type,
                                   core::MsgDlgButtons buttons, int helpContext,
                                   std::optional<core::MsgDlgBtn> defaultButton);

void ShowListTaskDialog(const QStringList& list, const QString& title, const QString& instruction,
                        const QString& prefix);
// True when the user chose to go on editing and change the linked arrest reports.
bool ConfirmLinkedArrestReportChanges(const QStringList& affected, const QStringList& toUnfinish);
