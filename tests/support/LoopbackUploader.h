#pragma once

#include "outside/Uploader.h"
#include "site/UltraUploader.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TestSite.h"

namespace test {

// The state crime-statistics uploader on 127.0.0.1 with a site pointed at
// it: its address and the agency's credentials in the shared settings, the
// uploader's interface registered as the program registers it.
class LoopbackUploader {
public:
    explicit LoopbackUploader(const TestSite& site, const QString& password)
        : site_(site), uploader(server) {
        RegisterUploaderSoap();
        SetSetting("WebServiceURL", uploader.Address());
        SetSetting("WebServiceUsername", QStringLiteral("agency1"));
        SetSetting("WebServicePassword", password);
    }

    // Replaces one shared setting of the submission's group.
    void SetSetting(const char* id, const QString& value) {
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("DELETE FROM SharedINI WHERE VariableGroup = "
                                     "'RMS_AlabamaUltraUcr' AND VariableId = :Id"),
                      {{QStringLiteral("Id"), QLatin1String(id)}});
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, "
                                     "VariableId, VariableValue) VALUES (:Key, "
                                     "'RMS_AlabamaUltraUcr', :Id, :Value)"),
                      {{QStringLiteral("Key"), QLatin1String(id).left(22)},
                       {QStringLiteral("Id"), QLatin1String(id)},
                       {QStringLiteral("Value"), value}});
    }

private:
    const TestSite& site_;

public:
    HttpServer server;
    site::UltraUploader uploader;
};

}  // namespace test
