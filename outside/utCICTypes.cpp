/*
 * Maps the entry, item and report types of the crime-information center to display names,
 * one-letter report codes, event category codes and query types. Several lookups index a table by
 * the enumerator's ordinal, so a change to the order of an enum must be made in its table too.
 * Query types are worked out instead: FirstQueryOf gives an item's first query and CICQueryType
 * adds an offset for the entry type.
 */
#include "outside/utCICTypes.h"

#include <array>

namespace {

// Ordered as TCICEntryType.
constexpr std::array<int, 6> EventCategories = {0, 105001, 105005, 105006, 105003, 105004};

// Each item type's first entry query (its Cancel); the four that follow it
// are Clear, Entry and Modify.
TCICQueryType FirstQueryOf(TCICItemType AItemType) {
    switch (AItemType) {
        case ciStolenArticle:
            return TCICQueryType::qtStolenArticleCancel;
        case ciStolenBoat:
            return TCICQueryType::qtStolenBoatCancel;
        case ciStolenGun:
            return TCICQueryType::qtStolenGunCancel;
        case ciStolenVehicle:
            return TCICQueryType::qtStolenVehicleCancel;
        case ciWantedPerson:
            return TCICQueryType::qtWantedPersonCancel;
        case ciUnknown:
            break;
    }
    return TCICQueryType::qtUnknown;
}

}  // namespace

QString CICEntryMethodName(TCICEntryMethod AMethod) {
    return AMethod == cmElectronic ? QStringLiteral("Electronic") : QStringLiteral("Manual");
}

QString CICItemTypeName(TCICItemType AType) {
    static const char* const names[] = {"Unknown",      "Stolen Article", "Stolen Boat",
                                        "Stolen Gun",   "Stolen Vehicle", "Wanted Person"};
    // The ordinal is the index and is not range-checked, so AType must be a declared enumerator;
    // ciStolenGun is 3 and gives "Stolen Gun".
    return QLatin1String(names[AType]);
}

QString CICReportTypeCode(TCICReportType AType) {
    static const char* const codes[] = {"", "O", "A"};
    return QLatin1String(codes[AType]);
}

int CICEventCategory(TCICEntryType AType) {
    // The codes do not rise with the ordinals: ctClear is 2 and gives 105005, while ctValidate is
    // 4 and gives 105003.
    return EventCategories[AType];
}

TCICEntryType EntryTypeOfEventCategory(const QVariant& ACode, TCICEntryType ADefault) {
    // Null is tested before the conversion because a typed null can convert to 0, which would
    // match ctUnknown instead of giving ADefault.
    if (ACode.isNull()) return ADefault;
    bool ok = false;
    const int code = ACode.toInt(&ok);
    if (!ok) return ADefault;
    for (size_t type = 0; type < EventCategories.size(); ++type)
        if (EventCategories[type] == code) return static_cast<TCICEntryType>(type);
    return ADefault;
}

TCICQueryType CICQueryType(TCICItemType AItemType, TCICEntryType AEntryType) {
    const TCICQueryType first = FirstQueryOf(AItemType);
    if (first == TCICQueryType::qtUnknown) return first;
    int offset = 0;
    // The offsets rely on each item's queries standing together in TCICQueryType in the order
    // cancel, clear, enter, modify. For ciStolenGun and ctEnter the result is qtStolenGunCancel
    // plus 2.
    switch (AEntryType) {
        case ctCancel:
            offset = 0;
            break;
        case ctClear:
            offset = 1;
            break;
        case ctEnter:
            offset = 2;
            break;
        case ctModify:
            offset = 3;
            break;
        // These leave before the addition, since an offset of 0 would turn them into a cancel
        // query.
        case ctUnknown:
        case ctValidate:
            return TCICQueryType::qtUnknown;
    }
    return static_cast<TCICQueryType>(static_cast<int>(first) + offset);
}

bool AllowsElectronicEntry(TCICItemType AItemType) {
    return CICQueryType(AItemType, ctEnter) != TCICQueryType::qtUnknown;
}
