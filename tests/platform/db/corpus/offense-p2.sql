-- @ TdtmOffense.GetOffenseNoByUniqueKey
SELECT OffenseNo FROM Offense WHERE UniqueKey = :UniqueKey
-- @ TdtmOffense.GetUniqueKeyByOffenseNo
SELECT UniqueKey FROM Offense WHERE OffenseNo = :OffenseNo
-- @ TfraOFFSearch: "Access Restricted" filter
SELECT OFFENSENO, OFFDESC, UNIQUEKEY FROM Offense A (readuncommitted) WHERE 1=1 AND /*Access Restricted*/OffenseNo IN (SELECT CaseNumber FROM CaseRestrictedAccess)
-- @ TdtmOffense.OpenTblOff_PerLookup: offenders listed for a victim
SELECT
  FULLNAME = CASE
    WHEN :CanViewJuvenileInfo = 0 AND CFG.dbo.fntv_IsJuvenile2(P.DOB, O.OCCUR_DATE, GetDate(), P.CODE) = 1 THEN '[JUVENILE]'
    WHEN P.LNAME IN ('[EXPUNGED]', '[SEALED]') THEN P.LNAME
    ELSE [MNI].[dbo].[fntv_MakeFullName] (P.FNAME, P.MNAME, P.LNAME, P.Title)
  END,
  P.LNAME, P.FNAME, P.MNAME, P.OFFENSENO, P.CODE, P.ECSOID, P.OFFENSENOB, P.UNIQUEKEY,
  IsJuvenile = CFG.dbo.fntv_IsJuvenile2(P.DOB, O.OCCUR_DATE, GetDate(), P.CODE)
FROM Off_Per P
  LEFT JOIN Offense O ON O.OffenseNo = P.OffenseNo
WHERE P.OffenseNo = :OffenseNo AND P.CODE IN ('S', 'RE') AND P.UniqueKey <> :UniqueKey
-- @ TdtmOffense.OpenTblOff_PerLookup: victims listed for an offender
SELECT
  FULLNAME = CASE
    WHEN :CanViewJuvenileInfo = 0 AND CFG.dbo.fntv_IsJuvenile2(P.DOB, O.OCCUR_DATE, GetDate(), P.CODE) = 1 THEN '[JUVENILE]'
    WHEN P.LNAME IN ('[EXPUNGED]', '[SEALED]') THEN P.LNAME
    ELSE [MNI].[dbo].[fntv_MakeFullName] (P.FNAME, P.MNAME, P.LNAME, P.Title)
  END,
  P.LNAME, P.FNAME, P.MNAME, P.OFFENSENO, P.CODE, P.ECSOID, P.OFFENSENOB, P.UNIQUEKEY,
  IsJuvenile = CFG.dbo.fntv_IsJuvenile2(P.DOB, O.OCCUR_DATE, GetDate(), P.CODE)
FROM Off_Per P
  LEFT JOIN Offense O ON O.OffenseNo = P.OffenseNo
WHERE P.OffenseNo = :OffenseNo AND P.CODE IN ('V') AND P.UniqueKey <> :UniqueKey
