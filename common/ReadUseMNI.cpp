// Apart from the values: reading the site file needs the os layer, which the
// values' own library must not carry.

#include "common/CommonInterfaces.h"

#include "platform/os/Paths.h"

TUseMNI ReadUseMNI(const QString& FileName, const QString& Section, TUseMNI Default) {
    const int value =
        os::ReadIniFile(FileName).ReadInteger(Section, QStringLiteral("UseMNI"), Default);
    return value >= umNo && value <= umAsk ? static_cast<TUseMNI>(value) : Default;
}
