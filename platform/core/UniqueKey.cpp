#include "platform/core/UniqueKey.h"

namespace core {

QString EncodeUniqueKey(const QUuid& guid) {
    const QByteArray hex = guid.toRfc4122().toHex().toUpper();  // 32 digits
    QString key(22, Qt::Uninitialized);
    for (int group = 0; group < 11; ++group) {
        // Group 0 holds digits 0-1, group g > 0 digits 3g-1 .. 3g+1.
        const int start = group == 0 ? 0 : 3 * group - 1;
        const int length = group == 0 ? 2 : 3;
        const int value = hex.mid(start, length).toInt(nullptr, 16);
        key[2 * group] = QLatin1Char(UniqueKeyAlphabet[value / 64]);
        key[2 * group + 1] = QLatin1Char(UniqueKeyAlphabet[value % 64]);
    }
    return key;
}

}  // namespace core
