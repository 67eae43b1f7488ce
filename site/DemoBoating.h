#pragma once

#include "site/RowWriter.h"

#include <QDateTime>
#include <QString>

namespace site {

// The demo's report "Boating under the influence" as the demo made it.
struct BoatingReport {
    QString key;
    QString number;
    QDateTime occurred;
};

// The vessel lookup lists, the boating and resource violation catalogue,
// and the report's operator (the demo's master name MNI000125), the vessel
// he owns and one charge from the catalogue with the explanation of its fine.
void SeedBoatingUnderTheInfluence(RowWriter& w, const BoatingReport& report);

}  // namespace site
