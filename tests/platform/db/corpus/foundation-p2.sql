-- @ HasOffenseAccess: restricted-report check
SELECT Offense.dbo.fntv_PersonHasOffenseAccess (:OffenseNo, :PerNo) AS HasAccess
-- @ LockRowsWhere: rows of a case to lock
SELECT UniqueKey FROM CaseInvTasks WHERE CaseNumber = 'SO2600001234'
-- @ DeleteRecords: rows of a case
DELETE FROM CaseInvTasks WHERE CaseNumber = 'SO2600001234'
-- @ DeleteRecordsForProgram: one row by key
DELETE FROM Off_Vessels WHERE UniqueKey = 'Vs2Wt6Yu0Av4Cw8Ex1Gy5H'
-- @ WriteTransLog: closed log dataset opened empty
SELECT TOP 0 * FROM SRR_Log WHERE 1 = 2
