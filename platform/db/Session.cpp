#include "platform/db/Session.h"

#include "platform/db/SessionFile.h"

namespace db {

Session::Session(std::shared_ptr<SessionStore> store) : store_(std::move(store)) {}

Session::~Session() {
    End();
}

void Session::End() {
    if (!file_) return;
    // Rows first, then the file: a row never outlives the file that makes its
    // session testable. Should the delete fail, the file stays unlocked once
    // this process lets go of it, and readers clear the rows as a dead session's.
    if (!store_->EndSession(file_->Id())) file_->Keep();
    file_.reset();
}

QString Session::Id() const {
    return file_ ? file_->Id() : QString();
}

const QString& Session::Begin() {
    if (!file_) {
        SessionFile::MakeFolder(store_->Folder());
        file_ = std::make_unique<SessionFile>(store_->Folder());
        // Leftovers of ended processes go while the folder is visited anyway.
        store_->ClearDeadSessions();
    }
    return file_->Id();
}

void Session::CreateTempTable(const QString& name, const std::vector<SessionColumn>& columns,
                              const TempRow* firstRow) {
    store_->CreateTempTable(Begin(), name, columns, firstRow);
}

void Session::InsertTempRow(const QString& name, const QStringList& columns,
                            const QVariantList& values) {
    store_->InsertTempRow(Id(), name, {columns, values});
}

SessionRows Session::SelectTempTable(const QString& name) {
    return store_->SelectTempTable(Id(), name);
}

void Session::DropTempTable(const QString& name) {
    store_->DropTempTable(Id(), name);
}

qint64 Session::InsertOwnedRow(const OwnedTable& table, const QVariantList& values) {
    return store_->InsertOwnedRow(Begin(), table, values);
}

std::vector<OwnedRow> Session::OwnedRows(const OwnedTable& table) {
    return store_->OwnedRows(Id(), table);
}

}  // namespace db
