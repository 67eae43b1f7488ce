/*
 * Regroups the 128 bits of a GUID into a text key of fixed width.
 */
#include "platform/core/UniqueKey.h"

namespace core {

QString EncodeUniqueKey(const QUuid& guid) {
    const QByteArray bytes = guid.toRfc4122();  // the 32 hexadecimal digits, two a byte
    auto digit = [&bytes](int i) {
        const auto b = static_cast<unsigned char>(bytes[i / 2]);
        return i % 2 == 0 ? b >> 4 : b & 0x0F;
    };
    QString key(22, Qt::Uninitialized);
    for (int group = 0; group < 11; ++group) {
        // Group 0 holds digits 0-1, group g > 0 digits 3g-1 .. 3g+1.
        const int start = group == 0 ? 0 : 3 * group - 1;
        const int length = group == 0 ? 2 : 3;
        int value = 0;
        for (int i = start; i < start + length; ++i)
            value = value * 16 + digit(i);
        // Three digits reach at most 4095 = 63 * 64 + 63, so both indexes stay within the 64
        // characters: FFF gives "||", 041 (65) gives "11".
        key[2 * group] = QLatin1Char(UniqueKeyAlphabet[value / 64]);
        key[2 * group + 1] = QLatin1Char(UniqueKeyAlphabet[value % 64]);
    }
    return key;
}

}  // namespace core
