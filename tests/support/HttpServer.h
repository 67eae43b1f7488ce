#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <functional>
#include <vector>

namespace test {

// A small HTTP server on 127.0.0.1 for tests. With a certificate it speaks
// TLS as well as plain HTTP on the same port, telling them apart by the first
// byte, so a client that falls back to plain HTTP is caught too. A path
// answers as its route says; any other request gets 200 with an empty body.
// It runs on the test's event loop.
class HttpServer : public QTcpServer {
    Q_OBJECT

public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray headers;
        QByteArray body;
        bool tls = false;

        QByteArray Header(const QByteArray& name) const;
        // The file part of a multipart/form-data body.
        QByteArray UploadedFile() const;
    };

    // What a handler answers one request: a status, a type and a body, sent
    // after a delay, or a close without an answer.
    struct Reply {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        int delayMs = 0;
        bool hangup = false;
    };
    using Handler = std::function<Reply(const Request&)>;

    HttpServer();
    HttpServer(const QSslCertificate& certificate, const QSslKey& key);

    QString Url(const QString& scheme = QStringLiteral("http")) const;
    // The address of a path ("/camera") on this server.
    QString UrlOf(const QString& path, const QString& scheme = QStringLiteral("http")) const;

    // Routes by path. A path answers one response:
    void Answer(const QByteArray& path, int status, const QByteArray& contentType,
                const QByteArray& body);
    // ... or an MJPEG stream (multipart/x-mixed-replace) of the parts in turn,
    // one each interval, each with its Content-Length, until the client goes:
    void StreamMjpeg(const QByteArray& path, const QList<QByteArray>& parts, int intervalMs);
    // ... or nothing: the request is read and never answered.
    void Silence(const QByteArray& path);
    // ... or a close once the request is read, without an answer.
    void Hangup(const QByteArray& path);
    // ... or whatever the handler makes of each request.
    void Handle(const QByteArray& path, Handler handler);
    // A path's route is kept behind a Basic challenge: 401 until a request
    // carries these credentials.
    void RequireBasic(const QByteArray& path, const QByteArray& user, const QByteArray& password);
    const std::vector<Request>& Requests() const { return requests_; }
    int TlsConnections() const { return tlsConnections_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Route {
        enum class Kind { Answer, Stream, Silence, Hangup, Handler } kind = Kind::Answer;
        int status = 200;
        QByteArray contentType;
        QByteArray body;
        QList<QByteArray> parts;
        int intervalMs = 0;
        QByteArray authorization;  // "Basic ..." when the route is kept behind one
        Handler handler;
    };
    void Serve(QTcpSocket* socket, bool tls);
    void Respond(QTcpSocket* socket, const Request& request);
    static void Stream(QTcpSocket* socket, const Route& route);
    static void Send(QTcpSocket* socket, const Reply& reply);

    QHash<QByteArray, Route> routes_;
    QSslCertificate certificate_;
    QSslKey key_;
    std::vector<Request> requests_;
    int tlsConnections_ = 0;
};

// An address of a path on 127.0.0.1 where nothing listens: a port just let go.
QString RefusedAddress(const QString& path);

// A self-signed certificate for 127.0.0.1 that no client trusts, made with the
// openssl command; false when it cannot be made.
bool MakeUntrustedCertificate(const QString& folder, QSslCertificate& certificate, QSslKey& key);

}  // namespace test
