/*
 * Follows an electronic CIC entry from the history form through the facade to the CIC_Entry row it
 * leaves. The first fixture runs the form over a recording assembly and judges it by a log of
 * calls; reading that log also empties it, so it is drained before a step is measured. The derived
 * fixture puts the form in front of loopback services, logs in once in its constructor and scripts
 * the query window, so that a reply travels all the way back to the row and the detail form.
 * Handlers for modal windows have to be installed before the action that opens them.
 */
#include "outside/TCICFacade.h"
#include "outside/TClrProperty.h"
#include "platform/clr/Object.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBText.h"
#include "server/ObjectKit.h"
#include "server/ServerObjects.h"
#include "site/CicServices.h"
#include "tests/outside/CICHistorySite.h"
#include "tests/support/TestSite.h"

#include <QAction>
#include <QGroupBox>
#include <QLibrary>
#include <QContextMenuEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

// Entries made through the center's assembly: when the form offers them, what
// crosses to the assembly, and the rows the center's replies leave.

namespace {

using core::MsgDlgType;
using test::CICReportNumber;

// TakeLog and UseAssembly must name the same library file, because the log is kept inside the
// recording library itself.
const QString recordingAssembly = test::BuildPath(RECORDING_ASSEMBLY);
const QString standInAssembly = test::BuildPath(CIC_FACADE_ASSEMBLY);
// The key under which modal handlers for the query window are set and cleared.
const QString queryView = QStringLiteral("TfrmCICQueryView");

// Asks the loaded library for its RecordingLog function and lets it fill the list. The calls come
// out once: a second read gives only what happened since the first. If the function cannot be
// resolved the list is empty, not an error. Destroying the QLibrary object does not unload the
// library, so the log survives between calls.
QStringList TakeLog() {
    QLibrary library(recordingAssembly);
    const auto take = reinterpret_cast<void (*)(QStringList*)>(library.resolve("RecordingLog"));
    QStringList log;
    if (take) take(&log);
    return log;
}

class CICElectronicTest : public test::CICHistoryFixture {
protected:
    // The handler and the login hook are shared by the whole program, and the query handler may
    // capture this fixture. Left installed, they would be called in a later test with a dead
    // pointer.
    ~CICElectronicTest() override {
        ui::ClearModalHandler(queryView);
        TdtmAccess::LoginDialog.Reset();
    }
    // A fresh form over the recording assembly, its facade initialized or not.
    TfrmCICList& RecordingForm(bool initialized) {
        // The old form goes first, so that nothing still uses the runtime replaced on the next
        // line.
        form_.reset();
        clr::ProgramRuntime() = clr::Runtime();
        UseAssembly(recordingAssembly);
        TfrmCICList& form = Form();
        // There is no facade when electronic entry is switched off or another runtime is demanded;
        // the form is then returned as it is.
        if (form.CICFacade()) {
            // Set directly on the recorder, so a case can choose either state without a login.
            form.CICFacade()->ClrObject().SetProperty(QStringLiteral("IsInitialized"),
                                                      clr::Variant::FromBoolean(initialized));
            // The property has to hold an object before the form works with it. Another
            // Tests.Recorder instance serves, handed over as an interface.
            form.CICFacade()->ClrObject().SetProperty(
                QStringLiteral("ParamStringDictionary"),
                clr::Variant::FromInterface(
                    clr::Variant::FromObject(TFacade(QStringLiteral("Tervala.CIC.Facade.dll"),
                                                     QStringLiteral("Tests.Recorder"))
                                                 .ClrObject())
                        .ToInterface()));
        }
        // Drops whatever creating and preparing the form has logged, so the test starts from an
        // empty log.
        TakeLog();
        return form;
    }
    // Logins through the dialog answer with these names and passwords in turn.
    void AnswerLogins(std::vector<std::pair<QString, QString>> answers) {
        // The counter lives in the mutable lambda, so the first login gets the first pair, the
        // second login the second, and so on. Once the pairs are used up the dialog answers false,
        // as if it had been cancelled.
        TdtmAccess::LoginDialog.Install(
            [answers = std::move(answers), n = size_t(0)](const QString&, bool, QString& user,
                                                          QString& password, bool& change) mutable {
                if (n >= answers.size()) return false;
                user = answers[n].first;
                password = answers[n].second;
                change = false;
                ++n;
                return true;
            });
    }
};

// Whether the group is visible and which method is chosen are separate results. A person hides the
// group and falls back to manual, while limited access hides it and still leaves electronic
// chosen.
TEST_F(CICElectronicTest, TheMethodGroupFollowsTheSettingTheItemTheLevelAndTheFacade) {
    struct Case {
        const char* name;
        bool setting;
        bool person;
        const char* level;
        // Empty makes no demand, and the facade can load.
        const char* runtime;  // what the configuration asks for
        bool initialized;
        bool shown, electronicEnabled, electronicChecked;
    };
    const Case cases[] = {
        {"off", false, false, "FA", "", true, false, false, false},
        {"on, initialized", true, false, "FA", "", true, true, true, true},
        {"on, not initialized", true, false, "FA", "", false, true, false, false},
        {"on, a person", true, true, "FA", "", true, false, true, false},
        {"on, limited access", true, false, "LA", "", true, false, true, true},
        {"on, wrong runtime", true, false, "FA", "v2.0.50727", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the whole group, so that no value from the previous case is left when this one's
        // setting is written.
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("DELETE FROM SharedINI WHERE VariableGroup = 'CIC.Entry'"));
        Setting("ElectronicEntryEnabled", c.setting ? "True" : "False");
        Grant(QLatin1String(c.level));
        RequireRuntime(c.runtime);
        RecordingForm(c.initialized);
        // The facade exists exactly when the setting is on and the runtime text is empty. In the
        // last case "v2.0.50727" is not empty, so a null facade is expected even though the
        // setting is on.
        EXPECT_EQ(Form().CICFacade() != nullptr, c.setting && !*c.runtime);
        WithHistory(
            [&] { c.person ? helper_.ViewCICListPerson() : helper_.ViewCICListVehicle(); },
            [&](TfrmCICList& form) {
                EXPECT_EQ(form.grpCICEntryMethod->isVisible(), c.shown);
                EXPECT_EQ(form.rbElectronic->isEnabled(), c.electronicEnabled && c.setting);
                EXPECT_EQ(form.rbElectronic->isChecked(), c.electronicChecked);
                EXPECT_EQ(form.rbManual->isChecked(), !c.electronicChecked);
                // The method the form reports has to match the buttons even where the group is
                // hidden, because the entry goes by it.
                EXPECT_EQ(form.CICEntryMethod(), c.electronicChecked ? cmElectronic : cmManual);
            });
    }
}

// The recorder notes the call but returns no reply, and without a reply neither the list, the
// table nor the log may gain a row.
TEST_F(CICElectronicTest, AnEntryCrossesWithItsTypesAndNoReplyRecordsNothing) {
    Setting("ElectronicEntryEnabled", "True");
    Setting("ResponseTimeoutSeconds", "30");
    RecordingForm(true);
    WithVehicleHistory([&](TfrmCICList& form) {
        // Opening the form may have logged calls of its own; only those of the entry should count.
        TakeLog();
        test::Trigger(form.actEnterIntoCIC);
        const QStringList log = TakeLog();
        // The argument types are part of the check, since the assembly's method takes exactly
        // these. The first number may be any value, 34 is the query type of a vehicle entry and 30
        // is the timeout set above.
        const QRegularExpression call(
            QStringLiteral("^call PopUpQueryViewWait\\(UInt32 \\d+, UInt8 34, Int32 30\\)$"));
        EXPECT_EQ(log.filter(call).size(), 1) << qPrintable(log.join(u'\n'));
        EXPECT_EQ(form.qryCICList.RecordCount(), 0);
    });
    // The data set was empty inside the form; this makes sure that nothing reached the table
    // either.
    EXPECT_TRUE(Rows("SELECT UniqueKey FROM CIC_Entry").isEmpty());
    EXPECT_TRUE(LogRows().isEmpty());
}

TEST_F(CICElectronicTest, EachLoginLogsTheFacadeInAsTheProgramsUserOrItsReplacement) {
    // CHIEF needs a matching hash to pass the login. A password changed just now and a cleared
    // PwdChangeNow keep the login from asking for a new one.
    site_.Execute(QStringLiteral("EMPMAST"),
                  QStringLiteral("INSERT INTO Users (UserName, PerNo, EncryptedPassword, "
                                 "PwdLastChanged, PwdChangeNow) VALUES ('CHIEF', '00200', :Hash, "
                                 ":Changed, 0)"),
                  {{QStringLiteral("Hash"), test::QuickPasswordHash(QStringLiteral("Chief1234"))},
                   {QStringLiteral("Changed"), QDateTime::currentDateTimeUtc()}});
    Setting("ElectronicEntryEnabled", "True");
    RecordingForm(true);
    // Each use also empties the log, so every check below sees only the logins made since the
    // check before it.
    const auto logIns = [] {
        return TakeLog().filter(QRegularExpression(QStringLiteral("^call LogIn\\(")));
    };
    const QString asUser = QStringLiteral("call LogIn(String 'TESTUSER', String 'Secret123')");
    // One pair for each Login call below, in the same order: twice the program's own user, then
    // CHIEF for the approval and CHIEF again for the review. Adding a Login call means adding a
    // pair.
    AnswerLogins({{test::TestSite::UserName, test::TestSite::Password},
                  {test::TestSite::UserName, test::TestSite::Password},
                  {QStringLiteral("CHIEF"), QStringLiteral("Chief1234")},
                  {QStringLiteral("CHIEF"), QStringLiteral("Chief1234")}});
    access_->Login(QStringLiteral("Login"), true);
    access_->Login(QStringLiteral("Login"), true);
    // Logging in again as the same user must reach the facade again and not be skipped as a
    // repeat.
    EXPECT_EQ(logIns(), QStringList({asUser, asUser}));
    // A supervisor's approval leaves the program's user logged in.
    access_->Login(QStringLiteral("SUPERVISOR APPROVAL"), false);
    // CHIEF's password was typed, yet the facade is logged in with TESTUSER's name and password.
    EXPECT_EQ(logIns(), QStringList({asUser}));
    // An authority that takes over logs the facade in as itself.
    access_->Login(QStringLiteral("UCR REVIEW"), true);
    EXPECT_EQ(logIns(),
              QStringList({QStringLiteral("call LogIn(String 'CHIEF', String 'Chief1234')")}));
}

// Against the center's loopback services through its assembly's stand-in.
class CICCenterTest : public CICElectronicTest {
protected:
    // The order matters. The services and settings must be in place before the form creates its
    // facade, and the form must exist before the login, because the login is what initializes the
    // facade.
    CICCenterTest() : services_(&site_) {
        site::PublishCicServices(site_, services_);
        Setting("ElectronicEntryEnabled", "True");
        Setting("ResponseTimeoutSeconds", "30");
        UseAssembly(standInAssembly);
        AnswerLogins({{test::TestSite::UserName, test::TestSite::Password}});
        Form();
        access_->Login(QStringLiteral("Login"), true);
        // Initialization can finish after Login has returned, so it is waited for. ASSERT_TRUE
        // cannot be used in a constructor, hence the EXPECT.
        EXPECT_TRUE(test::WaitUntil([this] { return Form().CICFacade()->IsInitialized(); }));
    }
    // The query window shows its parameters and sends or cancels.
    void AnswerQueryView(bool send) {
        // Copies the parameter grid as name=value texts, presses the chosen button and returns the
        // window's own result.
        ui::SetModalHandler(queryView, [this, send](QDialog& view) {
            auto* grid = view.findChild<QTableWidget*>(QStringLiteral("grdParameters"));
            // Only the latest window's parameters are kept; a test that needs earlier ones has to
            // copy them in time.
            shownParameters_.clear();
            for (int row = 0; row < grid->rowCount(); ++row)
                shownParameters_ << grid->item(row, 0)->text() + u'=' + grid->item(row, 1)->text();
            // Send may close the window only after the reply has come in, while Cancel can close
            // it during the click. Connecting before the click covers both.
            bool closed = false;
            QObject::connect(&view, &QDialog::finished, &view, [&closed] { closed = true; });
            test::Click(view, send ? QStringLiteral("btnSend") : QStringLiteral("btnCancel"));
            EXPECT_TRUE(test::WaitUntil([&] { return closed; }));
            return view.result();
        });
    }
    QString Parameter(const QString& name) const {
        for (const QString& shown : shownParameters_)
            if (shown.startsWith(name + u'=')) return shown.mid(name.size() + 1);
        return QStringLiteral("<none>");
    }

    // Holds a pointer to the site. As a member of the derived class it is destroyed before the
    // base class's site, which is the order it needs.
    site::CicServices services_;
    QStringList shownParameters_;
};

TEST_F(CICCenterTest, AnElectronicEntryRecordsTheCentersReplyAndShowsItsMessages) {
    AnswerQueryView(true);
    // Filled while the detail form is open and checked afterwards, when its widgets may be gone.
    QString request, reply, nic, tracking;
    bool messagesHidden = false;
    AnswerDetails([&](TfrmCICInfo& d) {
        nic = d.edtNICNumber->text();
        tracking = d.edtStateTrackingNumber->text();
        // Read before the context menu event below, which is what brings the messages page up.
        messagesHidden = !d.pgcCICInfo->tabBar()->isVisible();
        QWidget* response = d.memResponseMessage->viewport();
        // A text edit receives its mouse and menu events through its viewport, so the event goes
        // there. Control and Alt have to be held together for the messages to show.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5),
                               response->mapToGlobal(QPoint(5, 5)),
                               Qt::ControlModifier | Qt::AltModifier);
        QApplication::sendEvent(response, &menu);
        EXPECT_EQ(d.pgcCICInfo->currentWidget(), d.tsMessages);
        request = d.memRequestMessageXML->toPlainText();
        reply = d.memResponseMessageXML->toPlainText();
        test::Click(d.btnCancel);
    });
    WithVehicleHistory([&](TfrmCICList& form) {
        EXPECT_TRUE(form.rbElectronic->isChecked());
        test::Trigger(form.actEnterIntoCIC);
        EXPECT_EQ(form.qryCICList.RecordCount(), 1) << "an electronic row stays when cancelled";
        EXPECT_TRUE(form.actModifyEntry->isEnabled());
    });
    // Ends the test when nothing was posted, because front() on an empty list is undefined.
    ASSERT_EQ(services_.Posted().size(), 1u);
    const site::CicServices::PostedQuery& posted = services_.Posted().front();
    EXPECT_EQ(posted.queryType, 34);
    EXPECT_EQ(Parameter(QStringLiteral("UNIQUEKEY")), u"V1");
    EXPECT_EQ(Parameter(QStringLiteral("VIN")), u"1FTRX18W1XKA12345");
    EXPECT_EQ(Parameter(QStringLiteral("MAKE")), u"FORD");
    // What the service received: dates as year, month and day.
    const auto received = std::find_if(
        posted.parameters.begin(), posted.parameters.end(),
        [](const auto& parameter) { return parameter.first == u"DECALEXP"; });
    // Guards the dereference on the next line against a parameter that was not sent.
    ASSERT_NE(received, posted.parameters.end());
    EXPECT_EQ(received->second, u"2027-06-30");
    EXPECT_TRUE(messagesHidden);
    EXPECT_EQ(nic, u"V000000001");
    EXPECT_EQ(tracking, u"ST00000001");
    // A line break and four spaces before a tag show that the XML is laid out for reading and not
    // shown as one long line.
    EXPECT_TRUE(request.contains(QLatin1String("\n    <"))) << qPrintable(request);
    // Matching from the end of the tag name accepts the element with or without a namespace
    // prefix.
    EXPECT_TRUE(request.contains(QLatin1String("QueryType>34</"))) << qPrintable(request);
    EXPECT_TRUE(reply.contains(QLatin1String("V000000001"))) << qPrintable(reply);
    const QStringList rows = Rows(
        "SELECT ItemCategory, ItemType, Method, EventCategory, NICNumber, StateTrackingNumber, "
        "ResponseMessageData FROM CIC_Entry");
    // The third value is the method: 1 for an entry sent to the center, against 0 for one recorded
    // by hand.
    EXPECT_EQ(rows, QStringList({"4|4|1|105001|V000000001|ST00000001|ACCEPTED "
                                 "qtStolenVehicleEntry"}));
    // The stored request id is the one the service received, so a row can be traced back to its
    // query.
    EXPECT_EQ(Rows("SELECT RequestID FROM CIC_Entry"), QStringList({posted.requestId}));
    EXPECT_EQ(Offense().tblOFFENSE.FieldByName(QStringLiteral("EnteredInCIC")).AsString(), u"Y");
}

TEST_F(CICCenterTest, CancelInTheWindowWritesNothingAndAFailingReaderOpensNoWindow) {
    // An entry has to exist already, or there would be nothing to modify or clear.
    AddRow("C1", "V1", 105001);
    AnswerQueryView(false);
    WithVehicleHistory([&](TfrmCICList& form) {
        test::Trigger(form.actModifyEntry);
        EXPECT_EQ(form.qryCICList.RecordCount(), 1);
        // Proves that the window did open, so the unchanged row count comes from the cancel and
        // not from an action that did nothing.
        EXPECT_EQ(Parameter(QStringLiteral("UNIQUEKEY")), u"V1");

        // Replaces the cancelling handler for the second half, where the window may not appear at
        // all. The cast to int gives the lambda the result type a handler returns.
        ui::SetModalHandler(queryView, [](QDialog&) {
            ADD_FAILURE() << "the window opened";
            return int(QDialog::Rejected);
        });
        // Reads the entry's data from a procedure that does not exist, so the failure comes before
        // there is anything to show. The expected error carries the procedure's name.
        form.OnGetCICEntryData = [](const QString& key, TCICEntryType type,
                                    TCICEntryDictionary& data, bool&) {
            TCICOffenseHelper::GetCICEntryData(QStringLiteral("dbo.sptv_CICEntry_GetNothing"),
                                               key, type, data);
        };
        dialogs_.Expect(MsgDlgType::Error, QStringLiteral("sptv_CICEntry_GetNothing"));
        test::Trigger(form.actClearEntry);
        EXPECT_EQ(form.qryCICList.RecordCount(), 1);
    });
    // Covers both halves: neither the cancelled change nor the failed clear reached the service.
    EXPECT_TRUE(services_.Posted().empty());
    EXPECT_EQ(Rows("SELECT UniqueKey FROM CIC_Entry"), QStringList({"C1"}));
}

TEST_F(CICCenterTest, TheItemsProcedureIsToldTheUserAndWhetherTheActionIsAnEntry) {
    // The vehicle's procedure answers what it was given.
    server::Register(
        db::ObjectKind::Procedure, QStringLiteral("sptv_CICEntry_GetStolenVehicle"),
        {server::Returns(db::ValueType::Int32),
         server::In(QStringLiteral("@UniqueKey"), db::ValueType::Text, 22),
         server::In(QStringLiteral("@PerNo"), db::ValueType::Text, 15),
         server::In(QStringLiteral("@IsEntry"), db::ValueType::Boolean)},
        [](db::Connection&, db::Parameters& p) {
            // Answers with one row that repeats the arguments, so the query window displays
            // exactly what the procedure was given.
            auto row = std::make_unique<db::Result>(
                std::vector<db::Column>{{QStringLiteral("UniqueKey"), db::ValueType::Text},
                                        {QStringLiteral("PerNo"), db::ValueType::Text},
                                        {QStringLiteral("IsEntry"), db::ValueType::Boolean}});
            row->AddRow({p.Value(QStringLiteral("@UniqueKey")), p.Value(QStringLiteral("@PerNo")),
                         p.Value(QStringLiteral("@IsEntry"))});
            server::SetReturn(p, 0);
            return row;
        });
    AnswerQueryView(false);
    QStringList shown;
    WithVehicleHistory([&](TfrmCICList& form) {
        test::Trigger(form.actEnterIntoCIC);
        // Copied at once, since the next window replaces the shown parameters.
        shown << shownParameters_.join(u',');
        // Modify needs an entry to work on. It is added behind the open form, so the actions have
        // to be refreshed before the trigger.
        AddRow("C1", "V1", 105001);
        form.UpdateActions();
        test::Trigger(form.actModifyEntry);
        shown << shownParameters_.join(u',');
    });
    // Registration outlives the test, so the usual procedures are put back for the tests that
    // follow.
    server::RegisterRmsObjects();
    // Both actions pass the same item and user; only IsEntry differs, true for a new entry and
    // false for a change to an existing one.
    EXPECT_EQ(shown, QStringList({"UniqueKey=V1,PerNo=00100,IsEntry=True",
                                  "UniqueKey=V1,PerNo=00100,IsEntry=False"}));
}

// Electronic entry is on and the facade is logged in, so it is the person alone that forces the
// manual way.
TEST_F(CICCenterTest, APersonIsRecordedByHandOnly) {
    // Validating and cancelling both work on an existing entry.
    AddRow("C1", "PER1", 105001);
    ui::SetModalHandler(queryView, [](QDialog&) {
        ADD_FAILURE() << "a person went to the center";
        return int(QDialog::Rejected);
    });
    QString method;
    // Answers the detail form for both actions; method keeps the text of the last one.
    AnswerDetails([&](TfrmCICInfo& d) {
        method = d.txtMethod->text();
        test::Click(d.btnClose);
    });
    WithHistory([this] { helper_.ViewCICListPerson(); },
                [&](TfrmCICList& form) {
                    EXPECT_FALSE(form.grpCICEntryMethod->isVisible());
                    test::Trigger(form.actValidateEntry);
                    test::Trigger(form.actCancelEntry);
                    // The seeded C1 and one row for each of the two actions make 3.
                    EXPECT_EQ(form.qryCICList.RecordCount(), 3);
                    EXPECT_TRUE(form.actEnterIntoCIC->isEnabled());
                });
    EXPECT_EQ(method, u"Manual");
    // C1 is left out because the test inserted it itself. Method 0 on both remaining rows is the
    // stored form of the "Manual" shown in the detail form.
    EXPECT_EQ(Rows("SELECT Method, ItemType FROM CIC_Entry WHERE UniqueKey <> 'C1'"),
              QStringList({"0|0", "0|0"}));
}

}  // namespace
