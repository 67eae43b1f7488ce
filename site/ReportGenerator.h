#pragma once

#include "server/Site.h"
#include "site/RowWriter.h"

#include <QDateTime>
#include <functional>

namespace site {

// Adds count generated reports (up to 1,000,000) to a site, each with two
// persons, a charge and a narrative, spread over this year and the four before,
// over the report statuses and over the units. They are numbered from the
// report sequences of their years, which end at the last number used, so that
// tvsp_GetNextNumber never hands out a generated number. One transaction per
// batch of reports; progress(done) after each batch.
void GenerateReports(const server::SiteFolder& site, qint64 count, const QDateTime& now,
                     const std::function<void(qint64 done)>& progress);

// Reports are written in transactions of this many.
inline constexpr qint64 GeneratorBatchSize = 5000;

// The year of the i-th generated report.
int GeneratedReportYear(qint64 i, const QDateTime& now);
// The rows of the i-th generated report, the sequence-th of its year: the
// report, two persons, a charge and a narrative.
std::vector<TableRow> GeneratedReportRows(qint64 i, qint64 sequence, const QDateTime& now);

}  // namespace site
