#pragma once

#include "attachments/dmAttachments.h"
#include "platform/db/Connection.h"
#include "platform/db/datasets/Database.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/TestSite.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace test {

// A site with its attachment tables, drive C: in the test's folder, T: its
// temporary folder and the share \\srv\share, and a desktop whose opener only
// writes down what it is asked to open. The store lists the case attachments
// of one case on the OFFENSE connection.
class AttachmentSite {
public:
    static inline const QString CaseNumber = QStringLiteral("SO2600001234");
    static inline const QString UserKey = QStringLiteral("00100");

    AttachmentSite();
    ~AttachmentSite();

    // A file below drive C:, written; its Windows-form path.
    QString WriteFile(const QString& relative, const QByteArray& contents);
    // The folder of this machine below drive C:.
    QString Native(const QString& relative) const;

    // A store on the case attachments of CaseNumber (or none).
    std::unique_ptr<TdtmAttachments> MakeStore(const QString& owner = CaseNumber);
    // A row of the case holding the bytes, added as the frame adds a file.
    QString AddFile(TdtmAttachments& store, const QString& name, const QByteArray& contents);

    // Every row of the case attachments, a value to a column, the bytes as a hash.
    QStringList Dump() const;
    QByteArray Stored(const QString& key) const;  // the row's bytes
    qint64 DataLength(const QString& key) const;

    // The test's folder, whose c and tmp are the drives C: and T:.
    QString Root() const { return tree_.Path(); }
    TestSite& Site() { return site_; }
    db::Connection& Offense() { return *offense_; }
    db::Database& Database() { return database_; }
    FakeDesktop& Desktop() { return desktop_; }

private:
    TempTree tree_;
    TestSite site_;  // made with the drive table of the process
    ScopedDriveTable drives_;
    FakeDesktop desktop_;
    std::unique_ptr<db::Connection> offense_;
    db::Database database_;
};

// Bytes of every value, NULs included, the same for the same seed.
QByteArray RandomBytes(qsizetype size, quint32 seed = 1);

// The progress calls a store made.
struct ProgressCall {
    QObject* sender;
    int percent;
    QString message;
};
struct ProgressLog {
    std::vector<ProgressCall> calls;
    TTvProgressEvent Event() {
        return [this](QObject* sender, quint8 percent, const QString& message) {
            calls.push_back({sender, percent, message});
        };
    }
    std::vector<int> Percents() const;
};

}  // namespace test
