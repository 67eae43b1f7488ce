#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"

struct TEvidenceLabel;

// The label of one evidence item, read on a connection of its own and
// previewed on the screen, from which the user prints.
class TdtmEvidenceLabelReport : public QObject {
    Q_OBJECT

public:
    explicit TdtmEvidenceLabelReport(QObject* owner = nullptr);
    ~TdtmEvidenceLabelReport() override;

    // Reads the item and previews its label; the module goes when the
    // preview closes.
    static void PrintPreview(const QString& AEvpNo);

    // Opens qryEvpPrp on the item.
    void Open(const QString& AEvpNo);
    // The label of qryEvpPrp's current row.
    TEvidenceLabel Label() const;

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbEvidence;
    TTvMSQuery qryEvpPrp;
};
