#pragma once

#include <QFileDevice>
#include <QList>
#include <QString>

namespace test {

// The mail library stand-in's mailbox in a folder of the test's own
// (TERVALA_MAIL_FOLDER, restored at the end), and its messages read back.
class MailboxFolder {
public:
    explicit MailboxFolder(const QString& folder);
    ~MailboxFolder();
    MailboxFolder(const MailboxFolder&) = delete;
    MailboxFolder& operator=(const MailboxFolder&) = delete;

    struct Message {
        QString file;
        QString kind;  // the export that sent it
        QString to;
        QString subject;
        QString message;
        int priority = 0;
        QFileDevice::Permissions permissions;
    };
    // In the order they were sent.
    QList<Message> Messages() const;

private:
    QString folder_;
    QByteArray saved_;
    bool wasSet_;
};

}  // namespace test
