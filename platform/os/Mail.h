#pragma once

#include <QString>
#include <QStringList>

namespace os {

// A message for the desktop's mail composer, which the user reviews,
// addresses and sends.
struct MailDraft {
    QString subject;
    QString body;
    QStringList to;
    QStringList cc;
    QStringList bcc;
    QStringList attachments;  // paths of this machine, read by the composer later
};

// Whether the desktop has a mail composer: xdg-email exists and a program
// handles mailto addresses.
bool MailClientInstalled();

// Opens the composer through xdg-email with the draft as separate arguments,
// never through a shell, and does not wait for it. Empty on success, else
// what failed.
QString ComposeMail(const MailDraft& draft);

}  // namespace os
