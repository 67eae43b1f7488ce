-- @ TdtmAttachments.qryAttachmentList: case attachments
SELECT Description, FileName, DateAdded, Comments,
  CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) AS Size,
  CASE
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1024 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0))), LEN(CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)))) + 1, 15) + ' bytes'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1048576 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0))) + 1, 15) + ' KB'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1073741824 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0))) + 1, 15) + ' MB'
    ELSE LEFT(CONVERT(varchar(30), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1073741824.0)), 15) + ' GB'
  END AS SizeDisplay,
  AddedByFKey, UniqueKey
FROM CaseAttachments (readuncommitted)
WHERE  1 = 1 AND AttachedToFKey = 'SO2600001234'
ORDER BY FileName
-- @ TdtmAttachments.qryAttachmentList: sorted by file name at creation (grid sorter)
SELECT Description, FileName, DateAdded, Comments,
  CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) AS Size,
  CASE
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1024 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0))), LEN(CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)))) + 1, 15) + ' bytes'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1048576 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0))) + 1, 15) + ' KB'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1073741824 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0))) + 1, 15) + ' MB'
    ELSE LEFT(CONVERT(varchar(30), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1073741824.0)), 15) + ' GB'
  END AS SizeDisplay,
  AddedByFKey, UniqueKey
FROM CaseAttachments (readuncommitted)
WHERE  1 = 1 AND AttachedToFKey = 'SO2600001234'
ORDER BY FILENAME,DATEADDED,UNIQUEKEY
-- @ TdtmAttachments.qryAttachmentList: sorted by comments, descending (grid sorter)
SELECT Description, FileName, DateAdded, Comments,
  CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) AS Size,
  CASE
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1024 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0))), LEN(CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)))) + 1, 15) + ' bytes'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1048576 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0))) + 1, 15) + ' KB'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1073741824 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0))) + 1, 15) + ' MB'
    ELSE LEFT(CONVERT(varchar(30), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1073741824.0)), 15) + ' GB'
  END AS SizeDisplay,
  AddedByFKey, UniqueKey
FROM CaseAttachments (readuncommitted)
WHERE  1 = 1 AND AttachedToFKey = 'SO2600001234'
ORDER BY CAST(COMMENTS AS VARCHAR(50)) DESC,FILENAME DESC,DATEADDED DESC,UNIQUEKEY DESC
-- @ TdtmAttachments.qryAttachmentList: sorted by size (grid sorter)
SELECT Description, FileName, DateAdded, Comments,
  CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) AS Size,
  CASE
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1024 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0))), LEN(CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)))) + 1, 15) + ' bytes'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1048576 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0))) + 1, 15) + ' KB'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1073741824 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0))) + 1, 15) + ' MB'
    ELSE LEFT(CONVERT(varchar(30), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1073741824.0)), 15) + ' GB'
  END AS SizeDisplay,
  AddedByFKey, UniqueKey
FROM CaseAttachments (readuncommitted)
WHERE  1 = 1 AND AttachedToFKey = 'SO2600001234'
ORDER BY SIZEDISPLAY,FILENAME,DATEADDED,UNIQUEKEY
-- @ TdtmAttachments.qryAttachmentList: sorted by date added, descending (grid sorter)
SELECT Description, FileName, DateAdded, Comments,
  CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) AS Size,
  CASE
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1024 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0))), LEN(CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)))) + 1, 15) + ' bytes'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1048576 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0))) + 1, 15) + ' KB'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1073741824 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0))) + 1, 15) + ' MB'
    ELSE LEFT(CONVERT(varchar(30), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1073741824.0)), 15) + ' GB'
  END AS SizeDisplay,
  AddedByFKey, UniqueKey
FROM CaseAttachments (readuncommitted)
WHERE  1 = 1 AND AttachedToFKey = 'SO2600001234'
ORDER BY DATEADDED DESC,FILENAME DESC,UNIQUEKEY DESC
-- @ TdtmAttachments.qryAttachmentList: subject-resistance attachments
SELECT Description, FileName, DateAdded, Comments,
  CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) AS Size,
  CASE
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1024 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0))), LEN(CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)))) + 1, 15) + ' bytes'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1048576 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0))) + 1, 15) + ' KB'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1073741824 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0))) + 1, 15) + ' MB'
    ELSE LEFT(CONVERT(varchar(30), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1073741824.0)), 15) + ' GB'
  END AS SizeDisplay,
  AddedByFKey, UniqueKey
FROM SRR_Attachments (readuncommitted)
WHERE  1 = 1 AND AttachedToFKey = 'Tm4Hs8Wq1Zc6Lp3Vb9Nd2R' AND OffenseReportUniqueFKey = 'Hq2WmT7bVx0cKz4Rn8Ls1D' AND OffenseReportPersonUniqueFKey = 'Cg5Nt1Yp8Wd3Bq6Zr0Mf2K'
ORDER BY FileName
-- @ TdtmAttachments.qryAttachmentList: case export, quote doubled in the case number
SELECT Description, FileName, DateAdded, Comments,
  CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) AS Size,
  CASE
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1024 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0))), LEN(CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)))) + 1, 15) + ' bytes'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1048576 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0))) + 1, 15) + ' KB'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1073741824 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0))) + 1, 15) + ' MB'
    ELSE LEFT(CONVERT(varchar(30), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1073741824.0)), 15) + ' GB'
  END AS SizeDisplay,
  AddedByFKey, UniqueKey
FROM Offense..CaseAttachments (readuncommitted)
WHERE  1 = 1 AND AttachedToFKey = 'SO26''0001234'
ORDER BY FileName
-- @ TdtmAttachments.qryAttachmentList: case export, subject-resistance report
SELECT Description, FileName, DateAdded, Comments,
  CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) AS Size,
  CASE
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1024 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0))), LEN(CONVERT(varchar(20), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)))) + 1, 15) + ' bytes'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1048576 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1024.0))) + 1, 15) + ' KB'
    WHEN CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) < 1073741824 THEN SUBSTRING('               ' + CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0)), LEN(CONVERT(varchar(20), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1048576.0))) + 1, 15) + ' MB'
    ELSE LEFT(CONVERT(varchar(30), CONVERT(decimal(18, 2), CONVERT(bigint, ISNULL(DATALENGTH(Attachment), 0)) / 1073741824.0)), 15) + ' GB'
  END AS SizeDisplay,
  AddedByFKey, UniqueKey
FROM RMS..SRR_Attachments (readuncommitted)
WHERE  1 = 1 AND AttachedToFKey = 'Tm4Hs8Wq1Zc6Lp3Vb9Nd2R'
ORDER BY FileName
-- @ TdtmAttachments.qryOneAttachment
SELECT * FROM CaseAttachments WHERE UniqueKey = :UniqueKey
-- @ TdtmAttachments.qryOneAttachment: subject-resistance attachments
SELECT * FROM SRR_Attachments WHERE UniqueKey = :UniqueKey
-- @ TdtmAttachments.IsVarbinaryField: type of the attachment column
SELECT c.user_type_id 'TypeId' FROM sys.columns c INNER JOIN sys.types t ON c.user_type_id = t.user_type_id WHERE c.object_id = OBJECT_ID('CaseAttachments') and c.Name = 'Attachment' 
-- @ TdtmAttachments.IsVarbinaryField: database-qualified table
SELECT c.user_type_id 'TypeId' FROM sys.columns c INNER JOIN sys.types t ON c.user_type_id = t.user_type_id WHERE c.object_id = OBJECT_ID('RMS..SRR_Attachments') and c.Name = 'Attachment' 
-- @ TdtmAttachments.LoadAttachmentFromFile: placeholder before the first block
Update CaseAttachments Set Attachment = 42 where UniqueKey = :uniqueKey
-- @ TdtmAttachments.LoadAttachmentFromFile: write one block
Update CaseAttachments Set Attachment .Write(:Value,:Offset, :Size) Where UniqueKey = :uniqueKey
-- @ TdtmAttachments.LoadAttachmentFromFile: write one block, subject-resistance attachments
Update SRR_Attachments Set Attachment .Write(:Value,:Offset, :Size) Where UniqueKey = :uniqueKey
-- @ TdtmAttachments.SaveAttachmentToFile: stored length
SELECT ISNULL(DATALENGTH(Attachment), 0) FROM CaseAttachments WHERE UniqueKey = :UniqueKey
-- @ TdtmAttachments.SaveAttachmentToFile: read one chunk
SELECT AttachmentChunk = SUBSTRING(CONVERT(varbinary(max), Attachment), :Offset, :Count) FROM CaseAttachments WHERE UniqueKey = :UniqueKey
-- @ TdtmAttachments.SaveAttachmentToFile: stored length, case export
SELECT ISNULL(DATALENGTH(Attachment), 0) FROM Offense..CaseAttachments WHERE UniqueKey = :UniqueKey
-- @ TdtmAttachments.SaveAttachmentToFile: read one chunk, case export
SELECT AttachmentChunk = SUBSTRING(CONVERT(varbinary(max), Attachment), :Offset, :Count) FROM RMS..SRR_Attachments WHERE UniqueKey = :UniqueKey
-- @ TdtmAttachments.SaveAttachmentsToFolder: rows to save
SELECT UniqueKey, FileName FROM CaseAttachments (readuncommitted) WHERE UniqueKey IN ('Tm4Hs8Wq1Zc6Lp3Vb9Nd2R', 'Gk7Fy2Xr5Qa0Jw8Es3Ut6M') ORDER BY FileName, DateAdded, UniqueKey
-- @ TdtmAttachments.SaveAttachmentsToFolder: one row
SELECT UniqueKey, FileName FROM SRR_Attachments (readuncommitted) WHERE UniqueKey IN ('Tm4Hs8Wq1Zc6Lp3Vb9Nd2R') ORDER BY FileName, DateAdded, UniqueKey
-- @ TdtmAttachments.OpenAttachment: web-address text
SELECT Attachment FROM CaseAttachments WHERE UniqueKey = :UniqueKey
-- @ TTvIPCameraSettings.GetCameras: agency of the user
SELECT TOP 1 UniqueKey FROM Cfg..CfgAgncy WHERE Org_Abbrev = 'SCSO'
-- @ TTvIPCameraSettings.GetCameras: primary agency
SELECT UniqueKey FROM Cfg..CfgAgncy WHERE [Primary] = 1
-- @ TTvIPCameraSettings.GetCameras: cameras of the agency
SELECT CameraName, CameraURL, UserName, [Password], RotationAngle FROM Cfg..CfgIPCamera WHERE AgencyFKey = 'Ag3Yb7Kc1Ld5Me9Nf2Og6P'
-- @ TTvIPCameraSettings.UpdateRotationAngle
UPDATE Cfg..CfgIPCamera SET RotationAngle = :NewAngle WHERE CameraName = :CameraName AND AgencyFKey = :AgencyFKey
-- @ TTvIPCameraSettings.CommitChanges: added camera
INSERT INTO Cfg..CfgIPCamera ([CameraName], [CameraURL], [UserName], [Password], [AgencyFKey], [UniqueKey]) VALUES (:CameraName, :URL, :UserName, :Password, :AgencyFKey, :GetUniqueID)
-- @ TTvIPCameraSettings.CommitChanges: deleted camera
DELETE FROM Cfg..CfgIPCamera WHERE CameraName = :CameraName AND AgencyFKey = :AgencyFKey
-- @ TTvIPCameraSettings.CommitChanges: updated camera
UPDATE Cfg..CfgIPCamera SET [CameraURL] = :URL, UserName = :UserName, [Password] = :Password WHERE CameraName = :CameraName AND AgencyFKey = :AgencyFKey
