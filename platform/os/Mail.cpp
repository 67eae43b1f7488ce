/*
 * Hands a mail draft to the desktop's composer through the xdg-utils programs. MailClientInstalled
 * asks whether a composer is set up and blocks while it waits for the answer. ComposeMail looks
 * for xdg-email again by itself, so neither call depends on the other, and it reports only whether
 * that program started.
 */
#include "platform/os/Mail.h"

#include "platform/os/Process.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstring>

namespace os {

namespace {

constexpr int QueryMilliseconds = 10000;

QString XdgEmail() {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
}

}  // namespace

bool MailClientInstalled() {
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (XdgEmail().isEmpty() || xdgMime.isEmpty()) return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/mailto")});
    // False covers both a query that did not start and one still running at the limit. The wait
    // after the kill keeps the QProcess from being destroyed while its child runs.
    if (!query.waitForFinished(QueryMilliseconds)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    // The exit code is not consulted: empty output, or a lone newline, means that no program
    // handles mailto.
    return query.exitStatus() == QProcess::NormalExit &&
           !query.readAllStandardOutput().trimmed().isEmpty();
}

QString ComposeMail(const MailDraft& draft) {
    const QString xdgEmail = XdgEmail();
    if (xdgEmail.isEmpty()) return QStringLiteral("No xdg-email program is installed");
    QStringList arguments{QStringLiteral("--subject"), draft.subject};
    if (!draft.body.isEmpty()) arguments << QStringLiteral("--body") << draft.body;
    for (const QString& file : draft.attachments)
        arguments << QStringLiteral("--attach") << file;
    for (const QString& address : draft.cc)
        arguments << QStringLiteral("--cc") << address;
    for (const QString& address : draft.bcc)
        arguments << QStringLiteral("--bcc") << address;
    // Recipients follow the options as bare arguments, while two cc entries give --cc twice.
    arguments << draft.to;
    // Some composers keep xdg-email waiting until they close.
    if (const int error = StartDetached(xdgEmail, arguments))
        return xdgEmail + QStringLiteral(" could not be started: ") +
               QString::fromLocal8Bit(std::strerror(error));
    return {};
}

}  // namespace os
