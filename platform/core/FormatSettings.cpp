/*
 * Keeps the settings in a function-local static, built on first use; SetFormatSettings overwrites
 * it in place, so references already handed out see the new values.
 */
#include "platform/core/FormatSettings.h"

namespace {
TFormatSettings& Current() {
    static TFormatSettings settings;
    return settings;
}
}  // namespace

const TFormatSettings& FormatSettings() {
    return Current();
}

void SetFormatSettings(const TFormatSettings& settings) {
    Current() = settings;
}
