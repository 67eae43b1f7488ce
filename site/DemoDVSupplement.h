#pragma once

#include "site/RowWriter.h"

#include <QDateTime>
#include <QString>

namespace site {

// The demo's report "Domestic battery" as the demo made it: its key and
// number, the day it occurred (and was reported), and the Battery statute's
// codes.
struct DomesticBatteryReport {
    QString key;
    QString number;
    QDateTime occurred;
    QString batteryStateCode;
    int batteryUcrCode = 0;
    int batteryNibrsCode = 0;
};

// The domestic-violence supplement's settings, statement-of-rights choices
// and lookup lists, and the report's victim, juvenile offender, Battery
// charge and one supplement with every page filled.
void SeedDomesticBattery(RowWriter& w, const DomesticBatteryReport& report);

}  // namespace site
