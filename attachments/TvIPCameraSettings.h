#pragma once

#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// One IP camera of the agency as the configuration dialog holds it, with the
// marks of what is still to be written.
class TTvIPCameraInfo {
public:
    QString CameraName;
    QString CameraURL;
    QString UserName;
    QString Password;  // stored as entered: the camera needs it back
    int RotationAngle = 0;
    bool IsDeleted = false;
    bool IsAdded = false;
    bool IsUpdated = false;
};

// The agency's IP cameras (table CfgIPCamera of CFG) for the logged-in user:
// read whole, changed in memory with marks, written by CommitChanges in one
// transaction; only the rotation is written at once. Cameras named like an
// attached camera are kept off the list until that camera goes.
class TTvIPCameraSettings : public QObject {
    Q_OBJECT

public:
    // Makes the access data module when there is none yet, takes its user
    // and reads the cameras. Database errors propagate.
    explicit TTvIPCameraSettings(QObject* owner = nullptr);

    void GetCameras();
    // Exact names, letter case counting; -1 when there is no such camera.
    int GetIndexByName(const QString& CameraName) const;
    // Empty, or 0, for an index out of range.
    QString GetURL(int Index) const;
    QString GetUserName(int Index) const;
    QString GetPassword(int Index) const;
    int GetRotationAngle(int Index) const;
    // Stores a known camera's new angle in the list and in its row at once.
    void UpdateRotationAngle(const QString& CameraName, int NewAngle);

    void AddCameraAndMark(const QString& Name);
    // A camera added since the last reading goes from the list at once;
    // another is marked deleted.
    void DeleteCameraAndMark(const QString& Name);
    void UpdateCameraInfo(const QString& Name, const QString& URL, const QString& UserName,
                          const QString& Password);
    // The added, deleted and updated cameras, in that order, in one
    // transaction on the CFG connection; on an error nothing is written, the
    // marks stay and the error propagates.
    void CommitChanges();

    // The first camera named like an attached device (lines of names, letter
    // case ignored) goes on the ignore list and off the list, and an
    // exception says so.
    void CheckCameraConflict(const QString& VideoDevices);
    void RemoveIgnoredCamera(const QString& Name);
    const QStringList& IgnoreCameras() const { return FIgnoreCameras; }
    // Whether value is one of the lines of str, letter case ignored.
    static bool TokenInDelimString(const QString& str, const QString& value);

    const QList<TTvIPCameraInfo>& CameraSettings() const { return FCameraSettings; }
    int CameraCount() const { return static_cast<int>(FCameraSettings.size()); }
    // The names of the cameras not marked deleted, each followed by a line break.
    QString CameraString() const;
    const QString& UserName() const { return FUserName; }

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbCFG;

private:
    const TTvIPCameraInfo* Camera(int Index) const;
    TTvIPCameraInfo* Find(const QString& Name);
    QString AgencyKey();

    QList<TTvIPCameraInfo> FCameraSettings;
    QStringList FIgnoreCameras;
    QString FUserName;
    QString FAgencyKey;
};
