/*
 * Raises the exception, carrying the hook's name, for a call to an empty hook.
 */
#include "platform/core/Hook.h"

namespace core {

void ThrowHookNotInstalled(const char* name) {
    throw Exception(
        QStringLiteral("Hook %1 was called before it was installed").arg(QLatin1String(name)));
}

}  // namespace core
