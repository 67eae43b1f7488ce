-- @ TWebServiceConfig.Create: web-service addresses of the site
SELECT WebServiceType, URL FROM CfgMobileFormsWebServices WITH (NOLOCK)WHERE [Enabled] = 1 ORDER BY WebServiceType, [Description], UniqueKey
-- @ GetCICEventCategoryDescription
SELECT TOP 1 LongDescr FROM Cfg.dbo.CfgChoices WITH (NOLOCK) WHERE ChoiceID = :ChoiceID
-- @ TfrmCICList.FormShow: history of one item
SELECT C.*, EventCategoryName = F.LongDescr, UserFullName = E.Name FROM CIC_Entry C LEFT OUTER JOIN Cfg.dbo.CfgChoices F ON F.ChoiceID = C.EventCategory LEFT OUTER JOIN EmpMast.dbo.EmpMast E ON E.PerNo = C.UserPerNo WHERE ReportFKey = :ReportFKey AND ItemFKey = :ItemFKey ORDER BY EventDateTime
-- @ TfrmCICList.UpdateActions: item entered in CIC
SELECT EnteredInCIC FROM dbo.fntv_IsItemEnteredInCIC(:ItemKey)
-- @ TfrmCICList.InsertHistoryEntry
INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ReportNumber, ItemFKey, ItemCategory, ItemType, ItemDescription, ReportType, UserPerNo, EventDateTime, EventCategory, Method, NICNumber, StateTrackingNumber, RequestID, ResponseID, ResponseMessageData) VALUES (:UniqueKey, :ReportKey, :ReportNumber, :ItemFKey, :ItemCategory, :ItemType, :ItemDescription, :ReportType, :UserPerNo, GetDate(), :EventCategory, :Method, :NICNumber, :StateTrackingNumber, :RequestID, :ResponseID, :ResponseMessageData)
-- @ TfrmCICList.AddHistoryEntry: lock the cancelled manual row (DeleteRecords)
SELECT UniqueKey FROM CIC_Entry WHERE UniqueKey = 'Ce7Jk2Lm9Np4Qr1St6Uv3W'
-- @ TfrmCICList.AddHistoryEntry: remove the cancelled manual row (DeleteRecords)
DELETE FROM CIC_Entry WHERE UniqueKey = 'Ce7Jk2Lm9Np4Qr1St6Uv3W'
-- @ TfrmCICInfo.FormShow: CIC actions
SELECT ChoiceID, LongDescr, Include, GroupID FROM Cfg.dbo.CfgChoices WITH (NOLOCK) WHERE GroupID = 105 ORDER BY Priority, LongDescr
-- @ TfrmCICInfo.FormShow: one history row with its raw request and reply
SELECT C.ReportFKey, C.ReportNumber, C.ItemFKey, C.ItemCategory, C.ItemType, C.ItemDescription, C.UserPerNo, C.EventDateTime, C.EventCategory, C.Comments, C.NICNumber, C.StateTrackingNumber, C.ResponseMessageData, C.Method, C.UniqueKey,
  UserFullName = E.[Name], RequestMessage = Q.RawData, ResponseMessage = R.RawCICReturn
FROM CIC_Entry C WITH (NOLOCK)
  LEFT JOIN EmpMast.dbo.EmpMast E WITH (NOLOCK) ON E.PerNo = C.UserPerNo
  LEFT JOIN TervalaCOM.dbo.CICRequests Q WITH (NOLOCK) ON Q.UniqueKey = C.RequestID
  LEFT JOIN TervalaCOM.dbo.CICReplies R WITH (NOLOCK) ON R.UniqueKey = C.ResponseID
WHERE C.UniqueKey = :Uniquekey
-- @ TCICOffenseHelper.CheckCIC: item entered in CIC
SELECT EnteredInCIC FROM RMS.dbo.fntv_IsItemEnteredInCIC(:ItemKey)
-- @ TCICOffenseHelper.DeleteCIC: lock the item's history (DeleteRecords)
SELECT UniqueKey FROM RMS..CIC_Entry WHERE ReportFKey LIKE 'Rk5Tn8Vp1Xr4Zt7Bv0Dx3F' AND ItemFKey = 'It2Gm6Kq0Os3Qu7Sw1Uy5A'
-- @ TCICOffenseHelper.DeleteCIC: remove the item's history (DeleteRecords)
DELETE FROM RMS..CIC_Entry WHERE ReportFKey LIKE 'Rk5Tn8Vp1Xr4Zt7Bv0Dx3F' AND ItemFKey = 'It2Gm6Kq0Os3Qu7Sw1Uy5A'
-- @ TCICOffenseHelper.GetCICEntryData: stolen article
{:RETURN_VALUE = CALL dbo.sptv_CICEntry_GetStolenArticle;1(:UniqueKey, :PerNo, :IsEntry)}
-- @ TCICOffenseHelper.GetCICEntryData: stolen gun
{:RETURN_VALUE = CALL dbo.sptv_CICEntry_GetStolenGun;1(:UniqueKey, :PerNo, :IsEntry)}
-- @ TCICOffenseHelper.GetCICEntryData: stolen vehicle
{:RETURN_VALUE = CALL dbo.sptv_CICEntry_GetStolenVehicle;1(:UniqueKey, :PerNo, :IsEntry)}
-- @ TCICOffenseHelper.GetCICEntryData: stolen boat
{:RETURN_VALUE = CALL dbo.sptv_CICEntry_GetStolenBoat;1(:UniqueKey, :PerNo, :IsEntry)}
-- @ TCICOffenseHelper.UpdateCICStatus: report's entered-in-CIC flag
update Offense set EnteredInCIC = :EnteredInCIC where UniqueKey = :UniqueKey
-- @ TdtmULTRAUcrSubmission.qryAgencyUseULTRAUcrSystem
SELECT Count(FK_UCRSystem) as 'Count'
from CFG..CfgAgencyUCRSystemMap
where FK_Agency = :AgencyUniqueKey and FK_UCRSystem = :UltraUCRUniqueKey
-- @ TdtmULTRAUcrSubmission.AgencyUsesUltraUcr: agency reports incident-based
SELECT Count(UniqueKey) FROM CFG..CFGAGNCY Agency WHERE IsNull(Agency.UseNIBRS, 0) = 1 AND  UniqueKey = :UniqueKey 
-- @ TdtmULTRAUcrSubmission.qryVerifyIfReportWasSubmittedBefore
select ReportFkey, SubmissionID from NIBRS_SubmissionID where ReportFkey = :ReportFkey
-- @ TdtmULTRAUcrSubmission.qryInsert_NIBRS_SubmissionID
insert into NIBRS_SubmissionID (UniqueKey, ReportFKey, SubmissionID) values (tvadmin.dbo.fntv_GetUniqueID(NEWID()), :ReportFKey, :SubmissionID)
-- @ TdtmULTRAUcrSubmission.qryGetULTRAReportXML
select dbo.fntv_ULTRA_XML_GenerateReport  (:Action, :ReportType, :SubmissionID) as 'UltraUCRXML'
-- @ TdtmULTRAUcrSubmission.qryInsert_NIBRS_SubmissionLog
insert into NIBRS_SubmissionLog (UniqueKey, ReportKey, SubmissionID, ReportOrvNumber, Message, Response, Successful, EntryDateTime) values (tvadmin.dbo.fntv_GetUniqueID(NEWID()), :ReportKey, :SubmissionID, :ReportOrvNumber, :Message, :Response, :Successful, :EntryDateTime)
