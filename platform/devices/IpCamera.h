#pragma once

#include <QImage>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <memory>

class QNetworkReply;

namespace devices {

class MultipartSplitter;

// A network camera's live picture over HTTP or HTTPS: an address that
// answers one JPEG picture, asked again after each one, or an MJPEG stream
// (multipart/x-mixed-replace). The camera's user name and password are given
// once when it asks for them, never put in the address; certificates are
// verified. A refused or silent connection, an error status, an answer that
// is not a picture, a part over the size limit or a closed stream fail it.
class IpCamera : public QObject {
    Q_OBJECT

public:
    static constexpr int DefaultConnectionTimeout = 2000;  // milliseconds
    static constexpr qint64 MaxFrameBytes = 8 * 1024 * 1024;

    explicit IpCamera(QObject* parent = nullptr);
    ~IpCamera() override;

    void SetCamera(const QString& url, const QString& userName, const QString& password);
    const QString& Url() const { return url_; }
    // How long a request may go without a byte before it fails.
    void SetConnectionTimeout(int milliseconds) { timeout_ = milliseconds; }

    // Reports through FrameArrived or Failed, on the camera's thread.
    void Start();
    void Stop();
    bool Running() const { return running_; }

Q_SIGNALS:
    void FrameArrived(const QImage& frame);
    // The message says what failed; it holds no credentials.
    void Failed(const QString& message);

private:
    void Request();
    void ReplyHeaders();
    void ReplyData();
    void ReplyFinished();
    void Deliver(const QByteArray& jpeg);
    void Fail(const QString& message);
    void DropReply();

    QNetworkAccessManager network_;
    QString url_;
    QString userName_;
    QString password_;
    int timeout_ = DefaultConnectionTimeout;
    bool running_ = false;
    QPointer<QNetworkReply> reply_;
    bool credentialsGiven_ = false;  // for the current request
    bool snapshot_ = false;          // the current answer is one picture
    QByteArray snapshotBytes_;
    std::unique_ptr<MultipartSplitter> stream_;
};

}  // namespace devices
