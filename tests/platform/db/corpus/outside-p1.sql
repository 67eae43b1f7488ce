-- @ TCICOffenseHelper.CheckCIC
SELECT EnteredInCIC FROM RMS.dbo.fntv_IsItemEnteredInCIC(:ItemKey)
-- @ TCICOffenseHelper.DeleteCIC: (from its description)
DELETE FROM RMS..CIC_Entry WHERE ReportFKey LIKE '0{8qLdYQlDxm4ZHMU9g|tl' AND ItemFKey = '2Ab{|0000000000000000x'
-- @ TCICOffenseHelper.UpdateCICStatus: the report's flag by offense number (qryCICFlag, from its description)
SELECT CICFlag = CASE WHEN
     EXISTS (SELECT * FROM Off_Per T WITH (NOLOCK) CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(T.UniqueKey) F WHERE T.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1)
  OR EXISTS (SELECT * FROM Off_Prp T WITH (NOLOCK) CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(T.UniqueKey) F WHERE T.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1)
  OR EXISTS (SELECT * FROM Off_Veh T WITH (NOLOCK) CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(T.UniqueKey) F WHERE T.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1)
  OR EXISTS (SELECT * FROM Off_Vessels T WITH (NOLOCK) CROSS APPLY RMS.dbo.fntv_IsItemEnteredInCIC(T.UniqueKey) F WHERE T.OffenseNo = :OffenseNo AND F.EnteredInCIC = 1)
  THEN 'Y' ELSE 'N' END
-- @ TCICOffenseHelper.UpdateCICStatus: store the flag
update Offense set EnteredInCIC = :EnteredInCIC where UniqueKey = :UniqueKey
-- @ AgencyUsesUltraUcr: the agency's mapping to the state system (from its description)
SELECT COUNT(*) FROM CFG..CfgAgencyUCRSystemMap WHERE FK_Agency = :AgencyKey AND FK_UCRSystem = :SystemKey
-- @ AgencyUsesUltraUcr: the agency's NIBRS switch (from its description)
SELECT UseNIBRS FROM CFG..CFGAGNCY WHERE UNIQUEKEY = :AgencyKey
