-- @ TfrmEvidenceLocationInputDlg.SelectLocation: submitter's name
SELECT Name FROM EMPMAST WHERE PerNo = :PerNo
-- @ AddNewEvidenceRecord: sptv_AddNewEvidenceRecord call
{:RETURN_VALUE = CALL sptv_AddNewEvidenceRecord;1(:inUserName, :inAgency, :inServerKey, :outNewEvpNo)}
-- @ ImportOffenseProperty: lock the item's rows (LockRowsWhere)
SELECT UniqueKey FROM Evp_Prp WHERE EvpNo = 'EVP26000123'
-- @ ImportOffenseProperty: lock one row (LockRow)
SELECT UniqueKey FROM Evp_Prp WHERE UniqueKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ ImportOffenseProperty: sptv_ImportOffenseProperty call
{:RETURN_VALUE = CALL sptv_ImportOffenseProperty;1(:inEvpNo, :inOffPrpUniqueKey)}
-- @ GetNextExhibitNo
SELECT :NextExhibitNo = dbo.fntv_GetNextExhibitNo(:OffenseNo)
-- @ SetEvidenceExhibitNo
UPDATE Evp_Prp SET ExhibitNo = :ExhibitNo WHERE EvpNo = :EvpNo
-- @ SetEvidenceLocation
UPDATE Evp_Prp SET LocNo = :LocNo WHERE EvpNo = :EvpNo
-- @ SetDefaultAnalysisStatus
UPDATE Evp_Prp SET AnalysisID = (SELECT UniqueKey FROM Cfg_AnalysisStatus WHERE [Default] = 1) WHERE EvpNo = :EvpNo
-- @ AddEvidencePerson: (from its description)
INSERT INTO Evp_Per (UniqueKey, EvpNo, PersonType, Name, MNINo) VALUES (:UniqueKey, :EvpNo, :PersonType, :Name, :MNINo)
-- @ AddEvidenceAnalysis: (from its description)
INSERT INTO EvidenceAnalysis (UniqueKey, EvpNo, TypeID, Description, StatusID, Effective, Performer, PerformerName, PerformerUnit, Created, CreatedBy, Modified, ModifiedBy) VALUES (:UniqueKey, :EvpNo, :TypeID, :Description, :StatusID, :Effective, :Performer, :PerformerName, :PerformerUnit, GETDATE(), :CreatedBy, GETDATE(), :ModifiedBy)
-- @ TfrmOFF_Vessel.AddVessel: cancelled vessel, lock its row (DeleteRecords)
SELECT UniqueKey FROM Off_Vessels WHERE UniqueKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TfrmOFF_Vessel.AddVessel: cancelled vessel deleted again (DeleteRecords)
DELETE FROM Off_Vessels WHERE UniqueKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TfrmOFF_VesselCharge.AddVesselCharge: cancelled charge, lock its row (DeleteRecords)
SELECT UniqueKey FROM Off_BRSS WHERE UniqueKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TfrmOFF_VesselCharge.AddVesselCharge: cancelled charge deleted again (DeleteRecords)
DELETE FROM Off_BRSS WHERE UniqueKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ ImportOffenseProperty: record lock of an evidence item (lock table)
CREATE TABLE [tempdb].[dbo].[##LOCK-EVIDENCE.Evp_Prp.0{8qLdYQlDxm4ZHMU9g|tl](  DatabaseName VARCHAR(30),  TableName    VARCHAR(100),  UniqueKey    VARCHAR(22),  ComputerName VARCHAR(30),  UserName     VARCHAR(30),  ProgramName  VARCHAR(30),  TimeLocked   DateTime)
-- @ ImportOffenseProperty: record lock of an evidence item (holder row)
INSERT INTO [tempdb].[dbo].[##LOCK-EVIDENCE.Evp_Prp.0{8qLdYQlDxm4ZHMU9g|tl]  (DatabaseName, TableName, UniqueKey, ComputerName, UserName, ProgramName, TimeLocked) VALUES   ('EVIDENCE', 'Evp_Prp', '0{8qLdYQlDxm4ZHMU9g|tl', 'WS-RECORDS01', 'jsmith', 'Offense.exe', '12/10/2026 8:40:00 AM')
-- @ ImportOffenseProperty: UnlockRows, release the record lock
DROP TABLE [tempdb].[dbo].[##LOCK-EVIDENCE.Evp_Prp.0{8qLdYQlDxm4ZHMU9g|tl]
