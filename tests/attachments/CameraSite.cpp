/*
 * Sets up a logged-in user and workstation for the camera tests and gives access to the camera and
 * video settings in the CFG database. The constructor changes process-wide state, the workstation
 * name and the global dtmAccess, and the destructor puts it back, so two of these objects must not
 * live at once. Tests add rows with AddCamera and read the results back as text lines.
 */
#include "tests/attachments/CameraSite.h"

#include "foundation/utTransLog.h"
#include "platform/os/System.h"

namespace test {

CameraSite::CameraSite()
    : program_(site_.Root() + QStringLiteral("/Tervala.App/offense")),
      access_(std::make_unique<TdtmAccess>()) {
    os::SetStandInNames({}, QStringLiteral("WS01"));
    // The global only borrows the object; access_ stays its owner.
    dtmAccess = access_.get();
    access_->SetUserName(TestSite::UserName, true);
}

CameraSite::~CameraSite() {
    // Members are destroyed after this body, so the global is cleared while the object it points
    // to still exists.
    dtmAccess = nullptr;
    os::SetStandInNames({}, {});
}

QString CameraSite::AgencyKey() const {
    return site_
        .Value(QStringLiteral("CFG"),
               QStringLiteral("SELECT UNIQUEKEY FROM CFGAGNCY WHERE [PRIMARY] = 1"))
        .toString();
}

// An empty agencyKey stands for the primary agency; pass another key to get a camera that belongs
// elsewhere. Each call makes a new key, so equal names give separate rows.
void CameraSite::AddCamera(const QString& name, const QString& url, const QString& user,
                           const QString& password, int angle, const QString& agencyKey) {
    site_.Execute(QStringLiteral("CFG"),
                  QStringLiteral("INSERT INTO CfgIPCamera (UniqueKey, AgencyFKey, CameraName, "
                                 "CameraURL, UserName, Password, RotationAngle) VALUES (:Key, "
                                 ":Agency, :Name, :Url, :User, :Password, :Angle)"),
                  {{QStringLiteral("Key"), CreateUniqueKey()},
                   {QStringLiteral("Agency"), agencyKey.isEmpty() ? AgencyKey() : agencyKey},
                   {QStringLiteral("Name"), name},
                   {QStringLiteral("Url"), url},
                   {QStringLiteral("User"), user},
                   {QStringLiteral("Password"), password},
                   {QStringLiteral("Angle"), angle}});
}

QStringList CameraSite::Cameras() const {
    return site_.Rows(QStringLiteral("CFG"),
                      QStringLiteral("SELECT CameraName, CameraURL, UserName, Password, "
                                     "RotationAngle, AgencyFKey FROM CfgIPCamera ORDER BY "
                                     "CameraName"));
}

QStringList CameraSite::VideoSettings() const {
    const QStringList rows = site_.Rows(
        QStringLiteral("CFG"), QStringLiteral("SELECT VariableId, VariableValue FROM SharedINI "
                                              "WHERE VariableGroup = 'VideoCapture' ORDER BY "
                                              "VariableId"));
    QStringList settings;
    for (const QString& row : rows)
        settings << QString(row).replace(u'|', u'=');
    return settings;
}

}  // namespace test
