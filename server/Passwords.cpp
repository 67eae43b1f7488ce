/*
 * Hashes passwords and checks them through libsodium; both functions start the library first and
 * pass the password on as UTF-8 bytes.
 */
#include "server/Passwords.h"

#include "platform/core/Exceptions.h"

#include <sodium.h>

namespace server {

namespace {

void InitSodium() {
    // Runs once, on the first call. sodium_init returns 1 when already started, hence >= 0; a
    // failure is remembered, so later calls throw too.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw Exception(QStringLiteral("The password library could not be started."));
}

}  // namespace

QString HashPassword(const QString& password) {
    InitSodium();
    const QByteArray text = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, text.constData(), static_cast<unsigned long long>(text.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw Exception(QStringLiteral("Out of memory while hashing a password."));
    return QString::fromLatin1(hash);
}

bool PasswordMatches(const QString& hash, const QString& password) {
    InitSodium();
    const QByteArray stored = hash.trimmed().toLatin1();
    const QByteArray text = password.toUtf8();
    // An empty stored hash matches no password, not even an empty one.
    return !stored.isEmpty() &&
           crypto_pwhash_str_verify(stored.constData(), text.constData(),
                                    static_cast<unsigned long long>(text.size())) == 0;
}

}  // namespace server
