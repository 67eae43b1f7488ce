#pragma once

#include <QString>
#include <memory>
#include <vector>

namespace server {
class SiteFolder;
}
namespace test {
class HttpServer;
}

namespace site {

// The state crime-statistics uploader on a loopback server's port (beside
// the center's services), so that the demo and the tests submit without
// leaving the machine. "/uploader.asmx" answers UploadXMLReport and serves
// its WSDL at "?wsdl". The demo's answer to a report's XML is
// "<SubmissionID>, OK, Report accepted", or "<SubmissionID>, ERROR,
// Administrative segment: the incident date is missing." when a report it
// adds has no incident date.
class UltraUploader {
public:
    explicit UltraUploader(test::HttpServer& server);
    ~UltraUploader();
    UltraUploader(const UltraUploader&) = delete;
    UltraUploader& operator=(const UltraUploader&) = delete;

    QString Address() const;

    // How UploadXMLReport answers from now on: the answer (empty: the
    // demo's) under an HTTP status, no strings at all, HTTP 500 with a fault,
    // after a delay, or a close without an answer.
    struct Behaviour {
        QString answer = {};
        int status = 200;
        bool emptyArray = false;
        QString fault = {};
        int delayMs = 0;
        bool hangup = false;
    };
    void Script(Behaviour behaviour);

    // What each UploadXMLReport brought, in order.
    struct Upload {
        QString xml;
        QString uid;
        QString pwd;
    };
    const std::vector<Upload>& Uploads() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Points the site's state submission at the uploader: the shared setting
// RMS_AlabamaUltraUcr/WebServiceURL.
void PublishUltraUploader(const server::SiteFolder& site, const UltraUploader& uploader);

}  // namespace site
