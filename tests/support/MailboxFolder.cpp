/*
 * Points TERVALA_MAIL_FOLDER at a test's folder for one object's lifetime and reads the JSON files
 * found there back as messages. The variable belongs to the whole process, so overlapping objects
 * must end in reverse order to bring the right value back.
 */
#include "tests/support/MailboxFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace test {

MailboxFolder::MailboxFolder(const QString& folder)
    : folder_(folder),
      saved_(qgetenv("TERVALA_MAIL_FOLDER")),
      wasSet_(qEnvironmentVariableIsSet("TERVALA_MAIL_FOLDER")) {
    QDir().mkpath(folder_);
    qputenv("TERVALA_MAIL_FOLDER", QFile::encodeName(folder_));
}

// An unset variable is removed again, not left as an empty string; saved_ alone could not tell the
// two apart.
MailboxFolder::~MailboxFolder() {
    if (wasSet_)
        qputenv("TERVALA_MAIL_FOLDER", saved_);
    else
        qunsetenv("TERVALA_MAIL_FOLDER");
}

QList<MailboxFolder::Message> MailboxFolder::Messages() const {
    QList<Message> messages;
    const QDir folder(folder_);
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Content that is no JSON object still gives a message, with empty texts and priority 0.
        const QJsonObject mail = QJsonDocument::fromJson(file.readAll()).object();
        messages.append({file.fileName(), mail.value(QStringLiteral("kind")).toString(),
                         mail.value(QStringLiteral("to")).toString(),
                         mail.value(QStringLiteral("subject")).toString(),
                         mail.value(QStringLiteral("message")).toString(),
                         mail.value(QStringLiteral("priority")).toInt(), file.permissions()});
    }
    return messages;
}

}  // namespace test
