#pragma once

#include <QString>

namespace server {

// A salted Argon2id hash in libsodium's string form, which carries its own
// parameters and salt. Two hashes of one password differ.
QString HashPassword(const QString& password);
// True when the password is the one the hash was made from (letter case counts).
bool PasswordMatches(const QString& hash, const QString& password);

}  // namespace server
