-- @ TTvLinkViewCommandList.AddCommandsFromTable: commands of a viewer
SELECT   * FROM   Cfg..CfgLinkViewCommand WHERE   LinkViewFKey = :LinkViewFKey AND   Enabled = 1 ORDER BY   Title
-- @ TTvLinkViewCmdLaunchDBFile.Execute: configured document procedure
{:RETURN_VALUE = CALL sptv_GetCaseDocumentFile;1(:OffenseNo, :DocumentKey)}
-- @ TTvLinkViewCmdLaunchDBTextFile.Execute: configured text procedure
{:RETURN_VALUE = CALL sptv_GetCADCallNarrativeText;1(:IncidentNo)}
-- @ TTvMSLinkViewerList.AddLinkViewers: viewers of a link type
SELECT   UniqueKey,   Title,   Description,   ShortCut,   StoredProcName,   KeyFieldNames,   HideKeyColumns,   IconStoredProcName,   IconKeyFieldName,   IconLegendEnabled FROM   Cfg..CfgLinkView WHERE   Enabled = 1 AND LinkType = :LinkType ORDER BY   Title
-- @ TTvMSLinkViewerList.AddLinkViewers: detail levels of a viewer
SELECT   Title,   StoredProcName,   MasterKeyFieldNames,   DetailKeyFieldNames,   HideDetailKeyColumns,   KeyFieldNames,   HideKeyColumns FROM   Cfg..CfgLinkViewDetail WHERE   LinkViewFKey = :LinkViewFKey AND   Enabled = 1 ORDER BY   Title
-- @ TTvMSLinkViewer.Active: configured viewer procedure
{:RETURN_VALUE = CALL sptv_LinkViewCaseArrestReports;1(:OffenseNo, :PerNo, :ReturnRecordSet, :RecordCount, :UserHasAccess, :HighPriorityRecords, :JuvenileInfoRestricted)}
-- @ TTvMSLinkViewer.IconStoredProcName: configured icon procedure
{:RETURN_VALUE = CALL sptv_LinkViewArrestTypeIcons;1}
-- @ TTvMSLinkViewDetail.StoredProcName: configured detail procedure
{:RETURN_VALUE = CALL sptv_LinkViewCaseArrestCharges;1(:OffenseNo)}
-- @ TTvReportList.BuildReportsMenu: all reports of a group
SELECT U.DefaultReport, R.Title, R.FileName, R.SingleRecordRpt, R.ReportNumParamName FROM Cfg..CfgReportApplicability U LEFT JOIN Cfg..CfgReports R ON U.FK_Report = R.UniqueKey WHERE U.ProgramGroup = :REPORTGROUP   ORDER BY R.Title
-- @ TTvReportList.BuildReportsMenu: single-record reports
SELECT U.DefaultReport, R.Title, R.FileName, R.SingleRecordRpt, R.ReportNumParamName FROM Cfg..CfgReportApplicability U LEFT JOIN Cfg..CfgReports R ON U.FK_Report = R.UniqueKey WHERE U.ProgramGroup = :REPORTGROUP  AND R.SingleRecordRpt = '1' ORDER BY R.Title
-- @ TTvReportList.BuildReportsMenu: multi-record reports of given types
SELECT U.DefaultReport, R.Title, R.FileName, R.SingleRecordRpt, R.ReportNumParamName FROM Cfg..CfgReportApplicability U LEFT JOIN Cfg..CfgReports R ON U.FK_Report = R.UniqueKey WHERE U.ProgramGroup = :REPORTGROUP AND U.ReportType IN ('a','b') AND R.SingleRecordRpt = '0' ORDER BY R.Title
-- @ TTvCaseExport.BuildDocumentTree: dispatch incident of the report
SELECT CAD_INCID FROM Offense..Offense (readuncommitted) WHERE OffenseNo = :OffenseNo
-- @ TTvCaseExport.BuildDocumentTree: domestic-violence supplements of the report
SELECT   DV.UniqueKey,   P.LName,   P.FName,   P.MName,   P.Title,   CFG.dbo.fntv_IsJuvenile2(P.DOB, O.Occur_Date, GetDate(), P.CODE) AS IsJuvenile FROM   Offense..Off_DVSupplement DV (readuncommitted)   LEFT JOIN Offense..Off_Per P (readuncommitted)     ON DV.VictimFKey = P.UniqueKey   LEFT JOIN Offense..Offense O (readuncommitted)     ON O.OffenseNo = P.OffenseNo WHERE   DV.OffenseNo = :OffenseNo ORDER BY   P.LName, P.Title, P.FName, P.MName
-- @ TTvCaseExport.BuildDocumentTree: subject-resistance reports of the report
SELECT p.LName, p.FName, p.MName, p.Title, sr.UniqueKey, CFG.dbo.fntv_IsJuvenile2(p.DOB, o.Occur_Date, GetDate(), p.CODE) AS IsJuvenile FROM RMS..SRR_SubjectResistance sr LEFT JOIN Offense..Off_Per p        ON sr.OffenseReportPersonUniqueFKey = p.UniqueKey LEFT JOIN Offense..Offense o ON o.OffenseNo = p.OffenseNo WHERE sr.OffenseNo = :OffenseNo ORDER BY ReportDateTime
