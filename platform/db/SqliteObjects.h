#pragma once

#include <exception>

struct sqlite3;

namespace db {

class Connection;

// The connection that a handle's server objects run on, and the exception
// one of them raised, kept so that the statement rethrows it unchanged.
struct ObjectCaller {
    Connection* connection = nullptr;
    std::exception_ptr pending;
};

// Makes the registered functions callable from SQL on a handle: scalar
// functions as SQLite functions, table-valued functions as eponymous virtual
// tables whose hidden columns take the arguments (SQLite's "FROM fn(args)").
// They run on the caller's connection, which may change while the handle lives.
void InstallServerObjects(sqlite3* handle, ObjectCaller& caller);

}  // namespace db
