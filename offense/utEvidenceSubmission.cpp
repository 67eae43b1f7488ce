/*
 * Writes one evidence item with its persons, analysis tasks and submitter as a single transaction.
 * The new evidence number comes from the first service call and keys every later write, so that
 * call has to stay first. Persons and tasks are read by walking the offense data module's tables,
 * which moves their current rows and leaves them at the end. An error is caught only to roll back
 * and is then passed on.
 */
#include "offense/utEvidenceSubmission.h"

#include "foundation/TvSQLDatabase.h"
#include "foundation/utTransLog.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"

#include <array>

namespace {

QString Text(const db::DataSet& ADataSet, const char* AFieldName) {
    return ADataSet.FieldByName(QLatin1String(AFieldName)).AsString();
}

// One statement a link column, each text made once: a text run again is
// known to the connection by its storage.
const std::array<QString, 3>& PersonLinkUpdates() {
    // Built on the first call and kept for the life of the program, so every later call returns
    // the same strings.
    static const std::array<QString, 3> statements = [] {
        std::array<QString, 3> made;
        // Column names cannot be bound as parameters, so each one is written into a statement of
        // its own.
        const char* columns[] = {"PersonOwnerFKey", "PersonSeizedFromFKey", "PersonReleasedToFKey"};
        for (std::size_t i = 0; i < made.size(); ++i) {
            const QString column = QLatin1String(columns[i]);
            // For the owner the text sets PersonOwnerFKey = :PersonOwnerFKey where EvpNo = :EvpNo
            // and PersonOwnerFKey = :OldPersonOwnerFKey. The caller's values follow that order:
            // new key, evidence number, old key. A person who is only the owner changes that one
            // column; the other two statements match no row.
            made[i] = QStringLiteral("UPDATE   Evp_Prp SET ") + column + QStringLiteral(" = :") +
                      column + QStringLiteral(" WHERE   EvpNo = :EvpNo  AND ") + column +
                      QStringLiteral(" = :Old") + column;
        }
        return made;
    }();
    return statements;
}

}  // namespace

QString WriteEvidenceSubmission(IEvidenceServices& AServices, TTvSQLDatabase& AEvidence,
                                TdtmOffense& AOffense, const TEvidenceSubmission& ASubmission) {
    const TEvidenceSubmission& s = ASubmission;
    QString evpNo;
    // Outside the try block: if the start itself fails, there is nothing to roll back.
    AEvidence.StartTransaction();
    try {
        AServices.AddNewEvidenceRecord(AEvidence, s.userName, s.agency, evpNo, s.serverKey);
        // Has to precede the loop over the persons, whose updates look for the links copied from
        // the report.
        AServices.ImportOffenseProperty(AEvidence, evpNo, s.propertyKey);
        // The next exhibit number is asked for by offense number, inside the same transaction that
        // stores it.
        AServices.SetEvidenceExhibitNo(
            AEvidence, evpNo, QString::number(AServices.GetNextExhibitNo(AEvidence, s.offenseNo)));
        // A submission whose locNo was never set passes "-1" here.
        AServices.SetEvidenceLocation(AEvidence, evpNo, QString::number(s.locNo));
        if (s.analysis) AServices.SetDefaultAnalysisStatus(AEvidence, evpNo);

        db::VirtualTable& persons = AOffense.vtEvidencePersons;
        for (persons.First(); !persons.Eof(); persons.Next()) {
            // Each person gets a new key for the evidence side. The UniqueKey from the report
            // serves only to find the links that must be changed to it.
            const QString personKey = CreateUniqueKey();
            AServices.AddEvidencePerson(AEvidence, personKey, evpNo, Text(persons, "PersonType"),
                                        Text(persons, "MNINo"), Text(persons, "Name"));
            // The links copied from the report follow its person to the
            // evidence person.
            for (const QString& statement : PersonLinkUpdates())
                AEvidence.ExecSQL(statement, {personKey, evpNo, Text(persons, "UniqueKey")});
        }
        // Without the flag, rows in vtEvidenceTasks are ignored.
        if (s.analysis) {
            db::VirtualTable& tasks = AOffense.vtEvidenceTasks;
            for (tasks.First(); !tasks.Eof(); tasks.Next())
                AServices.AddEvidenceAnalysis(
                    AEvidence, CreateUniqueKey(), evpNo,
                    tasks.FieldByName(QStringLiteral("Effective")).Value(), Text(tasks, "StatusID"),
                    Text(tasks, "TypeID"), s.userPerNo, s.userPerNo, Text(tasks, "PerformerUnit"),
                    Text(tasks, "PerformerName"), Text(tasks, "Performer"),
                    Text(tasks, "Description"));
        }
        // The submitter is part of the record: written before the commit, so
        // that a failure leaves no submission behind.
        AEvidence.ExecSQL(QStringLiteral("UPDATE EVP_PRP SET OFFREPNAME = (SELECT Name FROM "
                                         "EMPMAST..EMPMAST WHERE PerNo = :PerNo) WHERE EVPNO = "
                                         ":EvpNo"),
                          {s.submitterPerNo, evpNo});
        // A sub-select that finds no employee yields NULL rather than an error of its own.
        AEvidence.ExecSQL(QStringLiteral("UPDATE EVP_PRP SET OFFREPNO = (SELECT CallNo FROM "
                                         "EMPMAST..EMPMAST WHERE PerNo = :PerNo) WHERE EVPNO = "
                                         ":EvpNo"),
                          {s.submitterPerNo, evpNo});
        // Inside the try block, so a commit that fails also reaches the handler below.
        AEvidence.Commit();
    } catch (...) {
        // The failure may already have ended the transaction; rolling back only an open one keeps
        // a second error from replacing the first.
        if (AEvidence.InTransaction()) AEvidence.Rollback();
        throw;
    }
    // Reached only after the commit, so a returned number belongs to a stored item.
    return evpNo;
}
