-- @ TdtmOffense.tblOffenseMain: main report list (from its description)
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfrmOFF.ApplyUnitFilter: main list with the unit filter
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TFilterList.OpenEmptyDataSet: main list opened empty
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1 = 2

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TFilterList.ApplyFilter: main list with no criteria
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1 = 1

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TTvGridSorter.SetSortOrder: main list sorted by 1) Offense Number
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY OFFENSENO
-- @ TTvGridSorter.SetSortOrder: main list sorted by 2) Reported to Agency Date
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY REP_DATE, REP_TIME
-- @ TTvGridSorter.SetSortOrder: main list sorted by 3) Offense Description
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY OFFDESC
-- @ TTvGridSorter.SetSortOrder: main list sorted by 4) Location of Occurrence
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY OC_STREET, OC_HOUSENU 
-- @ TTvGridSorter.SetSortOrder: main list sorted by 5) Occur Date
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY OCCUR_DATE, OCCUR_TIME
-- @ TTvGridSorter.SetSortOrder: main list sorted by 6) Geo Area
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY OC_ZONE
-- @ TTvGridSorter.SetSortOrder: main list sorted by 7) Reporting Officer Name
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY OFFREPNAME
-- @ TTvGridSorter.SetSortOrder: main list sorted by 8) Reporting Officer Unit
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY OFFREPUNIT
-- @ TTvGridSorter.SetSortOrder: main list sorted by 9) Approving Supervisor Name
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY SUPNAME
-- @ TTvGridSorter.SetSortOrder: main list sorted by 0) Forward To Unit
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY FORWARD
-- @ TTvGridSorter.SetSortOrder: main list sorted by A) Investigator Assigned
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY INVASSNAME
-- @ TTvGridSorter.SetSortOrder: main list sorted by B) UCR Review Date
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY UCRREVIEWD DESC
-- @ TTvGridSorter.SetSortOrder: main list sorted by C) Modified Date
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY SUP_DATE DESC,SUP_TIME DESC
-- @ TTvGridSorter.SetSortOrder: main list sorted by D) Incident Number
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1
 AND (FORWARD LIKE 'PATROL%')
ORDER BY CAD_INCID
-- @ TTvGridSorter.SetSortOrder: main list title clicked twice
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1

ORDER BY OFFENSENO DESC
-- @ TfrmChangeOffNum.btnOKClick: main list ordered by offense number
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
1=1

ORDER BY OFFENSENO
-- @ TfrmOFF.actTransmitExecute: finished reports to transmit
SELECT OFFENSENO, OFFDESC FROM OFFENSE WHERE FINISHED = 'X' AND TRANSMITTED = 0 ORDER BY OFFENSENO
-- @ TfrmOFF.FormActivate: the user's OFF_USER row
Select * from OFF_USER
Where
USERNAME = 'JSMITH'
ORDER BY USERNAME
-- @ TdtmOffense.tblCfgOff: laptop configuration row
SELECT * FROM CFGMobile
-- @ TfrmOFF.FormShow: employee master ordered by name
SELECT UNIQUEKEY, NAME, CALLNO, UNIT, PERNO, HIDE, LNAME, FNAME, MNAME, AGENCY, TITLE, ISAPPARATUS FROM EMPMAST
ORDER BY LNAME, FNAME, MNAME
-- @ TfrmCallHistory.qryCallHist: every call (from its description)
SELECT C.UniqueKey, C.OffenseNo, IncidentNo, OfficerCallNo, ReceivedDate, ReceivedTime, OccurStreetName, OccurHouseNumber, OccurStreetDirection, OccurAptLotNumber, OccurCity, OccurGeoArea, OccurGeoLawSub1, OccurGeoLawSub2, OccurGeoLawSub3
FROM CAD.dbo.fntv_GetOffenseCallHistory(NULL, NULL, NULL, NULL, NULL) C
LEFT JOIN Offense.dbo.Offense O (readuncommitted) ON (O.OffenseNo = C.OffenseNo)
WHERE O.OffenseNo IS NULL
ORDER BY YEAR(ReceivedDate) DESC, C.OffenseNo DESC
-- @ TfrmCallHistory.actLast7DaysExecute: calls of the last seven days
SELECT C.UniqueKey, C.OffenseNo, IncidentNo, OfficerCallNo, ReceivedDate, ReceivedTime, OccurStreetName, OccurHouseNumber, OccurStreetDirection, OccurAptLotNumber, OccurCity, OccurGeoArea, OccurGeoLawSub1, OccurGeoLawSub2, OccurGeoLawSub3
FROM CAD.dbo.fntv_GetOffenseCallHistory('12/03/2026 00:00:00', '12/11/2026 00:00:00', NULL, NULL, NULL) C
LEFT JOIN Offense.dbo.Offense O (readuncommitted) ON (O.OffenseNo = C.OffenseNo)
WHERE O.OffenseNo IS NULL
ORDER BY YEAR(ReceivedDate) DESC, C.OffenseNo DESC
-- @ TfrmCallHistory.actSortExecute: calls sorted by officer
SELECT C.UniqueKey, C.OffenseNo, IncidentNo, OfficerCallNo, ReceivedDate, ReceivedTime, OccurStreetName, OccurHouseNumber, OccurStreetDirection, OccurAptLotNumber, OccurCity, OccurGeoArea, OccurGeoLawSub1, OccurGeoLawSub2, OccurGeoLawSub3
FROM CAD.dbo.fntv_GetOffenseCallHistory('12/03/2026 00:00:00', '12/11/2026 00:00:00', NULL, NULL, NULL) C
LEFT JOIN Offense.dbo.Offense O (readuncommitted) ON (O.OffenseNo = C.OffenseNo)
WHERE O.OffenseNo IS NULL
ORDER BY OfficerCallNo, ReceivedDate, ReceivedTime
-- @ TfrmCallHistory.actSortExecute: calls sorted by received
SELECT C.UniqueKey, C.OffenseNo, IncidentNo, OfficerCallNo, ReceivedDate, ReceivedTime, OccurStreetName, OccurHouseNumber, OccurStreetDirection, OccurAptLotNumber, OccurCity, OccurGeoArea, OccurGeoLawSub1, OccurGeoLawSub2, OccurGeoLawSub3
FROM CAD.dbo.fntv_GetOffenseCallHistory('12/03/2026 00:00:00', '12/11/2026 00:00:00', NULL, NULL, NULL) C
LEFT JOIN Offense.dbo.Offense O (readuncommitted) ON (O.OffenseNo = C.OffenseNo)
WHERE O.OffenseNo IS NULL
ORDER BY ReceivedDate DESC, ReceivedTime DESC
-- @ TfrmCallHistory.actSortExecute: calls sorted by location
SELECT C.UniqueKey, C.OffenseNo, IncidentNo, OfficerCallNo, ReceivedDate, ReceivedTime, OccurStreetName, OccurHouseNumber, OccurStreetDirection, OccurAptLotNumber, OccurCity, OccurGeoArea, OccurGeoLawSub1, OccurGeoLawSub2, OccurGeoLawSub3
FROM CAD.dbo.fntv_GetOffenseCallHistory('12/03/2026 00:00:00', '12/11/2026 00:00:00', NULL, NULL, NULL) C
LEFT JOIN Offense.dbo.Offense O (readuncommitted) ON (O.OffenseNo = C.OffenseNo)
WHERE O.OffenseNo IS NULL
ORDER BY OccurStreetName, OccurStreetDirection, OccurHouseNumber, OccurAptLotNumber, OccurCity, ReceivedDate, ReceivedTime
-- @ LocateNearestRecord: call history from a start number
SELECT TOP 1 UniqueKey FROM (SELECT TOP 100 PERCENT C.UNIQUEKEY, C.OFFENSENO, INCIDENTNO, OFFICERCALLNO, RECEIVEDDATE, RECEIVEDTIME, OCCURSTREETNAME, OCCURHOUSENUMBER, OCCURSTREETDIRECTION, OCCURAPTLOTNUMBER, OCCURCITY, OCCURGEOAREA, OCCURGEOLAWSUB1, OCCURGEOLAWSUB2, OCCURGEOLAWSUB3
FROM CAD.DBO.FNTV_GETOFFENSECALLHISTORY('12/03/2026 00:00:00', '12/11/2026 00:00:00', NULL, NULL, NULL) C
LEFT JOIN OFFENSE.DBO.OFFENSE O (READUNCOMMITTED) ON (O.OFFENSENO = C.OFFENSENO)
WHERE O.OFFENSENO IS NULL
ORDER BY YEAR(RECEIVEDDATE) DESC, C.OFFENSENO DESC) AS X WHERE (OffenseNo >= 'SO26OFF000100') ORDER BY OffenseNo
-- @ TfrmCallHistory.actLinkExecute: does the offense number have a report
SELECT OffenseNo, UniqueKey FROM Offense.dbo.OFFENSE (readuncommitted) WHERE OffenseNo = 'SO26OFF000123'
-- @ CreateOffenseFromCall: the chosen call (from its description)
SELECT IncidentNo, ReceivedDate, ReceivedTime, ArrivedDate, ArrivedTime, CompletedDate, CompletedTime, Code1, Code2, Code3, Code4, DispatchHouseNumber, DispatchStreetDirection, DispatchAptLotNumber, DispatchStreetName, DispatchCity, DispatchState, DispatchZip, DispatchGeoArea, DispatchGeoLawSub1, DispatchGeoLawSub2, DispatchGeoLawSub3, DispatchLatitude, DispatchLongitude, OccurHouseNumber, OccurStreetDirection, OccurAptLotNumber, OccurStreetName, OccurCity, OccurState, OccurZip, OccurGeoArea, OccurGeoLawSub1, OccurGeoLawSub2, OccurGeoLawSub3, OccurLatitude, OccurLongitude, OfficerCallNo, OfficerPerNo, UniqueKey, DispatchCounty, OccurCounty FROM CAD.dbo.fntv_GetOffenseCallHistory(NULL, NULL, NULL, 'SO26CAD004512', 'SO26OFF000123')
-- @ TdtmOffense.LogOffenseDelete: the report's description
SELECT OFFDESC, OCCUR_DATE, OFFREPNAME, OFFREPNO, OFFREPPERNO FROM Offense (readuncommitted) WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.LogOffenseDelete: audit row by insert
INSERT Off_Log(KEY1, KEY2, KEY3, EVENT_DATE, EVENT_TIME, EVENT_STAMP, EVENT, EVENT_TABLE, USER_ID, USER_KEY, NOTE1, NOTE2, NOTE3, UNIQUEKEY) VALUES (:KEY1, :KEY2, :KEY3, :EVENT_DATE, :EVENT_TIME, :EVENT_STAMP, :EVENT, :EVENT_TABLE, :USER_ID, :USER_KEY, :NOTE1, :NOTE2, :NOTE3, :UNIQUEKEY)
-- @ TdtmOffense.tblOffPerWeaponXrefCalcFields: person code of the link
SELECT CODE FROM Off_Per WHERE UNIQUEKEY = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TdtmOffense.tblOffChargeWeaponXrefCalcFields: charge of the link
SELECT FSN, FSDESC, FCICCODEV FROM Off_Afss WHERE UNIQUEKEY = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TdtmOffense.tblOffPerSearch: CalcNoLinkEcsoid
SELECT Max(convert(int, SUBSTRING(ECSOID,9,7))) AS NOLINKECSOID
FROM OFF_PER
WHERE  (SUBSTRING(ECSOID,1,6) = 'NOLINK') AND (SUBSTRING(ECSOID,7,2) = :CurrYear)
-- @ TdtmOffense.CalcNoLinkMBINo
SELECT Max(convert(int, SUBSTRING(MBINO,9,7))) AS NOLINKMBINO FROM OFF_BUSINESS WHERE  (SUBSTRING(MBINO,1,6) = 'NOLINK') AND (SUBSTRING(MBINO,7,2) = :CurrYear)
-- @ TdtmOffense.qryPawnProp: pawned items (from its description)
SELECT p.PAWNTICKNO, p.SERNO, c.Description AS ARTICLE, p.DESCRIPT, p.BRAND, p.MODELNO, p.OAN, p.UniqueKey
FROM PAWN_PRP p (READUNCOMMITTED)
LEFT JOIN Cfg..CfgPropertyType c ON p.FK_PropertyType = c.UniqueKey
-- @ TdtmOffense.CheckForPawnHits: pawned items by serial number
SELECT p.PAWNTICKNO, p.SERNO, c.Description AS ARTICLE, p.DESCRIPT, p.BRAND, p.MODELNO, p.OAN, p.UniqueKey
FROM PAWN_PRP p (READUNCOMMITTED)
LEFT JOIN Cfg..CfgPropertyType c ON p.FK_PropertyType = c.UniqueKey
WHERE SERNO='SN-O''BRIEN-77'
-- @ TdtmOffense.CheckForPawnHits: pawned items by owner-applied number
SELECT p.PAWNTICKNO, p.SERNO, c.Description AS ARTICLE, p.DESCRIPT, p.BRAND, p.MODELNO, p.OAN, p.UniqueKey
FROM PAWN_PRP p (READUNCOMMITTED)
LEFT JOIN Cfg..CfgPropertyType c ON p.FK_PropertyType = c.UniqueKey
WHERE OAN='AL1234567'
-- @ TdtmOffense.sqlAddPawnHit
INSERT INTO Pawn_Hit ([DATE], [TIME], DESCRIPT, HITTEXT, UNIQUEKEY) VALUES (:Date, :Time, :Descript, :HitText, :UniqueKey)
-- @ TdtmOffense.tblOFFENSE: report header (from its description)
SELECT A.OFFENSENO, A.OFFDESC, A.DISP01, A.DISP02, A.DISP03, A.DISP04, A.CAD_INCID, A.OCCUR_DATE, A.OCCUR_TIME, A.OCCUR_DAT2, A.OCCUR_TIM2, A.REP_DATE, A.REP_TIME, A.SUP_DATE, A.SUP_TIME, A.ARR_DATE, A.ARR_TIME, A.COMP_DATE, A.COMP_TIME, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_CITY, A.OC_STATE, A.OC_ZIP, A.OC_ZONE, A.OC_DISTGRD, A.OC_LAWSUB2, A.OC_LAWSUB3, A.OC_NOPRIM, A.OC_INHABIT, A.OC_LATITUDE, A.OC_LONGITUDE, A.B_ECSOBID, A.B_BUSINESS, A.B_CONTACT, A.B_PHONE, A.B_HOUSENU, A.B_QUAD, A.B_STREET, A.B_HOUSESU, A.B_CITY, A.B_STATE, A.B_ZIP, A.B_ZONE, A.B_DISTGRD, A.B_GEOSUB2, A.B_GEOSUB3, A.B_ECSOBIDB, A.WEAPON, A.WEAPON_01, A.WEAPON_02, A.WEAPON_03, A.WEAPON_04, A.TARGET_01, A.TARGET_02, A.TARGET_03, A.TARGET_04, A.TARGET_05, A.TARGET_06, A.TARGET_07, A.TARGET_08, A.TARGET_09, A.TARGET_10, A.TARGET_11, A.TARGET_12, A.ENTRYM_01, A.ENTRYM_02, A.ENTRYM_03, A.ENTRYM_04, A.ENTRYM_05, A.ENTRYM_06, A.ENTRYM_07, A.ENTRYM_08, A.ENTRYM_09, A.ENTRYM_10, A.ENTRYM_11, A.ENTRYM_12, A.ENTRYM_13, A.PENTRY_01, A.PENTRY_02, A.PENTRY_03, A.PENTRY_04, A.PENTRY_05, A.PENTRY_06, A.PENTRY_07, A.PENTRY_08, A.PENTRY_09, A.PENTRY_10, A.PENTRY_11, A.POEVIS_01, A.POEVIS_02, A.POEVIS_03, A.POEVIS_04, A.POEXIT_01, A.POEXIT_02, A.POEXIT_03, A.POEXIT_04, A.POEXIT_05, A.POEXIT_06, A.POEXIT_07, A.POEXIT_08, A.POEXIT_09, A.POEXIT_10, A.POEXIT_11, A.SUSACT_01, A.SUSACT_02, A.SUSACT_03, A.SUSACT_04, A.SUSACT_05, A.SUSACT_06, A.SUSACT_07, A.SUSACT_08, A.SUSACT_09, A.SUSACT_10, A.SUSACT_11, A.SUSACT_12, A.SUSACT_13, A.SUSACT_14, A.SUSACT_15, A.SUSACT_16, A.SUSACT_17, A.SUSACT_18, A.SUSACT_19, A.SUSACT_20, A.SUSACT_21, A.SUSACT_22, A.SUSACT_23, A.SUSACT_24, A.SUSACT_25, A.SUSACT_26, A.SUSACT_27, A.SUSACT_28, A.SUSACT_29, A.WEATHR_01, A.WEATHR_02, A.WEATHR_03, A.WEATHR_04, A.WEATHR_05, A.SCRTYU_01, A.SCRTYU_02, A.SCRTYU_03, A.SCRTYU_04, A.SCRTYU_05, A.SCRTYU_06, A.SCRTYU_07, A.SCRTYU_08, A.SCRTYU_09, A.SCRTYU_10, A.SCRTYU_11, A.SCRTYU_12, A.SCRTYU_13, A.SCRTYU_14, A.CRIMESCENE, A.ID_OFF, A.ID_OFFNAME, A.ID_OFFPERNO, A.ID_EXP1, A.ID_EXP2, A.ID_EXP3, A.ID_EXP4, A.PHYEVID, A.LCLEARED, A.L_SCONCUR, A.L_SPTLFU, A.L_SINVFU, A.L_ICONCUR, A.L_IPTLFU, A.L_IINVFU, A.CLEARDATE, A.CLEAR_AJ, A.OFFREPNO, A.OFFREPNAME, A.OFFREPUNIT, A.OFFREPPERNO, A.[FORWARD], A.FINISHED, A.SUPAPPROVE, A.SUPNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.SUPPERNO, A.CSSNO, A.CSSNAME, A.CSSDATE, A.CSSTIME, A.CSSPERNO, A.INVASSNO, A.INVASSNAME, A.REPTAKER, A.REPTAKERPERNO, A.REPTAKERD, A.REPTAKERT, A.REPTAKERDE, A.REPTAKERTE, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.INVASSPERNO, A.ExceptClearType, A.OffenseStatus, A.OffenseStatusModifiedDateTime, A.ArrestNo, A.FirearmType, A.FirearmDescription, A.Weathr_06, A.Weathr_07, A.Weathr_08, A.LocationDescr, A.LocationCategory, A.LocationType, A.LightingCond, A.LocationStatus, A.ClearanceType, A.Circumstances, A.TRANSMITTED, A.XMITTED_ON, A.CHECKEDOUT, A.CHECKEDOUTON, A.CHECKEDOUTUSER, A.NUMOFCLEARANCES, A.CASENO, A.NUM_OFFENSES, A.NUM_VICTIMS, A.NUM_OFFENDERS, A.NUM_VEH_STOLEN, A.JUV_FHP, A.FORCED_ENTRY, A.DISP_TIME, A.OBTS, A.NUM_ARRESTED, A.CASESTATUS, A.SUPREPNO, A.LOC_TYPE_FHP, A.TYPE_WEAPON_FHP, A.ORI, A.UNIQUEKEY, A.EnteredInCIC, A.OC_COUNTY, A.OfficerCompleted, A.OfficerCompletedDateTime, A.ReportDateTime, A.ReportCompletedDateTime, A.StatuteLimitationsDate,
  C1.LongDescr AS LocationCategoryLookup,
  C2.LongDescr AS LocationTypeLookup,
  C3.LongDescr AS LightingCondLookup,
  C4.LongDescr AS LocationStatusLookup,
  C5.LongDescr AS ExceptClearTypeLookup,
  C6.LongDescr AS OffenseStatusLookup,
  C7.LongDescr AS ClearanceTypeLookup,
  C8.LongDescr AS CircumstancesLookup,
  C9.LongDescr AS FirearmTypeLookup
FROM Offense A WITH (NOLOCK)
LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = A.LocationCategory
LEFT OUTER JOIN Cfg.dbo.CfgChoices C2 ON C2.ChoiceID = A.LocationType
LEFT OUTER JOIN Cfg.dbo.CfgChoices C3 ON C3.ChoiceID = A.LightingCond
LEFT OUTER JOIN Cfg.dbo.CfgChoices C4 ON C4.ChoiceID = A.LocationStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices C5 ON C5.ChoiceID = A.ExceptClearType
LEFT OUTER JOIN Cfg.dbo.CfgChoices C6 ON C6.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices C7 ON C7.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices C8 ON C8.ChoiceID = A.Circumstances
LEFT OUTER JOIN Cfg.dbo.CfgChoices C9 ON C9.ChoiceID = A.FirearmType
WHERE OffenseNo = :OffenseNo
-- @ TdtmOffense.tblOffenseLookup: linked-report number lookup (from its description)
SELECT OFFENSENO, OFFDESC, REP_DATE, OFFREPNAME FROM OFFENSE
ORDER BY YEAR(REP_DATE), OFFENSENO
-- @ TdtmOffense.qryOffNoCheck
SELECT OFFENSENO, CAD_INCID FROM OFFENSE WHERE 1 = 1
-- @ TdtmOffense.tblOFF_AFSS: charges (from its description)
SELECT A.*, B.Description AS UCRDescrLookup, C.Code AS UCRCodeLookup, D.Code AS NIBRSCodeLookup
FROM Off_Afss A
LEFT OUTER JOIN Cfg.dbo.CfgUcrNibrsChoices B ON B.CodeID = A.UCRTYPE
LEFT OUTER JOIN Cfg.dbo.CfgUcrNibrsChoices C ON C.CodeID = A.UCRTYPE
LEFT OUTER JOIN Cfg.dbo.CfgUcrNibrsChoices D ON D.CodeID = A.NIBRSTYPE
WHERE A.OffenseNo = :OffenseNo
ORDER BY OFFENSENO, FSN
-- @ TdtmOffense.tblOFF_NAR
SELECT  * FROM  Off_Nar WHERE OffenseNo = :OffenseNo
ORDER BY SORTORDER, DATE, TIME
-- @ TdtmOffense.tblOFF_NARI: narrative insert texts
SELECT * FROM OFF_NARI ORDER BY DESCRIPTION
-- @ TdtmOffense.tblOFF_PER: report persons (from its description)
SELECT A.*,
  Name = UPPER(LTRIM(RTRIM(A.LNAME)) + ' ' + LTRIM(RTRIM(A.TITLE)) + ' ' + LTRIM(RTRIM(A.FNAME)) + ' ' + LTRIM(RTRIM(A.MNAME))),
  CIC.EnteredInCIC,
  VS.LongDescr AS VictimStatusLookup, EI.LongDescr AS ExtentOfInjuryLookup, RS.LongDescr AS ResidenceLookup, VR.LongDescr AS VicRelToOffLookup,
  IsJuvenile = CFG.dbo.fntv_IsJuvenile2(A.DOB, O.Occur_Date, GetDate(), A.CODE),
  PersonDesc = PT.Description
FROM Off_Per A
LEFT OUTER JOIN Offense O ON O.OffenseNo = A.OffenseNo
CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(A.UniqueKey) CIC
LEFT OUTER JOIN Cfg.dbo.CfgChoices VS ON VS.ChoiceID = A.VictimStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices EI ON EI.ChoiceID = A.ExtentOfInjury
LEFT OUTER JOIN Cfg.dbo.CfgChoices RS ON RS.ChoiceID = A.Residence
LEFT OUTER JOIN Cfg.dbo.CfgChoices VR ON VR.ChoiceID = A.VicRelToOff
LEFT OUTER JOIN Cfg..CfgOffenseReportPersonType PT ON PT.Code = A.CODE
WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey
ORDER BY A.OFFENSENO, A.CODE
-- @ TdtmOffense.tblOff_Per_Vic
SELECT * FROM OFF_PER WITH (NOLOCK) WHERE (OffenseNo = :OffenseNo) AND (TYPE = 'V') ORDER BY CodeNumber
-- @ TdtmOffense.tblOff_Per_Sus
SELECT * FROM OFF_PER WITH (NOLOCK) WHERE (OffenseNo = :OffenseNo) AND (TYPE = 'S') ORDER BY ECSOID
-- @ TdtmOffense.tblOff_Per_Statement
SELECT A.OffenseNo, A.UniqueKey, A.Statement FROM  Off_Per A WHERE A.UniqueKey = :UniqueKey
-- @ TdtmOffense.OpenTblOff_PerLookup: other persons, juveniles shown (from its description)
SELECT FULLNAME = CASE
    WHEN CFG.dbo.fntv_IsJuvenile2(P.DOB, O.OCCUR_DATE, GETDATE(), P.CODE) = 1 AND :CanViewJuvenileInfo = 0 THEN '[JUVENILE]'
    WHEN P.LNAME IN ('[EXPUNGED]', '[SEALED]') THEN P.LNAME
    ELSE [MNI].[dbo].[fntv_MakeFullName] (P.FNAME, P.MNAME, P.LNAME, P.Title)
  END,
  P.LNAME, P.FNAME, P.MNAME, P.OFFENSENO, P.CODE, P.ECSOID, P.OFFENSENOB, P.UNIQUEKEY,
  IsJuvenile = CFG.dbo.fntv_IsJuvenile2(P.DOB, O.OCCUR_DATE, GETDATE(), P.CODE)
FROM Off_Per P
LEFT OUTER JOIN Offense O ON O.OffenseNo = P.OffenseNo
WHERE P.OffenseNo = :OffenseNo AND P.CODE IN ('V','S','RE') AND P.UniqueKey <> :UniqueKey
ORDER BY P.OFFENSENO, P.LNAME, P.FNAME, P.MNAME
-- @ TdtmOffense.OpenTblOff_PerLookup: other persons, juveniles last (from its description)
SELECT FULLNAME = CASE
    WHEN CFG.dbo.fntv_IsJuvenile2(P.DOB, O.OCCUR_DATE, GETDATE(), P.CODE) = 1 AND :CanViewJuvenileInfo = 0 THEN '[JUVENILE]'
    WHEN P.LNAME IN ('[EXPUNGED]', '[SEALED]') THEN P.LNAME
    ELSE [MNI].[dbo].[fntv_MakeFullName] (P.FNAME, P.MNAME, P.LNAME, P.Title)
  END,
  P.LNAME, P.FNAME, P.MNAME, P.OFFENSENO, P.CODE, P.ECSOID, P.OFFENSENOB, P.UNIQUEKEY,
  IsJuvenile = CFG.dbo.fntv_IsJuvenile2(P.DOB, O.OCCUR_DATE, GETDATE(), P.CODE)
FROM Off_Per P
LEFT OUTER JOIN Offense O ON O.OffenseNo = P.OffenseNo
WHERE P.OffenseNo = :OffenseNo AND P.CODE IN ('V') AND P.UniqueKey <> :UniqueKey
ORDER BY P.OFFENSENO, IsJuvenile, P.LNAME, P.FNAME, P.MNAME
-- @ TdtmOffense.qryVictim: victims after an empty first row (from its description)
SELECT UNIQUEKEY = 'VIRTUAL_UK', APPROX_AGE = NULL, SEX = NULL, RACE = NULL, BIRTHPLACE = NULL, IsJuvenile = NULL, LNAME = NULL, FNAME = NULL, MNAME = NULL
UNION ALL
SELECT P.UNIQUEKEY,
  APPROX_AGE = CASE WHEN P.DOB IS NOT NULL AND P.DOB <> 0
    THEN CONVERT(varchar(5), CFG.dbo.fntv_AgeOnDate(P.DOB, CASE WHEN O.OCCUR_DATE IS NULL OR O.OCCUR_DATE = 0 THEN O.REP_DATE ELSE O.OCCUR_DATE END))
    ELSE P.APPROX_AGE END,
  P.SEX, RACE = R.DESCRIPT, BIRTHPLACE = M.B_CITY + ' ' + M.B_STATE + ' ' + M.B_NATION,
  IsJuvenile = CFG.dbo.fntv_IsJuvenile2(P.DOB, O.OCCUR_DATE, GETDATE(), P.CODE),
  P.LNAME, P.FNAME, P.MNAME
FROM Off_Per P (readuncommitted)
INNER JOIN Offense O (readuncommitted) ON O.OFFENSENO = P.OFFENSENO
LEFT OUTER JOIN CFG..CFGRACE R ON R.RACE = P.RACE
LEFT OUTER JOIN MNI..MNI M ON M.ECSOID = P.ECSOID
WHERE P.OFFENSENO = :OffenseNo AND P.CODE = 'V'
ORDER BY LNAME, FNAME, MNAME
-- @ TdtmOffense.qryOffender: offenders after an empty first row (from its description)
SELECT UNIQUEKEY = 'VIRTUAL_UK', APPROX_AGE = NULL, SEX = NULL, RACE = NULL, BIRTHPLACE = NULL, IsJuvenile = NULL, LNAME = NULL, FNAME = NULL, MNAME = NULL
UNION ALL
SELECT P.UNIQUEKEY,
  APPROX_AGE = CASE WHEN P.DOB IS NOT NULL AND P.DOB <> 0
    THEN CONVERT(varchar(5), CFG.dbo.fntv_AgeOnDate(P.DOB, CASE WHEN O.OCCUR_DATE IS NULL OR O.OCCUR_DATE = 0 THEN O.REP_DATE ELSE O.OCCUR_DATE END))
    ELSE P.APPROX_AGE END,
  P.SEX, RACE = R.DESCRIPT, BIRTHPLACE = M.B_CITY + ' ' + M.B_STATE + ' ' + M.B_NATION,
  IsJuvenile = CFG.dbo.fntv_IsJuvenile2(P.DOB, O.OCCUR_DATE, GETDATE(), P.CODE),
  P.LNAME, P.FNAME, P.MNAME
FROM Off_Per P (readuncommitted)
INNER JOIN Offense O (readuncommitted) ON O.OFFENSENO = P.OFFENSENO
LEFT OUTER JOIN CFG..CFGRACE R ON R.RACE = P.RACE
LEFT OUTER JOIN MNI..MNI M ON M.ECSOID = P.ECSOID
WHERE P.OFFENSENO = :OffenseNo AND P.CODE = 'S'
ORDER BY LNAME, FNAME, MNAME
-- @ TdtmOffense.qryOffenseSubjects: report persons for evidence (from its description)
SELECT p.UNIQUEKEY, p.ECSOID, p.LNAME, p.FNAME, p.MNAME, p.TITLE, PERSONTYPE = p.CODE, PersonDesc = t.Description,
  p.DOB, p.APPROX_AGE, p.RACE, p.SEX, p.HEIGHT, p.WEIGHT, p.HAIR, p.EYES, p.SSN, p.ETHNICITY, p.BIRTHPLACE, p.NATION,
  FULLNAME = UPPER(LTRIM(RTRIM(p.FNAME)) + ' ' + LTRIM(RTRIM(p.MNAME)) + ' ' + LTRIM(RTRIM(p.LNAME)) + ' ' + LTRIM(RTRIM(p.TITLE)))
FROM Off_Per p (READUNCOMMITTED)
LEFT OUTER JOIN Cfg..CfgOffenseReportPersonType t ON t.Code = p.CODE
WHERE OffenseNo = :OffenseNo AND ((:GetSingleRecord = 0) OR (p.UniqueKey = :UniqueKey))
ORDER BY IsNull(LName, ''), IsNull(FName, ''), ECSOID
-- @ TdtmOffense.tblOFF_PRP: property with its newest lowest pawn hit (from its description)
SELECT A.*, Status_Index = (P.HitStatus - 108001) + 2, P.PawnRepNo, C.LongDescr, CIC.EnteredInCIC,
  UPPER(pt.Description) AS ArticleLookup, pt.Firearm
FROM Off_Prp A
OUTER APPLY (SELECT TOP 1 H.HitStatus, H.PawnRepNo FROM Pawn.dbo.Pawn_Hit H WHERE H.OffPropKey = A.UniqueKey ORDER BY H.HitStatus, H.[Date] DESC) P
LEFT OUTER JOIN Cfg.dbo.CfgChoices C ON C.ChoiceID = P.HitStatus
CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(A.UniqueKey) CIC
LEFT OUTER JOIN Cfg.dbo.CfgPropertyType pt ON pt.UniqueKey = A.FK_PropertyType
WHERE A.OffenseNo = :OffenseNo
ORDER BY A.OffenseNo
-- @ TdtmOffense.tblOFF_VEH: vehicles (from its description)
SELECT A.*, AS1.LongDescr AS AreaStolenLookup, OV.LongDescr AS OwnerVerificationLookup, CN.LongDescr AS ConditionLookup,
  PT.Description AS VehType, EnteredInCIC = dbo.fntv_VehicleEnteredInCIC(A.UniqueKey)
FROM Off_Veh A (READUNCOMMITTED)
LEFT OUTER JOIN Cfg.dbo.CfgChoices AS1 ON AS1.ChoiceID = A.AreaStolen
LEFT OUTER JOIN Cfg.dbo.CfgChoices OV ON OV.ChoiceID = A.OwnerVerification
LEFT OUTER JOIN Cfg.dbo.CfgChoices CN ON CN.ChoiceID = A.ConditionID
LEFT OUTER JOIN Cfg.dbo.CfgPropertyType PT ON PT.UniqueKey = A.FK_PropertyType
WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey
ORDER BY A.OFFENSENO
-- @ TdtmOffense.tblOFF_Vessels: vessels (from its description)
SELECT A.*, AS1.LongDescr AS AreaStolenLookup, OV.LongDescr AS OwnerVerificationLookup, CN.LongDescr AS ConditionLookup,
  PT.Description AS VehType, CIC.EnteredInCIC
FROM Off_Vessels A WITH (READUNCOMMITTED)
LEFT OUTER JOIN Cfg.dbo.CfgChoices AS1 ON AS1.ChoiceID = A.AreaStolen
LEFT OUTER JOIN Cfg.dbo.CfgChoices OV ON OV.ChoiceID = A.OwnerVerification
LEFT OUTER JOIN Cfg.dbo.CfgChoices CN ON CN.ChoiceID = A.ConditionID
LEFT OUTER JOIN Cfg.dbo.CfgPropertyType PT ON PT.UniqueKey = A.FK_PropertyType
CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(A.UniqueKey) CIC
WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey
ORDER BY A.VesselYear, A.VesselMake, A.VesselType
-- @ TdtmOffense.tblOff_Business: businesses (from its description)
SELECT A.*, UPPER(B.LongDescr) AS BusinessTypeLookup
FROM OFF_BUSINESS A
LEFT OUTER JOIN Cfg.dbo.CfgChoices B ON B.ChoiceID = A.BUSINESSTYPE
WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey
-- @ TdtmOffense.tblOffBusChargeXref: charges of a business (from its description)
SELECT A.*, C.FSN AS ChargeCodeLookup, C.FSDESC AS ChargeDescLookup, C.FCICCODEV AS ChargeLookup
FROM Off_BusChargeXref A
LEFT OUTER JOIN Off_Afss C ON A.ChargeID = C.UniqueKey
WHERE BUSINESSID= :ID
ORDER BY BusinessID, A.Priority
-- @ TdtmOffense.tblOffPerXref: relationships of a victim
SELECT  A.*
FROM  Off_PerXref A
WHERE
PERSON1ID= :ID
ORDER BY Person1ID, A.Priority
-- @ TdtmOffense.tblOFF_PERAfterScroll: relationships seen from a victim
SELECT  A.*
FROM  Off_PerXref A
WHERE
Person1ID = :ID
ORDER BY Person1ID, A.Priority
-- @ TdtmOffense.tblOFF_PERAfterScroll: relationships seen from another person
SELECT  A.*
FROM  Off_PerXref A
WHERE
Person2ID = :ID
ORDER BY Person1ID, A.Priority
-- @ TdtmOffense.tblOffPerChargeXref: charges of a person (from its description)
SELECT Xref.*, Charge.FSN AS ChargeCodeLookup, Charge.FSDESC AS ChargeDescLookup, Charge.FCICCODEV AS ChargeLookup
FROM Off_PerChargeXref Xref
LEFT OUTER JOIN Off_Afss Charge ON Charge.UniqueKey = Xref.ChargeID
WHERE Xref.PERSONID = :ID ORDER BY Xref.Priority, Charge.FSN
-- @ TdtmOffense.tblOff_Weapon: weapons (from its description)
SELECT O.*, C1.LongDescr AS CalcWeapon, C2.LongDescr AS CalcWeaponFeature
FROM OFF_WEAPON O
LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = O.WEAPON
LEFT OUTER JOIN Cfg.dbo.CfgChoices C2 ON C2.ChoiceID = O.WEAPONFEATURE1
WHERE (OFFENSENO = :OFFENSENO) ORDER BY O.PRIORITY
-- @ TdtmOffense.tblOff_WeaponXref: weapon links (from its description)
SELECT A.*, W.WEAPON, W.WEAPONFEATURE1, W.WEAPONDESCR, C1.LongDescr AS WEAPONLOOKUP, C2.LongDescr AS WEAPONFEATURELOOKUP
FROM Off_WeaponXref A
LEFT OUTER JOIN OFF_WEAPON W ON W.UNIQUEKEY = A.WEAPONID
LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = W.WEAPON
LEFT OUTER JOIN Cfg.dbo.CfgChoices C2 ON C2.ChoiceID = W.WEAPONFEATURE1
WHERE
(1=1)
-- @ TdtmOffense.tblOffPerWeaponXref: persons of a weapon (from its description)
SELECT * FROM Off_WeaponXref WHERE (LinkType = 'P') AND (WeaponID = :Weapon)
-- @ TdtmOffense.tblOffChargeWeaponXref: charges of a weapon (from its description)
SELECT * FROM Off_WeaponXref WHERE (LinkType = 'C') AND (WeaponID = :Weapon)
-- @ TdtmOffense.tblOff_Agencies
SELECT  * FROM  Off_Agencies WHERE OffenseNo = :OffenseNo
ORDER BY OFFENSENO
-- @ TdtmOffense.tblOFF_BRSS: boating and resource charges (from its description)
SELECT A.*, B.Description AS UCRDescrLookup, B.Code AS UCRCodeLookup
FROM Off_BRSS A WITH (NOLOCK)
LEFT OUTER JOIN Cfg.dbo.CfgUcrNibrsChoices B ON B.CodeID = A.UCRTYPE
WHERE A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey
ORDER BY Priority, Violation
-- @ TdtmOffense.qryDVSupplements: domestic-violence supplements (from its description)
SELECT D.UniqueKey,
  V.LNAME AS VLNAME, V.FNAME AS VFNAME, V.MNAME AS VMNAME, S.LNAME AS SLNAME, S.FNAME AS SFNAME, S.MNAME AS SMNAME,
  VIsJuvenile = CFG.dbo.fntv_IsJuvenile2(V.DOB, O.OCCUR_DATE, GETDATE(), V.CODE),
  SIsJuvenile = CFG.dbo.fntv_IsJuvenile2(S.DOB, O.OCCUR_DATE, GETDATE(), S.CODE)
FROM Off_DVSupplement D (readuncommitted)
LEFT OUTER JOIN Off_Per V (readuncommitted) ON V.UniqueKey = D.VictimFKey
LEFT OUTER JOIN Off_Per S (readuncommitted) ON S.UniqueKey = D.OffenderFKey
LEFT OUTER JOIN Offense O (readuncommitted) ON O.OffenseNo = D.OffenseNo
WHERE D.OffenseNo = :OffenseNo
ORDER BY VLNAME, VFNAME, VMNAME, SLNAME, SFNAME, SMNAME
-- @ TdtmOffense.qryDVSupplementsDetail
SELECT * FROM Off_DVSupplement WHERE UniqueKey = :UniqueKey
-- @ TdtmOffense.qryDVSuppCharges: charges of a supplement (from its description)
SELECT X.UniqueKey, C.FSN AS "Charge Number", C.FCICCODEV AS Charge, C.FSDESC AS Description
FROM Off_DVSuppCharge X
INNER JOIN OFF_AFSS C ON C.UniqueKey = X.ChargeFKey
WHERE X.DVSupplementFKey = :UniqueKey
ORDER BY FSN, FCICCODEV, FSDESC
-- @ TdtmOffense.qryDVSuppAddableCharges: charges not yet in the supplement (from its description)
SELECT C.UniqueKey, C.FSN AS "Charge Number", C.FCICCODEV AS Charge, C.FSDESC AS Description
FROM OFF_AFSS C
WHERE C.OffenseNo = :OffenseNo
  AND C.UniqueKey NOT IN (SELECT X.ChargeFKey FROM Off_DVSuppCharge X WHERE X.DVSupplementFKey = :DVSuppUniqueKey)
ORDER BY FSN, FCICCODEV, FSDESC
-- @ TdtmOffense.qryCICFlag: any item of the report entered in CIC (from its description)
SELECT CICFlag = CASE WHEN
     EXISTS (SELECT * FROM Off_Per T WITH (NOLOCK) CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(T.UniqueKey) F WHERE T.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1)
  OR EXISTS (SELECT * FROM Off_Prp T WITH (NOLOCK) CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(T.UniqueKey) F WHERE T.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1)
  OR EXISTS (SELECT * FROM Off_Veh T WITH (NOLOCK) CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(T.UniqueKey) F WHERE T.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1)
  OR EXISTS (SELECT * FROM Off_Vessels T WITH (NOLOCK) CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(T.UniqueKey) F WHERE T.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1)
  THEN 'Y' ELSE 'N' END
-- @ TdtmOffense.qryLinkedArrestReports: arrest reports of a person (from its description)
SELECT [Report Date] = A.ReportDate,
  [Type] = CASE WHEN A.OTTIC = 1 THEN T3.ShortDescription ELSE T1.ShortDescription END,
  [TypeCode] = A.ArrestType,
  [Status] = CASE WHEN Arrest.dbo.fntv_GetBasePaperType(A.ArrestType) IN ('A', 'N') THEN '' ELSE UPPER(T2.LongDescription) END,
  [StatusCode] = A.WARSTATUS,
  [Involvement] = CASE P.CODE WHEN 'V' THEN 'VICTIM' WHEN 'C' THEN 'COMPLAINANT' WHEN 'S' THEN 'SUSPECT' WHEN 'RP' THEN 'REPORTING PERSON' WHEN 'WA' THEN 'WITNESS' WHEN 'WB' THEN 'WITNESS' WHEN 'WC' THEN 'WITNESS' WHEN 'O' THEN 'OWNER' WHEN 'MP' THEN 'MISSING PERSON' WHEN 'R' THEN 'RUNAWAY' WHEN 'OP' THEN 'OTHER PERSON' WHEN 'RE' THEN 'RESPONDENT' WHEN 'PL' THEN 'PLAINTIFF' WHEN 'I' THEN 'INVESTIGATOR ASSIGNED' WHEN 'OL' THEN 'LEO(OTHER)' WHEN 'DF' THEN 'DEFENDENT' WHEN 'SO' THEN 'OTHER SUSPECT' ELSE P.CODE END,
  [Arrest Number] = A.ArrestNo, [Offense Number] = A.OffenseNo, [Court Case Number] = A.CourtCaseNo, [Officer] = A.RepOffName,
  [Bond Total] = CONVERT(money, CASE WHEN A.LJBONDFLAG = 1 THEN A.JUDBOND WHEN A.LJBONDFLAG = 0 THEN A.LEOBOND ELSE 0 END),
  [Bond Type] = CASE WHEN A.LJBONDFLAG = 1 THEN 'Judicial' WHEN A.LJBONDFLAG = 0 THEN 'LEO' ELSE '' END
FROM Arrest..vwtv_Arr_Per P
INNER JOIN Arrest..Arrest A ON A.UniqueKey = P.ArrestReportUniqueFKey
LEFT OUTER JOIN Arrest..CfgArrType T1 ON T1.GroupID = 1 AND T1.ArrestType = A.ArrestType
LEFT OUTER JOIN Arrest..CfgArrType T2 ON T2.GroupID = 2 AND T2.WarStatus = A.WARSTATUS
LEFT OUTER JOIN Arrest..CfgArrType T3 ON T3.GroupID = 3 AND T3.ArrestType = A.ArrestType
WHERE P.OffenseReportPersonUniqueFKey = :UniqueKey
ORDER BY A.ArrestNo
-- @ TdtmOffense.tblOff_Log
SELECT TOP 0 * FROM Off_Log
-- @ TdtmOffense.tblOFF_USER
Select * from OFF_USER
Where
1=1
ORDER BY USERNAME
-- @ TdtmOffense.tblOff_BoolToText
SELECT * FROM Off_BoolToText
-- @ TdtmOffense.tblRMSLinkedReports
SELECT ReportNum, LinkToReportNum, Date, Time, UserName, UserPerNo, Comment, UniqueKey FROM  RMS_Linked_Reports WHERE ReportNum = :OffenseNo
ORDER BY ReportNum
-- @ TdtmOffense.tblRMSLinkedReportsGrid: associated reports with their descriptions (from its description)
SELECT L.ReportNum, L.LinkToReportNum, L.Date, L.Time, L.UserName, L.UserPerNo, L.Comment, L.UniqueKey,
  O.OffDesc AS OffenseDescLookup, O.OffRepName AS ReportingOfficerLookup, O.Rep_Date AS DateReportedLookup
FROM  RMS_Linked_Reports L
LEFT OUTER JOIN Offense.dbo.Offense O ON O.OffenseNo = L.LinkToReportNum
WHERE ReportNum = :OffenseNo
ORDER BY ReportNum
-- @ TdtmOffense.tblRMSLinkedReportsBackward: reports linked to this one (from its description)
SELECT A.*, O.OffDesc AS OffenseDescLookup, O.OffRepName AS ReportingOfficerLookup, O.Rep_Date AS DateReportedLookup
FROM RMS_Linked_Reports A
LEFT OUTER JOIN Offense.dbo.Offense O ON O.OffenseNo = A.ReportNum
WHERE ReportNum = :OffenseNo
ORDER BY LinkToReportNum
-- @ TdtmOffense.qryCICHistory: crime-information-center history (from its description)
SELECT C.EventDateTime, C.Comments, C.UniqueKey, C.ReportFKey, C.NICNumber, C.ItemCategory, C.ItemDescription,
  EC.LongDescr AS EventCategoryName, E.Name AS UserFullName
FROM CIC_Entry C WITH (NOLOCK)
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = C.EventCategory
LEFT OUTER JOIN EMPMAST.dbo.EmpMast E ON E.PerNo = C.USERPERNO
WHERE C.ReportFKey = :ReportFKey
ORDER BY C.EventDateTime
-- @ TdtmOffense.qrySRR: subject-resistance reports (from its description)
SELECT SRR.UniqueKey, SRR.ReportDateTime, P.LName AS SubjectLName, P.FName AS SubjectFName, P.MName AS SubjectMName, P.Title AS SubjectTitle,
  SRR.Finished, SRR.Approved, SRR.RptOfficerName
FROM SRR_SubjectResistance SRR
LEFT OUTER JOIN Offense..Off_Per P ON P.UniqueKey = SRR.OffenseReportPersonUniqueFKey
WHERE SRR.OffenseReportUniqueFKey = :OffenseReportUniqueFKey
ORDER BY ReportDateTime Desc
-- @ TdtmOffense.tblPropertyFirearmFinish
{:RETURN_VALUE = CALL tvsp_GetOffenseReportPropertyFirearmFinishList }
-- @ TdtmOffense.tblPropertyFirearmType
{:RETURN_VALUE = CALL tvsp_GetOffenseReportPropertyFirearmTypeList }
-- @ TdtmOffense.qryPersonVehicles: master-index vehicles of a person (from its description)
SELECT V.UniqueKey, V.MVINo, V.VIN, V.Make, V.Model, V.[Year], V.VehicleType, V.BodyStyle, V.BodyTypeCategory, V.Doors, V.Condition, V.SpecialFunction, V.RegistrationTag, V.RegistrationDecal, V.RegistrationExpiration, V.RegistrationState, V.RegistrationIsPermanent, V.CreatedDate, V.Value, V.OtherDescription
FROM MasterIndexes.Vehicle V
INNER JOIN MasterIndexes.VehiclePerson VP ON VP.VehicleKey = V.UniqueKey
INNER JOIN MNI.dbo.MNI ON MNI.UniqueKey = VP.PersonKey
WHERE MNI.ECSOID = :MNINo
ORDER BY VP.CreatedDate DESC
-- @ TdtmOffense.qryBusinessVehicles: master-index vehicles of a business (from its description)
SELECT V.UniqueKey, V.MVINo, V.VIN, V.Make, V.Model, V.[Year], V.VehicleType, V.BodyStyle, V.BodyTypeCategory, V.Doors, V.Condition, V.SpecialFunction, V.RegistrationTag, V.RegistrationDecal, V.RegistrationExpiration, V.RegistrationState, V.RegistrationIsPermanent, V.CreatedDate, V.Value, V.OtherDescription
FROM MasterIndexes.Vehicle V
INNER JOIN MasterIndexes.VehicleBusiness VB ON VB.VehicleKey = V.UniqueKey
INNER JOIN MBI.dbo.MBI ON MBI.UniqueKey = VB.BusinessKey
WHERE MBI.ECSOBID = :MBINo
ORDER BY VB.CreatedDate DESC
-- @ TdtmOffense.tblDISPCOD1: disposition codes
SELECT * FROM vwtv_OffenseDispoCodes ORDER BY CODE
-- @ TdtmOffense.qryCadCall_RepNo
SELECT OFFENSENO, INCIDENTNO FROM vwtv_OffenseCheckNumber WHERE OffenseNo = :OffenseNo
-- @ TdtmOffense.tblArrest
SELECT ARRESTNO, LNAME, FNAME, MNAME, TITLE, DOB, RACE, SEX, ECSOID FROM ARREST (readuncommitted) ORDER BY ARRESTNO
-- @ TdtmOffense.tblArrest_Log
SELECT TOP 0 * FROM Arr_Log
-- @ TdtmOffense.tblCfgAgncy
SELECT * FROM CFGAGNCY ORDER BY ORG_ABBREV
-- @ TdtmOffense.tblCfgChoices
SELECT * FROM CfgChoices ORDER BY GroupID, Priority, LongDescr
-- @ TdtmOffense.tblCFG_GOC
SELECT * FROM CFGGOC ORDER BY GOC
-- @ TdtmOffense.tblFSS_AFIS: statute list (from its description)
SELECT REF_NUM, ChargeNum, FSN, AON, ACL, ACD, JUV, FCICCODEV, FSDESC, VIOLATIONCODE, UNIQUEKEY FROM FSS_AFIS (readuncommitted) WHERE Inactive = 0 ORDER BY FSN
-- @ TdtmOffense.tblStateChoices
SELECT * FROM StateChoices
-- @ TdtmOffense.qryInjuries: choices of group 24 (from its description)
SELECT * FROM CfgChoices WHERE GroupID = 24 AND Include = 1 ORDER BY Priority, LongDescr
-- @ TdtmOffense.qryMedicalStatuses: choices of group 103 (from its description)
SELECT * FROM CfgChoices WHERE GroupID = 103 AND Include = 1 ORDER BY Priority, LongDescr
-- @ TdtmOffense.qryRelations: choices of group 1 (from its description)
SELECT * FROM CfgChoices WHERE GroupID = 1 AND Include = 1 ORDER BY Priority, LongDescr
-- @ TdtmOffense.qryStatementofRights: choices of group 63 (from its description)
SELECT * FROM CfgChoices WHERE GroupID = 63 AND Include = 1 ORDER BY Priority, LongDescr
-- @ TdtmOffense.qryCfgOffenseReportPersonType: every person type
SELECT * FROM CfgOffenseReportPersonType (READUNCOMMITTED) WHERE 1 = 1  ORDER BY Enabled DESC, Description
-- @ TdtmOffense.tblHair
SELECT * FROM CFGHAIR (readuncommitted) ORDER BY CODE
-- @ TdtmOffense.tblEyes
SELECT * FROM CFGEYES (readuncommitted) ORDER BY CODE
-- @ TdtmOffense.tblRace
SELECT * FROM CFGRACE (readuncommitted) ORDER BY RACE
-- @ TdtmOffense.tblSex
SELECT * FROM CFGGEND (readuncommitted) ORDER BY GENDER
-- @ TdtmOffense.qryPropertyTypes
SELECT UniqueKey, UPPER(Description) AS Description, Include, Vehicle FROM CfgPropertyType (READUNCOMMITTED) ORDER BY Description
-- @ TdtmOffense.qryEvpAnalysisStatus: analysis statuses (from its description)
SELECT UniqueKey, Description, Include, [Default] FROM Evidence..CFG_AnalysisStatus
-- @ TdtmOffense.qryEvpAnalysisType: analysis types (from its description)
SELECT UniqueKey, Description, Include FROM Evidence..CFG_AnalysisType
-- @ TdtmOffense.qryAgencyUCRSystem: crime-statistics system of the primary agency (from its description)
SELECT UCR.Description
FROM CFGAGNCY Agency
INNER JOIN CfgAgencyUCRSystemMap MAP ON MAP.FK_Agency = Agency.UNIQUEKEY
INNER JOIN CfgUCRSystem UCR ON UCR.UniqueKey = MAP.FK_UCRSystem
WHERE Agency.[Primary] = 1
-- @ TdtmOffense.spGetMFCfgLookupChoicesList
{:RETURN_VALUE = CALL sptv_GetMFCfgLookupChoicesList (:LookupName)}
-- @ TdtmOffense.spGetDrugTaskForceRelated
{:RETURN_VALUE = CALL MobileFormsServer.dbo.sptv_GetMFCfgLookupChoicesList (:LookupName)}
-- @ TdtmOffense.SetMobileFormsValuesAfterLogin: boating charges switch
SELECT TOP 1 ISNULL(OffenseReportUseBoatCharges, 0) FROM CfgRMSDefaults WITH (NOLOCK)
-- @ TdtmOffense.SetMobileFormsValuesAfterLogin: vessels switch
SELECT TOP 1 ISNULL(OffenseReportShowVessel, 0) FROM CfgRMSDefaults WITH (NOLOCK)
-- @ TdtmOffense.InitializeAndActivateDataSets2: statute cross-reference for NIBRS
SELECT F.CodeID, F.ChargeNum, F.TypeID, F."Default", F.UniqueKey, C.Code, C.Description, C.Code + ' - ' + C.Description CodeDescrCalc FROM CfgUcrNibrsChoices C, FssUcrNibrsXref F WHERE (C.CodeID = F.CodeID) AND (F.TypeID=2) AND (F.ChargeNum = :ChargeNum) ORDER BY F.ChargeNum, C.Code;
-- @ TdtmOffense.InitializeAndActivateDataSets2: statute cross-reference for summary UCR
SELECT F.CodeID, F.ChargeNum, F.TypeID, F."Default", F.UniqueKey, C.Code, C.Description, C.Code + ' - ' + C.Description CodeDescrCalc FROM CfgUcrNibrsChoices C, FssUcrNibrsXref F WHERE (C.CodeID = F.CodeID) AND (F.TypeID=1) AND (F.ChargeNum = :ChargeNum) ORDER BY F.ChargeNum, C.Code;
-- @ TdtmOffense.AddNewOffenseRecord: empty header dataset
SELECT * FROM Offense..Offense WITH (nolock) WHERE 0 = 1
-- @ TdtmOffense.AddNewOffenseRecord: reporting officer of the arrest report
SELECT RepOffPerNo, RepOffName, RepOffUnit, RepOffNo FROM Arrest..Arrest WHERE ArrestNo = 'SO26ARR000045'
-- @ TdtmOffense.AddNewOffenseRecord: reporting officer without an arrest report
SELECT RepOffPerNo, RepOffName, RepOffUnit, RepOffNo FROM Arrest..Arrest WHERE ArrestNo = ''
-- @ TdtmOffense.AddNewOffenseRecord: the call
SELECT ReceivedDate, ReceivedTime, ArrivedDate, ArrivedTime, CompletedDate, CompletedTime, Code1, Code2, Code3, Code4 FROM CAD.dbo.fntv_GetOffenseCallHistory(NULL, NULL, NULL, 'SO26CAD004512', 'SO26OFF000123')
-- @ TdtmOffense.AddCadDispositionNarrative: empty narrative dataset
SELECT * FROM Offense..Off_Nar with (nolock) WHERE 0 = 1
-- @ TdtmOffense.Import_CAD: reporting officer from the employee file
SELECT Name, Unit, PERNO, UNIQUEKEY FROM EMPMAST (readuncommitted) WHERE PERNO = '00417'
-- @ TdtmOffense.ImportArrestHeader: the arrest report
SELECT * FROM Arrest..Arrest with (nolock) WHERE ArrestNo = 'SO26ARR000045'
-- @ TdtmOffense.ImportArrestHeader: the call
SELECT * FROM CAD.dbo.fntv_GetOffenseCallHistory (NULL, NULL, NULL,'SO26CAD004512', 'SO26OFF000123')
-- @ TdtmOffense.ImportArrestHeader: the new header row
SELECT * FROM Offense..Offense with (nolock) WHERE UniqueKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TdtmOffense.ImportArrestProbableCause
SELECT * FROM Arrest..Arr_PC with (nolock) WHERE ArrestNo = 'SO26ARR000045'
-- @ TdtmOffense.ImportArrestPersons: arrest persons
SELECT * FROM Arrest..Arr_Per with (nolock) WHERE ArrestNo = 'SO26ARR000045'
-- @ TdtmOffense.ImportArrestPersons: empty person dataset
SELECT * FROM Offense..Off_Per with (nolock) WHERE 0 = 1
-- @ TdtmOffense.ImportArrestCharges: arrest charges
SELECT * FROM Arrest..Arr_Afss with (nolock) WHERE ArrestNo = 'SO26ARR000045'
-- @ TdtmOffense.ImportArrestCharges: empty charge dataset
SELECT * FROM Offense..Off_Afss with (nolock) WHERE 0 = 1
-- @ TdtmOffense.FillCadIncident: the call (from its description)
SELECT IncidentNo, ReceivedDate, ReceivedTime, ArrivedDate, ArrivedTime, CompletedDate, CompletedTime, Code1, Code2, Code3, Code4, DispatchHouseNumber, DispatchStreetDirection, DispatchAptLotNumber, DispatchStreetName, DispatchCity, DispatchState, DispatchZip, DispatchGeoArea, DispatchGeoLawSub1, DispatchGeoLawSub2, DispatchGeoLawSub3, DispatchLatitude, DispatchLongitude, OccurHouseNumber, OccurStreetDirection, OccurAptLotNumber, OccurStreetName, OccurCity, OccurState, OccurZip, OccurGeoArea, OccurGeoLawSub1, OccurGeoLawSub2, OccurGeoLawSub3, OccurLatitude, OccurLongitude, OfficerCallNo, OfficerPerNo, UniqueKey, DispatchCounty, OccurCounty FROM dbo.fntv_GetOffenseCallHistory(NULL, NULL, NULL, 'SO26CAD004512', 'SO26OFF000123')
-- @ TdtmOffense.CheckReportNumberExists: offense number
SELECT UNIQUEKEY FROM OFFENSE WHERE OFFENSENO = 'SO26OFF000123'
-- @ TdtmOffense.CheckReportNumberExists: incident number
SELECT UNIQUEKEY FROM OFFENSE WHERE CAD_INCID = 'SO26CAD004512'
-- @ TdtmOffense.GetCheckOutStatus: time window
SELECT VariableValue FROM CFG.dbo.SharedINI (nolock) WHERE VariableGroup = :Group AND VariableID = :TimeOut
-- @ TdtmOffense.GetCheckOutStatus: check-out columns
SELECT CheckedOut, CheckedOutOn, CheckedOutUser, CheckedOutPending FROM Offense (nolock) WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.GetUserInfo
Select FName, LName, Agency, CallNo From EMPMAST.dbo.EMPMAST (readuncommitted) Where PerNo = '00417'
-- @ TdtmOffense.HasLinkedArrestReports
SELECT Arrest.ArrestNo FROM Arrest.dbo.Arrest LEFT JOIN Offense.dbo.Offense Offense ON Arrest.OffenseReportUniqueFKey = Offense.UniqueKey WHERE Offense.OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.PersonLinkedToArrestReports
SELECT Arrest.ArrestNo FROM Arrest.dbo.Arr_Per Person LEFT JOIN Arrest.dbo.Arrest Arrest ON Arrest.UniqueKey = Person.ArrestReportUniqueFKey WHERE Person.OffenseReportPersonUniqueFKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TdtmOffense.PersonsLinkedToArrestReports: persons of the report (from its description)
SELECT Off_Per.UniqueKey,
  Name = CASE
    WHEN CFG.dbo.fntv_IsJuvenile2(Off_Per.DOB, Offense.Occur_Date, GetDate(), Off_Per.CODE) = 1
     AND NOT EXISTS (SELECT * FROM USERACCESS..ACCESSv4 WHERE PERNO = '00417' AND SUITE = 'RMS' AND MODULE = 'ALL_APPS' AND SECTION = 'VIEWJUV' AND LEVEL = 'FA')
    THEN '[JUVENILE]'
    ELSE UPPER(LTRIM(RTRIM(Off_Per.LNAME)) + ' ' + LTRIM(RTRIM(Off_Per.TITLE)) + ' ' + LTRIM(RTRIM(Off_Per.FNAME)) + ' ' + LTRIM(RTRIM(Off_Per.MNAME)))
  END
FROM Offense..Off_Per
INNER JOIN Offense..Offense ON Off_Per.OffenseReportUniqueFKey = Offense.UniqueKey
WHERE Offense.OffenseNo = 'SO26OFF000123'
ORDER BY Name
-- @ TdtmOffense.UpdateAndLogLinkedArrestReports: arrest reports that list the person
SELECT DISTINCT Arrest.ArrestNo, Arrest.UniqueKey, Arrest.ArrSupApp, Arrest.Finished FROM Arrest.dbo.Arr_Per (readuncommitted) LEFT JOIN Arrest.dbo.Arrest (readuncommitted) ON Arr_Per.ArrestReportUniqueFKey = Arrest.UniqueKey WHERE Arr_per.UniqueKey <> Arrest.ArrestReportPersonFKey AND Arr_per.OffenseReportPersonUniqueFKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TdtmOffense.UpdateAndLogLinkedArrestReports: unfinish and unapprove
UPDATE Arrest SET Finished = ' ', REPTAKERDE = :Date, REPTAKERTE = :Time,  ARRSUPAPP = '', ARRSUPNAME = '', ARRSUPDATE = NULL, ARRSUPTIME = '' WHERE UniqueKey =  :UniqueKey
-- @ TdtmOffense.UpdateAndLogLinkedArrestReports: unfinish
UPDATE Arrest SET Finished = '', REPTAKERDE = :Date, REPTAKERTE = :Time WHERE UniqueKey =  :UniqueKey
-- @ TdtmOffense.UpdateAndLogLinkedArrestReports: Arr_Log through a clone of tblArrest_Log
SELECT TOP 0 * FROM Arr_Log
-- @ TdtmOffense.GetOffenseNoByUniqueKey
SELECT OffenseNo FROM Offense WHERE UniqueKey = :UniqueKey
-- @ TdtmOffense.GetUniqueKeyByOffenseNo
SELECT UniqueKey FROM Offense WHERE OffenseNo = :OffenseNo
-- @ TdtmOffense.LookupPersonNameByUniqueKey
SELECT P.LNAME, P.FNAME, P.MNAME, P.UNIQUEKEY, CFG.dbo.fntv_IsJuvenile2(P.DOB, O.Occur_Date, GetDate(), P.CODE) AS IsJuvenile FROM OFF_PER P LEFT JOIN Offense O ON (O.OffenseNo = P.OffenseNo) WHERE P.UNIQUEKEY = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TdtmOffense.LookupCfgChoiceDescr
SELECT LongDescr FROM CfgChoices WHERE ChoiceID = 8006
-- @ TdtmOffense.GetCfgLookupChoicesDisplayValue
SELECT dbo.fntv_GetCfgLookupChoicesDisplayValue(:LookupName, :StoreValue)
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of CaseAttachments
SELECT UniqueKey FROM CaseAttachments WHERE AttachedToFKey = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of CaseAttachments
SELECT UniqueKey FROM CaseAttachments WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from CaseAttachments
DELETE FROM CaseAttachments WHERE AttachedToFKey = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of CaseInvTasks
SELECT UniqueKey FROM CaseInvTasks WHERE CaseNumber = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of CaseInvTasks
SELECT UniqueKey FROM CaseInvTasks WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from CaseInvTasks
DELETE FROM CaseInvTasks WHERE CaseNumber = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of CaseInvTeam
SELECT UniqueKey FROM CaseInvTeam WHERE CaseNumber = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of CaseInvTeam
SELECT UniqueKey FROM CaseInvTeam WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from CaseInvTeam
DELETE FROM CaseInvTeam WHERE CaseNumber = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of CaseRestrictedAccess
SELECT UniqueKey FROM CaseRestrictedAccess WHERE CaseNumber = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of CaseRestrictedAccess
SELECT UniqueKey FROM CaseRestrictedAccess WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from CaseRestrictedAccess
DELETE FROM CaseRestrictedAccess WHERE CaseNumber = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of CaseSolvability
SELECT UniqueKey FROM CaseSolvability WHERE CaseNumber = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of CaseSolvability
SELECT UniqueKey FROM CaseSolvability WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from CaseSolvability
DELETE FROM CaseSolvability WHERE CaseNumber = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of CaseSolvabilityResponses
SELECT UniqueKey FROM CaseSolvabilityResponses WHERE CaseNumber = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of CaseSolvabilityResponses
SELECT UniqueKey FROM CaseSolvabilityResponses WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from CaseSolvabilityResponses
DELETE FROM CaseSolvabilityResponses WHERE CaseNumber = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_PerChargeXref
SELECT UniqueKey FROM Off_PerChargeXref WHERE PersonID in (SELECT B.UniqueKey FROM Off_PerChargeXref A LEFT JOIN Off_Per B ON (B.OffenseNo = 'SO26OFF000123') AND (B.UniqueKey = A.PersonID))
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_PerChargeXref
SELECT UniqueKey FROM Off_PerChargeXref WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_PerChargeXref
DELETE FROM Off_PerChargeXref WHERE PersonID in (SELECT B.UniqueKey FROM Off_PerChargeXref A LEFT JOIN Off_Per B ON (B.OffenseNo = 'SO26OFF000123') AND (B.UniqueKey = A.PersonID))
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_PerXref
SELECT UniqueKey FROM Off_PerXref WHERE Person1ID in (SELECT B.UniqueKey FROM Off_PerXref A LEFT JOIN Off_Per B ON (B.OffenseNo = 'SO26OFF000123') AND (B.UniqueKey = A.Person1ID))
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_PerXref
SELECT UniqueKey FROM Off_PerXref WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_PerXref
DELETE FROM Off_PerXref WHERE Person1ID in (SELECT B.UniqueKey FROM Off_PerXref A LEFT JOIN Off_Per B ON (B.OffenseNo = 'SO26OFF000123') AND (B.UniqueKey = A.Person1ID))
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_Afss
SELECT UniqueKey FROM Off_Afss WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_Afss
SELECT UniqueKey FROM Off_Afss WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_Afss
DELETE FROM Off_Afss WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_Agencies
SELECT UniqueKey FROM Off_Agencies WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_Agencies
SELECT UniqueKey FROM Off_Agencies WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_Agencies
DELETE FROM Off_Agencies WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_BusChargeXref
SELECT UniqueKey FROM Off_BusChargeXref WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_BusChargeXref
SELECT UniqueKey FROM Off_BusChargeXref WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_BusChargeXref
DELETE FROM Off_BusChargeXref WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_Business
SELECT UniqueKey FROM Off_Business WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_Business
SELECT UniqueKey FROM Off_Business WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_Business
DELETE FROM Off_Business WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_DVSuppCharge
SELECT UniqueKey FROM Off_DVSuppCharge WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_DVSuppCharge
SELECT UniqueKey FROM Off_DVSuppCharge WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_DVSuppCharge
DELETE FROM Off_DVSuppCharge WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_DVSupplement
SELECT UniqueKey FROM Off_DVSupplement WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_DVSupplement
SELECT UniqueKey FROM Off_DVSupplement WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_DVSupplement
DELETE FROM Off_DVSupplement WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_Nar
SELECT UniqueKey FROM Off_Nar WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_Nar
SELECT UniqueKey FROM Off_Nar WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_Nar
DELETE FROM Off_Nar WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_Per
SELECT UniqueKey FROM Off_Per WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_Per
SELECT UniqueKey FROM Off_Per WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_Per
DELETE FROM Off_Per WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_Prp
SELECT UniqueKey FROM Off_Prp WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_Prp
SELECT UniqueKey FROM Off_Prp WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_Prp
DELETE FROM Off_Prp WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_Veh
SELECT UniqueKey FROM Off_Veh WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_Veh
SELECT UniqueKey FROM Off_Veh WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_Veh
DELETE FROM Off_Veh WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_Weapon
SELECT UniqueKey FROM Off_Weapon WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_Weapon
SELECT UniqueKey FROM Off_Weapon WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_Weapon
DELETE FROM Off_Weapon WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Off_WeaponXref
SELECT UniqueKey FROM Off_WeaponXref WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Off_WeaponXref
SELECT UniqueKey FROM Off_WeaponXref WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Off_WeaponXref
DELETE FROM Off_WeaponXref WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of Offense
SELECT UniqueKey FROM Offense WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of Offense
SELECT UniqueKey FROM Offense WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from Offense
DELETE FROM Offense WHERE OffenseNo = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of RMS..CIC_Entry
SELECT UniqueKey FROM RMS..CIC_Entry WHERE ReportFKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of RMS..CIC_Entry
SELECT UniqueKey FROM RMS..CIC_Entry WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from RMS..CIC_Entry
DELETE FROM RMS..CIC_Entry WHERE ReportFKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TdtmOffense.DeleteOffenseRecords: lock the rows of RMS..RMS_Linked_Reports
SELECT UniqueKey FROM RMS..RMS_Linked_Reports WHERE ReportNum = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: lock one row of RMS..RMS_Linked_Reports
SELECT UniqueKey FROM RMS..RMS_Linked_Reports WHERE UniqueKey = '3zz0000000000000000000'
-- @ TdtmOffense.DeleteOffenseRecords: delete from RMS..RMS_Linked_Reports
DELETE FROM RMS..RMS_Linked_Reports WHERE ReportNum = 'SO26OFF000123'
-- @ TdtmOffense.DeleteOffenseRecords: record lock of a linked-report row
CREATE TABLE [tempdb].[dbo].[##LOCK-OFFENSE.RMS..RMS_Linked_Reports.3zz0000000000000000000](  DatabaseName VARCHAR(30),  TableName    VARCHAR(100),  UniqueKey    VARCHAR(22),  ComputerName VARCHAR(30),  UserName     VARCHAR(30),  ProgramName  VARCHAR(30),  TimeLocked   DateTime)
-- @ TdtmOffense.DeleteOffenseRecords: release the record lock of a linked-report row
DROP TABLE [tempdb].[dbo].[##LOCK-OFFENSE.RMS..RMS_Linked_Reports.3zz0000000000000000000]
-- @ TfraOFFSearch: offense number (SearchForOffNumber)
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((OFFENSENO LIKE 'SO26OFF000123%'))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Offense page
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((OFFENSENO LIKE 'SO26OFF%') AND (CAD_INCID LIKE 'SO26CAD%') AND (/*NIC Number*/A.UniqueKey = ANY (SELECT ReportFKey FROM RMS..CIC_Entry WHERE ReportType = 'O' AND ((NICNumber LIKE 'W1234%')))) AND (OffDesc LIKE 'BURG%'))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: NIC number exactly
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*NIC Number*/A.UniqueKey = ANY (SELECT ReportFKey FROM RMS..CIC_Entry WHERE ReportType = 'O' AND ((NICNumber = 'X1')))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: narrative, simple full-text search
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*Narrative*/OFFENSENO = ANY (SELECT OFFENSENO FROM OFF_NAR WHERE (CONTAINS(Narrative,'"broken rear window"')))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: narrative, complex full-text search
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*Narrative*/OFFENSENO = ANY (SELECT OFFENSENO FROM OFF_NAR WHERE (CONTAINS(Narrative,'"pry*" AND NOT window OR door NEAR frame')))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Date page
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((Rep_Date BETWEEN '12/10/2026' AND '12/10/2026 11:59:59 PM') AND (Sup_Date >= '12/11/2026') AND (Occur_Date <= '12/9/2026 11:59:59 PM') AND (UcrReviewD BETWEEN '12/6/2026' AND '12/12/2026 11:59:59 PM'))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Volkery page
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*Suspense Date*/OFFENSENO = ANY (SELECT CaseNumber FROM CaseSolvability WHERE ((SuspenseDate BETWEEN '12/1/2026' AND '12/31/2026 11:59:59 PM')))) AND (/*Case Review Date*/OFFENSENO = ANY (SELECT CaseNumber FROM CaseSolvability WHERE ((ReviewDate BETWEEN '11/1/2026' AND '11/30/2026 11:59:59 PM')))) AND (/*Task Due Date*/OFFENSENO = ANY (SELECT CaseNumber FROM CaseInvTasks WHERE ((DateDue <= '12/9/2026 11:59:59 PM') AND (/*Task Not Comp*/Completed = 0)))) AND (/*Solvability Score*/OFFENSENO = ANY (SELECT Offense.OffenseNo FROM Offense LEFT JOIN CaseSolvability ON Offense.OffenseNo = CaseSolvability.CaseNumber WHERE (((CaseSolvability.Score BETWEEN 0 AND 10) or (CaseSolvability.Score is null))))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Volkery page, completed tasks and a score range
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*Task Due Date*/OFFENSENO = ANY (SELECT CaseNumber FROM CaseInvTasks WHERE ((/*Task Comp*/Completed = 1)))) AND (/*Solvability Score*/OFFENSENO = ANY (SELECT Offense.OffenseNo FROM Offense LEFT JOIN CaseSolvability ON Offense.OffenseNo = CaseSolvability.CaseNumber WHERE ((CaseSolvability.Score BETWEEN 5 AND 10)))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Unit/Officer page
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((OFFREPPERNO LIKE '00417%') AND (OFFREPUNIT LIKE 'PATROL%') AND (SUPPERNO LIKE '00210%') AND (Forward LIKE 'CID%') AND (InvAssPerNo LIKE '00311%') AND (/*INV_Team*/OFFENSENO = ANY (SELECT CaseNumber FROM CaseInvTeam WHERE ((PerNO = '00311') AND (RoleID = '111002')))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Location page
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((LTRIM(RTRIM(OC_ZONE)) LIKE 'Z1%') AND (LTRIM(RTRIM(OC_HOUSENU)) LIKE '1200%') AND (OC_QUAD LIKE 'N%') AND (OC_STREET LIKE 'O''HARA%'))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Status page, approved
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((OffenseStatus LIKE '8006%') AND (CFG.dbo.JustTheDate (OffenseStatusModifiedDateTime) BETWEEN '11/1/2026' AND '11/30/2026 11:59:59 PM') AND (CFG.dbo.JustTheDate (StatuteLimitationsDate) >= '12/11/2026') AND (ClearanceType LIKE '9001%') AND (ExceptClearType LIKE '10002%') AND (/*Cleared*/LCleared = 1) AND (/*Approved*/(CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END) = 'X') AND (LTRIM(RTRIM((SupApprove + CONVERT(varchar, CONVERT(int, ISNULL(UcrReviewD, 0)))))) = 'X0') AND (EnteredInCIC = 'Y') AND (/*Access Restricted*/OffenseNo IN ((SELECT CaseNumber FROM CaseRestrictedAccess))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Status page, unapproved and not cleared
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*Not Cleared*/LCleared = 0) AND ((/*Unapproved*/(CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END) = '') or (/*Unapproved*/(CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END) IS NULL)))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Property page
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*OFF_PRP*/OFFENSENO = ANY (SELECT OFFENSENO FROM Off_PRP WHERE ((FK_PropertyType = '1Zq0000000000000000000') AND (DESCRIPT LIKE 'GOLD RING%') AND (SERNO LIKE 'SN12%') AND (OAN LIKE 'AL%') AND (MODELNO LIKE 'M-7%') AND (BRAND LIKE 'ROLEX%') AND (RECOVERED BETWEEN '12/1/2026' AND '12/10/2026 11:59:59 PM')))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Subject Resistance page
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*SRR*/OFFENSENO = ANY (SELECT OFFENSENO FROM RMS..SRR_SubjectResistance WHERE ((RptOfficerPerNo LIKE '00417%') AND (ForwardForApprovalUnit LIKE 'PATROL%') AND (CFG.dbo.JustTheDate (ReportDateTime) BETWEEN '12/1/2026' AND '12/31/2026 11:59:59 PM') AND (CFG.dbo.JustTheDate (IncidentDateTime) <= '12/9/2026 11:59:59 PM') AND (/*SRR Unapproved*/Finished = 1 AND Approved = 0)))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Subject Resistance page, finished
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*SRR*/OFFENSENO = ANY (SELECT OFFENSENO FROM RMS..SRR_SubjectResistance WHERE ((/*SRR Finished*/Finished = 1)))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Subject Resistance page, approved
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*SRR*/OFFENSENO = ANY (SELECT OFFENSENO FROM RMS..SRR_SubjectResistance WHERE ((/*SRR Approved*/Approved = 1)))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Subject Resistance page, unfinished
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*SRR*/OFFENSENO = ANY (SELECT OFFENSENO FROM RMS..SRR_SubjectResistance WHERE ((/*SRR Unfinished*/Finished = 0)))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Vehicle page
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*OFF_VEH*/OFFENSENO = ANY (SELECT OFFENSENO FROM OFF_VEH WHERE ((STATE LIKE 'AL%') AND (TAG LIKE 'ABC%') AND (VIN LIKE '1HG%') AND (CODE2 LIKE 'V*%') AND (MAKE LIKE 'HOND%') AND (MODEL LIKE 'ACC%') AND (COLORSOLID LIKE 'BLK%') AND (/*In CIC*/dbo.fntv_VehicleEnteredInCIC(UniqueKey) = 1)))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: Vehicle page, not in CIC
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((/*OFF_VEH*/OFFENSENO = ANY (SELECT OFFENSENO FROM OFF_VEH WHERE ((/*Not In CIC*/dbo.fntv_VehicleEnteredInCIC(UniqueKey) = 0)))))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: advanced search over three pages
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((OFFENSENO LIKE 'SO26%') AND (OFFDESC LIKE 'THEFT%')) AND ((Rep_Date BETWEEN '12/6/2026' AND '12/12/2026 11:59:59 PM')) AND ((OC_STREET LIKE 'MAIN%'))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: criteria joined by OR
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((OFFENSENO LIKE 'SO26%') OR (CAD_INCID LIKE 'SO26%'))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: soundex comparison
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((SOUNDEX(OC_STREET) = SOUNDEX('ASHCRAFT')))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: exact comparison of an empty value
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
(((OC_QUAD = '') or (OC_QUAD IS NULL)))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: exact comparison of a value with a quote
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((OC_STREET = 'O''NEIL'))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: list of values
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((OC_QUAD IN ('N','S')))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: format mask
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((OFFENSENO LIKE 'SO__OFF000123'))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: null options
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
(((OC_ZONE IS NULL)) AND ((OC_DISTGRD IS NOT NULL)) AND ((OC_STREET LIKE 'MAIN%' OR (OC_STREET IS NULL))) AND ((/*Cleared*/LCleared = 1) OR (/*Cleared*/LCleared IS NOT NULL)))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: numeric range from zero
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
(((NUM_VICTIMS BETWEEN 0 AND 100) or (NUM_VICTIMS is null)))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: date range over x years past and future
SELECT TOP 1000  A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((Rep_Date <= '12/10/2025 11:59:59 PM') AND (Sup_Date >= '12/10/2027'))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfraOFFSearch: main list without a result limit
SELECT A.OFFENSENO, A.OFFDESC, A.SUP_DATE, A.SUP_TIME, A.REP_DATE, A.REP_TIME, A.OCCUR_DATE, A.OCCUR_TIME, A.CAD_INCID, A.OC_HOUSENU, A.OC_QUAD, A.OC_STREET, A.OC_HOUSESU, A.OC_ZONE, A.OC_DISTGRD, A.OFFREPNAME, A.OFFREPUNIT, A.FORWARD, A.INVASSNO, A.INVASSNAME, A.INVASSPERNO, A.SUPNAME, A.SUPDATE, A.SUPTIME, A.REPTAKER, A.UNIQUEKEY, A.SUPAPPROVE, A.FINISHED, A.OFFENSESTATUS, A.OffenseStatusModifiedDateTime, A.ClearanceType, A.ExceptClearType, A.LCLEARED, A.UCRREVIEWPERNO, A.UCRREVIEWER, A.UCRREVIEWD, A.TRANSMITTED, A.CHECKEDOUTOn, A.CHECKEDOUTUSER, A.CHECKEDOUT, A.SUPNO, A.OFFREPNO, A.EnteredInCIC,
  CombinedFinish = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) >= 1 THEN 'X' ELSE '' END,
  CombinedApproved = CASE WHEN dbo.fntv_GetReportApprovalStatus(A.OffenseNo) = 2 THEN 'X' ELSE '' END,
  CICIndex = CASE WHEN A.EnteredInCIC = 'Y' THEN 7 ELSE NULL END,
  S.LongDescr AS OffenseStatusLookup, CT.LongDescr AS ClearanceTypeLookup, EC.LongDescr AS ExceptClearTypeLookup
FROM Offense A (readuncommitted)
LEFT OUTER JOIN Cfg.dbo.CfgChoices S ON S.ChoiceID = A.OffenseStatus
LEFT OUTER JOIN Cfg.dbo.CfgChoices CT ON CT.ChoiceID = A.ClearanceType
LEFT OUTER JOIN Cfg.dbo.CfgChoices EC ON EC.ChoiceID = A.ExceptClearType
WHERE
((OFFENSENO LIKE 'SO26%'))

ORDER BY YEAR(REP_DATE) DESC, OFFENSENO DESC
-- @ TfrmOffenseReport.FormCreate: does the mobile-forms database exist (DatabaseExists)
select count(*) from sys.databases where name = :DBName
-- @ TfrmOffenseReport.UpdateStatusPanels: narratives not approved
SELECT Count(UniqueKey) FROM Off_Nar WHERE Approved = 0 AND OffenseNo = :ReportNo
-- @ TfrmOffenseReport.actSupervisorApprovalExecute: sptv_ApproveNarrative call (as the stored-procedure dataset builds it)
{:RETURN_VALUE = CALL sptv_ApproveNarrative;1(:PerNo, :NarrativeKey, :ErrorMsg)}
-- @ TfrmOffenseReport.MarkReportReviewed
UPDATE Offense SET UCRREVIEWD = GetDate(), UCRREVIEWER = :UCRREVIEWER, UCRREVIEWPERNO = :UCRREVIEWPERNO WHERE UniqueKey = :UniqueKey
-- @ TfrmOffenseReport.HasNibrsCodedCharges
SELECT Count(UniqueKey) FROM Off_AFSS WHERE OffenseReportUniqueFKey = :OffenseReportUniqueFKey AND IsNull(NIBRSType,0) > 0
-- @ TfrmOffenseReport.SelectArrestReport
SELECT   a.OffenseNo, a.ArrestNo, a.LName, a.FName, a.MName, a.DOB,   a.Title, a.Approx_Age, a.Race, a.Sex, a.Height, a.Weight, a.Hair,   a.Eyes,   ReportType =     CASE       WHEN a.OTTIC = 1 THEN isNull(c3.ShortDescription, c1.ShortDescription)       ELSE c1.ShortDescription     END + ' ' +     CASE       WHEN Arrest.dbo.fntv_GetBasePaperType(a.ArrestType) <> 'A' AND         Arrest.dbo.fntv_GetBasePaperType(a.ArrestType) <> 'N' THEN c2.LongDescription       ELSE ''     END FROM   Arrest..Arrest a with (nolock)   LEFT JOIN Arrest..CfgArrType c1 with (nolock) ON a.ArrestType = c1.ArrestType and c1.GroupID = 1   LEFT JOIN Arrest..CfgArrType c2 with (nolock) ON a.WARSTATUS = c2.WarStatus and c2.GroupID = 2   LEFT JOIN Arrest..CfgArrType c3 with (nolock) ON ((c1.ArrestType = c3.ArrestType) and (c3.GroupID = 3)) WHERE   IsNull(a.OffenseNo, '') <> '' AND   a.OffenseNo NOT IN (SELECT OffenseNo FROM Offense..Offense with (nolock)) AND   IsNull(a.OffenseReportUniqueFKey, '') = ''
-- @ TfrmOffenseReport.GetIncidentNumberForArrest: offense number and incident of the arrest
SELECT OffenseNo, Other FROM Arrest..Arrest with (nolock) WHERE ArrestNo = 'SO26ARR000045'
-- @ TfrmOffenseReport.GetIncidentNumberForArrest: dispatch report-number rows of the pair
SELECT Count(UniqueKey) FROM CAD..CADCall_RepNo with (nolock) WHERE OffenseNo = :OffenseNo AND IncidentNo = :IncidentNo
-- @ TfrmOffenseReport.IsCaseRestrictedAccess
SELECT COUNT(*) FROM Offense..CaseRestrictedAccess WHERE OffenseNumber = :OffenseNo
-- @ TfrmOffenseReport.SetLeadInvestigator: the case's investigative team
SELECT UniqueKey, CaseNumber, PerNo, RoleID, DateAssigned FROM CaseInvTeam WHERE CaseNumber = 'SO26OFF000123'
-- @ TfrmOffenseReport: delete a person, unlink its vehicles
UPDATE Off_Veh SET PersonUniqueFKey = NULL WHERE PersonUniqueFKey = '2Ab{|0000000000000000x'
-- @ TfrmOffenseReport: delete a person, its weapon links
DELETE FROM Off_WeaponXRef WHERE Link = '2Ab{|0000000000000000x'
-- @ TfrmOffenseReport: delete a person, its relationships
DELETE FROM Off_PerXRef WHERE Person1ID = '2Ab{|0000000000000000x' OR Person2ID = '2Ab{|0000000000000000x'
-- @ TfrmOffenseReport: delete a person, its charge links
DELETE FROM Off_PerChargeXRef WHERE PersonID = '2Ab{|0000000000000000x'
-- @ TfrmOffenseReport: delete a charge, its weapon links
DELETE FROM Off_WeaponXRef WHERE Link = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TfrmOffenseReport: delete a charge, its person links
DELETE FROM Off_PerChargeXRef WHERE ChargeID = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TfrmOffenseReport: print label, is the item already in evidence
SELECT COUNT(*) FROM Evp_Prp WHERE EvpNo = :EvpNo
-- @ TfrmOffenseReport: print label, point PersonOwnerFKey at the evidence person
UPDATE   Evp_Prp SET PersonOwnerFKey = :PersonOwnerFKey WHERE   EvpNo = :EvpNo  AND PersonOwnerFKey = :OldPersonOwnerFKey
-- @ TfrmOffenseReport: print label, point PersonSeizedFromFKey at the evidence person
UPDATE   Evp_Prp SET PersonSeizedFromFKey = :PersonSeizedFromFKey WHERE   EvpNo = :EvpNo  AND PersonSeizedFromFKey = :OldPersonSeizedFromFKey
-- @ TfrmOffenseReport: print label, point PersonReleasedToFKey at the evidence person
UPDATE   Evp_Prp SET PersonReleasedToFKey = :PersonReleasedToFKey WHERE   EvpNo = :EvpNo  AND PersonReleasedToFKey = :OldPersonReleasedToFKey
-- @ TfrmOffenseReport: print label, submitter's name
UPDATE EVP_PRP SET OFFREPNAME = (SELECT Name FROM EMPMAST..EMPMAST WHERE PerNo = :PerNo) WHERE EVPNO = :EvpNo
-- @ TfrmOffenseReport: print label, submitter's call number
UPDATE EVP_PRP SET OFFREPNO = (SELECT CallNo FROM EMPMAST..EMPMAST WHERE PerNo = :PerNo) WHERE EVPNO = :EvpNo
-- @ TfrmOffenseReport.MoveRecordInSortOrder: the current narrative takes the neighbour's place
UPDATE OFF_NAR
SET SortOrder = '4'
WHERE (UniqueKey ='0{8qLdYQlDxm4ZHMU9g|tl')
-- @ TfrmOffenseReport.MoveRecordInSortOrder: the neighbour takes the current narrative's place
UPDATE OFF_NAR
SET SortOrder = '3'
WHERE (UniqueKey ='3zz0000000000000000000')
-- @ TfrmOffenseReport: number the narratives by date and time
SELECT  * FROM  Off_Nar WHERE OffenseNo = :OffenseNo
ORDER BY DATE, TIME
-- @ TfrmOffenseReport: delete a business, unlink its vehicles
UPDATE Off_Veh SET BusinessUniqueFKey = NULL WHERE BusinessUniqueFKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TfrmOffenseReport: delete a weapon, its links (from the dataset's description)
SELECT A.*, W.WEAPON, W.WEAPONFEATURE1, W.WEAPONDESCR, C1.LongDescr AS WEAPONLOOKUP, C2.LongDescr AS WEAPONFEATURELOOKUP
FROM Off_WeaponXref A
LEFT OUTER JOIN OFF_WEAPON W ON W.UNIQUEKEY = A.WEAPONID
LEFT OUTER JOIN Cfg.dbo.CfgChoices C1 ON C1.ChoiceID = W.WEAPON
LEFT OUTER JOIN Cfg.dbo.CfgChoices C2 ON C2.ChoiceID = W.WEAPONFEATURE1
WHERE
WeaponID = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TfrmOffenseReport: delete a domestic-violence supplement, lock its row (DeleteRecordsForProgram)
SELECT UniqueKey FROM Off_DVSupplement WHERE UniqueKey = '0{8qLdYQlDxm4ZHMU9g|tl'
-- @ TfrmOffenseReport: delete a domestic-violence supplement (DeleteRecordsForProgram)
DELETE FROM Off_DVSupplement WHERE UniqueKey = '0{8qLdYQlDxm4ZHMU9g|tl'
