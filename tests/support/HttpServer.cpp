/*
 * Serves HTTP requests to a test and records them. A new connection is sorted into plain or TLS
 * and given to Serve, which collects bytes until a request is whole, stores it and passes it to
 * Respond. That finds the route by path and answers, streams, delays, stays silent or closes. The
 * route setters share one entry for each path: a later one changes the kind but leaves credentials
 * from RequireBasic in place.
 */
#include "tests/support/HttpServer.h"

#include <QFile>
#include <QProcess>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <poll.h>
#include <sys/socket.h>

namespace test {

namespace {

constexpr int FirstByteMilliseconds = 10000;

// The first byte the client sends, without taking it; -1 when none comes.
int PeekFirstByte(qintptr descriptor) {
    // Peeking leaves the byte in the socket, so the TLS handshake or the request parser still
    // reads it from the start. The poll blocks the calling thread for up to ten seconds.
    pollfd wait{static_cast<int>(descriptor), POLLIN, 0};
    if (poll(&wait, 1, FirstByteMilliseconds) <= 0) return -1;
    unsigned char byte = 0;
    return recv(static_cast<int>(descriptor), &byte, 1, MSG_PEEK) == 1 ? byte : -1;
}

}  // namespace

QByteArray HttpServer::Request::Header(const QByteArray& name) const {
    for (const QByteArray& line : headers.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray HttpServer::Request::UploadedFile() const {
    const QByteArray type = Header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0) return {};
    // In the body each delimiter is the boundary with two dashes before it; the header may quote
    // the boundary, so quotes are dropped.
    const QByteArray boundary = "--" + type.mid(at + 9).replace("\"", "");
    qsizetype start = body.indexOf(boundary);
    while (start >= 0) {
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", start);
        const qsizetype next = body.indexOf("\r\n" + boundary, headerEnd);
        if (headerEnd < 0 || next < 0) return {};
        // The line break before the next delimiter is not part of the file. With headerEnd 100 and
        // next 150 the content is the 46 bytes from 104 to 149.
        if (body.mid(start, headerEnd - start).contains("filename="))
            return body.mid(headerEnd + 4, next - headerEnd - 4);
        // Skips the line break, so start stands on the next delimiter. After the closing one no
        // further delimiter is found and the search ends empty.
        start = next + 2;
    }
    return {};
}

HttpServer::HttpServer() {
    // With no port given the system picks a free one, so addresses must be asked of the server and
    // not assumed.
    listen(QHostAddress::LocalHost);
}

HttpServer::HttpServer(const QSslCertificate& certificate, const QSslKey& key)
    : certificate_(certificate), key_(key) {
    listen(QHostAddress::LocalHost);
}

QString HttpServer::Url(const QString& scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2/upload").arg(scheme).arg(serverPort());
}

QString HttpServer::UrlOf(const QString& path, const QString& scheme) const {
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(serverPort()).arg(path);
}

void HttpServer::Answer(const QByteArray& path, int status, const QByteArray& contentType,
                        const QByteArray& body) {
    Route& route = routes_[path];
    route.kind = Route::Kind::Answer;
    route.status = status;
    route.contentType = contentType;
    route.body = body;
}

void HttpServer::StreamMjpeg(const QByteArray& path, const QList<QByteArray>& parts,
                             int intervalMs) {
    Route& route = routes_[path];
    route.kind = Route::Kind::Stream;
    route.parts = parts;
    route.intervalMs = intervalMs;
}

void HttpServer::Silence(const QByteArray& path) {
    routes_[path].kind = Route::Kind::Silence;
}

void HttpServer::Hangup(const QByteArray& path) {
    routes_[path].kind = Route::Kind::Hangup;
}

void HttpServer::Handle(const QByteArray& path, Handler handler) {
    Route& route = routes_[path];
    route.kind = Route::Kind::Handler;
    route.handler = std::move(handler);
}

void HttpServer::RequireBasic(const QByteArray& path, const QByteArray& user,
                              const QByteArray& password) {
    // A path without a route gets a default entry here: once the credentials match, it answers 200
    // with an empty body.
    routes_[path].authorization = "Basic " + (user + ':' + password).toBase64();
}

void HttpServer::Respond(QTcpSocket* socket, const Request& request) {
    // The query is cut for the lookup only: "/camera?x=1" uses the route of "/camera", while the
    // recorded request keeps the full path.
    const auto route = routes_.constFind(request.path.split('?').first());
    if (route == routes_.constEnd()) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    if (!route->authorization.isEmpty() &&
        request.Header("Authorization") != route->authorization) {
        socket->write(
            "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"camera\"\r\n"
            "Content-Length: 0\r\n\r\n");
        return;  // the connection stays for the next try
    }
    switch (route->kind) {
        case Route::Kind::Silence:
            return;
        case Route::Kind::Hangup:
            socket->disconnectFromHost();
            return;
        case Route::Kind::Stream:
            Stream(socket, *route);
            return;
        case Route::Kind::Answer:
            Send(socket, {route->status, route->contentType, route->body, 0, false});
            return;
        case Route::Kind::Handler: {
            const Reply reply = route->handler(request);
            if (reply.delayMs <= 0)
                Send(socket, reply);
            else  // the socket's own timer, gone with the connection
                QTimer::singleShot(reply.delayMs, socket, [socket, reply] { Send(socket, reply); });
            return;
        }
    }
}

void HttpServer::Send(QTcpSocket* socket, const Reply& reply) {
    if (!reply.hangup)
        socket->write("HTTP/1.1 " + QByteArray::number(reply.status) +
                      " Answer\r\nContent-Type: " + reply.contentType +
                      "\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
                      "\r\nConnection: close\r\n\r\n" + reply.body);
    // The socket closes only after its pending data is written, so the reply is not cut short.
    socket->disconnectFromHost();
}

void HttpServer::Stream(QTcpSocket* socket, const Route& route) {
    socket->write(
        "HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=frame\r\n"
        "Connection: close\r\n\r\n");
    auto* timer = new QTimer(socket);  // goes with the connection
    auto next = std::make_shared<qsizetype>(0);
    // The parts are copied, so changing the route later does not disturb a running stream. The
    // first part goes out after one interval.
    QObject::connect(timer, &QTimer::timeout, socket, [socket, parts = route.parts, next] {
        // Also keeps the remainder below from dividing by zero.
        if (parts.isEmpty()) return;
        // The counter only grows and the remainder wraps it: with 3 parts, count 3 sends part 0
        // again.
        const QByteArray& part = parts[*next % parts.size()];
        ++*next;
        socket->write("--frame\r\nContent-Type: image/jpeg\r\nContent-Length: " +
                      QByteArray::number(part.size()) + "\r\n\r\n" + part + "\r\n");
    });
    timer->start(route.intervalMs);
}

void HttpServer::incomingConnection(qintptr descriptor) {
    // A TLS client opens with a handshake record, whose first byte is 0x16, while an HTTP request
    // starts with a letter. Without a certificate the peek is skipped, so nothing waits for that
    // byte.
    const bool tls = !certificate_.isNull() && PeekFirstByte(descriptor) == 0x16;
    if (!tls) {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        Serve(socket, false);
        return;
    }
    // Counted before the handshake, so a client that then rejects the certificate is included.
    ++tlsConnections_;
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setLocalCertificate(certificate_);
    socket->setPrivateKey(key_);
    // Connected before encryption starts. An encrypted socket signals readyRead for decrypted
    // data, so the same parser serves both kinds.
    Serve(socket, true);
    socket->startServerEncryption();
}

void HttpServer::Serve(QTcpSocket* socket, bool tls) {
    // One buffer for each connection, shared with the lambda because a request may arrive over
    // several readyRead signals.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, tls, buffer] {
        *buffer += socket->readAll();
        const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
        if (headerEnd < 0) return;
        Request request;
        request.tls = tls;
        const QByteArray head = buffer->left(headerEnd);
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        // value gives an empty string for a missing field, so a malformed request line does not
        // index out of range.
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        request.headers = head.mid(head.indexOf("\r\n") + 2);
        const qsizetype length = request.Header("Content-Length").toLongLong();
        // A missing Content-Length reads as 0, so the request ends with its headers. With
        // headerEnd 120 and length 30, it is whole at 154 bytes.
        if (buffer->size() < headerEnd + 4 + length) return;
        request.body = buffer->mid(headerEnd + 4, length);
        requests_.push_back(request);
        // Removed before the answer, so a further request on the same connection, such as the
        // retry after a 401, is parsed from its own first byte.
        buffer->remove(0, headerEnd + 4 + length);
        Respond(socket, request);
    });
}

QString RefusedAddress(const QString& path) {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    // Read before the close, as a server that is not listening reports port 0.
    const quint16 port = closed.serverPort();
    closed.close();
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
}

// The certificate names the address it serves, so a client's host check can pass and the missing
// trust is what remains to refuse. The key is written without a passphrase, which lets it be
// loaded directly. Both files stay in folder.
bool MakeUntrustedCertificate(const QString& folder, QSslCertificate& certificate, QSslKey& key) {
    const QString certFile = folder + QStringLiteral("/server.crt");
    const QString keyFile = folder + QStringLiteral("/server.key");
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certFile});
    // A command that cannot start also makes the wait fail, so a machine without openssl gives
    // false.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) return false;
    QFile certInput(certFile);
    QFile keyInput(keyFile);
    if (!certInput.open(QIODevice::ReadOnly) || !keyInput.open(QIODevice::ReadOnly)) return false;
    certificate = QSslCertificate(certInput.readAll(), QSsl::Pem);
    key = QSslKey(keyInput.readAll(), QSsl::Rsa, QSsl::Pem);
    // Text that does not parse gives null objects, so the outputs may have been overwritten even
    // when the result is false.
    return !certificate.isNull() && !key.isNull();
}

}  // namespace test
