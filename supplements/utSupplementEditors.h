#pragma once

#include "offense/utReportEditorHooks.h"

// The supplement editors of a site without them: each add, view and print
// says that its editor is missing and answers as a cancelled editor does.
// The subject-resistance delete is the data module's own.
class TSupplementEditorsStandIn : public ISupplementEditors {
public:
    bool AddVessel(const QString& AOffenseReportKey) override;
    bool ViewVessel(bool AIsNew) override;
    bool AddVesselCharge(const QString& AOffenseReportKey) override;
    bool ViewVesselCharge(bool AIsNew) override;
    void AddDVSupplement(const QString& AOffenseNo, QString& ANewKey) override;
    bool ViewDVSupplement(const QString& ASupplementKey, bool AIsNew) override;
    void PrintDVSupplement(const QString& ASupplementKey, TTvSQLDatabase& AConnection,
                           bool AShowJuvenileInfo) override;
    bool ViewSubjectResistanceReport(QString& AReportKey, const QString& AOffenseNo,
                                     const QString& AOffenseReportKey) override;
    void DeleteSubjectResistanceReport(const QString& AReportKey) override;
};

// The stand-in's message for an editor by its name ("vessel").
QString EditorNotAvailableText(const QString& AEditorName);

// Fills SupplementEditors with the run's stand-in.
void InstallSupplementEditorsStandIn();

// The run's supplement editors: the editors built so far, the stand-in's
// answer for the others.
class TSupplementEditors : public TSupplementEditorsStandIn {
public:
    void AddDVSupplement(const QString& AOffenseNo, QString& ANewKey) override;
    bool ViewDVSupplement(const QString& ASupplementKey, bool AIsNew) override;
    void PrintDVSupplement(const QString& ASupplementKey, TTvSQLDatabase& AConnection,
                           bool AShowJuvenileInfo) override;
    bool AddVessel(const QString& AOffenseReportKey) override;
    bool ViewVessel(bool AIsNew) override;
    bool AddVesselCharge(const QString& AOffenseReportKey) override;
    bool ViewVesselCharge(bool AIsNew) override;
    bool ViewSubjectResistanceReport(QString& AReportKey, const QString& AOffenseNo,
                                     const QString& AOffenseReportKey) override;
};

// Fills SupplementEditors with the run's editors.
void InstallSupplementEditors();
