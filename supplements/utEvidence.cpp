/*
 * Creates evidence records and fills in their property, exhibit number, location, analysis status,
 * persons and analyses, on the connection the caller passes. AddNewEvidenceRecord comes first,
 * since the number it returns is the key the other writes use. The import and the updates of
 * Evp_Prp hold a TEvidenceRowLocks while they run; the inserts of persons and analyses add new
 * rows and take no such lock. The stored procedures report failure by a return code, which their
 * callers here turn into EDatabaseError.
 */
#include "supplements/utEvidence.h"

#include "foundation/TvSQLDatabase.h"
#include "foundation/utDataRoutines.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"

namespace {

const QString EvidenceTable = QStringLiteral("Evp_Prp");

// The item's Evp_Prp rows locked, all or none, for the length of a scope.
// The number is bound, so that every item's condition is one statement.
class TEvidenceRowLocks {
public:
    // If locking throws, the object was never completed and its destructor does not run. That is
    // why a failed attempt must leave no row locked.
    TEvidenceRowLocks(TTvSQLDatabase& AConnection, const QString& AEvpNo)
        : connection_(AConnection) {
        LockRowsWhere(connection_, EvidenceTable, QStringLiteral("EvpNo = :EvpNo"), &keys_,
                      {AEvpNo});
    }
    // The rows it locked: a row that came to match meanwhile is not its own.
    ~TEvidenceRowLocks() {
        // Destructors are noexcept by default, so an exception leaving this one would end the
        // program, even while another error is already on its way to the caller.
        try {
            UnlockRows(connection_, EvidenceTable, keys_);
        } catch (const std::exception&) {
            // A lock that cannot be dropped goes with the connection.
        }
    }
    // A copy would hold the same keys and unlock them a second time.
    TEvidenceRowLocks(const TEvidenceRowLocks&) = delete;
    TEvidenceRowLocks& operator=(const TEvidenceRowLocks&) = delete;

private:
    // Held by reference, so the connection must outlive the lock object.
    TTvSQLDatabase& connection_;
    // Filled through the pointer given to LockRowsWhere and handed back to UnlockRows.
    QStringList keys_;
};

// Runs a procedure through its call escape; its return value.
int CallProcedure(TTvSQLDatabase& AConnection, const char* AEscape, const QString& AProcedure,
                  db::Parameters& AParameters) {
    // Just the procedure name is put into the text, for %1; the values stay bound. The results
    // come back in AParameters, which is why it is not const and why the caller can read output
    // parameters afterwards.
    AConnection.Connection().Query(QString::fromLatin1(AEscape).arg(AProcedure), AParameters);
    return AParameters.Value(db::ReturnValueName).toInt();
}

}  // namespace

// AEvpNo is assigned only after a return code of 0, so on failure the caller's variable keeps its
// earlier value.
void AddNewEvidenceRecord(TTvSQLDatabase& AConnection, const QString& AUserName,
                          const QString& AAgency, QString& AEvpNo, const QString& AServerKey) {
    const QString procedure = QStringLiteral("sptv_AddNewEvidenceRecord");
    db::Parameters p{
        {QStringLiteral("inUserName"), AUserName},
        {QStringLiteral("inAgency"), AAgency},
        {QStringLiteral("inServerKey"), AServerKey},
        {QStringLiteral("outNewEvpNo"), QString(), db::ParameterDirection::InputOutput}};
    const int code = CallProcedure(
        AConnection,
        "{:RETURN_VALUE = CALL %1;1(:inUserName, :inAgency, :inServerKey, :outNewEvpNo)}",
        procedure, p);
    // Read before the code is checked because the error message quotes it too.
    const QString evpNo = p.Value(QStringLiteral("outNewEvpNo")).toString();
    if (code != 0)
        throw EDatabaseError(
            QStringLiteral("Error in stored procedure %1. Error code = %2. Returned EvpNo = '%3'.")
                .arg(procedure)
                .arg(code)
                .arg(evpNo));
    AEvpNo = evpNo;
}

void ImportOffenseProperty(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                           const QString& AOffPrpUniqueKey) {
    const QString procedure = QStringLiteral("sptv_ImportOffenseProperty");
    // The lock needs a name: an unnamed temporary would be destroyed, and the rows unlocked, at
    // the end of this statement. As a local it lasts through the call and is released on the throw
    // below as well.
    const TEvidenceRowLocks locks(AConnection, AEvpNo);
    db::Parameters p{{QStringLiteral("inEvpNo"), AEvpNo},
                     {QStringLiteral("inOffPrpUniqueKey"), AOffPrpUniqueKey}};
    const int code = CallProcedure(
        AConnection, "{:RETURN_VALUE = CALL %1;1(:inEvpNo, :inOffPrpUniqueKey)}", procedure, p);
    if (code != 0)
        throw EDatabaseError(
            QStringLiteral("Error in stored procedure %1. Error code = %2.").arg(procedure).arg(code));
}

// The SELECT assigns to the parameter and returns no rows, so the result is read from
// NextExhibitNo, declared InputOutput for that. A SQL Server function cannot change tables, so the
// number is only computed here; storing it takes a separate SetEvidenceExhibitNo.
int GetNextExhibitNo(TTvSQLDatabase& AConnection, const QString& AOffenseNo) {
    db::Parameters p{{QStringLiteral("NextExhibitNo"), 0, db::ParameterDirection::InputOutput},
                     {QStringLiteral("OffenseNo"), AOffenseNo}};
    AConnection.Connection().Query(
        QStringLiteral("SELECT :NextExhibitNo = dbo.fntv_GetNextExhibitNo(:OffenseNo)"), p);
    return p.Value(QStringLiteral("NextExhibitNo")).toInt();
}

void SetEvidenceExhibitNo(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                          const QString& AExhibitNo) {
    const TEvidenceRowLocks locks(AConnection, AEvpNo);
    // The values are listed in the order of the placeholders: the new value first, the key last.
    AConnection.ExecSQL(
        QStringLiteral("UPDATE Evp_Prp SET ExhibitNo = :ExhibitNo WHERE EvpNo = :EvpNo"),
        {AExhibitNo, AEvpNo});
}

void SetEvidenceLocation(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                         const QString& ALocNo) {
    const TEvidenceRowLocks locks(AConnection, AEvpNo);
    AConnection.ExecSQL(QStringLiteral("UPDATE Evp_Prp SET LocNo = :LocNo WHERE EvpNo = :EvpNo"),
                        {ALocNo, AEvpNo});
}

void SetDefaultAnalysisStatus(TTvSQLDatabase& AConnection, const QString& AEvpNo) {
    const TEvidenceRowLocks locks(AConnection, AEvpNo);
    // The subquery must give at most one row: SQL Server rejects the statement if several statuses
    // have Default = 1, and with none AnalysisID becomes NULL. Default is a reserved word, hence
    // the brackets.
    AConnection.ExecSQL(QStringLiteral("UPDATE Evp_Prp SET AnalysisID = (SELECT UniqueKey FROM "
                                       "Cfg_AnalysisStatus WHERE [Default] = 1) WHERE EvpNo = "
                                       ":EvpNo"),
                        {AEvpNo});
}

void AddEvidencePerson(TTvSQLDatabase& AConnection, const QString& AUniqueKey,
                       const QString& AEvpNo, const QString& APersonType, const QString& AMNINo,
                       const QString& AName) {
    // The statement puts Name before MNINo, the reverse of this function's arguments, and the
    // value list follows the statement.
    AConnection.ExecSQL(QStringLiteral("INSERT INTO Evp_Per (UniqueKey, EvpNo, PersonType, Name, "
                                       "MNINo) VALUES (:UniqueKey, :EvpNo, :PersonType, :Name, "
                                       ":MNINo)"),
                        {AUniqueKey, AEvpNo, APersonType, AName, AMNINo});
}

void AddEvidenceAnalysis(TTvSQLDatabase& AConnection, const QString& AUniqueKey,
                         const QString& AEvpNo, const QVariant& AEffective,
                         const QString& AStatus, const QString& AType, const QString& ACreatedBy,
                         const QString& AModifiedBy, const QString& APerformerUnit,
                         const QString& APerformerName, const QString& APerformer,
                         const QString& ADescription) {
    // Taken once, so that Created and Modified of a new row are exactly equal. The value list
    // below follows the column order, not the argument order: AType goes before AStatus, and
    // ADescription between them.
    const QDateTime now = DateTimeToQDateTime(Now());
    AConnection.ExecSQL(
        QStringLiteral("INSERT INTO EvidenceAnalysis (UniqueKey, EvpNo, TypeID, Description, "
                       "StatusID, Effective, Performer, PerformerName, PerformerUnit, Created, "
                       "CreatedBy, Modified, ModifiedBy) VALUES (:UniqueKey, :EvpNo, :TypeID, "
                       ":Description, :StatusID, :Effective, :Performer, :PerformerName, "
                       ":PerformerUnit, :Created, :CreatedBy, :Modified, :ModifiedBy)"),
        {AUniqueKey, AEvpNo, AType, ADescription, AStatus, AEffective, APerformer, APerformerName,
         APerformerUnit, now, ACreatedBy, now, AModifiedBy});
}
