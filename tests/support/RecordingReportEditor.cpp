/*
 * Takes the place of the report editor behind the ReportEditor hook and logs the calls in order.
 * Add hands the work to CreateReport, which a test sets itself or through AnswerAddWithNewReport.
 * The hook refers to this object, so the destructor resets it.
 */
#include "tests/support/RecordingReportEditor.h"

#include "offense/dmOffense.h"

namespace test {

RecordingReportEditor::RecordingReportEditor() {
    ReportEditor.Install([this]() -> IReportEditor& { return *this; });
}

RecordingReportEditor::~RecordingReportEditor() {
    ReportEditor.Reset();
}

void RecordingReportEditor::AnswerAddWithNewReport(TdtmOffense& AModule, const QString& AOffenseNo,
                                                   const QString& AIncidentNo) {
    // The module is held by reference and must outlive later calls of Add; the numbers are copied,
    // and each Add uses the same ones.
    CreateReport = [&AModule, AOffenseNo, AIncidentNo](const QString&) {
        AModule.CreateOffenseReport(AOffenseNo, AIncidentNo);
        return NewReport{AOffenseNo, AModule.GetUniqueKeyByOffenseNo(AOffenseNo)};
    };
}

void RecordingReportEditor::DoOffense(const QString& AOffenseNumber, const QString& ALoginName) {
    Calls.push_back({QStringLiteral("DoOffense"), AOffenseNumber, ALoginName});
    if (OnDoOffense) OnDoOffense(AOffenseNumber);
}

bool RecordingReportEditor::Add(const QString& ALoginName, QString& ANewOffenseNumber,
                                QString& AUniqueKey) {
    Calls.push_back({QStringLiteral("Add"), QString(), ALoginName});
    if (!CreateReport) return false;
    const NewReport report = CreateReport(ALoginName);
    ANewOffenseNumber = report.OffenseNumber;
    AUniqueKey = report.UniqueKey;
    // The call was logged before its number was known. CreateReport must not cause another logged
    // call, or back() would be that one.
    Calls.back().OffenseNumber = report.OffenseNumber;
    return true;
}

void RecordingReportEditor::Delete(const QString& AOffenseNumber, const QString& ALoginName) {
    Calls.push_back({QStringLiteral("Delete"), AOffenseNumber, ALoginName});
}

}  // namespace test
