-- @ TdtmSRR.qrySRR
SELECT SRR.*, O.OFFDESC AS OffenseDesc,
  P.LNAME AS SubjectLName, P.FNAME AS SubjectFName, P.MNAME AS SubjectMName, P.TITLE AS SubjectTitle, P.ECSOID AS SubjectMNINo,
  P.SSN AS SubjectSSN, P.RACE AS SubjectRace, P.ETHNICITY AS SubjectEthnicity, P.SEX AS SubjectSex, P.DOB AS SubjectDOB,
  P.APPROX_AGE AS SubjectAge, P.HEIGHT AS SubjectHeight, P.WEIGHT AS SubjectWeight, P.EYES AS SubjectEyes, P.HAIR AS SubjectHair,
  P.BIRTHPLACE AS SubjectBirthplace, P.NATION AS SubjectNation,
  UPPER(LTRIM(RTRIM(LTRIM(RTRIM(LTRIM(RTRIM(LTRIM(RTRIM(ISNULL(P.FNAME, ''))) + ' ' + LTRIM(RTRIM(ISNULL(P.MNAME, ''))))) + ' ' + LTRIM(RTRIM(ISNULL(P.LNAME, ''))))) + ' ' + LTRIM(RTRIM(ISNULL(P.TITLE, '')))))) AS SubjectFullName,
  C.LongDescr AS SubjectEthnicityDesc
FROM SRR_SubjectResistance SRR WITH (NOLOCK)
  LEFT JOIN Offense..Offense O WITH (NOLOCK) ON O.UniqueKey = SRR.OffenseReportUniqueFKey
  LEFT JOIN Offense..Off_Per P WITH (NOLOCK) ON P.UniqueKey = SRR.OffenseReportPersonUniqueFKey
  LEFT JOIN Cfg..CfgChoices C WITH (NOLOCK) ON C.ChoiceID = P.ETHNICITY
WHERE SRR.UniqueKey = :UniqueKey
-- @ TdtmSRR.qryEmployees
SELECT E.*, C.Description AS ExtentOfInjuryText
FROM SRR_Employees E WITH (NOLOCK)
  LEFT JOIN Cfg..CfgSubjectResistanceChoices C WITH (NOLOCK) ON C.UniqueKey = E.ExtentOfInjury
WHERE E.FKReport = :ReportKey
-- @ TdtmSRR.qryControlMeasures
SELECT M.*, C.Description,
  CASE WHEN M.Effective = 1 THEN 'Yes' ELSE 'No' END AS EffectiveText
FROM SRR_ControlMeasures M WITH (NOLOCK)
  LEFT JOIN Cfg..CfgSubjectResistanceChoices C WITH (NOLOCK) ON C.UniqueKey = M.ControlType
WHERE M.FKEmployee = :EmployeeKey
ORDER BY C.Description
-- @ TdtmSRR.qrySubjectInjuries
SELECT * FROM SRR_Injuries WITH (NOLOCK) WHERE FKPerson = :PersonKey
-- @ TdtmSRR.qryEmployeeInjuries
SELECT * FROM SRR_Injuries WITH (NOLOCK) WHERE FKPerson = :EmployeeKey
-- @ TdtmSRR.qryResistanceEncountered
SELECT * FROM SRR_Resistance WITH (NOLOCK) WHERE FKPerson = :EmployeeKey
-- @ TdtmSRR.qryWitnesses
SELECT W.*, R.Descript AS RaceDescript, G.Descript AS SexDescript, Cfg.dbo.JustTheDate(W.DateTime) AS DateOnly
FROM SRR_Witness W WITH (NOLOCK)
  LEFT JOIN CFG..CfgRace R WITH (NOLOCK) ON R.Code = W.Race
  LEFT JOIN CFG..CfgGend G WITH (NOLOCK) ON G.Code = W.Sex
WHERE W.FKReport = :ReportKey
-- @ TdtmSRR.qryNarratives
SELECT N.*, Cfg.dbo.JustTheDate(N.DateAdded) AS DateAddedText
FROM SRR_Narrative N WITH (NOLOCK)
WHERE N.FKReport = :ReportKey
ORDER BY N.DateAdded, N.RptOffName
-- @ TdtmSRR.tblOff_Log: subject-resistance audit table
SELECT TOP 0 * FROM SRR_Log
-- @ TdtmSRR.qryResistanceType
SELECT UniqueKey, Description, Include, Category FROM CfgSubjectResistanceChoices WITH (NOLOCK) WHERE Category = 1 ORDER BY Description, UniqueKey
-- @ TdtmSRR.qryMeasure
SELECT UniqueKey, Description, SupplementalData, Include, Category FROM CfgSubjectResistanceChoices WITH (NOLOCK) WHERE Category = 2 ORDER BY Description, UniqueKey
-- @ TdtmSRR.qryResistanceLocation
SELECT UniqueKey, Description, Include, Category FROM CfgSubjectResistanceChoices WITH (NOLOCK) WHERE Category = 3 ORDER BY Description, UniqueKey
-- @ TdtmSRR.qryInjuryLocation
SELECT UniqueKey, Description, Include, Category FROM CfgSubjectResistanceChoices WITH (NOLOCK) WHERE Category = 4 ORDER BY Description, UniqueKey
-- @ TdtmSRR.qryLocationType
SELECT UniqueKey, Description, Include, Category FROM CfgSubjectResistanceChoices WITH (NOLOCK) WHERE Category = 5 ORDER BY Description, UniqueKey
-- @ TdtmSRR.qryInjuryType
SELECT UniqueKey, Description, SupplementalData, Include, Category FROM CfgSubjectResistanceChoices WITH (NOLOCK) WHERE Category = 6 ORDER BY Description, UniqueKey
-- @ TdtmSRR.qryActionReason
SELECT UniqueKey, Description, Include, Category FROM CfgSubjectResistanceChoices WITH (NOLOCK) WHERE Category = 7 ORDER BY Description, UniqueKey
-- @ TdtmSRR.qryEthnicity
SELECT UniqueKey, LongDescr FROM CfgChoices WITH (NOLOCK) WHERE GroupID = 39 AND Include = 1 ORDER BY LongDescr, UniqueKey
-- @ TdtmSRR.qryOffenseSubjects: persons without a subject-resistance report
SELECT P.ECSOID, P.LNAME, P.FNAME, P.MNAME, P.TITLE, T.Description AS CODE, P.DOB, P.APPROX_AGE, P.RACE, P.SEX,
  P.HEIGHT, P.WEIGHT, P.HAIR, P.EYES, P.SSN, P.ETHNICITY, P.BIRTHPLACE, P.NATION,
  UPPER(LTRIM(RTRIM(LTRIM(RTRIM(LTRIM(RTRIM(LTRIM(RTRIM(ISNULL(P.FNAME, ''))) + ' ' + LTRIM(RTRIM(ISNULL(P.MNAME, ''))))) + ' ' + LTRIM(RTRIM(ISNULL(P.LNAME, ''))))) + ' ' + LTRIM(RTRIM(ISNULL(P.TITLE, '')))))) AS FULLNAME, P.UniqueKey
FROM Off_Per P WITH (NOLOCK)
  LEFT JOIN Cfg..CfgOffenseReportPersonType T WITH (NOLOCK) ON T.Code = P.CODE
WHERE P.OffenseReportUniqueFKey = :OffenseReportUniqueFKey
  AND NOT EXISTS (SELECT 1 FROM RMS..SRR_SubjectResistance S WITH (NOLOCK)
                  WHERE S.OffenseReportUniqueFKey = P.OffenseReportUniqueFKey AND S.OffenseReportPersonUniqueFKey = P.UniqueKey)
ORDER BY P.LNAME, ISNULL(P.FNAME, ''), P.ECSOID
-- @ TdtmSRR.CopyOffenseData: offense row of the new report
SELECT OFFDESC, OC_HOUSENU, OC_QUAD, OC_STREET, OC_HOUSESU, OC_CITY, OC_STATE, OC_ZIP, OC_ZONE, OC_DISTGRD, OC_LAWSUB2, OC_LAWSUB3,
  OC_LATITUDE, OC_LONGITUDE, OFFREPPERNO, OFFREPUNIT, OFFREPNAME, OFFREPNO, REP_DATE, REP_TIME, OCCUR_DATE, OCCUR_TIME, [FORWARD]
FROM Offense WITH (NOLOCK)
WHERE UniqueKey = :UniqueKey
-- @ TdtmSRR.DeleteReport: control measures of the officers
DELETE FROM SRR_ControlMeasures WHERE FKEmployee IN (SELECT UniqueKey FROM SRR_Employees WHERE FKReport = :UniqueKey)
-- @ TdtmSRR.DeleteReport: injury locations of the officers
DELETE FROM SRR_Injuries WHERE FKPerson IN (SELECT UniqueKey FROM SRR_Employees WHERE FKReport = :UniqueKey)
-- @ TdtmSRR.DeleteReport: resistance types of the officers
DELETE FROM SRR_Resistance WHERE FKPerson IN (SELECT UniqueKey FROM SRR_Employees WHERE FKReport = :UniqueKey)
-- @ TdtmSRR.DeleteReport: injury locations of the subject
DELETE FROM SRR_Injuries WHERE FKPerson = :UniqueKey
-- @ TdtmSRR.DeleteReport: officers
DELETE FROM SRR_Employees WHERE FKReport = :UniqueKey
-- @ TdtmSRR.DeleteReport: witnesses
DELETE FROM SRR_Witness WHERE FKReport = :UniqueKey
-- @ TdtmSRR.DeleteReport: narratives
DELETE FROM SRR_Narrative WHERE FKReport = :UniqueKey
-- @ TdtmSRR.DeleteReport: attachments
DELETE FROM SRR_Attachments WHERE AttachedToFKey = :UniqueKey
-- @ TdtmSRR.DeleteReport: the report
DELETE FROM SRR_SubjectResistance WHERE UniqueKey = :UniqueKey
-- @ TdtmSRR.FinishSRRNarratives: reports of the offense report
SELECT UniqueKey FROM SRR_SubjectResistance WHERE OffenseReportUniqueFKey = 'Of4Hs8Kw2Mz6Pc0Te3Wg7J'
-- @ TdtmSRR.ApproveSRRNarratives: reports of the offense report
SELECT UniqueKey FROM SRR_SubjectResistance WHERE OffenseReportUniqueFKey = 'Ap1Cr5Et9Gv3Ix7Kz0Mb4O'
-- @ TfrmSRR.FormShow: offense report finished
SELECT OfficerCompleted FROM Offense WHERE UniqueKey = :UniqueKey
-- @ TfrmSRR.SetResistantSubject: injury locations of the old subject
DELETE FROM SRR_Injuries WHERE FKPerson = :UniqueKey
-- @ TfrmSRR.actAddOfficer: assisting officers not yet on the report
SELECT A.Name, A.CallNo, A.Unit, A.Agency, A.PerNo, A.UniqueKey
FROM Off_Agencies A WITH (NOLOCK)
WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey
  AND NOT EXISTS (SELECT 1 FROM RMS..SRR_Employees E WITH (NOLOCK)
                  WHERE E.FKReport = :ReportKey AND E.AssistingOfficerUniqueFKey = A.UniqueKey)
ORDER BY A.Name, A.CallNo
-- @ TfrmSRR.actAddMe: reporting officer already on a report
SELECT COUNT(*)
FROM Offense O WITH (NOLOCK)
WHERE O.UniqueKey = :UniqueKey
  AND (EXISTS (SELECT 1 FROM RMS..SRR_Employees E WITH (NOLOCK)
               WHERE E.OffenseReportUniqueFKey = O.UniqueKey AND E.PerNo = O.OffRepPerNo)
       OR LTRIM(RTRIM(ISNULL(O.OffRepPerNo, ''))) = '')
-- @ TfrmSRR.actAddMe: reporting officer of the offense report
SELECT OffRepName, OffRepNo, OffRepUnit, OffenseNo, OffRepPerNo, UniqueKey FROM Offense WITH (NOLOCK) WHERE UniqueKey = :UniqueKey
-- @ TfrmSRR.actDeleteOfficer: control measures of the officer
DELETE FROM SRR_ControlMeasures WHERE FKEmployee = :EmployeeKey
-- @ TfrmSRR.actDeleteOfficer: injury locations of the officer
DELETE FROM SRR_Injuries WHERE FKPerson = :EmployeeKey
-- @ TfrmSRR.actDeleteOfficer: resistance types of the officer
DELETE FROM SRR_Resistance WHERE FKPerson = :EmployeeKey
-- @ TfrmSRR.actAddWitness: persons of the offense report not yet witnesses
SELECT P.LName, P.FName, P.MName, P.Title, P.Approx_Age, P.ECSOID, P.Race, P.Sex, P.UniqueKey
FROM Off_Per P WITH (NOLOCK)
WHERE P.OffenseReportUniqueFKey = :OffenseReportUniqueFKey
  AND P.UniqueKey <> :SubjectKey
  AND NOT EXISTS (SELECT 1 FROM RMS..SRR_Witness W WITH (NOLOCK)
                  WHERE W.FKReport = :ReportKey AND W.PersonUniqueKey = P.UniqueKey)
ORDER BY P.LName, P.FName, P.MName, P.Title, P.DOB
-- @ TfrmSRR.SelectNarrativeOfficer: assisting officers for a narrative
SELECT A.Name, A.CallNo, A.Unit, A.Agency, A.PerNo, A.UniqueKey
FROM Off_Agencies A WITH (NOLOCK)
WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey
  AND A.UniqueKey <> ISNULL(:AssistingOfficerUniqueFKey, '')
ORDER BY A.Name, A.CallNo
-- @ AddNewEvidenceRecord: sptv_AddNewEvidenceRecord call
{:RETURN_VALUE = CALL sptv_AddNewEvidenceRecord;1(:inUserName, :inAgency, :inServerKey, :outNewEvpNo)}
-- @ ImportOffenseProperty: item rows to lock (LockRowsWhere)
SELECT UniqueKey FROM Evp_Prp WHERE EvpNo = 'E26-0001234'
-- @ ImportOffenseProperty: sptv_ImportOffenseProperty call
{:RETURN_VALUE = CALL sptv_ImportOffenseProperty;1(:inEvpNo, :inOffPrpUniqueKey)}
-- @ GetNextExhibitNo
SELECT :NextExhibitNo = dbo.fntv_GetNextExhibitNo(:OffenseNo)
-- @ SetEvidenceExhibitNo
UPDATE Evp_Prp SET ExhibitNo = :ExhibitNo WHERE EvpNo = :EvpNo
-- @ SetDefaultAnalysisStatus
UPDATE Evp_Prp SET AnalysisID = (SELECT TOP 1 UniqueKey FROM Cfg_AnalysisStatus WHERE [Default] = 1) WHERE EvpNo = :EvpNo
-- @ SetEvidenceLocation
UPDATE Evp_Prp SET LocNo = :LocNo WHERE EvpNo = :EvpNo
-- @ AddEvidencePerson
INSERT INTO Evp_Per (UniqueKey, EvpNo, PersonType, MNINo, Name) VALUES (:UniqueKey, :EvpNo, :PersonType, :MNINo, :Name)
-- @ AddEvidenceAnalysis
INSERT INTO EvidenceAnalysis (UniqueKey, EvpNo, Effective, StatusID, TypeID, CreatedBy, ModifiedBy, PerformerUnit, PerformerName, Performer, Description, Created, Modified)
VALUES (:UniqueKey, :EvpNo, :Effective, :StatusID, :TypeID, :CreatedBy, :ModifiedBy, :PerformerUnit, :PerformerName, :Performer, :Description, GETDATE(), GETDATE())
-- @ TfrmOffenseReport.btnPrintLabelPropClick: item already in evidence
SELECT EvpNo FROM Evp_Prp WHERE EvpNo = :EvpNo
-- @ TfrmOffenseReport.btnPrintLabelPropClick: point PersonOwnerFKey at the evidence person
UPDATE Evp_Prp SET PersonOwnerFKey = :NewPersonKey WHERE EvpNo = :EvpNo AND PersonOwnerFKey = :PersonKey
-- @ TfrmOffenseReport.btnPrintLabelPropClick: point PersonSeizedFromFKey at the evidence person
UPDATE Evp_Prp SET PersonSeizedFromFKey = :NewPersonKey WHERE EvpNo = :EvpNo AND PersonSeizedFromFKey = :PersonKey
-- @ TfrmOffenseReport.btnPrintLabelPropClick: point PersonReleasedToFKey at the evidence person
UPDATE Evp_Prp SET PersonReleasedToFKey = :NewPersonKey WHERE EvpNo = :EvpNo AND PersonReleasedToFKey = :PersonKey
-- @ TfrmOffenseReport.btnPrintLabelPropClick: submitting officer's name
UPDATE Evp_Prp SET OFFREPNAME = (SELECT NAME FROM EMPMAST..EMPMAST WHERE PERNO = :PerNo) WHERE EvpNo = :EvpNo
-- @ TfrmOffenseReport.btnPrintLabelPropClick: submitting officer's call number
UPDATE Evp_Prp SET OFFREPNO = (SELECT CALLNO FROM EMPMAST..EMPMAST WHERE PERNO = :PerNo) WHERE EvpNo = :EvpNo
-- @ TfrmEvidenceLocationInputDlg.qryEvpLocLookup
SELECT LEFT(BUILDING + CASE WHEN ISNULL(ROOM, '') <> '' THEN '/' + ROOM ELSE '' END + CASE WHEN ISNULL(SUBLOC1, '') <> '' THEN '/' + SUBLOC1 ELSE '' END + CASE WHEN ISNULL(SUBLOC2, '') <> '' THEN '/' + SUBLOC2 ELSE '' END + CASE WHEN ISNULL(SUBLOC3, '') <> '' THEN '/' + SUBLOC3 ELSE '' END, 79) AS Description, LOCNO, UNIQUEKEY
FROM EVP_LOC WITH (NOLOCK)
WHERE ISNULL(BUILDING, '') <> '' AND (:ShowOnlyDropOffPoints = 0 OR DropOffPoint = 1)
ORDER BY BUILDING, ROOM, SUBLOC1, SUBLOC2, SUBLOC3
-- @ TfrmEvidenceLocationInputDlg.SelectLocation: submitting officer's name
SELECT NAME FROM EMPMAST WHERE PERNO = :PerNo
-- @ TfrmAnalysis: analysis types
SELECT UniqueKey, Description, Include FROM Evidence..CFG_AnalysisType ORDER BY Description
-- @ TfrmAnalysis: analysis statuses
SELECT UniqueKey, Description, Include, [Default] FROM Evidence..CFG_AnalysisStatus ORDER BY Description
-- @ TdtmEvidenceLabelReport.qryEvpPrp
SELECT P.EvpNo, P.OffenseNo, P.ExhibitNo, P.Recovered, UPPER(T.Description) AS Article, P.Brand, P.ModelNo, P.SerNo, P.OAN, P.Descript,
  P.Evidence, P.OffRepName, P.OffRepNo, P.EnterD, P.DrugType, P.DrugQuantity, P.DrugMeasurement
FROM Evp_Prp P (readuncommitted)
  LEFT JOIN Cfg..CfgPropertyType T (readuncommitted) ON T.UniqueKey = P.FK_PropertyType
WHERE P.EvpNo = :EvpNo
-- @ TdtmVolkery.qryCaseInvTeam
SELECT T.*, E.Name, E.CallNo, E.Agency, E.Unit, R.Description
FROM CaseInvTeam T
  LEFT JOIN EmpMast..EmpMast E ON E.PerNo = T.PerNo
  LEFT JOIN CfgCaseRoles R ON T.RoleID = R.ChoiceID
WHERE T.CaseNumber = :CaseNumber
ORDER BY R.Priority, E.Name
-- @ TdtmVolkery.qryCaseInvTeamLookup: people of the case
SELECT X.PerNo, E.Name, E.CallNo, E.Agency, E.Unit
FROM (SELECT DISTINCT PerNo FROM CaseInvTeam WHERE CaseNumber = :CaseNumber
      UNION ALL
      SELECT InvAssPerNo FROM Offense WHERE OffenseNo = :CaseNumber) X
  LEFT JOIN EmpMast..EmpMast E ON E.PerNo = X.PerNo
GROUP BY X.PerNo, E.Name, E.CallNo, E.Agency, E.Unit
ORDER BY E.Name, E.CallNo, E.Agency
-- @ TdtmVolkery.qryEmpMastInvTeamLookup
SELECT Name, CallNo, PerNo, Agency, Unit, UniqueKey FROM EmpMast ORDER BY Name, CallNo
-- @ TdtmVolkery.qryInvTeamRoles
SELECT ChoiceID, Description, UniqueKey FROM CfgCaseRoles WHERE ChoiceID <> 111001 AND Include = 1 ORDER BY Priority, Description
-- @ TdtmVolkery.qryCaseTeamDetails
SELECT * FROM CaseInvTeam WHERE UniqueKey = :UniqueKey
-- @ TdtmVolkery.qryCaseInvTasks
SELECT T.*, CONVERT(varchar(50), T.Description) AS SortDescription, E1.Name AS AssignedTo, E2.Name AS AssignedBy
FROM CaseInvTasks T
  LEFT JOIN EmpMast..EmpMast E1 ON E1.PerNo = T.AssignedToPerNo
  LEFT JOIN EmpMast..EmpMast E2 ON E2.PerNo = T.AssignedByPerNo
WHERE T.CaseNumber = :CaseNumber
-- @ TdtmVolkery.qryCaseTaskDetails
SELECT * FROM CaseInvTasks WHERE UniqueKey = :UniqueKey
-- @ TdtmVolkery.qryCaseSolvability
SELECT * FROM CaseSolvability WHERE CaseNumber = :CaseNumber
-- @ TdtmVolkery.qryCaseSolvabilityResponses
SELECT R.UniqueKey, R.CaseNumber, R.QuestionFKey, R.Answer, Q.QuestionText, Q.Weight, Q.SortOrder
FROM CaseSolvabilityResponses R
  LEFT JOIN CfgSolvabilityQuestions Q ON R.QuestionFKey = Q.UniqueKey
WHERE R.CaseNumber = :CaseNumber AND Q.Include = 1
ORDER BY Q.SortOrder, Q.QuestionText
-- @ TdtmVolkery.qryCfgSolvabilityRecommendations
SELECT S.*, CONVERT(varchar(3), S.ScoreLow) + ' - ' + CONVERT(varchar(3), S.ScoreHigh) AS Points, C.LongDescr AS CaseStatus
FROM CfgSolvabilityRecommendations S
  LEFT JOIN Cfg..CfgChoices C ON C.ChoiceID = S.CaseStatusChoiceID
ORDER BY S.ScoreLow
-- @ TdtmVolkery.sqlAddCaseSolvabilityResponses
INSERT INTO CaseSolvabilityResponses (UniqueKey, CaseNumber, QuestionFKey, Answer)
SELECT TvAdmin.dbo.fntv_GetUniqueID(NEWID()), :CaseNumber, Q.UniqueKey, CONVERT(bit, 0)
FROM CfgSolvabilityQuestions Q
WHERE Q.Include = 1
  AND NOT EXISTS (SELECT 1 FROM CaseSolvabilityResponses R WHERE R.CaseNumber = :CaseNumber AND R.QuestionFKey = Q.UniqueKey)
-- @ TdtmVolkery.qryRestrictedAccess
SELECT CaseNumber, OffenseNumber, AccessRestriction, UniqueKey FROM CaseRestrictedAccess WHERE CaseNumber = :CaseNumber
-- @ TdtmVolkery.qryAccessLevels
SELECT ChoiceID, LongDescr, UniqueKey FROM CfgChoices WHERE GroupID = 88 ORDER BY GroupID, Priority, LongDescr
-- @ TdtmVolkery.qryEvidence
SELECT * FROM EVP_PRP WHERE OffenseNo = :CaseNumber ORDER BY Article, Descript
-- @ TdtmVolkery.qryCfgCaseActivity
SELECT UniqueKey, Description FROM CfgCaseActivity WITH (NOLOCK) WHERE Include = 1 ORDER BY Description
-- @ TdtmVolkery.qryCaseInvTimeLog
SELECT L.*, E.Name AS EmployeeName, A.Description AS InvestigationActivity
FROM CaseInvTimeLog L WITH (NOLOCK)
  LEFT JOIN EmpMast..EmpMast E WITH (NOLOCK) ON E.PerNo = L.PerNo
  LEFT JOIN CfgCaseActivity A WITH (NOLOCK) ON A.UniqueKey = L.CfgCaseActivityFKey
WHERE L.CaseNumber = :CaseNumber
ORDER BY L.EventBeginDateTime
-- @ TdtmVolkery.qryUpdateSuspenseDate
UPDATE CaseSolvability SET SuspenseDate = CAST((GETDATE() + 0.5) - 1 as Integer) + SuspenseDays WHERE SuspenseDays > 0 AND CaseNumber = :CaseNumber
-- @ TdtmVolkery.qryUpdateReviewDate
UPDATE CaseSolvability SET ReviewDate = CAST((GETDATE() + 0.5) - 1 as Integer) + ReviewDays WHERE ReviewDays > 0 AND CaseNumber = :CaseNumber
-- @ TdtmVolkery.qryCaseTeamDetailsBeforePost: stored team row (qryMisc)
SELECT UniqueKey, CaseNumber, PerNo, RoleID, DateAssigned FROM CaseInvTeam WHERE UniqueKey = 'Tm6Xa0Cb4Ed8Gf2Ih5Kj9L'
-- @ TdtmVolkery.qryCaseTeamDetailsBeforePost: role description (qryMisc)
SELECT Description FROM CfgCaseRoles WHERE ChoiceID = 111002
-- @ TdtmVolkery.qryMisc: lead investigator's team row
SELECT UniqueKey, CaseNumber, PerNo, RoleID, DateAssigned FROM CaseInvTeam WHERE CaseNumber = 'SO2600001234'
-- @ TfraCaseEdit.wwDLAccessRestrictionExit: clear the case's restriction
DELETE FROM CaseRestrictedAccess WHERE CaseNumber = 'SO2600001234'
-- @ TfrmCaseTimeLog.dgrTimeLogUpdateFooterSummary: total hours
SELECT SUM(ISNULL(InvestigationHours, 0)) AS Total  FROM CaseInvTimeLog WITH (NOLOCK) WHERE CaseNumber = 'SO2600001234'
-- @ TfrmDVSupplementDetail.Create_AddDVSupplement: default statement of rights
SELECT IsNull((SELECT VariableValue FROM CFG.dbo.SharedINI WHERE VariableGroup = :VariableGroup AND VariableID = :VariableID), 63000)
-- @ TfrmDVSupplementDetail.Create_AddDVSupplement: new supplement
INSERT INTO Off_DVSupplement(UniqueKey, OffenseNo, StatementOfRights) VALUES(:UniqueKey, :OffenseNo, :StatementOfRights)
-- @ TfrmDVSupplementDetail.Create_AddDVSupplement: lock the discarded supplement (DeleteRecordsForProgram)
SELECT UniqueKey FROM Off_DVSupplement WHERE UniqueKey = 'Dv3Lq7Nr1Ps5Rt9Tu2Vw6X'
-- @ TfrmDVSupplementDetail.Create_AddDVSupplement: remove the discarded supplement (DeleteRecordsForProgram)
DELETE FROM Off_DVSupplement WHERE UniqueKey = 'Dv3Lq7Nr1Ps5Rt9Tu2Vw6X'
-- @ TfrmDVSupplementDetail.btnAddChargeClick
INSERT INTO Off_DVSuppCharge(UniqueKey, OffenseNo, DVSupplementFKey, ChargeFKey) VALUES(:UniqueKey, :OffenseNo, :DVSupplementFKey, :ChargeFKey)
-- @ TfrmDVSupplementDetail.btnRemoveChargeClick (DeleteRecords)
DELETE FROM Off_DVSuppCharge WHERE UniqueKey = 'Dc8Fg2Hj6Kl0Mn4Pq7Rs1T'
-- @ TfrmOffenseReportDVSupplementPrint.spGetDVSupplement
{:RETURN_VALUE = CALL tvsp_GetOffenseReportDVSupplement (:SupplementKey)}
-- @ TfrmOffenseReportDVSupplementPrint.spGetDVSuppCharges
{:RETURN_VALUE = CALL tvsp_GetOffenseReportDVSuppCharges (:SupplementKey)}
-- @ TfrmAssistingOfficer.FormCreate: length of the comment column
SELECT max_length FROM   sys.tables t LEFT JOIN sys.columns c on t.object_id = c.object_id WHERE  t.name = 'Off_Agencies' AND c.name = 'Comment'
-- @ TfrmAssistingOfficer.btnAddFromEmpMastClick: employee and agency
SELECT	TOP 1 e.[Rank], e.LName, e.FName, e.MName, e.Title, e.CallNo, e.EmpID, e.Office_No, e.Unit_Pos, e.Unit, e.Agency, a.Org FROM	EmpMast..EmpMast e LEFT JOIN Cfg..CfgAgncy a ON e.Agency = a.Org_Abbrev WHERE PerNo = '00412'
-- @ TfrmGenericRecordSelect.FormShow: arrest reports, opened empty
SELECT   a.OffenseNo, a.ArrestNo, a.LName, a.FName, a.MName, a.DOB,   a.Title, a.Approx_Age, a.Race, a.Sex, a.Height, a.Weight, a.Hair,   a.Eyes,   ReportType =     CASE       WHEN a.OTTIC = 1 THEN isNull(c3.ShortDescription, c1.ShortDescription)       ELSE c1.ShortDescription     END + ' ' +     CASE       WHEN Arrest.dbo.fntv_GetBasePaperType(a.ArrestType) <> 'A' AND         Arrest.dbo.fntv_GetBasePaperType(a.ArrestType) <> 'N' THEN c2.LongDescription       ELSE ''     END FROM   Arrest..Arrest a with (nolock)   LEFT JOIN Arrest..CfgArrType c1 with (nolock) ON a.ArrestType = c1.ArrestType and c1.GroupID = 1   LEFT JOIN Arrest..CfgArrType c2 with (nolock) ON a.WARSTATUS = c2.WarStatus and c2.GroupID = 2   LEFT JOIN Arrest..CfgArrType c3 with (nolock) ON ((c1.ArrestType = c3.ArrestType) and (c3.GroupID = 3)) WHERE   IsNull(a.OffenseNo, '') <> '' AND   a.OffenseNo NOT IN (SELECT OffenseNo FROM Offense..Offense with (nolock)) AND   IsNull(a.OffenseReportUniqueFKey, '') = ''
AND 0 = 1
-- @ TfrmGenericRecordSelect.btnFindClick: arrest reports of a number
SELECT   a.OffenseNo, a.ArrestNo, a.LName, a.FName, a.MName, a.DOB,   a.Title, a.Approx_Age, a.Race, a.Sex, a.Height, a.Weight, a.Hair,   a.Eyes,   ReportType =     CASE       WHEN a.OTTIC = 1 THEN isNull(c3.ShortDescription, c1.ShortDescription)       ELSE c1.ShortDescription     END + ' ' +     CASE       WHEN Arrest.dbo.fntv_GetBasePaperType(a.ArrestType) <> 'A' AND         Arrest.dbo.fntv_GetBasePaperType(a.ArrestType) <> 'N' THEN c2.LongDescription       ELSE ''     END FROM   Arrest..Arrest a with (nolock)   LEFT JOIN Arrest..CfgArrType c1 with (nolock) ON a.ArrestType = c1.ArrestType and c1.GroupID = 1   LEFT JOIN Arrest..CfgArrType c2 with (nolock) ON a.WARSTATUS = c2.WarStatus and c2.GroupID = 2   LEFT JOIN Arrest..CfgArrType c3 with (nolock) ON ((c1.ArrestType = c3.ArrestType) and (c3.GroupID = 3)) WHERE   IsNull(a.OffenseNo, '') <> '' AND   a.OffenseNo NOT IN (SELECT OffenseNo FROM Offense..Offense with (nolock)) AND   IsNull(a.OffenseReportUniqueFKey, '') = ''
AND (OffenseNo = 'SO26OFF00123' OR ArrestNo = 'SO26OFF00123')
-- @ TfrmOFF_Vessel.FormShow: report persons narrowed to the owner
SELECT A.*
FROM Off_Per A
WHERE
A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey AND (A.UniqueKey = 'Ow7Pe1Rf5Tg9Vh3Xi6Zj0K')
ORDER BY A.OFFENSENO, A.CODE
-- @ TfrmOFF_Vessel.AddVessel: lock the discarded vessel (DeleteRecordsForProgram)
SELECT UniqueKey FROM Off_Vessels WHERE UniqueKey = 'Vs2Wt6Yu0Av4Cw8Ex1Gy5H'
-- @ TfrmOFF_Vessel.AddVessel: remove the discarded vessel (DeleteRecordsForProgram)
DELETE FROM Off_Vessels WHERE UniqueKey = 'Vs2Wt6Yu0Av4Cw8Ex1Gy5H'
-- @ TfrmCfgBoatingViolations.qryCfgBoatingViolations
SELECT a.*, L.ViolationLevel as LViolationLevel, T.ViolationType as TViolationType FROM CfgBoatingViolations a WITH (NOLOCK) left outer join CfgBoatingViolationLevel L on a.ViolationLevelCode = L.ViolationLevelCode left outer join CfgBoatingViolationType T on a.ViolationTypeCode = T.ViolationTypeCode  ORDER BY Violation, ViolationTypeCode, ViolationLevelCode
-- @ TfrmCfgBoatingViolations.qryCfgBoatingViolationsCodes
SELECT C.UniqueKey as CKEY, C.*, L.ViolationLevel as LViolationLevel FROM CfgBoatingViolationsCodes C WITH (NOLOCK) left outer join CfgBoatingViolationLevel L on C.CodeViolationLevelCode = L.ViolationLevelCode where C.ViolationUniqueFKey = :ViolationUniqueFKey order by C.CodeViolation, C.County, C.CodeViolationLevelCode
-- @ TfrmCfgBoatingViolations.qryCodes
SELECT *, c.UniqueKey as CKEY, v.UniqueKey as VKEY
FROM   CfgBoatingViolationsCodes AS c WITH (NOLOCK)
       INNER JOIN CfgBoatingViolations AS v WITH (NOLOCK) ON (c.ViolationUniqueFKey = v.UniqueKey)
WHERE CodeViolation is not NULL
ORDER BY CodeViolation, CodeViolationDescription
-- @ TfrmCfgBoatingViolations: violation type
SELECT TOP 1 * FROM CfgBoatingViolationType
WHERE (Upper(LTrim(RTrim(ViolationTypeCode))) = 'FW')
-- @ TfrmCfgBoatingViolations: violation level
SELECT TOP 1 * FROM CfgBoatingViolationLevel
WHERE (Upper(LTrim(RTrim(ViolationLevelCode))) = 'NC')
-- @ LoadViolationCode: county fine of the code (ApplyCodeCountyFine)
SELECT TOP 1 * FROM CfgBoatingViolationsCodesCountyFines
WHERE (ViolationCodeUniqueFKey = 'Bc0Dy4Fa8Hc2Je6Lg9Ni3P') AND
      (Upper(LTrim(RTrim(County))) = 'LEON')
-- @ LoadViolationCode: violation text
SELECT Top 1 *
FROM CfgBoatingViolations WITH (NOLOCK)
WHERE (UniqueKey = 'Bv5Cx9Ez3Ga7Ic1Ke4Mg8O')
-- @ TfrmCfgBoatingViolationsCodesLookup.qryCfgBoatingViolationsCodes
select * from CfgBoatingViolationsCodes where (ViolationUniqueFKey = :ViolationUniqueFKey) and ((Upper(County) = '[ALL]') or (Upper(LTrim(RTrim(County))) = :County) or (County = '') or (County = NULL)) order by CodeViolation, County, CodeViolationLevelCode
-- @ CodesExistForViolation
select Top 1 *
from CfgBoatingViolationsCodes
where (ViolationUniqueFKey = 'Bv5Cx9Ez3Ga7Ic1Ke4Mg8O') and
      ((Upper(LTrim(RTrim(County))) = '[ALL]') or
       (Upper(LTrim(RTrim(County))) = 'LEON') or
       (LTrim(RTrim(County)) = LTrim(RTrim(' '))) or
       (County = NULL))
-- @ TfrmCfgBoatingViolationsCodesLookup.qryCfgBoatingViolationsCodes (mended: empty counties apply everywhere, "[ALL]" trimmed)
select * from CfgBoatingViolationsCodes
where (ViolationUniqueFKey = :ViolationUniqueFKey) and
      ((Upper(LTrim(RTrim(County))) = '[ALL]') or
       (Upper(LTrim(RTrim(County))) = :County) or
       (LTrim(RTrim(County)) = '') or
       (County IS NULL))
order by CodeViolation, County, CodeViolationLevelCode
-- @ CodesExistForViolation (mended: empty counties apply everywhere, values bound)
select Top 1 *
from CfgBoatingViolationsCodes
where (ViolationUniqueFKey = :ViolationUniqueFKey) and
      ((Upper(LTrim(RTrim(County))) = '[ALL]') or
       (Upper(LTrim(RTrim(County))) = :County) or
       (LTrim(RTrim(County)) = '') or
       (County IS NULL))
-- @ TfrmCfgBoatingViolations: violation type (values bound)
SELECT TOP 1 * FROM CfgBoatingViolationType
WHERE (Upper(LTrim(RTrim(ViolationTypeCode))) = :Code)
-- @ TfrmCfgBoatingViolations: violation level (values bound)
SELECT TOP 1 * FROM CfgBoatingViolationLevel
WHERE (Upper(LTrim(RTrim(ViolationLevelCode))) = :Code)
-- @ LoadViolationCode: county fine of the code (values bound)
SELECT TOP 1 * FROM CfgBoatingViolationsCodesCountyFines
WHERE (ViolationCodeUniqueFKey = :Key) AND
      (Upper(LTrim(RTrim(County))) = :County)
-- @ LoadViolationCode: violation text (values bound)
SELECT Top 1 *
FROM CfgBoatingViolations WITH (NOLOCK)
WHERE (UniqueKey = :Key)
-- @ TfrmOFF_VesselCharge.ApplyViolationCountyFine (values bound)
SELECT TOP 1 * FROM CfgBoatingViolationsCountyFines
WHERE (ViolationUniqueFKey = :Key) AND
      (Upper(LTrim(RTrim(County))) = :County)
-- @ TfrmOFF_VesselCharge.ApplyViolationCountyFine
SELECT TOP 1 * FROM CfgBoatingViolationsCountyFines
WHERE (ViolationUniqueFKey = 'Bv5Cx9Ez3Ga7Ic1Ke4Mg8O') AND
      (Upper(LTrim(RTrim(County))) = 'ST. JOHNS')
-- @ TfrmOFF_VesselCharge.AddVesselCharge: lock the discarded charge (DeleteRecordsForProgram)
SELECT UniqueKey FROM Off_BRSS WHERE UniqueKey = 'Br1Cs5Et9Gu3Iv7Kw0My4N'
-- @ TfrmOFF_VesselCharge.AddVesselCharge: remove the discarded charge (DeleteRecordsForProgram)
DELETE FROM Off_BRSS WHERE UniqueKey = 'Br1Cs5Et9Gu3Iv7Kw0My4N'
-- @ TdtmVolkery.qryCaseInvTeam: sorted by name, descending (grid sorter)
SELECT T.*, E.Name, E.CallNo, E.Agency, E.Unit, R.Description
FROM CaseInvTeam T
  LEFT JOIN EmpMast..EmpMast E ON E.PerNo = T.PerNo
  LEFT JOIN CfgCaseRoles R ON T.RoleID = R.ChoiceID
WHERE T.CaseNumber = :CaseNumber
ORDER BY NAME DESC
-- @ TdtmVolkery.qryCaseInvTasks: sorted by description (grid sorter)
SELECT T.*, CONVERT(varchar(50), T.Description) AS SortDescription, E1.Name AS AssignedTo, E2.Name AS AssignedBy
FROM CaseInvTasks T
  LEFT JOIN EmpMast..EmpMast E1 ON E1.PerNo = T.AssignedToPerNo
  LEFT JOIN EmpMast..EmpMast E2 ON E2.PerNo = T.AssignedByPerNo
WHERE T.CaseNumber = :CaseNumber
ORDER BY SORTDESCRIPTION
