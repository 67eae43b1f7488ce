#pragma once

#include <QString>
#include <QVariantMap>
#include <memory>

namespace db {
class Query;
}

// A boating or resource charge as the catalogue lookups fill it and the
// charge editor writes it into its row. HowWasFineCalculated is the
// explanation of the fine, each line followed by CR LF CR LF.
struct TBoatViolationRecord {
    bool Enabled = false;
    QString CountyOf;
    QString QuickPickDescription;
    QString ViolationUniqueKey;
    QString ViolationCode;
    QString Violation;
    QString ViolationTypeCode;
    QString ViolationType;
    QString ViolationLevelCode;
    QString ViolationLevel;
    bool ViolationLevelCourtAppearanceMandatory = false;
    QString ViolationLevelNotesToViolator;
    QString ViolationDescription;
    QString ViolationInstructions;
    QString DescriptionOfViolations;
    QString CodeViolationUniqueKey;
    QString CodeViolation;
    QString CodeViolationDescription;
    QString CodeViolationInstructions;
    QString CodeViolationCounty;
    QString ViolationOverride;
    bool BloodAlcoholLevel = false;
    double FineAmount = 0;
    QString HowWasFineCalculated;
};

// The catalogue reads the lookups and the charge editor share, all on the
// offense data module's mobile-forms connection with bound values.
namespace BoatViolations {

// Appends one line to the explanation.
void AddFineLine(TBoatViolationRecord& ARecord, const QString& ALine);
// An amount as the explanation writes it ("150", "37.5").
QString AmountText(double AAmount);
// A county as the catalogue compares it: trimmed, upper case.
QString CountyKey(const QString& ACounty);

// A read-only statement of the catalogue, opened with its parameters.
std::unique_ptr<db::Query> OpenCatalogue(const QString& ASQL, const QVariantMap& AParams);

// The type and level texts of the record's codes; a code the catalogue
// lacks leaves the fields as they were.
void ReadViolationType(TBoatViolationRecord& ARecord);
void ReadViolationLevel(TBoatViolationRecord& ARecord);

// A county fine of the table for the key and the record's county: the
// searching line, the found or not-found line and the final amount line,
// with FineAmount replaced when one is found. The names: "Violation" or
// "Violation Code". True when one was found.
bool ApplyCountyFine(TBoatViolationRecord& ARecord, const QString& ATable,
                     const QString& AKeyColumn, const QString& AKey, const QString& ARecordName);

}  // namespace BoatViolations
