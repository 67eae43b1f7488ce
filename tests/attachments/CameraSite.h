#pragma once

#include "foundation/dmAccess.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSite.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace test {

// A site where the test user is logged in at the workstation "WS01", with
// the agency's IP cameras in CfgIPCamera.
class CameraSite {
public:
    CameraSite();
    ~CameraSite();

    // The primary agency's key.
    QString AgencyKey() const;
    void AddCamera(const QString& name, const QString& url, const QString& user = {},
                   const QString& password = {}, int angle = 0, const QString& agencyKey = {});
    // Every camera row as "name|url|user|password|angle|agency", by name.
    QStringList Cameras() const;
    // The shared settings of the group "VideoCapture" as "id=value", by id.
    QStringList VideoSettings() const;

    TestSite& Site() { return site_; }
    ScriptedDialogs& Dialogs() { return dialogs_; }

private:
    TestSite site_;
    ScopedProgramFile program_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<TdtmAccess> access_;
};

}  // namespace test
