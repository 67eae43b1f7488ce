/*
 * Keeps one agency's camera rows in a list in memory and writes the edits back to
 * Cfg..CfgIPCamera. The constructor fixes the user and reads the list; adding, deleting and
 * updating change entries and set marks, which CommitChanges turns into INSERT, DELETE and UPDATE
 * statements. The camera name is the identity throughout: edits find their entry by it, and the
 * statements that change or delete a row address it by name and agency key. FIgnoreCameras works
 * at reading time, when GetCameras skips the names on it.
 */
#include "attachments/TvIPCameraSettings.h"

#include "foundation/dmAccess.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"

#include "platform/core/Exceptions.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>

// The order matters: the connection is configured and the user name taken before GetCameras, which
// needs both to find the agency key.
TTvIPCameraSettings::TTvIPCameraSettings(QObject* owner) : QObject(owner) {
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    dbCFG.setObjectName(QStringLiteral("dbCFG"));
    dbCFG.SetTvConfigInfo(&TvConfigInfo);
    dbCFG.SetProgramName(QStringLiteral("CFG"));
    // The application object owns the module, so it outlives this settings object and can be
    // shared with other users of dtmAccess.
    if (!dtmAccess) dtmAccess = new TdtmAccess(QCoreApplication::instance());
    FUserName = dtmAccess->UserName();
    GetCameras();
}

// The key is looked up on first use and kept. An empty result is not kept as an answer, so the
// next call asks again.
QString TTvIPCameraSettings::AgencyKey() {
    if (FAgencyKey.isEmpty()) {
        const QString abbreviation = dtmAccess->GetUserPrimaryAgency(FUserName);
        FAgencyKey = DBSelectValue(dbCFG,
                                   QStringLiteral("SELECT TOP 1 UniqueKey FROM Cfg..CfgAgncy "
                                                  "WHERE Org_Abbrev = :Org_Abbrev"),
                                   {abbreviation})
                         .toString();
        // When the user's agency abbreviation yields no key, the agency flagged as primary stands
        // in.
        if (FAgencyKey.isEmpty())
            FAgencyKey = DBSelectValue(dbCFG,
                                       QStringLiteral("SELECT UniqueKey FROM Cfg..CfgAgncy "
                                                      "WHERE [Primary] = 1"),
                                       {})
                             .toString();
    }
    return FAgencyKey;
}

void TTvIPCameraSettings::GetCameras() {
    const auto rows = dbCFG.Connection().Query(
        QStringLiteral("SELECT CameraName, CameraURL, UserName, [Password], RotationAngle FROM "
                       "Cfg..CfgIPCamera WHERE AgencyFKey = :AgencyFKey"),
        {{QStringLiteral("AgencyFKey"), AgencyKey()}});
    // The new list is built aside and assigned at the end, so an exception while reading leaves
    // the previous list whole.
    QList<TTvIPCameraInfo> cameras;
    for (qsizetype row = 0; row < rows->RowCount(); ++row) {
        TTvIPCameraInfo camera;
        camera.CameraName = rows->Value(row, 0).toString();
        // An exact comparison is enough, because CheckCameraConflict puts the camera's own name on
        // the ignore list.
        if (FIgnoreCameras.contains(camera.CameraName)) continue;
        camera.CameraURL = rows->Value(row, 1).toString();
        camera.UserName = rows->Value(row, 2).toString();
        camera.Password = rows->Value(row, 3).toString();
        camera.RotationAngle = rows->Value(row, 4).toInt();
        cameras.append(camera);
    }
    // Replacing the list also drops the marks and any edits that were not committed.
    FCameraSettings = cameras;
}

// Gives null outside 0 to size - 1, which the index getters turn into an empty string or 0. The
// pointer goes stale once the list changes.
const TTvIPCameraInfo* TTvIPCameraSettings::Camera(int Index) const {
    return Index >= 0 && Index < FCameraSettings.size() ? &FCameraSettings[Index] : nullptr;
}

// The pointer leads into the list itself, so use it before anything is appended or removed.
TTvIPCameraInfo* TTvIPCameraSettings::Find(const QString& Name) {
    const int index = GetIndexByName(Name);
    return index < 0 ? nullptr : &FCameraSettings[index];
}

// The first match wins, and entries marked deleted are still found.
int TTvIPCameraSettings::GetIndexByName(const QString& CameraName) const {
    for (int i = 0; i < FCameraSettings.size(); ++i)
        if (FCameraSettings[i].CameraName == CameraName) return i;
    return -1;
}

QString TTvIPCameraSettings::GetURL(int Index) const {
    const TTvIPCameraInfo* camera = Camera(Index);
    return camera ? camera->CameraURL : QString();
}

QString TTvIPCameraSettings::GetUserName(int Index) const {
    const TTvIPCameraInfo* camera = Camera(Index);
    return camera ? camera->UserName : QString();
}

QString TTvIPCameraSettings::GetPassword(int Index) const {
    const TTvIPCameraInfo* camera = Camera(Index);
    return camera ? camera->Password : QString();
}

int TTvIPCameraSettings::GetRotationAngle(int Index) const {
    const TTvIPCameraInfo* camera = Camera(Index);
    return camera ? camera->RotationAngle : 0;
}

// An unknown camera or an unchanged angle causes no database access. No mark is set, because the
// UPDATE in CommitChanges does not carry the angle.
void TTvIPCameraSettings::UpdateRotationAngle(const QString& CameraName, int NewAngle) {
    TTvIPCameraInfo* camera = Find(CameraName);
    if (!camera || camera->RotationAngle == NewAngle) return;
    camera->RotationAngle = NewAngle;
    dbCFG.Connection().Execute(
        QStringLiteral("UPDATE Cfg..CfgIPCamera SET RotationAngle = :NewAngle WHERE CameraName = "
                       ":CameraName AND AgencyFKey = :AgencyFKey"),
        {{QStringLiteral("NewAngle"), NewAngle},
         {QStringLiteral("CameraName"), CameraName},
         {QStringLiteral("AgencyFKey"), AgencyKey()}});
}

// The entry starts with its name alone; UpdateCameraInfo then finds it by that name and fills in
// the rest.
void TTvIPCameraSettings::AddCameraAndMark(const QString& Name) {
    TTvIPCameraInfo camera;
    camera.CameraName = Name;
    camera.IsAdded = true;
    FCameraSettings.append(camera);
}

void TTvIPCameraSettings::DeleteCameraAndMark(const QString& Name) {
    const int index = GetIndexByName(Name);
    if (index < 0) return;
    // An added camera has no row yet, so dropping the entry is enough. One that was read must stay
    // in the list for CommitChanges to know which row to delete.
    if (FCameraSettings[index].IsAdded)
        FCameraSettings.removeAt(index);
    else
        FCameraSettings[index].IsDeleted = true;
}

void TTvIPCameraSettings::UpdateCameraInfo(const QString& Name, const QString& URL,
                                           const QString& UserName, const QString& Password) {
    TTvIPCameraInfo* camera = Find(Name);
    if (!camera) return;
    camera->CameraURL = URL;
    camera->UserName = UserName;
    camera->Password = Password;
    camera->IsUpdated = true;
}

void TTvIPCameraSettings::CommitChanges() {
    db::Connection& connection = dbCFG.Connection();
    // Fetched before the transaction starts, so the agency look-up is not part of it.
    const QString agency = AgencyKey();
    const auto key = [&agency](const TTvIPCameraInfo& camera) {
        return db::Parameters{{QStringLiteral("CameraName"), camera.CameraName},
                              {QStringLiteral("AgencyFKey"), agency}};
    };
    // Extends the row's key with the editable values, so one parameter set serves both the INSERT
    // and the UPDATE.
    const auto values = [&key](const TTvIPCameraInfo& camera) {
        db::Parameters parameters = key(camera);
        parameters.Set(QStringLiteral("URL"), camera.CameraURL);
        parameters.Set(QStringLiteral("UserName"), camera.UserName);
        parameters.Set(QStringLiteral("Password"), camera.Password);
        return parameters;
    };
    connection.StartTransaction();
    try {
        // A camera added and then filled in carries both marks: it is inserted here and updated
        // below with the same values.
        for (const TTvIPCameraInfo& camera : FCameraSettings) {
            if (!camera.IsAdded) continue;
            db::Parameters parameters = values(camera);
            parameters.Set(QStringLiteral("GetUniqueID"), CreateUniqueKey());
            connection.Execute(
                QStringLiteral("INSERT INTO Cfg..CfgIPCamera ([CameraName], [CameraURL], "
                               "[UserName], [Password], [AgencyFKey], [UniqueKey]) VALUES "
                               "(:CameraName, :URL, :UserName, :Password, :AgencyFKey, "
                               ":GetUniqueID)"),
                parameters);
        }
        // Deleting before updating means that a camera with both marks loses its row first, and
        // its UPDATE then matches nothing.
        for (const TTvIPCameraInfo& camera : FCameraSettings)
            if (camera.IsDeleted)
                connection.Execute(QStringLiteral("DELETE FROM Cfg..CfgIPCamera WHERE CameraName "
                                                  "= :CameraName AND AgencyFKey = :AgencyFKey"),
                                   key(camera));
        for (const TTvIPCameraInfo& camera : FCameraSettings)
            if (camera.IsUpdated)
                connection.Execute(
                    QStringLiteral("UPDATE Cfg..CfgIPCamera SET [CameraURL] = :URL, UserName = "
                                   ":UserName, [Password] = :Password WHERE CameraName = "
                                   ":CameraName AND AgencyFKey = :AgencyFKey"),
                    values(camera));
        connection.Commit();
    } catch (...) {
        // The failure may already have ended the transaction, so its state is checked before
        // rolling back.
        if (connection.InTransaction()) connection.Rollback();
        throw;
    }
}

void TTvIPCameraSettings::CheckCameraConflict(const QString& VideoDevices) {
    for (int i = 0; i < FCameraSettings.size(); ++i) {
        // A copy, because the entry is removed before the message is built from the name.
        const QString name = FCameraSettings[i].CameraName;
        if (!TokenInDelimString(VideoDevices, name)) continue;
        FIgnoreCameras.append(name);
        FCameraSettings.removeAt(i);
        // Leaving the loop here makes the removal harmless to the index. Each call reports one
        // conflict, so several conflicts take several calls.
        throw Exception(
            QStringLiteral("A name conflict has been found between a camera connected to the "
                           "computer and an IP Camera named [%1]. Please rename the IP Camera to "
                           "make it available for use.")
                .arg(name));
    }
}

// The camera does not return to the list here; the next GetCameras reads it again.
void TTvIPCameraSettings::RemoveIgnoredCamera(const QString& Name) {
    FIgnoreCameras.removeAll(Name);
}

bool TTvIPCameraSettings::TokenInDelimString(const QString& str, const QString& value) {
    // Trimming also removes the carriage return of a Windows line end: "USB Cam\r\nDoor" gives
    // "USB Cam" and "Door", and "door" matches the second. The value itself is not trimmed.
    for (const QString& line : str.split(u'\n'))
        if (line.trimmed().compare(value, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString TTvIPCameraSettings::CameraString() const {
    QString names;
    for (const TTvIPCameraInfo& camera : FCameraSettings)
        if (!camera.IsDeleted) names += camera.CameraName + u'\n';
    return names;
}
