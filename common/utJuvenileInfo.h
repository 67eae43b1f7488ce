#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

// What a user who may not see juveniles' identities is shown of a juvenile
// report person: one rule for the report editor and the printed report.

// Whether a user sees juveniles' identities in full: on a laptop every user,
// elsewhere a user with the right to them.
bool JuvenileInfoShown(bool AMobile, bool AViewRight);

// "[JUVENILE]", shown for a masked juvenile's name.
QString MaskedJuvenileName();

// Whether a report person's stored column (any letter case) identifies the
// person, so that it is masked for a juvenile: ECSOID, LNAME, FNAME, MNAME,
// TITLE, SSN, IDNO, IDSTATE, IDTYPE, OCA and DOB.
bool IsJuvenileIdentifier(QStringView AColumn);

// What a masked identifier shows: the masked name for LNAME, "JUVENILE" for
// the master-name number ECSOID, nothing (empty) for every other column.
QString MaskedJuvenileText(QStringView AColumn);

// The same as a field's value: null where nothing shows.
inline QVariant MaskedJuvenileIdentifier(QStringView AColumn) {
    const QString text = MaskedJuvenileText(AColumn);
    return text.isEmpty() ? QVariant() : QVariant(text);
}
