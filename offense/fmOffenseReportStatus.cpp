// The report's status workflow: finish, approval, review and closing checks.
#include "offense/fmOffenseReport.h"

#include <stdexcept>

void TfrmOffenseReport::MarkReportFinished(const QString&) {
    throw std::logic_error("MarkReportFinished is not built yet");
}

void TfrmOffenseReport::MarkReportReviewed(const QString&) {
    throw std::logic_error("MarkReportReviewed is not built yet");
}
