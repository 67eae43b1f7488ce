/*
 * Keeps one fixed list of codes and texts each for property, vehicle owner types and vehicle
 * involvements, and looks codes up in them. A list is built on the first call that asks for it and
 * then handed out by reference, so callers share one copy.
 */
#include "common/utItemCodes.h"

const TCodeTexts& PropertyCodeTexts() {
    static const TCodeTexts texts = {
        {"*", "STOLEN/REC"}, {"B", "BURNED"}, {"C", "COUNTERFEITED/FORGED"},
        {"D", "DAMAGED"},    {"E", "EVIDENCE"}, {"F", "FOUND"},
        {"L", "LOST"},       {"M", "MISSING"},  {"S", "STOLEN"},
        {"U", "UNKNOWN"},    {"Z", "SEIZED"}};
    return texts;
}

const TCodeTexts& VehicleOwnerTypeTexts() {
    static const TCodeTexts texts = {
        {"B", "BUSINESS"}, {"V", "VIC (PER)"}, {"S", "SUSPECT"}, {"O", "OTHER"}};
    return texts;
}

const TCodeTexts& VehicleInvolvementTexts() {
    static const TCodeTexts texts = {
        {"UC", "USED IN CRIME"},    {"SV", "STOLEN VEH"},     {"V*", "STOLEN/REC VEH"},
        {"BV", "BURG VEH"},         {"DV", "DAMAGED VEH"},    {"RV", "RECOVERED VEH"},
        {"AV", "ABANDONED VEH"},    {"IV", "IMPOUNDED VEH"},  {"ST", "STOLEN TAG"},
        {"T*", "STOLEN & REC TAG"}, {"LT", "LOST TAG"},       {"RT", "RECOVERED TAG"},
        {"AW", "ASSOC. W/VEHICLE"}, {"BU", "BURNED VEHICLE"}};
    return texts;
}

const char* FindCodeText(const TCodeTexts& ATexts, const QString& ACode) {
    // Works on a copy, as only trailing blanks may go: "s  " finds STOLEN, while " S" with a
    // leading blank finds nothing.
    QString code = ACode;
    while (code.endsWith(u' '))
        code.chop(1);
    for (const TCodeText& entry : ATexts)
        if (code.compare(QLatin1String(entry.code), Qt::CaseInsensitive) == 0) return entry.text;
    return nullptr;
}

QString ShownCode(const TCodeTexts& ATexts, const QString& ACode) {
    // An unlisted code comes back exactly as given, trailing blanks included, since FindCodeText
    // trims only its own copy.
    const char* text = FindCodeText(ATexts, ACode);
    return text ? QLatin1String(text) : ACode;
}
