#pragma once

#include "site/RowWriter.h"

#include <QDateTime>
#include <QString>

namespace site {

// The report "Subject Resistance Report" in the catalogue as the default of
// program group SRR, and on the stolen-vehicle report a subject-resistance
// report for its suspect HARLAN with one attachment.
struct SubjectResistanceDemo {
    QString reportKey;     // the stolen-vehicle report
    QString reportNumber;
    QString subjectKey;    // HARLAN's report person
    QString officerPerNo;
    QString officerName;
    QDateTime now;
};
void SeedSubjectResistance(RowWriter& w, const SubjectResistanceDemo& demo);

}  // namespace site
