-- @ TOffensePersonFinder.Create: report person by key
SELECT UniqueKey,
  OffenseNo,
  OffenseNoB,
  OffenseReportUniqueFKey,
  APPROX_AGE,
  ECSOID,
  ECSOID_BAK,
  ETHNICITY,
  FNAME,
  LNAME,
  MNAME,
  RACE,
  SEX,
  TITLE,
  APTLOT,
  BIRTHPLACE,
  CITY,
  COUNTY,
  DOB,
  EYES,
  [FROM],
  GEOAREA,
  GEOSUB1,
  GEOSUB2,
  GEOSUB3,
  HAIR,
  HEIGHT,
  IDNO,
  IDSTATE,
  IDTYPE,
  LATITUDE,
  LONGITUDE,
  NATION,
  OCA,
  OCCU_APTLOT,
  OCCU_BUSINESS,
  OCCU_CITY,
  OCCU_COUNTY,
  OCCU_FROM,
  OCCU_GEOAREA,
  OCCU_GEOSUB1,
  OCCU_GEOSUB2,
  OCCU_GEOSUB3,
  OCCU_LATITUDE,
  OCCU_LONGITUDE,
  OCCU_PHONE,
  OCCU_POSITION,
  OCCU_STATE,
  OCCU_STREET,
  OCCU_STREETDIR,
  OCCU_STREETNUM,
  OCCU_TO,
  OCCU_ZIP,
  PHONE,
  SSN,
  STATE,
  STREET,
  STREETDIR,
  STREETNUM,
  [TO],
  WEIGHT,
  ZIP
FROM dbo.OFF_PER
WHERE UniqueKey = :UniqueKey
-- @ TMniPersonFinder.Create: master-name person with current address and latest occupation
SELECT MNI.UniqueKey, MNI.ECSOID, LName, FName, MName, MNI.Title, Race, Sex, Ethnicity, Approx_Age, I_LEO, I_STATEATT, DOB, Height, Weight, Hair, Eyes, SSN, IdNo, IdState, IdType, OCA, B_City, B_Nation, A.HouseNu, A.Street, A.Quad, A.HouseSu, A.City, A.County, A.State, A.Zip, A.Zone, A.DistGrid, A.GeoSub2, A.GeoSub3, A.Latitude, A.Longitude, P.Phone, A.[From], A.[To], O.Title O_Title, O.BUSINESS O_Business, O.HouseNu O_HouseNu, O.Street O_Street, O.Quad O_Quad, O.HouseSu O_HouseSu, O.City O_City, O.County O_County, O.State O_State, O.Zip O_Zip, O.Zone O_Zone, O.DistGrid O_DistGrid, O.GeoSub2 O_GeoSub2, O.GeoSub3 O_GeoSub3, O.Latitude O_Latitude, O.Longitude O_Longitude, OP.Phone O_Phone, O.[From] O_From, O.[To] O_To
FROM MNI
OUTER APPLY
(
	SELECT TOP 1 HouseNu, Street, Quad, HouseSu, City, County, State, Zip, Zone, DistGrid, GeoSub2, GeoSub3, Latitude, Longitude, [From], [To], FKPHONENUM
	FROM MNI_ADD
	WHERE ECSOID = MNI.ECSOID
	ORDER BY CURRENTADD DESC, DATE DESC, STREET
) A
LEFT JOIN MNI_PHONE P ON P.UniqueKey = A.FKPHONENUM
OUTER APPLY
(
	SELECT TOP 1 Title, BUSINESS, HouseNu, Street, Quad, HouseSu, City, County, State, Zip, Zone, DistGrid, GeoSub2, GeoSub3, Latitude, Longitude, [From], [To], FKPhoneNum
	FROM MNI_OCCU
	WHERE ECSOID = MNI.ECSOID
	ORDER BY DATE DESC
) O
LEFT JOIN MNI_PHONE OP ON OP.UniqueKey = O.FKPHONENUM
WHERE MNI.ECSOID = :MNINo
-- @ TdtmMNI.tblMNI
SELECT
  MNI.*, CFG.dbo.fntv_IsJuvenile2(DOB, GetDate(), GetDate(), 'General') AS Juv
FROM
  MNI (readuncommitted)
WHERE
  ECSOID LIKE :MniNo
-- @ TdtmMNI.tblMNI_AKA: ordered at creation
SELECT
  *
FROM
  MNI_AKA
WHERE
  ECSOID LIKE :MniNo
ORDER BY DATE DESC
-- @ TdtmMNI.tblMNI_SNAM: ordered at creation
SELECT
  *
FROM
  MNI_SNAM
WHERE
  ECSOID LIKE :MniNo
ORDER BY DATE DESC
-- @ TdtmMNI.tblMNI_ADD: ordered at creation
SELECT
  p.PHONE, p.[DATE] PHONE_DATE, a.ECSOID, HOUSENU, QUAD, STREET, HOUSESU, CITY, STATE, ZIP, ZONE, DISTGRID, GEOSUB2, GEOSUB3, FKPHONENUM, a.[FROM], a.[TO], a.[DATE] ADD_DATE, COMMENT, LATITUDE, LONGITUDE, a.UNIQUEKEY, EMAIL, CURRENTADD, VERIFYADD, COUNTY
FROM
  MNI_ADD a LEFT JOIN MNI_PHONE p ON p.UNIQUEKEY = a.FKPHONENUM
WHERE ECSOID LIKE :MniNo
ORDER BY CURRENTADD DESC, ADD_DATE DESC
-- @ TdtmMNI.tblMNI_OCCU: ordered at creation
SELECT
  [BEGIN], ECSOID, TITLE, BUSINESS, HOUSENU, QUAD, STREET, HOUSESU, CITY, STATE, ZIP, ZONE, DISTGRID, GEOSUB2, GEOSUB3, PATROL, TRACT, FKPHONENUM, COMMENT, OCCU.[FROM], OCCU.[TO], ECSOID_BAK, [END], LATITUDE, LONGITUDE, OCCU.UNIQUEKEY, OCCU.DATE OCCU_DATE, MBINO, PHONE.PHONE, PHONE.DATE PHONE_DATE, COUNTY
FROM
  MNI_OCCU OCCU LEFT JOIN MNI_PHONE PHONE ON PHONE.UNIQUEKEY = OCCU.FKPHONENUM
WHERE OCCU.ECSOID LIKE :MniNo
ORDER BY OCCU_DATE DESC
-- @ TdtmMNI.tblMBI: ordered at creation
SELECT
  *
FROM
  MBI
WHERE
  ECSOBID = :MbiNo
ORDER BY BUSINESS
-- @ TdtmMNI.tblMni_Log: ordered at creation
SELECT
  *
FROM
  MNI_LOG
WHERE
  MNINO LIKE :MniNo
ORDER BY MNINO, DATE DESC, TIME DESC
-- @ TdtmMNI.tblArrPerLookup: arrest persons of a master name, ordered at creation
/* 000048-000001 */
SELECT
  P.ARRESTNO, P.ARRESTTYPE, P.WARSTATUS, P.CODE, P.SHOWCODE, P.ECSOID, P.UNIQUEKEY,
  A.REPORTDATE REPDATE, A.REPOFFNAME REPOFFICER, A.OFFENSENO, A.FINISHED,
  CASE WHEN A.OTTIC = 1 THEN UPPER(CA3.ShortDescription) ELSE UPPER(CA1.ShortDescription) END AS ArrTypeShortLookup,
  CASE WHEN P.ARRESTTYPE NOT IN ('A', 'N') THEN UPPER(CA2.LongDescription) ELSE '' END AS WarStatusLookup
FROM
  vwtv_Arr_Per P WITH (NOLOCK)
  LEFT JOIN Arrest A WITH (NOLOCK) ON A.ARRESTNO = P.ARRESTNO
  LEFT JOIN CfgArrType CA1 WITH (READUNCOMMITTED) ON CA1.ArrestType = P.ARRESTTYPE AND CA1.GroupID = 1
  LEFT JOIN CfgArrType CA2 WITH (READUNCOMMITTED) ON CA2.ArrestType = P.WARSTATUS AND CA2.GroupID = 2
  LEFT JOIN CfgArrType CA3 WITH (READUNCOMMITTED) ON CA3.ArrestType = P.ARRESTTYPE AND CA3.GroupID = 3
WHERE
  P.ECSOID = :MniNo AND
  (1=:CanViewJuvenileInfo OR CFG.dbo.fntv_IsJuvenile2(P.DOB, A.OCCUR_DATE, GetDate(), P.CODE) = 0)
ORDER BY A.REPORTDATE DESC, P.ARRESTNO DESC
-- @ TdtmMNI.dsMbiLookup
SELECT
  BUSINESS, DECALNO, CONTACT, ECSOBID, PHONE1, HOUSENU, QUAD, STREET, HOUSESU, CITY, STATE, ZIP, ZONE, DISTGRID, GEOSUB2, GEOSUB3, UNIQUEKEY
FROM
  MBI
WHERE
  1=1
ORDER BY
  BUSINESS
-- @ TdtmMNI.UpdateMNIWantedFlags: arrest flag
UPDATE MNI SET Arrest = :Flag WHERE ECSOID = :MNINo
-- @ TdtmMNI.UpdateMNIWantedFlags: active-warrant flag
UPDATE MNI SET WarAct = :Flag WHERE ECSOID = :MNINo
-- @ TdtmMNI.UpdateMNIWantedFlags: other-warrant flag
UPDATE MNI SET WarOth = :Flag WHERE ECSOID = :MNINo
-- @ TdtmMNI.AddPhone: with from and to dates
INSERT INTO MNI_PHONE (UniqueKey, MniNo, Phone, PhoneType, PrimaryNumber, [From], [To], [Date]) VALUES ( 'Xk3vT9qLm2Rb7WzN0pYc1A', 'M000123456', '(850) 555-0142', 2, 0, '3/1/2026', '12/31/2026', '12/10/2026')
-- @ TdtmMNI.AddPhone: without dates, quote doubled in the number
INSERT INTO MNI_PHONE (UniqueKey, MniNo, Phone, PhoneType, PrimaryNumber, [From], [To], [Date]) VALUES ( 'Pq8sD4fGh6Jk2Lz0Xc5Vb1', 'M000123456', '555-0199 O''NEIL', 1, 0, NULL, NULL, '12/10/2026')
-- @ AddOffensePerson: person types for an offender added from a victim
SELECT * FROM CfgOffenseReportPersonType (READUNCOMMITTED) WHERE 1 = 1 AND Code = 'S' ORDER BY Enabled DESC, Description
-- @ TfrmOff_Person.FormShow: person types of an offender linked to arrest reports
SELECT * FROM CfgOffenseReportPersonType (READUNCOMMITTED) WHERE 1 = 1 AND Code IN ('S', 'RE') ORDER BY Enabled DESC, Description
-- @ TfrmOff_Person.FormShow: person types of another person linked to arrest reports
SELECT * FROM CfgOffenseReportPersonType (READUNCOMMITTED) WHERE 1 = 1 AND Code NOT IN ('S', 'RE') ORDER BY Enabled DESC, Description
-- @ TfrmOff_Person.FormShow: weapons linked to the person
SELECT A.*
FROM Off_WeaponXref A
WHERE
(Link = 'Hq2WmT7bVx0cKz4Rn8Ls1D')
-- @ TfrmOff_Person.FormShow: relationships of a victim
SELECT
 A.*
FROM
 Off_PerXref A
WHERE
Person1ID = :ID
ORDER BY Person1ID, A.Priority
-- @ TfrmOff_Person.FormShow: relationships of an offender
SELECT
 A.*
FROM
 Off_PerXref A
WHERE
Person2ID = :ID
ORDER BY Person2ID
-- @ TfrmOff_Person.CheckLinkedArrestReports: arrest reports linked to the person
SELECT DISTINCT Arrest.ArrestNo, Arrest.Finished, Arrest.ArrSupApp, Arrest.dbo.fntv_IsServed ('','', Arrest.ArrestNo) AS Served, CfgArrType.LongDescription FROM Arrest.dbo.Arr_Per LEFT JOIN Arrest.dbo.Arrest ON Arr_Per.ArrestReportUniqueFKey = Arrest.UniqueKey LEFT JOIN Arrest.dbo.CfgArrType ON ARREST.ARRESTTYPE = CfgArrType.ArrestType AND CfgArrType.GroupId = 1WHERE Arr_per.UniqueKey <> Arrest.ArrestReportPersonFKey AND Arr_per.OffenseReportPersonUniqueFKey = 'Hq2WmT7bVx0cKz4Rn8Ls1D'
-- @ TfrmOffNar.SupervisorApproval: sptv_ApproveNarrative call
{:RETURN_VALUE = CALL sptv_ApproveNarrative;1(:PerNo, :NarrativeKey, :ErrorMsg)}
-- @ TfrmOff_ChargeWeapons.FormShow: weapons linked to the charge
SELECT A.*
FROM Off_WeaponXref A
WHERE
(Link = 'Cg5Nt1Yp8Wd3Bq6Zr0Mf2K')
-- @ TfrmOFF_VEH.FormShow: employee list ordered by name
SELECT UNIQUEKEY, NAME, CALLNO, UNIT, PERNO, HIDE, LNAME, FNAME, MNAME, AGENCY, TITLE, ISAPPARATUS FROM EMPMAST ORDER BY LNAME, FNAME, MNAME, TITLE
-- @ TfrmOFF_VEH.FormShow: report persons narrowed to the vehicle's person
SELECT A.*
FROM Off_Per A
WHERE
A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey AND (A.UniqueKey = 'Hq2WmT7bVx0cKz4Rn8Ls1D')
ORDER BY A.OFFENSENO, A.CODE
-- @ TfrmOFF_PRP.qryPersonLookup: persons of the report by name
SELECT UniqueKey, UPPER(LTRIM(RTRIM(LTRIM(RTRIM(ISNULL(LNAME, ''))) + ' ' + LTRIM(RTRIM(ISNULL(TITLE, ''))) + ' ' + LTRIM(RTRIM(ISNULL(FNAME, ''))) + ' ' + LTRIM(RTRIM(ISNULL(MNAME, '')))))) AS Name
FROM Off_Per
WHERE OffenseReportUniqueFKey = :OffenseReportUniqueFKey
ORDER BY LNAME, TITLE, FNAME, MNAME
-- @ TfrmOFF_PRP.FormShow: NCIC codes ordered by code (TdtmMastCfg.tblNCICCode)
SELECT * FROM NCICCODE ORDER BY NCICCODE
-- @ TMBIBusinessFinder.Create: master business by number
SELECT UniqueKey, ECSOBID, BUSINESS, FK_BusinessType, Comment, CONTACT, PHONE1, HOUSENU, QUAD, STREET, HOUSESU, CITY, STATE, ZIP, [ZONE], DISTGRID, GEOSUB2, GEOSUB3, LATITUDE, LONGITUDE, COUNTY
FROM dbo.MBI
WHERE ECSOBID = :MBINo
-- @ TOffenseBusinessFinder.Create: report business by key
SELECT MBINO, BUSINESS, CONTACT, PHONE, STREETNUM, STREETDIR, STREET, APTLOT, CITY, STATE, ZIP, GEOAREA, GEOSUB1, GEOSUB2, GEOSUB3, LATITUDE, LONGITUDE, COUNTY
FROM dbo.OFF_BUSINESS
WHERE UniqueKey = :UniqueKey
-- @ TfrmOFF_VEH_PER.ShowPeople: report suspects for the vehicle owner
SELECT A.*
FROM Off_Per A
WHERE
A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey AND (A.CODE = 'S')
ORDER BY A.OFFENSENO, A.CODE
-- @ TfrmOFF_VEH_PER.ShowPeople: report victims for the vehicle owner
SELECT A.*
FROM Off_Per A
WHERE
A.OffenseReportUniqueFKey = :OffenseReportUniqueFKey AND (A.CODE = 'V')
ORDER BY A.OFFENSENO, A.CODE
