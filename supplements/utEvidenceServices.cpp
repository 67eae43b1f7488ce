/*
 * Connects the report editor's evidence interface to the code that does the work: the location
 * dialog, the analysis tasks, the functions of utEvidence.h and the label report. The methods only
 * forward their arguments and keep no state, so errors raised below reach the editor unchanged.
 * InstallEvidenceServices must have run before the editor uses the hook.
 */
#include "supplements/utEvidenceServices.h"

#include "supplements/dmEvidenceLabelReport.h"
#include "supplements/fmAnalysisItems.h"
#include "supplements/fmEvidenceLocationInputDlg.h"
#include "supplements/utEvidence.h"

bool TEvidenceServices::SelectLocation(TTvSQLDatabase& AConnection,
                                       TTvEvidenceLocationFilter AFilter,
                                       const QString& AOffenseNo, QString& ASubmitterPerNo,
                                       bool& AAnalysis, qint64& ALocNo) {
    return TfrmEvidenceLocationInputDlg::SelectLocation(AConnection, AFilter, AOffenseNo,
                                                        ASubmitterPerNo, AAnalysis, ALocNo);
}

void TEvidenceServices::EvidenceTasks() {
    TfrmAnalysisItems::EvidenceTasks();
}

// The leading :: is needed: inside the class the plain name finds this method first, and the call
// would recurse without end. The same holds for the other methods that share a name with a library
// function.
void TEvidenceServices::AddNewEvidenceRecord(TTvSQLDatabase& AConnection,
                                             const QString& AUserName, const QString& AAgency,
                                             QString& AEvpNo, const QString& AServerKey) {
    ::AddNewEvidenceRecord(AConnection, AUserName, AAgency, AEvpNo, AServerKey);
}

void TEvidenceServices::ImportOffenseProperty(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                                              const QString& AOffPrpUniqueKey) {
    ::ImportOffenseProperty(AConnection, AEvpNo, AOffPrpUniqueKey);
}

int TEvidenceServices::GetNextExhibitNo(TTvSQLDatabase& AConnection, const QString& AOffenseNo) {
    return ::GetNextExhibitNo(AConnection, AOffenseNo);
}

void TEvidenceServices::SetEvidenceExhibitNo(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                                             const QString& AExhibitNo) {
    ::SetEvidenceExhibitNo(AConnection, AEvpNo, AExhibitNo);
}

// The location is text here but a qint64 in SelectLocation, so the caller converts between the
// two.
void TEvidenceServices::SetEvidenceLocation(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                                            const QString& ALocNo) {
    ::SetEvidenceLocation(AConnection, AEvpNo, ALocNo);
}

void TEvidenceServices::SetDefaultAnalysisStatus(TTvSQLDatabase& AConnection,
                                                 const QString& AEvpNo) {
    ::SetDefaultAnalysisStatus(AConnection, AEvpNo);
}

void TEvidenceServices::AddEvidencePerson(TTvSQLDatabase& AConnection, const QString& AUniqueKey,
                                          const QString& AEvpNo, const QString& APersonType,
                                          const QString& AMNINo, const QString& AName) {
    ::AddEvidencePerson(AConnection, AUniqueKey, AEvpNo, APersonType, AMNINo, AName);
}

// Nearly all arguments are QString, so the compiler cannot notice two that are swapped. The order
// must match utEvidence.h, with AStatus before AType.
void TEvidenceServices::AddEvidenceAnalysis(
    TTvSQLDatabase& AConnection, const QString& AUniqueKey, const QString& AEvpNo,
    const QVariant& AEffective, const QString& AStatus, const QString& AType,
    const QString& ACreatedBy, const QString& AModifiedBy, const QString& APerformerUnit,
    const QString& APerformerName, const QString& APerformer, const QString& ADescription) {
    ::AddEvidenceAnalysis(AConnection, AUniqueKey, AEvpNo, AEffective, AStatus, AType,
                          ACreatedBy, AModifiedBy, APerformerUnit, APerformerName, APerformer,
                          ADescription);
}

// Takes no connection, unlike the library calls; the evidence number is all the report is given.
void TEvidenceServices::PrintPreview(const QString& AEvpNo) {
    TdtmEvidenceLabelReport::PrintPreview(AEvpNo);
}

void InstallEvidenceServices() {
    // Built on the first call and kept until the program ends, so the reference the lambda returns
    // stays valid. Being static, it needs no capture, and installing again hands out the same
    // object.
    static TEvidenceServices services;
    EvidenceServices.Install([]() -> IEvidenceServices& { return services; });
}
