#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace soap {
class Client;
struct Service;
}  // namespace soap

// The center's assembly stand-in's link to the four services, over the SOAP
// contract of CICServicesContract.h. Every call starts and returns at once;
// its answer follows from the event loop.
namespace ciccenter {

using Pairs = std::vector<std::pair<QString, QString>>;

struct LoginAnswer {
    int type = 0;     // the result kind (1 success, 2 error, 7 data source error)
    int subType = 0;  // the login kind (1 succeeded, 2 invalid credentials)
    QString message;
    QString fullError;
    Pairs extendedData;
};

struct Reply {
    QString requestId;
    QString responseId;
    QString data;
    QString rawMessage;
    Pairs tags;
};

// What the query window asks of the link.
class Exchange {
public:
    // done(requestId, "") or done("", error).
    using Posted = std::function<void(const QString& requestId, const QString& error)>;
    // done(reply, "") once there is one, done(nullptr, "") while it is
    // pending, done(nullptr, error) when the call failed.
    using Replied = std::function<void(const Reply* reply, const QString& error)>;

    virtual void StartPost(int queryType, const QString& subject, const QString& overrideSSN,
                           const Pairs& parameters, Posted done) = 0;
    virtual void StartGetReply(const QString& requestId, Replied done) = 0;
    // Drops the calls under way; their done never follows.
    virtual void Abandon() = 0;

    virtual ~Exchange() = default;
};

class Center : public Exchange {
public:
    // The services' addresses; nothing is sent before LogIn.
    Center(QString cicAddress, QString configAddress, QString messagingAddress,
           QString switchAddress);
    ~Center();
    Center(const Center&) = delete;
    Center& operator=(const Center&) = delete;

    bool LoggedIn() const { return !loginId_.isEmpty(); }

    // done with the switch's answer, or a data source error when the switch
    // cannot be reached.
    void StartLogIn(const QString& user, const QString& password, const QString& stateCode,
                    std::function<void(const LoginAnswer&)> done);
    void StartLogOut(std::function<void(const LoginAnswer&)> done);
    // done with the query types offered, or false when they did not come.
    void StartGetQueryConfig(std::function<void(bool ok, const std::vector<int>& types)> done);

    void StartPost(int queryType, const QString& subject, const QString& overrideSSN,
                   const Pairs& parameters, Posted done) override;
    void StartGetReply(const QString& requestId, Replied done) override;
    void Abandon() override;

private:
    // Each service's client, made at its first call.
    soap::Client& Client(std::unique_ptr<soap::Client>& client, const QString& address,
                         soap::Service (*service)());

    QString cicAddress_, configAddress_, messagingAddress_, switchAddress_;
    std::unique_ptr<soap::Client> cic_, config_, messaging_, switch_;
    QString loginId_;
};

}  // namespace ciccenter
