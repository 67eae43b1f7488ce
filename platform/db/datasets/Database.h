#pragma once

#include <QObject>
#include <memory>

namespace db {

class Connection;
class Query;

// The connection a dataset names: the engine connection its statements run
// on, and the maker of the datasets that routines create on it.
class Database : public QObject {
    Q_OBJECT

public:
    explicit Database(QObject* owner = nullptr) : QObject(owner) {}
    explicit Database(db::Connection& connection, QObject* owner = nullptr)
        : QObject(owner), connection_(&connection) {}

    // EDatabaseError when there is none; a subclass may connect first.
    virtual db::Connection& Connection();
    void SetConnection(db::Connection* connection) { connection_ = connection; }

    // A dataset on this connection for the caller to own: a plain query
    // here; a connection whose datasets lock rows makes its own kind.
    virtual std::unique_ptr<Query> CreateDataSet();

private:
    db::Connection* connection_ = nullptr;
};

}  // namespace db
