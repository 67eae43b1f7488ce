#pragma once

#include "site/RowWriter.h"

#include <QDateTime>
#include <QString>

namespace site {

// An officer as the demo's reports name him.
struct DemoSRROfficer {
    QString perNo, name, callNo, unit;
};

// The demo's report "Resisting arrest" as the demo made it, reported by
// its first officer; the second is the one who met the resistance.
struct ResistingArrestReport {
    QString key;
    QString number;
    QDateTime reported;
    DemoSRROfficer reporting, assisting;
};

// The subject-resistance codes of the seven categories (one injury location
// retired), and the report's subject, second suspect, witness and assisting
// officers with a subject-resistance report about the subject: the
// assisting officer with two measures and injuries, a witness, one
// unfinished and one finished narrative, and a small attachment.
void SeedResistingArrest(RowWriter& w, const ResistingArrestReport& report);

}  // namespace site
