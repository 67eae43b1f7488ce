#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

namespace server {
class SiteFolder;
}
namespace test {
class HttpServer;
}

namespace site {

// The crime-information center's four services (switch, configuration, CIC
// and messaging) on one port of 127.0.0.1, answering the contract of
// libs/CICServicesContract.h on the thread's event loop, so that the demo and
// the tests reach a center without leaving the machine. A login succeeds for
// a user of the site with the user's password; a posted query is answered at
// once: "ACCEPTED " and the query type's name, and for an entry, modify,
// clear or cancel also a NIC number (the item's letter and nine digits) and a
// state tracking number ("ST" and eight digits). Each raw request and reply
// is written into TervalaCOM's CICRequests and CICReplies under the keys
// handed out.
class CicServices {
public:
    // Without a site any user name logs in and nothing is written.
    explicit CicServices(const server::SiteFolder* site = nullptr);
    ~CicServices();
    CicServices(const CicServices&) = delete;
    CicServices& operator=(const CicServices&) = delete;

    quint16 Port() const;
    // The server the services answer on, which other loopback services join.
    test::HttpServer& Server();
    QString CicAddress() const;
    QString ConfigAddress() const;
    QString MessagingAddress() const;
    QString SwitchAddress() const;

    // How an operation ("LogIn", "GetReply") answers from now on: its answer
    // after a delay, HTTP 500 with a fault, or a close without an answer;
    // GetReply also answers nothing (pending) to the first asks for each reply.
    struct Behaviour {
        int delayMs = 0;
        QString fault;
        bool hangup = false;
        int pendingAsks = 0;
    };
    void Script(const QString& operation, Behaviour behaviour);

    // What each PostQuery brought, in order.
    struct PostedQuery {
        int queryType = 0;
        QString subject;
        QString overrideSSN;
        std::vector<std::pair<QString, QString>> parameters;
        QString requestId;
    };
    const std::vector<PostedQuery>& Posted() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Replaces the site's CIC, configuration, messaging and switch addresses
// (every row of CfgMobileFormsWebServices of types 5 to 8) by the services',
// enabled, in one transaction.
void PublishCicServices(const server::SiteFolder& site, const CicServices& services);

}  // namespace site
