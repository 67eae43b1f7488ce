#pragma once

#include "platform/soap/Envelope.h"
#include "platform/soap/Service.h"

#include <QUrl>
#include <functional>
#include <list>
#include <memory>

class QNetworkAccessManager;
class QNetworkRequest;

namespace soap {

// Time-outs in ms: connecting, writing the request, and the longest wait for
// more of the answer.
struct Timeouts {
    int connectMs = 15000;
    int sendMs = 30000;
    int receiveMs = 60000;
};

// A failed call: the operation, the address and the reason, never a secret
// argument's value.
class ECallError : public Exception {
public:
    ECallError(QString message, QString reason)
        : Exception(std::move(message)), reason_(std::move(reason)) {}
    const QString& Reason() const { return reason_; }

private:
    QString reason_;
};

// Calls a service at one address, blocking in a local event loop that leaves
// user input waiting, or started and answered later on this thread's event
// loop; http and https only, certificates verified.
class Client {
public:
    Client(Service service, QUrl address, Timeouts timeouts = {});
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    const QUrl& Address() const { return address_; }
    void SetAddress(QUrl address) { address_ = std::move(address); }

    // Called before every post with the time-outs it will use, which it may
    // change; an exception it raises refuses the call before anything is sent.
    void SetBeforePost(std::function<void(Timeouts& timeouts)> handler) {
        beforePost_ = std::move(handler);
    }

    // Called with true before a post and false after it, to show the hourglass.
    void SetBusyIndicator(std::function<void(bool busy)> indicator) {
        busy_ = std::move(indicator);
    }

    // The answer's element; the arguments are the operation's parameters in
    // order (their names are the parameters'). Raises ECallError, whose
    // reason is the fault string when the service answered a fault.
    Element Call(const QString& operation, std::vector<Element> arguments);

    // Exactly one of them is given.
    using Done = std::function<void(const Element* answer, const ECallError* error)>;
    // Starts the same call and returns at once; done follows once, from the
    // event loop (an address refused before any post, at once).
    void Start(const QString& operation, std::vector<Element> arguments, Done done);
    // Drops every call that has not answered: a started call's done never
    // follows, and a blocking call that waits fails as abandoned.
    void Abandon();

private:
    struct Exchange;
    struct Blocking;
    struct PostTemplate;
    Exchange* Begin(const QString& operation, std::vector<Element> arguments, Done done);
    void Finish(Exchange* exchange);
    ECallError Failure(const QString& operation, QString reason) const;
    const QNetworkRequest& PostRequest(const Operation& operation);

    Service service_;
    QUrl address_;
    Timeouts timeouts_;
    std::function<void(bool)> busy_;
    std::function<void(Timeouts&)> beforePost_;
    std::unique_ptr<QNetworkAccessManager> manager_;  // off the application's thread
    std::list<std::unique_ptr<Exchange>> running_;
    std::unique_ptr<PostTemplate> post_;  // the last operation's request
};

}  // namespace soap
