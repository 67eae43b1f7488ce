/*
 * Declares the class that implements the report editor's evidence interface and the function that
 * installs it. The editor's side knows just IEvidenceServices and the hook, so it needs no include
 * from supplements.
 */
#pragma once

#include "offense/utReportEditorHooks.h"

// The evidence system behind the property section's "Print Label": the
// location dialog, the analysis tasks, the evidence library and the label.
class TEvidenceServices : public IEvidenceServices {
public:
    // With override on each method, the compiler rejects a signature that no longer matches
    // IEvidenceServices.
    bool SelectLocation(TTvSQLDatabase& AConnection, TTvEvidenceLocationFilter AFilter,
                        const QString& AOffenseNo, QString& ASubmitterPerNo, bool& AAnalysis,
                        qint64& ALocNo) override;
    void EvidenceTasks() override;
    // Comes first for a new item: the number it puts into AEvpNo is what the later calls use to
    // find the record.
    void AddNewEvidenceRecord(TTvSQLDatabase& AConnection, const QString& AUserName,
                              const QString& AAgency, QString& AEvpNo,
                              const QString& AServerKey) override;
    void ImportOffenseProperty(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                               const QString& AOffPrpUniqueKey) override;
    // Computes a number without storing it; SetEvidenceExhibitNo does that, and takes it as text.
    int GetNextExhibitNo(TTvSQLDatabase& AConnection, const QString& AOffenseNo) override;
    void SetEvidenceExhibitNo(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                              const QString& AExhibitNo) override;
    void SetEvidenceLocation(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                             const QString& ALocNo) override;
    void SetDefaultAnalysisStatus(TTvSQLDatabase& AConnection, const QString& AEvpNo) override;
    // The caller supplies AUniqueKey, the key of the new row, here and in AddEvidenceAnalysis.
    void AddEvidencePerson(TTvSQLDatabase& AConnection, const QString& AUniqueKey,
                           const QString& AEvpNo, const QString& APersonType,
                           const QString& AMNINo, const QString& AName) override;
    void AddEvidenceAnalysis(TTvSQLDatabase& AConnection, const QString& AUniqueKey,
                             const QString& AEvpNo, const QVariant& AEffective,
                             const QString& AStatus, const QString& AType,
                             const QString& ACreatedBy, const QString& AModifiedBy,
                             const QString& APerformerUnit, const QString& APerformerName,
                             const QString& APerformer, const QString& ADescription) override;
    void PrintPreview(const QString& AEvpNo) override;
};

// Fills the hook EvidenceServices with the run's services.
void InstallEvidenceServices();
