#pragma once

#include "server/Site.h"
#include "site/RowWriter.h"

#include <QDateTime>
#include <functional>

namespace site {

// Adds count generated reports (up to 1,000,000) to a site, each with two
// persons, a charge and a narrative, spread over this year and the four before,
// over the report statuses and over the units; each report's first person has
// a master name with one master vehicle. They are numbered from the report
// sequences of their years and the master names and vehicles from theirs,
// which end at the last number used, so that tvsp_GetNextNumber and the
// master indexes never hand out a generated number. One transaction per
// batch of reports; progress(done) after each batch.
void GenerateReports(const server::SiteFolder& site, qint64 count, const QDateTime& now,
                     const std::function<void(qint64 done)>& progress);

// Reports are written in transactions of this many.
inline constexpr qint64 GeneratorBatchSize = 5000;

// The year of the i-th generated report.
int GeneratedReportYear(qint64 i, const QDateTime& now);
// The rows of the i-th generated report, the sequence-th of its year: the
// report, two persons, a charge and a narrative, and the first person's
// master name of the number masterName (a record and a current address; for
// one report in ten also an older address, an occupation and a phone) with
// its master vehicle of the number masterVehicle. The persons' last names and
// the vehicles' tags come from pools whose three-character prefixes each name
// about 0.1% of the master names or vehicles.
std::vector<TableRow> GeneratedReportRows(qint64 i, qint64 sequence, qint64 masterName,
                                          qint64 masterVehicle, const QDateTime& now);

}  // namespace site
