#include "platform/soap/Client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <cstring>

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

}  // namespace

Client::Client(Service service, QUrl address, Timeouts timeouts)
    : service_(std::move(service)), address_(std::move(address)), timeouts_(timeouts) {}

Client::~Client() = default;

Element Client::Call(const QString& name, std::vector<Element> arguments) {
    const Operation& operation = service_.Find(name);
    if (arguments.size() != operation.parameters.size())
        throw Exception(QStringLiteral("%1 takes %2 arguments, not %3")
                            .arg(name)
                            .arg(operation.parameters.size())
                            .arg(arguments.size()));
    QStringList secrets;
    if (!address_.password().isEmpty()) secrets << address_.password();
    Element request;
    request.name = operation.externalName;
    for (size_t i = 0; i < arguments.size(); ++i) {
        arguments[i].name = operation.parameters[i].externalName;
        if (operation.parameters[i].secret && !arguments[i].text.isEmpty())
            secrets << arguments[i].text;
        request.children.push_back(std::move(arguments[i]));
    }

    QString failure;
    QByteArray answer;
    const QString scheme = address_.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        failure = QStringLiteral("only http and https addresses are supported");
    else
        answer = Post(SoapAction(service_, operation),
                      WriteEnvelope(service_.targetNamespace, request), failure);

    // A fault answered with an error status is the reason, not the status.
    if (!answer.isEmpty()) {
        try {
            Element response = ReadEnvelope(answer);
            const QString expected = operation.externalName + QStringLiteral("Response");
            if (failure.isEmpty() && response.name == expected) return response;
            if (failure.isEmpty())
                failure = QStringLiteral("the answer is %1, not %2").arg(response.name, expected);
        } catch (const EFault& fault) {
            failure = fault.FaultString();
        } catch (const Exception& notAnEnvelope) {
            if (failure.isEmpty()) failure = notAnEnvelope.Message();
        }
    }
    if (failure.isEmpty()) failure = QStringLiteral("the answer is empty");
    for (const QString& secret : secrets)
        failure.replace(secret, QStringLiteral("****"));
    throw ECallError(QStringLiteral("%1 at %2 failed: %3")
                         .arg(name, address_.toString(QUrl::RemoveUserInfo), failure),
                     failure);
}

QByteArray Client::Post(const QString& action, const QByteArray& envelope, QString& failure) {
    if (!manager_) manager_ = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(address_);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("text/xml; charset=utf-8"));
    request.setRawHeader("SOAPAction", '"' + action.toUtf8() + '"');
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // A redirected post is not sent again.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentLengthHeader, envelope.size());
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    ReadOnce body(envelope);

    if (busy_) busy_(true);
    const auto idle = qScopeGuard([this] {
        if (busy_) busy_(false);
    });
    const std::unique_ptr<QNetworkReply> reply(manager_->post(request, &body));
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    Phase phase = Phase::Connecting;
    int phaseMs = 0;
    QString timedOut;
    const auto enter = [&](Phase next, int ms) {
        phase = next;
        phaseMs = ms;
        timer.start(ms);
    };
    const auto connected = [&] {
        if (phase == Phase::Connecting) enter(Phase::Sending, timeouts_.sendMs);
    };
    const auto more = [&] {
        if (phase == Phase::Receiving) enter(Phase::Receiving, timeouts_.receiveMs);
    };
    QObject::connect(reply.get(), &QNetworkReply::encrypted, &loop, connected);
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &loop, [&](qint64 sent, qint64) {
        if (sent > 0) connected();
    });
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop,
                     [&] { enter(Phase::Receiving, timeouts_.receiveMs); });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, more);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, more);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = TimeoutReason(phase, phaseMs);
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    enter(Phase::Connecting, timeouts_.connectMs);
    if (!reply->isFinished()) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    const QByteArray answer = reply->isOpen() ? reply->readAll() : QByteArray();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!timedOut.isEmpty())
        failure = timedOut;
    else if (reply->error() == QNetworkReply::RemoteHostClosedError ||
             reply->error() == QNetworkReply::ContentReSendError)
        failure = QStringLiteral("the connection closed without an answer");
    else if (status >= 300)
        failure = QStringLiteral("HTTP %1 %2")
                      .arg(status)
                      .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    else if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    return answer;
}

}  // namespace soap
