/*
 * Fetches a camera's pictures over HTTP and hands them out as decoded images. Request sends one
 * GET, ReplyHeaders decides from the content type whether the answer is a single picture or a
 * stream, and ReplyData collects or splits the bytes accordingly. A finished single picture leads
 * to the next Request, while a stream goes on within one reply. Failures end in Fail, which stops
 * before it reports. A signal's receiver may call Stop, so the handlers test reply_ and running_
 * again after steps that can emit.
 */
#include "platform/devices/IpCamera.h"

#include "platform/devices/MultipartSplitter.h"

#include <QAuthenticator>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace devices {

namespace {

bool IsCameraAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Drops the parameters: "multipart/x-mixed-replace; boundary=x" gives "multipart/x-mixed-replace".
QByteArray MediaType(const QByteArray& contentType) {
    return contentType.split(';').first().trimmed().toLower();
}

}  // namespace

IpCamera::IpCamera(QObject* parent) : QObject(parent) {
    connect(&network_, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* reply, QAuthenticator* authenticator) {
                // Once per request: refused credentials end the request
                // instead of being offered again.
                if (reply != reply_ || credentialsGiven_) return;
                credentialsGiven_ = true;
                authenticator->setUser(userName_);
                authenticator->setPassword(password_);
            });
}

IpCamera::~IpCamera() {
    DropReply();
}

void IpCamera::SetCamera(const QString& url, const QString& userName, const QString& password) {
    Stop();
    url_ = url;
    userName_ = userName;
    password_ = password;
    network_.clearAccessCache();  // credentials of the camera before go with it
}

void IpCamera::Start() {
    Stop();
    // Set before anything can fail, because Fail reports nothing while running_ is false. For the
    // same reason a Stop before the queued call below silences it.
    running_ = true;
    if (!IsCameraAddress(QUrl(url_))) {
        // Reported from the event loop, as every other failure is.
        QMetaObject::invokeMethod(
            this, [this] { Fail(QStringLiteral("Only http and https addresses are cameras.")); },
            Qt::QueuedConnection);
        return;
    }
    Request();
}

void IpCamera::Stop() {
    running_ = false;
    DropReply();
}

// Clears what belonged to the answer before, so that the new one is classified afresh and may ask
// for the credentials once.
void IpCamera::Request() {
    DropReply();
    credentialsGiven_ = false;
    snapshot_ = false;
    snapshotBytes_.clear();
    stream_.reset();
    QNetworkRequest request{QUrl(url_)};
    request.setTransferTimeout(timeout_);
    // The same address is asked for every picture, so a cached answer would show an old one.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    reply_ = network_.get(request);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &IpCamera::ReplyHeaders);
    connect(reply_, &QNetworkReply::readyRead, this, &IpCamera::ReplyData);
    connect(reply_, &QNetworkReply::finished, this, &IpCamera::ReplyFinished);
}

void IpCamera::ReplyHeaders() {
    // Runs from metaDataChanged and again from ReplyData; once the kind of answer is known, later
    // calls change nothing.
    if (!reply_ || snapshot_ || stream_) return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status == 401 || status == 407) return;  // the authenticator answers, or the end fails
    if (status < 200 || status > 299) {
        Fail(QStringLiteral("The camera answered with status %1.").arg(status));
        return;
    }
    const QByteArray contentType = reply_->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QByteArray mediaType = MediaType(contentType);
    if (mediaType == "image/jpeg") {
        // Without a Content-Length this is 0 and passes; ReplyData then checks the bytes that
        // really arrive.
        const qint64 length = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length > MaxFrameBytes) {
            Fail(QStringLiteral("The camera's picture is too large."));
            return;
        }
        snapshot_ = true;
    } else if (mediaType == "multipart/x-mixed-replace" &&
               !MultipartSplitter::Boundary(contentType).isEmpty()) {
        stream_ = std::make_unique<MultipartSplitter>(MultipartSplitter::Boundary(contentType),
                                                      MaxFrameBytes);
    } else {
        Fail(QStringLiteral("The camera's answer is not a picture."));
    }
}

void IpCamera::ReplyData() {
    if (!reply_) return;
    // Makes sure the kind is known before bytes are sorted. It may fail and drop the reply, hence
    // the second test.
    ReplyHeaders();
    if (!reply_) return;  // failed
    const QByteArray bytes = reply_->readAll();
    if (snapshot_) {
        snapshotBytes_ += bytes;
        if (snapshotBytes_.size() > MaxFrameBytes)
            Fail(QStringLiteral("The camera's picture is too large."));
        return;
    }
    // The body of a 401, for example, is neither picture nor stream; its bytes have been read and
    // are dropped.
    if (!stream_) return;
    const QList<QByteArray> parts = stream_->Add(bytes);
    if (stream_->Failed()) {
        Fail(QStringLiteral("The camera's stream is broken or its picture too large."));
        return;
    }
    for (const QByteArray& part : parts) {
        Deliver(part);
        // Deliver may have failed, or a receiver of the frame may have called Stop.
        if (!running_) return;
    }
}

void IpCamera::ReplyFinished() {
    if (!reply_) return;
    if (reply_->error() != QNetworkReply::NoError) {
        // The status is 0 when no HTTP answer came at all, such as on a refused connection; Qt's
        // own text then says why.
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        Fail(status ? QStringLiteral("The camera answered with status %1.").arg(status)
                    : reply_->errorString());
        return;
    }
    // Takes the bytes still unread; it can fail in doing so.
    ReplyData();
    if (!reply_ || !running_) return;
    if (!snapshot_) {
        Fail(stream_ ? QStringLiteral("The camera closed its stream.")
                     : QStringLiteral("The camera's answer is not a picture."));
        return;
    }
    Deliver(snapshotBytes_);
    if (running_) Request();  // the next picture keeps the preview live
}

void IpCamera::Deliver(const QByteArray& jpeg) {
    // Naming the format keeps Qt from trying its other image decoders on the camera's bytes.
    const QImage frame = QImage::fromData(jpeg, "JPEG");
    if (frame.isNull()) {
        Fail(QStringLiteral("The camera's answer is not a picture."));
        return;
    }
    Q_EMIT FrameArrived(frame);
}

void IpCamera::Fail(const QString& message) {
    if (!running_) return;
    // Stopping before the signal lets a receiver call Start again without having it undone, and a
    // run reports at most one failure.
    Stop();
    Q_EMIT Failed(message);
}

void IpCamera::DropReply() {
    if (!reply_) return;
    QNetworkReply* reply = reply_;
    // Cleared and disconnected before abort(), which emits finished at once and would otherwise
    // enter ReplyFinished.
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    // Deleted later, because this may run inside one of the reply's own signals.
    reply->deleteLater();
}

}  // namespace devices
