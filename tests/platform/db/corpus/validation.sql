-- @ ValidateDataSetRules: clearing rules of the table
SELECT *
FROM vwtv_ValidationRules
WHERE (TableName = 'OFF_PER') AND (RuleType = 4)
ORDER BY TableName, ActionType, IfFieldName
-- @ ValidateDataSetRules: reporting rules of the table
SELECT *
FROM vwtv_ValidationRules
WHERE (TableName = 'OFFENSE') AND ( (RuleType = 0) OR (RuleType = 1) OR (RuleType = 2) OR (RuleType = 6) OR (RuleType = 8) )
ORDER BY TableName, ActionType, IfFieldName
-- @ CheckDependentDataRule: dependent-data rows of a rule
SELECT *
FROM CfgValidationRulesDepData
WHERE UniqueFKey = 'Vr4Kd9Xp2Lm7Qz1Tb6Nc3W'
ORDER BY GroupName, GroupMember
-- @ RunRuleStatement: type-8 rule that always passes
SELECT :Result = 1
-- @ RunRuleStatement: type-8 rule, report needs a victim
SELECT :Result = CASE WHEN EXISTS (SELECT 1 FROM Offense.dbo.Off_Per WHERE OffenseReportUniqueFKey = :UniqueKey AND CODE = 'V') THEN 1 ELSE 0 END
-- @ RunRuleStatement: type-8 rule, charge counts of the report
SELECT :Result = CASE WHEN ISNULL(MIN(A.COUNTS), 1) > 0 THEN 1 ELSE 0 END FROM Offense.dbo.Off_Afss A WITH (NOLOCK) INNER JOIN Offense.dbo.Offense O WITH (NOLOCK) ON O.OFFENSENO = A.OFFENSENO WHERE O.UniqueKey = :UniqueKey
-- @ GeoValidateAddress: address range search, odd number with direction
SELECT * FROM CADGEO WHERE STREET LIKE 'MAIN%' AND (ODD_EVEN = 'O' OR ODD_EVEN = 'A') AND RANGE_FROM <= 123 AND RANGE_TO >= 123 AND DIRECTION = 'N '
-- @ GeoValidateAddress: address range search, even number
SELECT * FROM CADGEO WHERE STREET LIKE 'OAK RIDGE%' AND (ODD_EVEN = 'E' OR ODD_EVEN = 'A') AND RANGE_FROM <= 4410 AND RANGE_TO >= 4410
-- @ GeoValidateAddress: intersection search, first pass
SELECT * FROM CADGEO WHERE (LEFT(CROSS1,3) = 'MAI'  OR LEFT(CROSS2,3) = 'MAI') AND (LEFT(STREET, 3) = 'ELM') ORDER BY STREET, CROSS1, CROSS2
-- @ GeoValidateAddress: intersection search, second pass
SELECT * FROM CADGEO WHERE (LEFT(CROSS1,3) = 'ELM'  OR LEFT(CROSS2,3) = 'ELM') AND (LEFT(STREET, 3) = 'MAI') ORDER BY STREET, CROSS1, CROSS2
-- @ GeoValidateAddress: place by quick key
SELECT * FROM CADGEO WHERE QK_PLACE = 'CITYHALL'
-- @ GeoValidateAddress: place by name
SELECT * FROM CADGEO WHERE PLACENAME LIKE 'COUNTY COURTHOUSE%' ORDER BY STREET
-- @ GeoValidateAddress: place name with a quote
SELECT * FROM CADGEO WHERE PLACENAME LIKE 'O''LEARY''S PUB%' ORDER BY STREET
