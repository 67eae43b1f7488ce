#pragma once

#include "site/RowWriter.h"

#include <QDateTime>
#include <QString>
#include <map>

namespace site {

// The subject-resistance codes of the seven categories, by category and
// description.
class SubjectResistanceCodes {
public:
    explicit SubjectResistanceCodes(std::map<QString, QString> keys) : keys_(std::move(keys)) {}
    QString Key(int category, const char* description) const;

private:
    std::map<QString, QString> keys_;
};
SubjectResistanceCodes SeedSubjectResistanceCodes(RowWriter& w);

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

// The report's subject, second suspect, witness and assisting
// officers with a subject-resistance report about the subject: the
// assisting officer with two measures and injuries, a witness, one
// unfinished and one finished narrative, and a small attachment.
void SeedResistingArrest(RowWriter& w, const ResistingArrestReport& report,
                         const SubjectResistanceCodes& codes);

// On the stolen-vehicle report a subject-resistance report for its suspect
// HARLAN with one attachment, for the case export.
struct SubjectResistanceDemo {
    QString reportKey;     // the stolen-vehicle report
    QString reportNumber;
    QString subjectKey;    // HARLAN's report person
    QString officerPerNo;
    QString officerName;
    QDateTime now;
};
void SeedSubjectResistance(RowWriter& w, const SubjectResistanceDemo& demo,
                           const SubjectResistanceCodes& codes);

}  // namespace site
