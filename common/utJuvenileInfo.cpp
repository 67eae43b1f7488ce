/*
 * Decides whether juveniles' identities show, which person columns must be masked and what text
 * stands in for them. The column tests ignore letter case and share no state, so they can be
 * called in any order.
 */
#include "common/utJuvenileInfo.h"

#include <QLatin1StringView>

namespace {

// A plain array: this unit is linked into libraries that must be able to
// leave the process, so no function-local statics.
constexpr QLatin1StringView Identifiers[] = {
    QLatin1StringView("ECSOID"),  QLatin1StringView("LNAME"),   QLatin1StringView("FNAME"),
    QLatin1StringView("MNAME"),   QLatin1StringView("TITLE"),   QLatin1StringView("SSN"),
    QLatin1StringView("IDNO"),    QLatin1StringView("IDSTATE"), QLatin1StringView("IDTYPE"),
    QLatin1StringView("OCA"),     QLatin1StringView("DOB")};

}  // namespace

bool JuvenileInfoShown(bool AMobile, bool AViewRight) {
    return AMobile || AViewRight;
}

QString MaskedJuvenileName() {
    return QStringLiteral("[JUVENILE]");
}

bool IsJuvenileIdentifier(QStringView AColumn) {
    for (const QLatin1StringView identifier : Identifiers)
        if (AColumn.compare(identifier, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Also returns an empty text for columns that identify nobody, so a caller has to ask
// IsJuvenileIdentifier first to tell a masked column from an ordinary one.
QString MaskedJuvenileText(QStringView AColumn) {
    if (AColumn.compare(QLatin1StringView("LNAME"), Qt::CaseInsensitive) == 0)
        return MaskedJuvenileName();
    if (AColumn.compare(QLatin1StringView("ECSOID"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("JUVENILE");
    return {};
}
