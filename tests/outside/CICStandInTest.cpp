/*
 * Drives the center's facade assembly from login to reply, with the loopback services of a test
 * site answering. The fixture places the assembly beside a program path in a temporary tree,
 * creates facades whose event handlers write into its fields, and answers the modal query window
 * by script. A query test logs in, waits until the facade is initialized, fills the parameter
 * dictionary, and then posts or opens the window. What the facade reports is compared with the
 * queries the services received and, for the full entry, with the site's database. The last test
 * runs the site program itself, twice.
 */
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "outside/TCICFacade.h"
#include "outside/TClrProperty.h"
#include "platform/clr/Assembly.h"
#include "platform/clr/Runtime.h"
#include "platform/ui/Modal.h"
#include "site/CicServices.h"
#include "tests/support/HttpServer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

// The center's assembly stand-in, through the facade, against the loopback
// services of a test site.

using clr::Variant;

namespace {

const QString standInAssembly = test::BuildPath(CIC_FACADE_ASSEMBLY);
// Used both to install and to clear the modal handler; the two must agree, or a handler would
// outlive its test.
const QString queryView = QStringLiteral("TfrmCICQueryView");

Variant Text(const QString& text) {
    return Variant::FromString(text);
}

// The program sits in app/ of a temporary tree with the stand-in beside it.
class CICStandInTest : public ::testing::Test {
protected:
    CICStandInTest()
        : app_(tree_.MakeFolder(QStringLiteral("app"))),
          program_(app_ + QStringLiteral("/tervala")),
          services_(&site_) {
        // Each test starts with a fresh runtime, and the loader hook and library host are set
        // before a facade is created.
        clr::ProgramRuntime() = clr::Runtime();
        clr::AssemblyLoader.Install(&LoadLibraryExport);
        SetProgramLibraryHost(LibraryHost());
        QFile::link(standInAssembly, app_ + QStringLiteral("/Tervala.CIC.Facade.so"));
    }
    // The modal handler, the loader hook and the runtime are shared by the whole process, so they
    // are cleared here even when a test ended early.
    ~CICStandInTest() override {
        ui::ClearModalHandler(queryView);
        clr::AssemblyLoader.Reset();
        clr::ProgramRuntime() = clr::Runtime();
    }

    // The facade over the services (another switch when given), every event
    // it raises recorded by name.
    std::shared_ptr<TCICFacade> Facade(const QString& switchAddress = QString()) {
        auto facade = TCICFacade::Create(
            services_.CicAddress(), services_.ConfigAddress(), services_.MessagingAddress(),
            switchAddress.isEmpty() ? services_.SwitchAddress() : switchAddress);
        facade->SetStateCode(QStringLiteral("FL"));
        // The handler below captures this bare pointer and not the shared one. A facade holding a
        // handler that in turn held the facade would never be freed.
        TCICFacade* f = facade.get();
        facade->LoginComplete()->SetOnExecute([this](auto, auto args) {
            events_ << QStringLiteral("LoginComplete");
            login_ = args->Value();
        });
        facade->DidReceiveCICQueryConfig()->SetOnExecute([this, f](auto, auto) {
            events_ << QStringLiteral("DidReceiveCICQueryConfig");
            // Evaluated inside the event, where the configuration already counts as downloaded
            // while the facade is not yet initialized. Code that needs a ready facade must
            // therefore wait for IsInitialized and not for this event.
            configuredBeforeInitialized_ = f->IsCICQueryConfigDownloaded() && !f->IsInitialized();
        });
        facade->DidPostCICQuery()->SetOnExecute([this](auto, auto args) {
            events_ << QStringLiteral("DidPostCICQuery");
            posted_ = args->Value();
        });
        facade->DidReceiveNewMessage()->SetOnExecute([this](auto, auto args) {
            events_ << QStringLiteral("DidReceiveNewMessage");
            received_ = args->Value();
        });
        facade->MessageSelected()->SetOnExecute(
            [this](auto, auto) { events_ << QStringLiteral("MessageSelected"); });
        return facade;
    }

    std::shared_ptr<TCICFacade> LoggedIn() {
        auto facade = Facade();
        facade->LogIn(test::TestSite::UserName, test::TestSite::Password);
        // LogIn returns before its answer is in, so the wait is needed before a query can be made.
        EXPECT_TRUE(test::WaitUntil([&] { return facade->IsInitialized(); }));
        // Drops the events of the login, so a test compares only those its own queries raise.
        events_.clear();
        return facade;
    }

    // A stolen vehicle's parameters in the facade's dictionary.
    static void FillStolenVehicle(ICICFacade& facade) {
        const clr::Object parameters = facade.ParamStringDictionary();
        // A test may fill the same facade once per case, so the entries of the round before are
        // removed first.
        parameters.DictionaryClear();
        // The order counts, since the grid and the posted query are expected to list the values in
        // this order. The Owner value holds the UTF-8 bytes C3 9C for a single capital U with
        // umlaut, so it must be read with fromUtf8; read as Latin-1 it would become two
        // characters.
        for (const auto& [name, value] : {std::pair{"VIN", "1HGCM82633A004352"},
                                          {"Make", "HOND"},
                                          {"Model", "ACCORD"},
                                          {"Owner", "M\xC3\x9CLLER"}})
            parameters.DictionaryAdd(Text(QString::fromUtf8(name)), Text(QString::fromUtf8(value)));
    }

    // Answers the query window with steps, then waits until it closed.
    void AnswerQueryView(const std::function<void(QDialog& form)>& steps) {
        ui::SetModalHandler(queryView, [steps](QDialog& form) {
            // The signal is connected before the steps run, because a click among them may close
            // the form at once. Capturing the flag by reference works because the wait below keeps
            // this frame alive until the form has finished.
            bool closed = false;
            QObject::connect(&form, &QDialog::finished, &form, [&closed] { closed = true; });
            steps(form);
            EXPECT_TRUE(test::WaitUntil([&] { return closed; }));
            return form.result();
        });
    }

    static QString Status(const QDialog& form) {
        return form.findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
    }

    // Members are built in the order they are declared: services_ takes the address of site_, app_
    // is a folder made in tree_, and program_ is a path under app_. Reordering them would hand
    // over members that do not exist yet.
    test::TestSite site_;
    test::TempTree tree_;
    QString app_;
    test::ScopedProgramFile program_;
    site::CicServices services_;
    test::ScriptedDialogs dialogs_;
    QStringList events_;
    // This and the next two keep the value of the latest event of their kind and stay null until
    // one is raised.
    std::shared_ptr<ILoginResult> login_;
    std::shared_ptr<ICICQuery> posted_;
    std::shared_ptr<ICICMessage> received_;
    bool configuredBeforeInitialized_ = false;
};

}  // namespace

TEST_F(CICStandInTest, ALoginAnswersAtOnceAndReportsItsOutcomeByEvents) {
    const struct Case {
        const char* name;
        QString password;
        bool serviceDown;
        TResultType type;
        TLoginResultType subType;
        QStringList events;
    } cases[] = {
        {"the site's user",
         test::TestSite::Password,
         false,
         TResultType::rtSuccess,
         TLoginResultType::ltSucceeded,
         {QStringLiteral("LoginComplete"), QStringLiteral("DidReceiveCICQueryConfig")}},
        {"a wrong password",
         QStringLiteral("Secret124"),
         false,
         TResultType::rtError,
         TLoginResultType::ltInvalidCredentials,
         {QStringLiteral("LoginComplete")}},
        {"the service down",
         test::TestSite::Password,
         true,
         TResultType::rtDataSourceError,
         TLoginResultType::rtError,
         {QStringLiteral("LoginComplete")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, and a result left over from the case before would hide a
        // login event that never came.
        events_.clear();
        login_.reset();
        const bool succeeds = c.type == TResultType::rtSuccess;
        // A new facade per case carries no login state over. With the service down only the switch
        // address refuses connections; the other services still answer, so the failure can be put
        // down to the switch.
        const auto facade =
            Facade(c.serviceDown ? test::RefusedAddress(QStringLiteral("/switch")) : QString());
        facade->LogIn(test::TestSite::UserName, c.password);
        // No event may be raised within LogIn itself; the outcome arrives during the wait below.
        EXPECT_TRUE(events_.isEmpty()) << "the login waited for its answer";
        EXPECT_FALSE(facade->IsLoggedIn());
        // A successful login is complete only when IsInitialized is true as well, because the
        // configuration event comes before that. A failed one ends with its single LoginComplete.
        ASSERT_TRUE(test::WaitUntil([&] {
            return events_.size() == c.events.size() && (!succeeds || facade->IsInitialized());
        }));
        EXPECT_EQ(events_, c.events);
        ASSERT_TRUE(login_);
        EXPECT_EQ(login_->ResultType(), c.type);
        EXPECT_EQ(login_->SubType(), c.subType);
        EXPECT_EQ(facade->IsLoggedIn(), succeeds);
        EXPECT_EQ(facade->IsCICQueryConfigDownloaded(), succeeds);
        EXPECT_EQ(facade->IsInitialized(), succeeds);
        if (succeeds) {
            EXPECT_TRUE(configuredBeforeInitialized_);
            // The state code is the one set in Facade, handed back together with the user's name.
            EXPECT_EQ(
                login_->ExtendedData(),
                TStringDictionary({{"UserName", test::TestSite::UserName}, {"StateCode", "FL"}}));
        }
        if (c.serviceDown) {
            EXPECT_TRUE(login_->Message().contains(QLatin1String("Connection refused")))
                << qPrintable(login_->Message());
        }
    }
}

TEST_F(CICStandInTest, AStolenVehicleEntryIsSentFromItsWindowAndItsReplyComesBackAsAMessage) {
    const auto facade = LoggedIn();
    FillStolenVehicle(*facade);
    QString caption;
    QStringList shownParameters;
    // The steps run while PopUpQueryViewWait has its window open, so the locals captured by
    // reference are filled by the time that call returns.
    AnswerQueryView([&](QDialog& form) {
        caption = form.windowTitle();
        auto* grid = form.findChild<QTableWidget*>(QStringLiteral("grdParameters"));
        for (int row = 0; row < grid->rowCount(); ++row)
            shownParameters << grid->item(row, 0)->text() + u'=' + grid->item(row, 1)->text();
        // Row 1 is Make. It was shown as HOND and is changed only in the grid, so the posted query
        // and the stored request have to carry TOYT while the other three values stay as filled.
        grid->item(1, 1)->setText(QStringLiteral("TOYT"));
        test::SaveGrab(form, queryView);
        test::Click(form, QStringLiteral("btnSend"));
    });
    // Sending and waiting are one call here: it returns the reply's message, with 60 seconds as
    // its limit.
    const std::shared_ptr<ICICMessage> message =
        facade->PopUpQueryViewWait(0, TCICQueryType::qtStolenVehicleEntry, 60);

    EXPECT_EQ(caption, u"CIC Stolen Vehicle Entry");
    EXPECT_EQ(shownParameters, QStringList({"VIN=1HGCM82633A004352", "Make=HOND", "Model=ACCORD",
                                            QStringLiteral("Owner=M\u00dcLLER")}));
    // Ends the test when nothing was posted, since front() on an empty container is undefined.
    ASSERT_EQ(services_.Posted().size(), 1u);
    const site::CicServices::PostedQuery& query = services_.Posted().front();
    // The number under which qtStolenVehicleEntry is sent; the same one must stand in the stored
    // request further down.
    EXPECT_EQ(query.queryType, 34);
    EXPECT_EQ(query.parameters,
              (std::vector<std::pair<QString, QString>>{{"VIN", "1HGCM82633A004352"},
                                                        {"Make", "TOYT"},
                                                        {"Model", "ACCORD"},
                                                        {"Owner", QStringLiteral("M\u00dcLLER")}}));

    ASSERT_TRUE(message);
    EXPECT_EQ(message->RequestID(), query.requestId);
    EXPECT_EQ(message->ResponseID().size(), 22);
    EXPECT_EQ(message->Data(), u"ACCEPTED qtStolenVehicleEntry");
    ASSERT_TRUE(message->TagSet());
    EXPECT_EQ(message->TagSet()->GetTag(QStringLiteral("NCICNumber"))->AsString(), u"V000000001");
    EXPECT_EQ(message->TagSet()->GetTag(QStringLiteral("FCICProcessControlNumber"))->AsString(),
              u"ST00000001");
    // One post followed by one message, in that order.
    EXPECT_EQ(events_, QStringList({"DidPostCICQuery", "DidReceiveNewMessage"}));
    ASSERT_TRUE(posted_);
    EXPECT_EQ(posted_->RequestID(), query.requestId);
    ASSERT_TRUE(received_);
    // The reply reaches the caller twice, as the return value and through the event, and both must
    // be the same one.
    EXPECT_EQ(received_->ResponseID(), message->ResponseID());

    // The raw request and reply stand in the communications database under
    // the keys the message carries.
    const QString request =
        site_
            .Value(QStringLiteral("TervalaCOM"),
                   QStringLiteral("SELECT RawData FROM CICRequests WHERE UniqueKey = :Key"),
                   {{QStringLiteral("Key"), message->RequestID()}})
            .toString();
    EXPECT_TRUE(request.contains(QLatin1String("<QueryType>34</QueryType>")))
        << qPrintable(request);
    // The stored request has to hold the value typed into the window and not the one the
    // dictionary was filled with.
    EXPECT_TRUE(request.contains(QLatin1String("TOYT")));
    EXPECT_EQ(
        site_
            .Value(QStringLiteral("TervalaCOM"),
                   QStringLiteral("SELECT RawCICReturn FROM CICReplies WHERE UniqueKey = :Key"),
                   {{QStringLiteral("Key"), message->ResponseID()}})
            .toString(),
        message->RawMessageString());
    EXPECT_TRUE(message->RawMessageString().contains(QLatin1String("V000000001")));
}

TEST_F(CICStandInTest, TheWindowAsksAgainEachRefreshIntervalUntilTheReplyIsReady) {
    const auto facade = LoggedIn();
    facade->SetMessageRefreshIntervalSeconds(1);
    EXPECT_EQ(facade->MessageRefreshIntervalSeconds(), 1);
    // No delay, no refusal, no dropped connection, and two answers that the reply is not ready
    // yet. At an interval of 1 second the third ask brings the message, well within the 30 seconds
    // allowed.
    services_.Script(QStringLiteral("GetReply"), {0, {}, false, 2});
    FillStolenVehicle(*facade);
    QString statusWhilePending;
    AnswerQueryView([&](QDialog& form) {
        test::Click(form, QStringLiteral("btnSend"));
        // The status has to be read while the reply is still pending. Nothing is clicked
        // afterwards: the window closes by itself when the reply arrives, and AnswerQueryView
        // waits for that.
        EXPECT_TRUE(test::WaitUntil([&] { return Status(form).startsWith(u"Waiting"); }));
        statusWhilePending = Status(form);
    });
    const std::shared_ptr<ICICMessage> message =
        facade->PopUpQueryViewWait(0, TCICQueryType::qtStolenVehicleEntry, 30);
    ASSERT_TRUE(message) << "the third ask was not made";
    EXPECT_EQ(statusWhilePending, u"Waiting for the reply of the crime information center...");
    EXPECT_EQ(message->RequestID(), services_.Posted().front().requestId);
}

TEST_F(CICStandInTest, ACancelledOrTimedOutQueryGivesNoMessageAndAFailureStaysInTheWindow) {
    const struct Case {
        const char* name;
        const char* scripted;  // the operation scripted, or none
        // Holds a delay in milliseconds, a refusal text, and whether the connection is dropped
        // without an answer. The values {2000, {}, false} keep the reply back for 2 seconds, past
        // that case's time-out of 1 second.
        site::CicServices::Behaviour behaviour;
        int timeoutSeconds;
        // False only for the plain Cancel, where nothing is sent and no status is read.
        bool sends;
        QString status;  // what the status line shows before Cancel
    } cases[] = {
        {"Cancel", nullptr, {}, 60, false, QString()},
        {"a reply after the time-out",
         "GetReply",
         {2000, {}, false},
         1,
         true,
         QStringLiteral("No reply from the crime information center within 1 second.")},
        {"a refused post",
         "PostQuery",
         {0, QStringLiteral("The switch refused the query."), false},
         60,
         true,
         QStringLiteral("The switch refused the query.")},
        {"a post without an answer",
         "PostQuery",
         {0, {}, true},
         60,
         true,
         QStringLiteral("the connection closed without an answer")},
    };
    const auto facade = LoggedIn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events_.clear();
        if (c.scripted) services_.Script(QLatin1String(c.scripted), c.behaviour);
        FillStolenVehicle(*facade);
        QString status;
        bool sendAgain = false;
        AnswerQueryView([&](QDialog& form) {
            if (c.sends) {
                test::Click(form, QStringLiteral("btnSend"));
                // A time-out or a failure leaves the window open with its reason in the status
                // line, so the text can be read here and Cancel is what closes the form.
                EXPECT_TRUE(test::WaitUntil([&] { return Status(form).contains(c.status); }));
                status = Status(form);
                // Send must be enabled again after a failure, so that the user can retry. In the
                // plain Cancel case this stays false, which matches the expectation on c.sends
                // below.
                sendAgain = form.findChild<QPushButton*>(QStringLiteral("btnSend"))->isEnabled();
                EXPECT_FALSE(form.result() == QDialog::Accepted);
            }
            test::Click(form, QStringLiteral("btnCancel"));
        });
        // Cancel, time-out and failure look alike to the caller: the returned message is null.
        EXPECT_FALSE(
            facade->PopUpQueryViewWait(0, TCICQueryType::qtStolenVehicleEntry, c.timeoutSeconds));
        EXPECT_TRUE(status.endsWith(c.status)) << qPrintable(status);
        EXPECT_EQ(sendAgain, c.sends);
        EXPECT_FALSE(events_.contains(QStringLiteral("DidReceiveNewMessage")));
        // The services live through all the cases, so a script left in place would spoil the next
        // one.
        if (c.scripted) services_.Script(QLatin1String(c.scripted), {});
    }
}

TEST_F(CICStandInTest, APlainPostAWindowThatOnlyPostsAndASelectionAnswerWithoutWaiting) {
    const auto facade = LoggedIn();
    FillStolenVehicle(*facade);
    // Posts without a window. No wait stands between this call and the checks below, so the query
    // has arrived and its event has been raised by the time the call returns.
    facade->PostQuery(TCICQueryType::qtQueryDLByName, QStringLiteral("SMITH"), QString());
    ASSERT_EQ(services_.Posted().size(), 1u);
    EXPECT_EQ(services_.Posted().back().queryType, 1);
    EXPECT_EQ(services_.Posted().back().subject, u"SMITH");
    ASSERT_TRUE(posted_);
    EXPECT_EQ(posted_->RequestID(), services_.Posted().back().requestId);
    EXPECT_EQ(posted_->Subject(), u"SMITH");

    AnswerQueryView([](QDialog& form) { test::Click(form, QStringLiteral("btnSend")); });
    // With a window that only posts, Send is enough to close it, and the posted query comes back
    // without its reply. Its four values are those of FillStolenVehicle.
    const std::shared_ptr<ICICQuery> query =
        facade->PopUpQueryView(0, TCICQueryType::qtStolenVehicleEntry, true);
    ASSERT_TRUE(query);
    ASSERT_EQ(services_.Posted().size(), 2u);
    EXPECT_EQ(query->RequestID(), services_.Posted().back().requestId);
    EXPECT_EQ(query->RequestValues().size(), 4);

    // The reply to this query was never fetched, so there is no message to select under its
    // request key.
    EXPECT_FALSE(facade->SelectMessage(0, {}, query->RequestID(), true))
        << "no reply was asked for";
    AnswerQueryView([](QDialog& form) { test::Click(form, QStringLiteral("btnSend")); });
    const std::shared_ptr<ICICMessage> message =
        facade->PopUpQueryViewWait(0, TCICQueryType::qtStolenVehicleEntry, 60);
    ASSERT_TRUE(message);
    // This time the wait has fetched the reply, so the request key leads to a message with the
    // same response key, and the selection raises its own event last.
    const std::shared_ptr<ICICMessage> selected =
        facade->SelectMessage(0, {QStringLiteral("Entry")}, message->RequestID(), true);
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->ResponseID(), message->ResponseID());
    EXPECT_EQ(events_.last(), u"MessageSelected");
}

TEST_F(CICStandInTest, ServingASiteTwiceLeavesOnlyTheSecondRunsAddresses) {
    const auto serve = [&] {
        // Each call starts the site program on the same site root, waits for its first output,
        // takes the port from the address at the end of that line and stops the program again.
        QProcess process;
        process.start(test::BuildPath(SITE_PROGRAM), {QStringLiteral("serve"), site_.Root()});
        EXPECT_TRUE(process.waitForReadyRead(60000)) << qPrintable(process.readAllStandardError());
        const QString line = QString::fromUtf8(process.readLine());
        // When the line does not end in such an address the capture is empty, which the assertion
        // on the second port catches.
        const QRegularExpressionMatch port =
            QRegularExpression(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)$"))
                .match(line.trimmed());
        process.terminate();
        // The first run has to end before the second starts, so that the two do not serve the same
        // root side by side.
        process.waitForFinished(60000);
        return port.captured(1);
    };
    const QString first = serve();
    const QString second = serve();
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);
    // Exactly four rows may be left, each a service type, a bar and an address with the second
    // port. Had the rows of the first run stayed, the list would be longer or show the first port.
    // The program has been stopped by now, so these are the rows it leaves behind.
    const QString base = QStringLiteral("http://127.0.0.1:") + second;
    // As the history form reads them.
    EXPECT_EQ(site_.Rows(QStringLiteral("MOBILEFORMSSERVER"),
                         QStringLiteral("SELECT WebServiceType, URL FROM CfgMobileFormsWebServices "
                                        "WITH (NOLOCK)WHERE [Enabled] = 1 ORDER BY WebServiceType, "
                                        "[Description], UniqueKey")),
              QStringList({u"5|"_qs + base + u"/cic"_qs, u"6|"_qs + base + u"/config"_qs,
                           u"7|"_qs + base + u"/messaging"_qs, u"8|"_qs + base + u"/switch"_qs}));
}
