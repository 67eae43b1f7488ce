#pragma once

#include "site/RowWriter.h"

#include <QDateTime>
#include <QString>

namespace site {

// What the demo's case shows of other systems: the link viewers of link type
// VOLKERY (arrests, the dispatch call, the case's documents, other reports at
// the address) with the site procedures that fill them and their commands,
// the stolen-vehicle report's dispatch call (incident number callNumber,
// received before the seven days the call import reads), and HARLAN's arrest
// charges and probable cause.
struct LinkViewDemo {
    QString agency;
    int year;
    QDateTime now;
    int callNumber;
    QString stolenVehicleNumber;  // the report's offense number
    QString harlanArrestNumber;
    QString deputyPerNo;  // who may run the variation
};
void SeedLinkViews(db::Connection& connection, RowWriter& writer, const LinkViewDemo& demo);
// The VOLKERY viewers, their procedures, icons, details and commands alone;
// the table and key of each row made.
std::vector<std::pair<const char*, QString>> InstallLinkViewDefinitions(RowWriter& writer);

}  // namespace site
