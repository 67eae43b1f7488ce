#pragma once

// The evidence library: the writes of an evidence submission on the EVIDENCE
// connection given, each joining the connection's open transaction. A
// failing call raises EDatabaseError; a record lock that cannot be taken,
// ETvDBLockError.

#include <QString>

class QVariant;
class TTvSQLDatabase;

// A new evidence record; AEvpNo receives its number.
void AddNewEvidenceRecord(TTvSQLDatabase& AConnection, const QString& AUserName,
                          const QString& AAgency, QString& AEvpNo, const QString& AServerKey);
// Copies the report's property item into the record, with its rows locked.
void ImportOffenseProperty(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                           const QString& AOffPrpUniqueKey);
int GetNextExhibitNo(TTvSQLDatabase& AConnection, const QString& AOffenseNo);
void SetEvidenceExhibitNo(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                          const QString& AExhibitNo);
void SetEvidenceLocation(TTvSQLDatabase& AConnection, const QString& AEvpNo,
                         const QString& ALocNo);
void SetDefaultAnalysisStatus(TTvSQLDatabase& AConnection, const QString& AEvpNo);
void AddEvidencePerson(TTvSQLDatabase& AConnection, const QString& AUniqueKey,
                       const QString& AEvpNo, const QString& APersonType, const QString& AMNINo,
                       const QString& AName);
// Created and Modified are the program clock's now.
void AddEvidenceAnalysis(TTvSQLDatabase& AConnection, const QString& AUniqueKey,
                         const QString& AEvpNo, const QVariant& AEffective,
                         const QString& AStatus, const QString& AType, const QString& ACreatedBy,
                         const QString& AModifiedBy, const QString& APerformerUnit,
                         const QString& APerformerName, const QString& APerformer,
                         const QString& ADescription);
