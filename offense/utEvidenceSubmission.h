#pragma once

// The writing part of an evidence submission: the item, the persons of the
// offense data module's vtEvidencePersons and, with the analysis flag, the
// tasks of its vtEvidenceTasks, in one transaction on the evidence
// connection through the evidence services.

#include <QString>

class IEvidenceServices;
class TdtmOffense;
class TTvSQLDatabase;

struct TEvidenceSubmission {
    QString userName, agency, serverKey;  // the login's, and the site's key
    QString userPerNo;                    // the login's: the tasks' creator
    QString offenseNo, propertyKey;       // the report and its property item
    QString submitterPerNo;               // the officer named on the label
    qint64 locNo = -1;
    bool analysis = false;
};

// The new evidence number. On any failure the transaction is rolled back
// and the error passed on: nothing of the item is left.
QString WriteEvidenceSubmission(IEvidenceServices& AServices, TTvSQLDatabase& AEvidence,
                                TdtmOffense& AOffense, const TEvidenceSubmission& ASubmission);
