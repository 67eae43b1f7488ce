/*
 * Runs soap::Client against a local HTTP server whose paths answer, fault, stay silent, hang up or
 * trickle, and compares both what the caller gets and what the server received. Calls go out
 * either blocking, through Call, which returns the answer element or throws ECallError, or through
 * Start, which reports to a callback. The clients share network managers that hang on the
 * application object, so several tests check that one call's end leaves nothing behind and
 * disturbs no other call. Tests that make the application exit must use up that exit before a
 * later call waits in a loop.
 */
#include "platform/soap/Client.h"
#include "tests/platform/soap/Messages.h"
#include "tests/support/HttpServer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

const QString testNamespace = QStringLiteral("urn:tervala-test");
const QString password = QStringLiteral("hunter2");
using test::awkward;

// Describes a service with one operation of three parameters. The second string of each parameter
// is the element name found in the posted body. Password alone has its flag set, and the fault
// case below expects that argument's value to appear as **** in the error text.
soap::Service SwitchService() {
    soap::Operation logIn{QStringLiteral("LogIn"), QStringLiteral("LogIn"), {}};
    logIn.parameters = {{QStringLiteral("UserName"), QStringLiteral("userName"), false},
                        {QStringLiteral("Password"), QStringLiteral("password"), true},
                        {QStringLiteral("StateCode"), QStringLiteral("stateCode"), false}};
    return {testNamespace, {logIn}, soap::Style::DocumentLiteral};
}

// The elements carry no names: the posted body names them after the service's parameters by
// position, so the order here must match SwitchService. The last one stands for a state code that
// is sent as nil.
std::vector<soap::Element> LogInArguments() {
    return {soap::Element::Text(QString(), awkward), soap::Element::Text(QString(), password),
            soap::Element::Nil(QString())};
}

// The replies the clients' shared manager still holds.
qsizetype RepliesLeft() {
    // Qt makes each reply a child of its manager, so a reply is counted until it is deleted. The
    // managers are looked up as direct children of the application; one parented elsewhere would
    // go uncounted and the result would be 0 whatever it held.
    qsizetype left = 0;
    for (const QNetworkAccessManager* manager :
         QCoreApplication::instance()->findChildren<QNetworkAccessManager*>(
             Qt::FindDirectChildrenOnly))
        left += manager->findChildren<QNetworkReply*>().size();
    return left;
}

}  // namespace

TEST(SoapClientTest, PostsOneEnvelopeAndReadsTheAnswerOrNamesOperationAddressAndReason) {
    test::HttpServer server;
    // The escaped message decodes to the awkward text, which lets the same constant check the
    // argument on its way out and the result on its way back.
    server.Answer(
        "/answer", 200, "text/xml; charset=utf-8",
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                          "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                          "<s:Body><LogInResponse xmlns=\"urn:tervala-test\"><LogInResult>"
                          "<Type>1</Type><Message>&lt;&amp;&gt;&quot;&apos; M\xC3\x9CLLER</Message>"
                          "</LogInResult></LogInResponse></s:Body></s:Envelope>"));
    // The fault repeats the password on purpose, so that the case can show it masked in the error
    // the caller sees.
    server.Answer(
        "/fault", 500, "text/xml; charset=utf-8",
        soap::WriteFault(QStringLiteral("soap:Server"), QStringLiteral("The password ") + password +
                                                            QStringLiteral(" is refused")));
    server.Answer("/plain", 500, "text/plain", "down");
    server.Silence("/silent");
    server.Hangup("/hangup");
    const QString refused = test::RefusedAddress(QStringLiteral("/switch"));

    // Each case expects either an answer or one complete error message. The fault case also puts a
    // user and the password into the address, while its expected message holds the address without
    // them. Only the silent case shortens the receive time-out, to 300 ms, because it has to run
    // out.
    struct Case {
        const char* name;
        QString address;
        int receiveMs;
        QString error;  // empty when the call answers
    } cases[] = {
        {"an answer", server.UrlOf(QStringLiteral("/answer")), 5000, QString()},
        {"a fault with status 500",
         server.UrlOf(QStringLiteral("/fault"))
             .replace(QLatin1String("//"), QLatin1String("//clerk:") + password + u'@'),
         5000,
         QStringLiteral("LogIn at %1 failed: The password **** is refused")
             .arg(server.UrlOf(QStringLiteral("/fault")))},
        {"status 500 without a fault", server.UrlOf(QStringLiteral("/plain")), 5000,
         QStringLiteral("LogIn at %1 failed: HTTP 500 Answer")
             .arg(server.UrlOf(QStringLiteral("/plain")))},
        {"no answer within the receive time-out", server.UrlOf(QStringLiteral("/silent")), 300,
         QStringLiteral("LogIn at %1 failed: no answer within 300 ms")
             .arg(server.UrlOf(QStringLiteral("/silent")))},
        {"a refused port", refused, 5000,
         QStringLiteral("LogIn at %1 failed: Connection refused").arg(refused)},
        {"a close without an answer", server.UrlOf(QStringLiteral("/hangup")), 5000,
         QStringLiteral("LogIn at %1 failed: the connection closed without an answer")
             .arg(server.UrlOf(QStringLiteral("/hangup")))},
        {"another scheme", QStringLiteral("ftp://127.0.0.1/switch"), 5000,
         QStringLiteral("LogIn at ftp://127.0.0.1/switch failed: only http and https addresses are "
                        "supported")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        soap::Client client(SwitchService(), QUrl(c.address), {5000, 5000, c.receiveMs});
        int busy = 0;
        // Counts up when the indicator goes on and down when it goes off. It must be back at 0
        // after each call, answered or failed; an off that is missing or given twice would leave 1
        // or -1.
        client.SetBusyIndicator([&busy](bool on) { busy += on ? 1 : -1; });
        try {
            const soap::Element answer = client.Call(QStringLiteral("LogIn"), LogInArguments());
            EXPECT_TRUE(c.error.isEmpty());
            const soap::Element* result = answer.Child(u"LogInResult");
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->ChildText(u"Type"), QLatin1String("1"));
            EXPECT_EQ(result->ChildText(u"Message"), awkward);
        } catch (const soap::ECallError& e) {
            // A case that should have answered has an empty error, so an unexpected failure shows
            // up here with its message.
            EXPECT_EQ(e.Message(), c.error);
            EXPECT_FALSE(e.Message().contains(password));
        }
        EXPECT_EQ(busy, 0);
    }

    // Every post that reached the server was one plain SOAP 1.1 request.
    QList<QByteArray> paths;
    for (const test::HttpServer::Request& request : server.Requests())
        paths << request.path;
    // Five of the seven cases reach the server, once each and in order, so a repeated post would
    // show here as well. The refused port and the ftp address leave no request.
    EXPECT_EQ(paths, QList<QByteArray>({"/answer", "/fault", "/plain", "/silent", "/hangup"}));
    for (const test::HttpServer::Request& request : server.Requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.Header("Content-Type"), "text/xml; charset=utf-8");
        EXPECT_EQ(request.Header("SOAPAction"), "\"urn:tervala-test/LogIn\"");
        EXPECT_TRUE(request.Header("Expect").isEmpty());
        // An empty value would also satisfy the check above, so the header itself must be absent.
        EXPECT_FALSE(request.headers.contains("Expect"));
    }
    // The first request belongs to the answered case. Reading its body back gives the operation's
    // element with the arguments as named children, which checks names, order and nil together.
    const soap::Element posted = soap::ReadEnvelope(server.Requests().front().body);
    EXPECT_EQ(posted.name, QLatin1String("LogIn"));
    ASSERT_EQ(posted.children.size(), 3u);
    EXPECT_EQ(posted.ChildText(u"userName"), awkward);
    EXPECT_EQ(posted.ChildText(u"password"), password);
    EXPECT_TRUE(posted.Child(u"stateCode")->nil);
    // Looks at the raw bytes, because reading the envelope back would give the same letter whether
    // it was sent as UTF-8 or as a character reference.
    EXPECT_TRUE(server.Requests().front().body.contains("M\xC3\x9CLLER"));
}

TEST(SoapClientTest, RefusesAServerWhoseCertificateIsNotTrusted) {
    test::TempTree tree;
    QSslCertificate certificate;
    QSslKey key;
    ASSERT_TRUE(test::MakeUntrustedCertificate(tree.Path(), certificate, key));
    test::HttpServer server(certificate, key);
    // A proper answer is ready, so a client that accepted the certificate would return from the
    // call and reach the failure below instead of failing for some other reason.
    server.Answer(
        "/switch", 200, "text/xml",
        soap::WriteEnvelope(testNamespace,
                            soap::Element::Text(QStringLiteral("LogInResponse"), QString())));
    soap::Client client(SwitchService(),
                        QUrl(server.UrlOf(QStringLiteral("/switch"), QStringLiteral("https"))));
    try {
        client.Call(QStringLiteral("LogIn"), LogInArguments());
        ADD_FAILURE() << "an untrusted certificate was accepted";
    } catch (const soap::ECallError& e) {
        EXPECT_TRUE(e.Reason().contains(QLatin1String("SSL"))) << qPrintable(e.Message());
    }
    // The client did connect, but no request followed: the call ended at the certificate, before
    // the log-in arguments were posted.
    EXPECT_EQ(server.TlsConnections(), 1);
    EXPECT_TRUE(server.Requests().empty());
}

TEST(SoapClientTest, EnvelopesCarryTextNilAndNestingBothWays) {
    const soap::Element query = test::AwkwardQuery();
    const soap::Element read = soap::ReadEnvelope(soap::WriteEnvelope(testNamespace, query));
    EXPECT_EQ(read.ChildText(u"QueryType"), QLatin1String("34"));
    EXPECT_TRUE(read.Child(u"Subject")->nil);
    const soap::Element* readParameters = read.Child(u"Parameters");
    ASSERT_NE(readParameters, nullptr);
    const soap::Element* parameters = query.Child(u"Parameters");
    // Remarks contains a carriage return before a line feed. XML readers turn that pair into a
    // single line feed unless the carriage return was written as a character reference, so equal
    // texts show that the writer escapes it.
    for (const char16_t* name : {u"VIN", u"Owner", u"Remarks"})
        EXPECT_EQ(readParameters->ChildText(name), parameters->ChildText(name));
    // Compares with the literal too: two blanks before the number and one after it must survive.
    EXPECT_EQ(readParameters->ChildText(u"VIN"), QLatin1String("  1HGCM82633A004352 "));

    try {
        // A fault must not come back as an element: ReadEnvelope throws it, with code and text
        // kept apart and the text unescaped.
        soap::ReadEnvelope(soap::WriteFault(QStringLiteral("soap:Client"), awkward));
        ADD_FAILURE() << "a fault was read as an answer";
    } catch (const soap::EFault& fault) {
        EXPECT_EQ(fault.FaultCode(), QLatin1String("soap:Client"));
        EXPECT_EQ(fault.FaultString(), awkward);
    }
    EXPECT_THROW(soap::ReadEnvelope("<html>not soap</html>"), Exception);
}

// A client's calls post to its address as it stands, each with its own operation's action.
TEST(SoapClientTest, EachCallPostsToTheAddressAndActionOfThatCall) {
    test::HttpServer server;
    for (const char* path : {"/first", "/second"})
        server.Answer(path, 200, "text/xml",
                      soap::WriteEnvelope(testNamespace, soap::Element::Text(
                                                             QStringLiteral("LogInResponse"), {})));
    soap::Service service = SwitchService();
    // LogOut takes no parameters, which is why its call below passes an empty argument list.
    service.operations.push_back({QStringLiteral("LogOut"), QStringLiteral("LogOut"), {}});
    soap::Client client(service, QUrl(server.UrlOf(QStringLiteral("/first"))));
    client.Call(QStringLiteral("LogIn"), LogInArguments());
    client.SetAddress(QUrl(server.UrlOf(QStringLiteral("/second"))));
    client.Call(QStringLiteral("LogIn"), LogInArguments());
    // The server gives LogInResponse on this path whatever was asked, so the LogOut call fails on
    // the answer's name. Its post has gone out by then and is counted in the list below.
    EXPECT_THROW(client.Call(QStringLiteral("LogOut"), {}), soap::ECallError);  // not its answer
    client.SetAddress(QUrl(server.UrlOf(QStringLiteral("/first"))));
    client.Call(QStringLiteral("LogIn"), LogInArguments());
    QList<QByteArray> posts;
    for (const test::HttpServer::Request& request : server.Requests())
        posts << request.path + ' ' + request.Header("SOAPAction");
    // Four calls make four posts. The path follows the latest SetAddress, and the action is the
    // namespace, a slash and the operation's name, in quotes.
    EXPECT_EQ(posts, QList<QByteArray>({"/first \"urn:tervala-test/LogIn\"",
                                        "/second \"urn:tervala-test/LogIn\"",
                                        "/second \"urn:tervala-test/LogOut\"",
                                        "/first \"urn:tervala-test/LogIn\""}));
}

// The receive time-out is the longest wait for more of the answer, not for
// all of it: an answer that keeps coming is waited for past it.
TEST(SoapClientTest, AnAnswerThatKeepsComingOutlastsTheReceiveTimeOut) {
    test::HttpServer server;
    server.StreamMjpeg("/trickle", {QByteArray(64, 'x')}, 50);
    soap::Client client(SwitchService(), QUrl(server.UrlOf(QStringLiteral("/trickle"))),
                        {5000, 5000, 1000});
    // Stays empty while the call is waiting; the callback fills it for an answer and for an error
    // alike.
    QString ended;
    client.Start(QStringLiteral("LogIn"), LogInArguments(),
                 [&](const soap::Element*, const soap::ECallError* error) {
                     ended = error ? error->Message() : QStringLiteral("answered");
                 });
    QEventLoop loop;
    // Waits two and a half times the 1000 ms receive time-out, so a limit on the answer as a whole
    // would have ended the call by now.
    QTimer::singleShot(2500, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ended, QString());
    // The callback writes to ended through a reference, and ended is destroyed before client. The
    // call has to be dropped while both still exist.
    client.Abandon();
}

// The clients of one thread share the connections' machinery: one client's
// call abandoned at its end leaves another's calls alone, and each post goes
// out once.
TEST(SoapClientTest, OneClientsEndLeavesAnotherClientsCalls) {
    test::HttpServer server;
    server.Answer(
        "/answer", 200, "text/xml",
        soap::WriteEnvelope(testNamespace,
                            soap::Element::Text(QStringLiteral("LogInResponse"), QString())));
    server.Silence("/silent");
    // Held by pointer so that the client can be destroyed in the middle of the test, while its
    // call is still waiting.
    auto waiting = std::make_unique<soap::Client>(SwitchService(),
                                                  QUrl(server.UrlOf(QStringLiteral("/silent"))));
    bool waitingDone = false;
    waiting->Start(QStringLiteral("LogIn"), LogInArguments(),
                   [&](const soap::Element*, const soap::ECallError*) { waitingDone = true; });
    soap::Client answering(SwitchService(), QUrl(server.UrlOf(QStringLiteral("/answer"))));
    // Runs with the other client's call still open, so both are in progress at the same time.
    EXPECT_EQ(answering.Call(QStringLiteral("LogIn"), LogInArguments()).name,
              QLatin1String("LogInResponse"));
    // Destroying the client drops its call without running the callback, as waitingDone shows
    // below. The two calls that follow must still get their answers.
    waiting.reset();
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(soap::Client(SwitchService(), QUrl(server.UrlOf(QStringLiteral("/answer"))))
                      .Call(QStringLiteral("LogIn"), LogInArguments())
                      .name,
                  QLatin1String("LogInResponse"));
    EXPECT_FALSE(waitingDone);
    QList<QByteArray> paths;
    for (const test::HttpServer::Request& request : server.Requests())
        paths << request.path;
    // One call before the reset and two after it make three; the dropped call was posted once and
    // not sent again.
    EXPECT_EQ(paths.count("/answer"), 3);
    EXPECT_EQ(paths.count("/silent"), 1);
}

// A call whose loop the program's closing ends fails with that reason, its
// post dropped, instead of returning an answer it never had.
TEST(SoapClientTest, ACallThatTheProgramsClosingInterruptsFails) {
    test::HttpServer server;
    server.Silence("/silent");
    const QString address = server.UrlOf(QStringLiteral("/silent"));
    soap::Client client(SwitchService(), QUrl(address));
    // Call blocks this thread in an event loop of its own, so the timer fires inside that loop,
    // and the exit ends it with no answer there.
    QTimer::singleShot(100, [] { QCoreApplication::exit(0); });
    try {
        client.Call(QStringLiteral("LogIn"), LogInArguments());
        ADD_FAILURE() << "the call answered";
    } catch (const soap::ECallError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("LogIn at %1 failed: the program is closing").arg(address));
    }
    // Uses up the exit asked for above, so that it doesn't end the loop of the next call as well.
    test::SpendRequestedExit();
    // The next call waits for its answer again.
    server.Answer("/empty", 200, "text/xml", QByteArray());
    soap::Client next(SwitchService(), QUrl(server.UrlOf(QStringLiteral("/empty"))));
    // An empty body is no answer, so this call fails too. The request count below tells the two
    // failures apart: the second request shows that the call was posted and not cut short by the
    // earlier exit.
    EXPECT_THROW(next.Call(QStringLiteral("LogIn"), LogInArguments()), soap::ECallError);
    EXPECT_EQ(server.Requests().size(), 2u);
}

// A blocking call leaves no reply behind when it returns, whatever ended it;
// the manager the clients share serves a new server after the last one went;
// and a blocking call that is abandoned while it waits fails at once.
TEST(SoapClientTest, BlockingCallsLeaveNoReplyAndOutliveTheirServer) {
    const QByteArray answer = soap::WriteEnvelope(
        testNamespace, soap::Element::Text(QStringLiteral("LogInResponse"), QString()));
    // Held by pointer so that the server can go away while the shared manager lives on.
    auto first = std::make_unique<test::HttpServer>();
    first->Answer("/answer", 200, "text/xml", answer);
    first->Answer("/fault", 500, "text/xml",
                  soap::WriteFault(QStringLiteral("soap:Server"), QStringLiteral("down")));
    first->Silence("/silent");
    first->Hangup("/hangup");
    // These texts are compared with Reason, which leaves out the operation and address that
    // Message puts in front.
    struct Case {
        const char* path;
        QString reason;  // empty when the call answers
    } cases[] = {{"/answer", QString()},
                 {"/fault", QStringLiteral("down")},
                 {"/silent", QStringLiteral("no answer within 300 ms")},
                 {"/hangup", QStringLiteral("the connection closed without an answer")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        soap::Client client(SwitchService(), QUrl(first->UrlOf(QLatin1String(c.path))),
                            {5000, 5000, 300});
        try {
            EXPECT_EQ(client.Call(QStringLiteral("LogIn"), LogInArguments()).name,
                      QLatin1String("LogInResponse"));
            EXPECT_TRUE(c.reason.isEmpty());
        } catch (const soap::ECallError& e) {
            EXPECT_EQ(e.Reason(), c.reason);
        }
        // Counted while the client still exists and before any other event loop runs, so the reply
        // must be gone by the time Call returns, not when the client is destroyed.
        EXPECT_EQ(RepliesLeft(), 0);
    }

    // The address is taken while the server exists, since it can't be asked for afterwards; the
    // call below then finds nobody there.
    const QString gone = first->UrlOf(QStringLiteral("/answer"));
    first.reset();
    EXPECT_THROW(soap::Client(SwitchService(), QUrl(gone)).Call(QStringLiteral("LogIn"),
                                                                LogInArguments()),
                 soap::ECallError);
    test::HttpServer second;
    second.Answer("/answer", 200, "text/xml", answer);
    second.Silence("/silent");
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(soap::Client(SwitchService(), QUrl(second.UrlOf(QStringLiteral("/answer"))))
                      .Call(QStringLiteral("LogIn"), LogInArguments())
                      .name,
                  QLatin1String("LogInResponse"));
    EXPECT_EQ(RepliesLeft(), 0);

    soap::Client waiting(SwitchService(), QUrl(second.UrlOf(QStringLiteral("/silent"))));
    // Fires inside the loop of the blocking call below, which is the way to abandon a call from
    // the thread that waits in it.
    QTimer::singleShot(100, [&waiting] { waiting.Abandon(); });
    bool leftWaiting = false;
    {
        // The timer is bound to this object and dies with it at the end of the block. Without
        // that, the exit would still come after 5 seconds and could end the loop of a later test.
        QObject watchdog;  // ends a call left waiting
        QTimer::singleShot(5000, &watchdog, [&leftWaiting] {
            leftWaiting = true;
            QCoreApplication::exit(0);
        });
        try {
            waiting.Call(QStringLiteral("LogIn"), LogInArguments());
            ADD_FAILURE() << "the abandoned call answered";
        } catch (const soap::ECallError& e) {
            EXPECT_EQ(e.Reason(), QLatin1String("the call was abandoned"));
        }
    }
    // An exit was asked for only if the watchdog fired, so only then is there one to use up.
    if (leftWaiting) test::SpendRequestedExit();
    EXPECT_FALSE(leftWaiting);
    // Deletes at once whatever was left to deleteLater, which otherwise waits for an event loop,
    // so that the count below is final.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(RepliesLeft(), 0);
    // Two answered calls and the abandoned one; requests to the first server were counted there.
    EXPECT_EQ(second.Requests().size(), 3u);
}
