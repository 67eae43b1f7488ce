#pragma once

#include "offense/utReportEditor.h"

class TdtmOffense;

#include <QString>
#include <functional>
#include <vector>

namespace test {

// Fills the report-editor hook while it lives: records every call and its
// arguments. Add answers false unless told how to create a report (through
// the data module, for example); then it answers with that report's number
// and unique key.
class RecordingReportEditor : public IReportEditor {
public:
    struct Call {
        QString Routine;  // "DoOffense", "Add" or "Delete"
        QString OffenseNumber;
        QString LoginName;
        bool operator==(const Call&) const = default;
    };
    struct NewReport {
        QString OffenseNumber;
        QString UniqueKey;
    };

    RecordingReportEditor();
    ~RecordingReportEditor() override;

    void DoOffense(const QString& AOffenseNumber, const QString& ALoginName) override;
    bool Add(const QString& ALoginName, QString& ANewOffenseNumber, QString& AUniqueKey) override;
    void Delete(const QString& AOffenseNumber, const QString& ALoginName) override;

    // Add then creates a blank report with these numbers through the module.
    void AnswerAddWithNewReport(TdtmOffense& AModule, const QString& AOffenseNo,
                                const QString& AIncidentNo);

    // Runs on every DoOffense, after the call is recorded.
    std::function<void(const QString& AOffenseNumber)> OnDoOffense;
    std::function<NewReport(const QString& ALoginName)> CreateReport;
    std::vector<Call> Calls;
};

}  // namespace test
