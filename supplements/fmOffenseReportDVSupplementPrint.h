#pragma once

#include "foundation/TvMSQuery.h"
#include "libs/ReportLayout.h"
#include "platform/ui/PagedReport.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>
#include <memory>

class TTvSQLDatabase;

// The printed form of one domestic-violence supplement, fed by the two
// supplement procedures. Printed from the supplement editor and the report
// editor's section; the case export renders its report to PDF.
class TfrmOffenseReportDVSupplementPrint : public QWidget {
    Q_OBJECT

public:
    explicit TfrmOffenseReportDVSupplementPrint(QWidget* owner = nullptr);
    ~TfrmOffenseReportDVSupplementPrint() override;

    const QString& SupplementKey() const { return FSupplementKey; }
    void SetSupplementKey(const QString& value) { FSupplementKey = value; }
    TTvSQLDatabase* Connection() const { return FConnection; }
    void SetConnection(TTvSQLDatabase* value) { FConnection = value; }
    bool ShowJuvenileInfo() const { return FShowJuvenileInfo; }
    void SetShowJuvenileInfo(bool value) { FShowJuvenileInfo = value; }

    // Makes the form, prints and frees it.
    static void Create_PrintDVSupplement(const QString& ASupplementKey,
                                         TTvSQLDatabase& AConnection, bool AShowJuvenileInfo);
    // Stores the three values and shows the report in the preview, maximized.
    // Procedure errors reach the caller.
    void PrintDVSupplement(const QString& ASupplementKey, TTvSQLDatabase& AConnection,
                           bool AShowJuvenileInfo);

    // The report for the stored key, connection and right; its data is read
    // when it is drawn.
    ui::PagedReport& Report();
    // A report of its own form, for the case export.
    static std::unique_ptr<ui::PagedReport> CreateReport(const QString& ASupplementKey,
                                                         TTvSQLDatabase& AConnection,
                                                         bool AShowJuvenileInfo);
    // The document of the stored values, the procedures opened as needed.
    layout::Document ReadDocument();

    // The printed form of a supplement row (none: a blank page) and its
    // charges (FSN, FCICCODEV, FSDESC each), under the juvenile rule.
    static layout::Document MakeDocument(const QVariantMap* ASupplement,
                                         const QList<QStringList>& ACharges,
                                         bool AShowJuvenileInfo);

    TTvMSStoredProc spGetDVSupplement, spGetDVSuppCharges;

private:
    class TReport;
    void OpenDataSources();

    QString FSupplementKey;
    TTvSQLDatabase* FConnection = nullptr;
    bool FShowJuvenileInfo = false;
    std::unique_ptr<TReport> report_;
};
