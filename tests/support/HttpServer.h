#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <vector>

namespace test {

// A small HTTP server on 127.0.0.1 for tests. With a certificate it speaks
// TLS as well as plain HTTP on the same port, telling them apart by the first
// byte, so a client that falls back to plain HTTP is caught too. It answers
// every request 200 with an empty body. It runs on the test's event loop.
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

    HttpServer();
    HttpServer(const QSslCertificate& certificate, const QSslKey& key);

    QString Url(const QString& scheme = QStringLiteral("http")) const;
    const std::vector<Request>& Requests() const { return requests_; }
    int TlsConnections() const { return tlsConnections_; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void Serve(QTcpSocket* socket, bool tls);

    QSslCertificate certificate_;
    QSslKey key_;
    std::vector<Request> requests_;
    int tlsConnections_ = 0;
};

// A self-signed certificate for 127.0.0.1 that no client trusts, made with the
// openssl command; false when it cannot be made.
bool MakeUntrustedCertificate(const QString& folder, QSslCertificate& certificate, QSslKey& key);

}  // namespace test
