#pragma once

#include <exception>

struct sqlite3;

namespace db {

class Connection;

// Makes the registered functions callable from SQL on a handle: scalar
// functions as SQLite functions, table-valued functions as eponymous virtual
// tables whose hidden columns take the arguments (SQLite's "FROM fn(args)").
// They run on the connection; an exception they raise is kept in pending
// so that the statement rethrows it unchanged.
void InstallServerObjects(sqlite3* handle, Connection& connection, std::exception_ptr& pending);

}  // namespace db
