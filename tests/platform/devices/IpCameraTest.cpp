/*
 * Runs IpCamera against a local HTTP server and checks what it shows, what it reports and what it
 * asks for. Most cases go through Watch, which starts the camera and returns its first frame or
 * failure. The server's list of requests then shows when credentials were sent and whether
 * anything was asked at all.
 */
#include "platform/devices/IpCamera.h"

#include "tests/support/CameraFrames.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

namespace {

// An upper limit in milliseconds; a wait ends as soon as a signal comes, so only a failing test
// takes this long.
constexpr int WaitMs = 20000;

// The first frame, or the failure, of a camera started on the address.
struct Outcome {
    // At most one of the two is set, and silence counts as a failure, so a test may check either
    // field.
    QImage frame;
    QString failure;
};
// The spies are set up before Start, so a failure raised inside it is caught too. qWait runs the
// event loop, without which no network answer would arrive; 20000 ms in steps of 50 makes at most
// 400 rounds. A failure wins over a frame if both came.
Outcome Watch(devices::IpCamera& camera) {
    QSignalSpy frames(&camera, &devices::IpCamera::FrameArrived);
    QSignalSpy failures(&camera, &devices::IpCamera::Failed);
    camera.Start();
    for (int waited = 0; frames.isEmpty() && failures.isEmpty() && waited < WaitMs; waited += 50)
        QTest::qWait(50);
    camera.Stop();
    if (!failures.isEmpty()) return {{}, failures.first().first().toString()};
    if (!frames.isEmpty()) return {frames.first().first().value<QImage>(), {}};
    return {{}, QStringLiteral("nothing came")};
}

}  // namespace

TEST(IpCamera, ASnapshotAddressIsAskedAgainAfterEachPicture) {
    test::HttpServer server;
    server.Answer("/snapshot.jpg", 200, "image/jpeg", test::MarkedJpeg(QSize(80, 60)));
    devices::IpCamera camera;
    camera.SetCamera(server.UrlOf(QStringLiteral("/snapshot.jpg")), {}, {});
    QSignalSpy frames(&camera, &devices::IpCamera::FrameArrived);
    camera.Start();
    // A single picture could come from a single request; three need the address to be asked again.
    // The assertion ends the test if the camera falls silent.
    while (frames.size() < 3)
        ASSERT_TRUE(frames.wait(WaitMs));
    camera.Stop();
    EXPECT_EQ(frames.first().first().value<QImage>().size(), QSize(80, 60));
    EXPECT_EQ(test::MarkedCorner(frames.first().first().value<QImage>()), 0);
}

TEST(IpCamera, AStreamBehindBasicAuthenticationGivesTheCredentialsOnceWhenAsked) {
    test::HttpServer server;
    server.StreamMjpeg("/video.mjpg", {test::MarkedJpeg(QSize(80, 60))}, 20);
    server.RequireBasic("/video.mjpg", "viewer", "s3cret");
    devices::IpCamera camera;
    const QString url = server.UrlOf(QStringLiteral("/video.mjpg"));

    camera.SetCamera(url, QStringLiteral("viewer"), QStringLiteral("s3cret"));
    const Outcome outcome = Watch(camera);
    EXPECT_EQ(outcome.failure, QString());
    EXPECT_EQ(outcome.frame.size(), QSize(80, 60));
    // One request without credentials and one with them. Asserted, because front() below needs an
    // entry.
    ASSERT_GE(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests().front().Header("Authorization"), "") << "not before it asks";
    for (const auto& request : server.Requests())
        EXPECT_FALSE(request.path.contains("s3cret"));

    // The server's list keeps growing over both runs, so only the difference counts: the first
    // request and one try with the wrong password make 2.
    const size_t before = server.Requests().size();
    camera.SetCamera(url, QStringLiteral("viewer"), QStringLiteral("wrong"));
    EXPECT_FALSE(Watch(camera).failure.isEmpty());
    EXPECT_LE(server.Requests().size() - before, 2u) << "refused credentials are not offered again";
}

TEST(IpCamera, OnlyHttpAddressesAreCameras) {
    test::TempTree folder;
    const QString secret = folder.WriteFile(QStringLiteral("secret.jpg"), test::MarkedJpeg({8, 8}));
    // The file and the data address hold a real JPEG, so they are refused for their scheme and not
    // for a bad picture. The last address is empty.
    for (const QString& url : {QStringLiteral("file://") + secret,
                               QStringLiteral("data:image/jpeg;base64,") +
                                   QString::fromLatin1(test::MarkedJpeg({8, 8}).toBase64()),
                               QStringLiteral("qrc:/attachments/ATTACHMENT"), QString()}) {
        devices::IpCamera camera;
        camera.SetCamera(url, {}, {});
        const Outcome outcome = Watch(camera);
        EXPECT_TRUE(outcome.frame.isNull()) << url.left(40).toStdString();
        EXPECT_EQ(outcome.failure, QStringLiteral("Only http and https addresses are cameras."));
    }
}

TEST(IpCamera, ACertificateNobodyTrustsIsRefused) {
    test::TempTree folder;
    QSslCertificate certificate;
    QSslKey key;
    ASSERT_TRUE(test::MakeUntrustedCertificate(folder.Path(), certificate, key));
    test::HttpServer server(certificate, key);
    server.Answer("/snapshot.jpg", 200, "image/jpeg", test::MarkedJpeg(QSize(80, 60)));
    devices::IpCamera camera;
    camera.SetCamera(server.UrlOf(QStringLiteral("/snapshot.jpg"), QStringLiteral("https")), {},
                     {});
    const Outcome outcome = Watch(camera);
    EXPECT_TRUE(outcome.frame.isNull());
    EXPECT_FALSE(outcome.failure.isEmpty());
    // The connection fails at the TLS handshake, before any HTTP request is sent.
    EXPECT_EQ(server.Requests().size(), 0u) << "nothing asked over the refused connection";
}
