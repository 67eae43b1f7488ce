/*
 * Reads the texts of boating violation types and levels, and county fines, from the catalogue into
 * the caller's TBoatViolationRecord. The record is both input and output: its codes and county
 * select the rows, and its text and fine fields take what is found. Each read goes through
 * OpenCatalogue, which returns an open query that closes with its owner. ApplyCountyFine also
 * appends to the explanation, so the order of calls becomes the order of its lines, and a later
 * fine found replaces an earlier one.
 */
#include "supplements/utBoatViolationRecord.h"

#include "offense/dmOffense.h"
#include "platform/core/FormatFloat.h"
#include "platform/db/datasets/Query.h"

namespace BoatViolations {

void AddFineLine(TBoatViolationRecord& ARecord, const QString& ALine) {
    ARecord.HowWasFineCalculated += ALine + QStringLiteral("\r\n\r\n");
}

QString AmountText(double AAmount) {
    return FloatToStr(AAmount);
}

QString CountyKey(const QString& ACounty) {
    return ACounty.trimmed().toUpper();
}

std::unique_ptr<db::Query> OpenCatalogue(const QString& ASQL, const QVariantMap& AParams) {
    auto query = std::make_unique<db::Query>();
    query->SetConnection(&dtmOffense->dbMobileForms);
    query->SetReadOnly(true);
    query->SetSQL(ASQL);
    // Keys are the parameter names without their colon: Code stands for :Code in the statement.
    for (auto it = AParams.begin(); it != AParams.end(); ++it)
        query->ParamByName(it.key()).SetValue(it.value());
    query->Open();
    return query;
}

void ReadViolationType(TBoatViolationRecord& ARecord) {
    // Both sides are trimmed and upper-cased, the column in SQL and the code here, so " ab " finds
    // a row stored as "AB".
    const auto type =
        OpenCatalogue(QStringLiteral("SELECT TOP 1 * FROM CfgBoatingViolationType\n"
                                     "WHERE (Upper(LTrim(RTrim(ViolationTypeCode))) = :Code)"),
                      {{QStringLiteral("Code"), ARecord.ViolationTypeCode.trimmed().toUpper()}});
    if (!type->IsEmpty())
        ARecord.ViolationType = type->FieldByName(QStringLiteral("ViolationType")).AsString();
}

void ReadViolationLevel(TBoatViolationRecord& ARecord) {
    const auto level =
        OpenCatalogue(QStringLiteral("SELECT TOP 1 * FROM CfgBoatingViolationLevel\n"
                                     "WHERE (Upper(LTrim(RTrim(ViolationLevelCode))) = :Code)"),
                      {{QStringLiteral("Code"), ARecord.ViolationLevelCode.trimmed().toUpper()}});
    if (level->IsEmpty()) return;
    ARecord.ViolationLevel = level->FieldByName(QStringLiteral("ViolationLevel")).AsString();
    ARecord.ViolationLevelCourtAppearanceMandatory =
        level->FieldByName(QStringLiteral("CourtAppearanceMandatory")).AsBoolean();
    ARecord.ViolationLevelNotesToViolator =
        level->FieldByName(QStringLiteral("NotesToViolator")).AsString();
}

// AKey is compared as given; just the county is normalized on both sides.
bool ApplyCountyFine(TBoatViolationRecord& ARecord, const QString& ATable,
                     const QString& AKeyColumn, const QString& AKey, const QString& ARecordName) {
    // Written before the query runs, so the explanation names the search even if opening it
    // throws.
    AddFineLine(ARecord, QStringLiteral("Searching ") + ARecordName +
                             QStringLiteral(" Record for ") + ARecord.CountyOf +
                             QStringLiteral(" County Specific Fines"));
    // The table and column names are the program's own, never typed text.
    const auto fine = OpenCatalogue(
        QStringLiteral("SELECT TOP 1 * FROM %1\n"
                       "WHERE (%2 = :Key) AND\n"
                       "      (Upper(LTrim(RTrim(County))) = :County)")
            .arg(ATable, AKeyColumn),
        {{QStringLiteral("Key"), AKey}, {QStringLiteral("County"), CountyKey(ARecord.CountyOf)}});
    const bool found = !fine->IsEmpty();
    if (found) {
        // Replaces the amount and does not add to it: 100 before and 150 found gives 150.
        ARecord.FineAmount = fine->FieldByName(QStringLiteral("FineAmount")).AsFloat();
        AddFineLine(ARecord, QStringLiteral("> County found on ") + ARecordName +
                                 QStringLiteral(" Record with County Fine Amount of $") +
                                 AmountText(ARecord.FineAmount));
    } else {
        AddFineLine(ARecord, QStringLiteral("> County Fine not found for ") + ARecordName +
                                 QStringLiteral(" Record"));
    }
    // Written in both cases; without a county fine it states the amount the record already had.
    AddFineLine(ARecord, QStringLiteral("Fine Amount is $") + AmountText(ARecord.FineAmount));
    return found;
}

}  // namespace BoatViolations
