#include "platform/soap/Client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <optional>

namespace soap {

namespace {

enum class Phase { Connecting, Sending, Receiving };

QString TimeoutReason(Phase phase, int ms) {
    switch (phase) {
        case Phase::Connecting:
            return QStringLiteral("no connection within %1 ms").arg(ms);
        case Phase::Sending:
            return QStringLiteral("the request was not sent within %1 ms").arg(ms);
        case Phase::Receiving:
            return QStringLiteral("no answer within %1 ms").arg(ms);
    }
    return QString();
}

// The request body, readable once. When the connection closes after the
// request went out, the reply would connect again and post it a second time,
// though the service may have acted on the first; this way the call fails.
class ReadOnce : public QIODevice {
public:
    explicit ReadOnce(const QByteArray& data) : data_(data) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override {
        return data_.size() - position_ + QIODevice::bytesAvailable();
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 count = std::min(maxSize, data_.size() - position_);
        std::memcpy(data, data_.constData() + position_, static_cast<size_t>(count));
        position_ += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data_;
    qint64 position_ = 0;
};

// A manager runs its connections on a thread that it starts at its first
// request and ends with itself, which costs more than a short call: the
// clients of the application's thread share one until the application goes.
QNetworkAccessManager* ApplicationManager() {
    static QPointer<QNetworkAccessManager> shared;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread()) return nullptr;
    if (!shared) shared = new QNetworkAccessManager(application);
    return shared;
}

}  // namespace

// What a blocking call waits in: its loop, which an abandoned call also
// leaves, and its finished reply, deleted once the loop is left rather than
// posted for deletion, which would wake the event loop once more.
struct Client::Blocking {
    QEventLoop loop;
    std::unique_ptr<QNetworkReply> finishedReply;
};

struct Client::PostTemplate {
    QUrl address;
    const Operation* operation;
    QNetworkRequest request;
};

// One call under way: its reply, its timer and what the answer must be.
struct Client::Exchange {
    QString operation;
    QString expected;  // the answer element's name
    QStringList secrets;
    Done done;
    // Deleted once it finished: later, or as its blocking call returns.
    QNetworkReply* reply = nullptr;
    Blocking* blocking = nullptr;  // while a blocking call waits for it
    // A child of the reply, so gone with it: an exchange may end inside the
    // timer's own signal.
    QTimer* timer = nullptr;
    Phase phase = Phase::Connecting;
    int phaseMs = 0;
    // While receiving, the time-out counts from the last part of the answer;
    // the timer is started again only when it fires before that.
    QElapsedTimer lastReceived;
    QString timedOut;
    bool finished = false;

    Exchange() = default;
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    ~Exchange() {
        if (timer) timer->stop();
    }

    void Enter(Phase next, int ms) {
        phase = next;
        phaseMs = ms;
        if (next == Phase::Receiving) lastReceived.start();
        timer->start(ms);
    }
    // False when the answer moved on since the timer started: it waits again.
    bool TimedOut() {
        if (phase != Phase::Receiving) return true;
        const qint64 left = phaseMs - lastReceived.elapsed();
        if (left <= 0) return true;
        timer->start(static_cast<int>(left));
        return false;
    }
};

Client::Client(Service service, QUrl address, Timeouts timeouts)
    : service_(std::move(service)), address_(std::move(address)), timeouts_(timeouts) {}

Client::~Client() {
    Abandon();
}

Element Client::Call(const QString& operation, std::vector<Element> arguments) {
    std::optional<Element> answer;
    std::optional<ECallError> error;
    Blocking blocking;
    if (busy_) busy_(true);
    const auto idle = qScopeGuard([this] {
        if (busy_) busy_(false);
    });
    Exchange* exchange =
        Begin(operation, std::move(arguments), [&](const Element* element, const ECallError* failed) {
            if (element)
                answer = *element;
            else
                error = *failed;
            blocking.loop.quit();
        });
    if (!answer && !error) {
        exchange->blocking = &blocking;
        blocking.loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // The loop also ends, unanswered, when the program is asked to close or
    // the call was abandoned.
    if (!answer && !error) {
        const bool running = std::ranges::any_of(
            running_, [exchange](const std::unique_ptr<Exchange>& e) { return e.get() == exchange; });
        if (!running) throw Failure(operation, QStringLiteral("the call was abandoned"));
        exchange->timedOut = QStringLiteral("the program is closing");
        QObject::disconnect(exchange->reply, nullptr, nullptr, nullptr);
        exchange->reply->abort();
        Finish(exchange);
    }
    if (error) throw *error;
    return std::move(*answer);
}

void Client::Start(const QString& operation, std::vector<Element> arguments, Done done) {
    Begin(operation, std::move(arguments), std::move(done));
}

Client::Exchange* Client::Begin(const QString& name, std::vector<Element> arguments, Done done) {
    const Operation& operation = service_.Find(name);
    if (arguments.size() != operation.parameters.size())
        throw Exception(QStringLiteral("%1 takes %2 arguments, not %3")
                            .arg(name)
                            .arg(operation.parameters.size())
                            .arg(arguments.size()));
    if (beforePost_) beforePost_(timeouts_);
    auto exchange = std::make_unique<Exchange>();
    exchange->operation = name;
    exchange->expected = operation.externalName + QStringLiteral("Response");
    exchange->done = std::move(done);
    if (!address_.password().isEmpty()) exchange->secrets << address_.password();
    Element request;
    request.name = operation.externalName;
    for (size_t i = 0; i < arguments.size(); ++i) {
        arguments[i].name = operation.parameters[i].externalName;
        if (operation.parameters[i].secret && !arguments[i].text.isEmpty())
            exchange->secrets << arguments[i].text;
        request.children.push_back(std::move(arguments[i]));
    }
    Exchange* e = exchange.get();
    running_.push_back(std::move(exchange));
    const QString scheme = address_.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        e->timedOut = QStringLiteral("only http and https addresses are supported");
        Finish(e);
        return e;
    }

    QNetworkAccessManager* manager = ApplicationManager();
    if (!manager) {
        if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
        manager = manager_.get();
    }
    const QByteArray envelope = WriteEnvelope(service_.targetNamespace, request);
    QNetworkRequest post = PostRequest(operation);
    post.setHeader(QNetworkRequest::ContentLengthHeader, envelope.size());
    auto* body = new ReadOnce(envelope);
    e->reply = manager->post(post, body);
    body->setParent(e->reply);  // read until the reply goes

    QNetworkReply* reply = e->reply;
    e->timer = new QTimer(reply);
    e->timer->setSingleShot(true);
    const auto connected = [this, e] {
        if (e->phase == Phase::Connecting) e->Enter(Phase::Sending, timeouts_.sendMs);
    };
    const auto more = [e] {
        if (e->phase == Phase::Receiving) e->lastReceived.start();
    };
    QObject::connect(reply, &QNetworkReply::encrypted, e->timer, connected);
    QObject::connect(reply, &QNetworkReply::uploadProgress, e->timer,
                     [connected](qint64 sent, qint64) {
                         if (sent > 0) connected();
                     });
    QObject::connect(reply, &QNetworkReply::requestSent, e->timer,
                     [this, e] { e->Enter(Phase::Receiving, timeouts_.receiveMs); });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, e->timer, more);
    QObject::connect(reply, &QNetworkReply::readyRead, e->timer, more);
    QObject::connect(e->timer, &QTimer::timeout, e->timer, [e] {
        if (!e->TimedOut()) return;
        e->timedOut = TimeoutReason(e->phase, e->phaseMs);
        e->reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, e->timer, [this, e] { Finish(e); });
    e->Enter(Phase::Connecting, timeouts_.connectMs);
    if (reply->isFinished()) QTimer::singleShot(0, e->timer, [this, e] { Finish(e); });
    return e;
}

// Calls repeat an operation at one address: its request is made once.
const QNetworkRequest& Client::PostRequest(const Operation& operation) {
    if (post_ && post_->address == address_ && post_->operation == &operation) return post_->request;
    QNetworkRequest request(address_);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", '"' + SoapAction(service_, operation).toUtf8() + '"');
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A redirected post is not sent again.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    post_ = std::make_unique<PostTemplate>(PostTemplate{address_, &operation, std::move(request)});
    return post_->request;
}

void Client::Abandon() {
    for (const std::unique_ptr<Exchange>& exchange : running_) {
        if (exchange->blocking) exchange->blocking->loop.quit();
        if (!exchange->reply) continue;
        QObject::disconnect(exchange->reply, nullptr, nullptr, nullptr);
        exchange->reply->abort();
        exchange->reply->deleteLater();
    }
    running_.clear();
}

void Client::Finish(Exchange* e) {
    if (e->finished) return;
    e->finished = true;
    if (e->timer) e->timer->stop();
    QString failure = e->timedOut;
    QByteArray answer;
    if (QNetworkReply* reply = e->reply) {
        answer = reply->isOpen() ? reply->readAll() : QByteArray();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (!failure.isEmpty()) {
            // the time-out says it
        } else if (reply->error() == QNetworkReply::RemoteHostClosedError ||
                   reply->error() == QNetworkReply::ContentReSendError) {
            failure = QStringLiteral("the connection closed without an answer");
        } else if (status >= 300) {
            failure =
                QStringLiteral("HTTP %1 %2")
                    .arg(status)
                    .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        } else if (reply->error() != QNetworkReply::NoError) {
            failure = reply->errorString();
        }
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        if (e->blocking)
            e->blocking->finishedReply.reset(reply);
        else
            reply->deleteLater();
    }

    // Out of the list first, so that done may start or abandon calls.
    std::unique_ptr<Exchange> exchange;
    for (auto it = running_.begin(); it != running_.end(); ++it)
        if (it->get() == e) {
            exchange = std::move(*it);
            running_.erase(it);
            break;
        }

    // A fault answered with an error status is the reason, not the status.
    if (!answer.isEmpty()) {
        try {
            const Element response = ReadEnvelope(answer);
            if (failure.isEmpty() && response.name == e->expected) {
                e->done(&response, nullptr);
                return;
            }
            if (failure.isEmpty())
                failure =
                    QStringLiteral("the answer is %1, not %2").arg(response.name, e->expected);
        } catch (const EFault& fault) {
            failure = fault.FaultString();
        } catch (const Exception& notAnEnvelope) {
            if (failure.isEmpty()) failure = notAnEnvelope.Message();
        }
    }
    if (failure.isEmpty()) failure = QStringLiteral("the answer is empty");
    for (const QString& secret : std::as_const(e->secrets))
        failure.replace(secret, QStringLiteral("****"));
    const ECallError error = Failure(e->operation, failure);
    e->done(nullptr, &error);
}

ECallError Client::Failure(const QString& operation, QString reason) const {
    return ECallError(QStringLiteral("%1 at %2 failed: %3")
                          .arg(operation, address_.toString(QUrl::RemoveUserInfo), reason),
                      reason);
}

}  // namespace soap
