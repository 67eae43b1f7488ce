/*
 * Builds the site on which the attachment tests run and reads the stored rows back for them. The
 * constructor sets up a drive table over a temporary folder and opens the OFFENSE connection;
 * MakeStore then gives out stores that share that one database. Tests write through a store,
 * usually with AddFile, and check with Dump, Stored or DataLength, which query the site directly
 * and not the store.
 */
#include "tests/attachments/AttachmentSite.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>

namespace test {

// Members are built in the order of the header: the folder before the drive table and desktop that
// use its path, the connection before the database that wraps it. Each %1 in the table takes the
// same folder.
AttachmentSite::AttachmentSite()
    : drives_(QStringLiteral("C: fixed %1/c; T: fixed %1/tmp; \\\\srv\\share %1/share")
                  .arg(tree_.Path())),
      desktop_(tree_.Path()),
      offense_(site_.Connect(QStringLiteral("OFFENSE"))),
      database_(*offense_) {
    tree_.MakeFolder(QStringLiteral("c"));
    tree_.MakeFolder(QStringLiteral("share"));
}

AttachmentSite::~AttachmentSite() {
    // Both settings lie outside this object, so a test that changed them would otherwise carry its
    // write failure or size limit into the next one.
    db::FailSiteWriteForTesting(0);
    db::SetMaxBlobSizeForTesting(0);
}

QString AttachmentSite::WriteFile(const QString& relative, const QByteArray& contents) {
    tree_.WriteFile(QStringLiteral("c/") + relative, contents);
    // "in/a.txt" is written to c/in/a.txt in the test's folder and comes back as "C:\in\a.txt".
    return QStringLiteral("C:\\") + QString(relative).replace(u'/', u'\\');
}

QString AttachmentSite::Native(const QString& relative) const {
    return tree_.Path() + QStringLiteral("/c/") + relative;
}

std::unique_ptr<TdtmAttachments> AttachmentSite::MakeStore(const QString& owner) {
    auto store = std::make_unique<TdtmAttachments>();
    // The store gets a pointer to database_, so it must not be used after the site is gone.
    store->SetConnection(&database_);
    store->SetTableName(QStringLiteral("CaseAttachments"));
    store->SetUserFKey(UserKey);
    store->SetAttachedToFKey(owner);
    return store;
}

QString AttachmentSite::AddFile(TdtmAttachments& store, const QString& name,
                                const QByteArray& contents) {
    const QString file = WriteFile(QStringLiteral("in/") + name, contents);
    // The row is created first, as its key is what the load needs; one transaction covers both, so
    // they are committed together.
    offense_->StartTransaction();
    const QString key = store.CreateAttachmentRecord();
    store.LoadAttachmentFromFile(key, file);
    offense_->Commit();
    return key;
}

QStringList AttachmentSite::Dump() const {
    const auto rows =
        site_.Query(QStringLiteral("OFFENSE"),
                    QStringLiteral("SELECT * FROM CaseAttachments ORDER BY UniqueKey"));
    QStringList dump;
    for (qsizetype row = 0; row < rows->RowCount(); ++row) {
        QStringList values;
        for (int column = 0; column < rows->ColumnCount(); ++column) {
            const QVariant value = rows->Value(row, column);
            // Hashing keeps a large attachment to 40 hex digits, while a change in its bytes still
            // shows.
            values << (value.typeId() == QMetaType::QByteArray
                           ? QString::fromLatin1(QCryptographicHash::hash(value.toByteArray(),
                                                                          QCryptographicHash::Sha1)
                                                     .toHex())
                           : value.toString());
        }
        dump << values.join(u'|');
    }
    return dump;
}

QByteArray AttachmentSite::Stored(const QString& key) const {
    return site_
        .Value(QStringLiteral("OFFENSE"),
               QStringLiteral("SELECT Attachment FROM CaseAttachments WHERE UniqueKey = :K"),
               {{QStringLiteral("K"), key}})
        .toByteArray();
}

qint64 AttachmentSite::DataLength(const QString& key) const {
    return site_
        .Value(QStringLiteral("OFFENSE"),
               QStringLiteral("SELECT ISNULL(DATALENGTH(Attachment), 0) FROM CaseAttachments "
                              "WHERE UniqueKey = :K"),
               {{QStringLiteral("K"), key}})
        .toLongLong();
}

QByteArray RandomBytes(qsizetype size, quint32 seed) {
    QRandomGenerator random(seed);
    // The buffer starts without defined contents, and the loop sets each byte before it is
    // returned.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

std::vector<int> ProgressLog::Percents() const {
    std::vector<int> percents;
    for (const ProgressCall& call : calls)
        percents.push_back(call.percent);
    return percents;
}

}  // namespace test
