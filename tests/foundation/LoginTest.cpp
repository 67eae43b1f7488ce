// The login protocol end to end: the real module on a real site, the dialogs
// answered by modal handlers and the scripted dialog service.
#include "foundation/dmAccess.h"
#include "foundation/fmChangePasswordDlg.h"
#include "foundation/fmLoginDialog.h"
#include "foundation/utCrashReport.h"
#include "platform/os/CrashReporter.h"
#include "platform/os/System.h"
#include "platform/ui/Modal.h"
#include "tests/foundation/AccessSite.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <functional>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <deque>

namespace {

using test::SiteUser;

const SiteUser Officer{QStringLiteral("OFFICER"),
                       QStringLiteral("200"),
                       QStringLiteral("OFFICER1"),
                       QStringLiteral("Olive"),
                       QString(),
                       QStringLiteral("Ortiz"),
                       QStringLiteral("SO"),
                       QStringLiteral("oortiz"),
                       true};
// Has a Windows name but a false last flag, unlike the officer, so the account can be matched to
// this user without signing on. This user also gets the juvenile right in the fixture, which makes
// a switch of current user visible.
const SiteUser Sergeant{
    QStringLiteral("SERGEANT"), QStringLiteral("300"),    QStringLiteral("SERGEANT1"),
    QStringLiteral("Sam"),      QStringLiteral("T"),      QStringLiteral("Stone"),
    QStringLiteral("SO"),       QStringLiteral("sstone"), false};
// The apostrophe ends a string literal in SQL, so a lookup that pasted the name in unescaped would
// fail for this user.
const SiteUser OBrien{QStringLiteral("O'BRIEN"),
                      QStringLiteral("400"),
                      QStringLiteral("OBRIEN12"),
                      QStringLiteral("Pat"),
                      QStringLiteral("J"),
                      QStringLiteral("O'Brien"),
                      QStringLiteral("SO"),
                      QString(),
                      false};

// What the user does with one showing of the login dialog.
struct LoginAnswer {
    QString userName;
    QString password;
    bool changePassword = false;
    // With the defaults, a name and a password alone mean a plain login; false clicks Cancel
    // whatever was typed.
    bool login = true;
};

// What the user does with the change-password dialog: OK with a new
// password, or Cancel when it is empty.
struct ChangeAnswer {
    QString newPassword;
};

// A copy of what the dialog had been told, taken while it was open, because the test makes its
// checks after Login has returned.
struct ChangeShown {
    QString userName;
    bool requireOldPassword;
    QString message;
};

// Holds the queues of answers and the record of what was shown. The handlers capture this object,
// so they must not stay registered after it is gone.
class LoginTest : public ::testing::Test {
protected:
    LoginTest() {
        site_.AddUser(Officer);
        site_.AddUser(Sergeant);
        site_.AddUser(OBrien);
        // Only the sergeant gets VIEWJUV, so CanViewJuvenileInfo() tells whose rights are in
        // force.
        site_.Grant(Sergeant.perNo, QStringLiteral("ALL_APPS"), QStringLiteral("VIEWJUV"),
                    QStringLiteral("FA"));
        TdtmAccess::LoginDialog.Install(ShowLoginDialog);
        TdtmAccess::ChangePasswordDialog.Install(ShowChangePasswordDialog);
        // The handler is registered under the form's class name, and the static_cast relies on
        // that match.
        ui::SetModalHandler(QStringLiteral("TfrmLoginDialog"), [this](QDialog& dialog) {
            auto& form = static_cast<TfrmLoginDialog&>(dialog);
            // Recorded on every showing, so the size of the list also counts how often the dialog
            // appeared.
            loginCaptions_.push_back(form.windowTitle());
            // Also holds for the showing after a refused password: nothing typed before may be
            // carried over.
            EXPECT_TRUE(form.edtUserName->text().isEmpty());
            EXPECT_TRUE(form.edtPassword->text().isEmpty());
            EXPECT_FALSE(loginAnswers_.empty()) << "an unexpected login dialog";
            // Rejecting ends an unexpected dialog instead of reading the front of an empty queue,
            // which is undefined.
            if (loginAnswers_.empty()) return int(QDialog::Rejected);
            // Taken by value, since pop_front destroys the element.
            const LoginAnswer answer = loginAnswers_.front();
            loginAnswers_.pop_front();
            form.edtUserName->setText(answer.userName);
            form.edtPassword->setText(answer.password);
            form.ckRequestChangePassword->setChecked(answer.changePassword);
            // Clicking the button runs the form's own handling, and its result is what Login sees;
            // the handler sets no result itself.
            test::Click(answer.login ? form.btnLogin : form.btnCancel);
            return form.result();
        });
        ui::SetModalHandler(QStringLiteral("TfrmChangePasswordDlg"), [this](QDialog& dialog) {
            auto& form = static_cast<TfrmChangePasswordDlg&>(dialog);
            changesShown_.push_back(
                {form.UserName(), form.RequireOldPassword(), form.PasswordMessage()});
            EXPECT_FALSE(changeAnswers_.empty()) << "an unexpected change-password dialog";
            // The emptiness test comes first so that front() is not read from an empty queue.
            if (changeAnswers_.empty() || changeAnswers_.front().newPassword.isEmpty()) {
                // A cancelling answer is consumed too; otherwise the check that the queue is used
                // up would fail after a correct cancel.
                if (!changeAnswers_.empty()) changeAnswers_.pop_front();
                return int(QDialog::Rejected);
            }
            // The old password is not filled in, so these answers suit only a dialog that does not
            // require it.
            form.edtNewPassword->setText(changeAnswers_.front().newPassword);
            form.edtConfirmNewPassword->setText(changeAnswers_.front().newPassword);
            changeAnswers_.pop_front();
            test::Click(form.btnOK);
            return form.result();
        });
    }
    // Drops the site first, while the scripted dialogs and the handlers are still there to answer
    // whatever comes up as the module goes down. Left to the members' own destructors, dialogs_
    // would go before site_, being declared after it.
    ~LoginTest() override {
        site_.Drop();
        ui::ClearModalHandler(QStringLiteral("TfrmLoginDialog"));
        ui::ClearModalHandler(QStringLiteral("TfrmChangePasswordDlg"));
        TdtmAccess::LoginDialog.Reset();
        TdtmAccess::ChangePasswordDialog.Reset();
        // Without this, a later test would run under the account name set here.
        os::SetStandInNames(QString(), QString());
    }

    // Adds the counting handler once per fixture. Tests may call this repeatedly, and a second
    // handler would count each login twice.
    TdtmAccess& Access() {
        TdtmAccess& access = site_.Access();
        if (!handlerAdded_) {
            access.AddAfterLoginEvent([this](QObject*) { ++afterLoginCalls_; });
            handlerAdded_ = true;
        }
        return access;
    }

    // The session rows of the login history: open ones and all.
    int OpenSessions(const QString& userName) const {
        // A session is open while LogoutDateTime is NULL; failed and non-primary logins are left
        // out of the count. The name is bound as a parameter, so an apostrophe needs no escaping.
        return site_.Site()
            .Value(QStringLiteral("EMPMAST"),
                   QStringLiteral("SELECT COUNT(*) FROM LoginHistory WHERE UserName = :U AND "
                                  "Success = 1 AND PrimaryLogin = 1 AND LogoutDateTime IS NULL"),
                   {{QStringLiteral("U"), userName}})
            .toInt();
    }
    // Takes the site as an argument because the table-driven test builds a site per case and does
    // not use the fixture's own.
    static bool PrimarySessionRecordedIn(const test::AccessSite& site, const QString& key) {
        return site.Site()
            .Value(
                QStringLiteral("EMPMAST"),
                QStringLiteral("SELECT PrimaryLogin FROM LoginHistory WHERE LoginSessionKey = :K"),
                {{QStringLiteral("K"), key}})
            .toBool();
    }

    test::AccessSite site_;
    test::ScriptedDialogs dialogs_;
    // The front is the next showing. Answers left over mean a dialog appeared too seldom; a
    // showing with none left fails in the handler.
    std::deque<LoginAnswer> loginAnswers_;
    std::deque<ChangeAnswer> changeAnswers_;
    std::vector<QString> loginCaptions_;
    std::vector<ChangeShown> changesShown_;
    // Counts authorising logins as well as those that change the current user.
    int afterLoginCalls_ = 0;
    bool handlerAdded_ = false;
};

// Runs each way through a primary login on a fresh site and checks the result, the dialogs, the
// messages and the recorded session together.
TEST_F(LoginTest, PrimaryLoginPaths) {
    struct Case {
        const char* name;
        QByteArray userAccess;  // lines of [UserAccess]
        QString standInUser;    // the process's account as the test plays it
        std::vector<LoginAnswer> logins;
        std::vector<ChangeAnswer> changes;
        // Run before the login, for instance to mark the password as expired; null leaves the site
        // as built.
        const char* setup;  // on EMPMAST
        // Empty means that nobody ends up logged in.
        QString result;
        int timedMessages;
        int changeDialogs;
        QString changeMessage;
    };
    // Shown only when the site forces the change. When the user ticks the box himself, the dialog
    // opens with no message.
    const QString expired = QStringLiteral("Your password has expired and must be changed.");
    // A row without login answers demands that no login dialog appears. In the last row, OFFICER
    // has 7 characters, so 15 - 7 = 8 X's fill it up to 15, and TOOLONG makes 22. Setup renames
    // the user to the 15-character form, so the login succeeds only if the typed name is cut to
    // exactly 15.
    const Case cases[] = {
        {"accepted",
         "",
         {},
         {{Officer.userName, Officer.password}},
         {},
         nullptr,
         Officer.userName,
         0,
         0,
         {}},
        {"refused, then accepted",
         "",
         {},
         {{Officer.userName, QStringLiteral("WRONG1")}, {Officer.userName, Officer.password}},
         {},
         nullptr,
         Officer.userName,
         1,
         0,
         {}},
        {"cancelled",
         "",
         {},
         {{Officer.userName, Officer.password, false, false}},
         {},
         nullptr,
         {},
         0,
         0,
         {}},
        {"expired, then changed",
         "",
         {},
         {{Officer.userName, Officer.password}},
         {{QStringLiteral("NEWPASS22")}},
         "UPDATE Users SET PwdChangeNow = 1 WHERE UserName = 'OFFICER'",
         Officer.userName,
         0,
         1,
         expired},
        {"expired, then the change cancelled",
         "",
         {},
         {{Officer.userName, Officer.password}},
         {{QString()}},
         "UPDATE Users SET PwdChangeNow = 1 WHERE UserName = 'OFFICER'",
         {},
         0,
         1,
         expired},
        {"change asked for",
         "",
         {},
         {{Officer.userName, Officer.password, true}},
         {{QStringLiteral("NEWPASS22")}},
         nullptr,
         Officer.userName,
         0,
         1,
         {}},
        {"Windows sign-on",
         "UseWindowsAuthentication=1",
         Officer.windowsUserName,
         {},
         {},
         nullptr,
         Officer.userName,
         0,
         0,
         {}},
        {"Windows name mapped to a user without Windows sign-on",
         "UseWindowsAuthentication=1",
         Sergeant.windowsUserName,
         {{Officer.userName, Officer.password}},
         {},
         nullptr,
         Officer.userName,
         0,
         0,
         {}},
        {"Windows sign-on off at the site",
         "UseWindowsAuthentication=0",
         Officer.windowsUserName,
         {{Sergeant.userName, Sergeant.password}},
         {},
         nullptr,
         Sergeant.userName,
         0,
         0,
         {}},
        {"a typed name longer than the column is cut",
         "",
         {},
         {{Officer.userName +
               QStringLiteral("XXXXXXXXXXXXXXXXXXXX").left(15 - Officer.userName.size()) +
               QStringLiteral("TOOLONG"),
           Officer.password}},
         {},
         "UPDATE Users SET UserName = 'OFFICERXXXXXXXX' WHERE UserName = 'OFFICER'",
         QStringLiteral("OFFICERXXXXXXXX"),
         0,
         0,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new site per case keeps a changed password, a renamed user or an open session from
        // reaching the next one.
        test::AccessSite site;
        site.AddUser(Officer);
        site.AddUser(Sergeant);
        if (c.setup) site.Site().Execute(QStringLiteral("EMPMAST"), QString::fromLatin1(c.setup));
        if (!c.userAccess.isEmpty()) site.Configure(c.userAccess);
        // A name that matches no user stands in for the real account, so the result does not
        // depend on who runs the tests.
        os::SetStandInNames(
            c.standInUser.isEmpty() ? QStringLiteral("nobody-mapped") : c.standInUser, QString());
        // The modal handlers belong to the fixture and read its queues, although the site here is
        // a local one.
        loginAnswers_.assign(c.logins.begin(), c.logins.end());
        changeAnswers_.assign(c.changes.begin(), c.changes.end());
        changesShown_.clear();
        // The list of timed messages grows over all the cases, so only the difference belongs to
        // this one.
        const size_t timedBefore = dialogs_.Timed().size();
        int handlerCalls = 0;
        TdtmAccess& access = site.Access();
        // A local counter is used because the fixture's own handler is attached to the module of
        // its own site only.
        access.AddAfterLoginEvent([&](QObject* sender) {
            EXPECT_EQ(sender, &access);
            ++handlerCalls;
        });

        const QString result = access.Login(QStringLiteral("OFFENSE REPORTS"), true);

        EXPECT_EQ(result, c.result);
        // After a cancelled login both are empty: no half-finished login may leave a current user
        // behind.
        EXPECT_EQ(access.UserName(), c.result);
        // Empty queues show that each expected dialog really came up; the handlers already fail on
        // one too many.
        EXPECT_TRUE(loginAnswers_.empty());
        EXPECT_TRUE(changeAnswers_.empty());
        EXPECT_EQ(handlerCalls, c.result.isEmpty() ? 0 : 1);
        // Fatal on purpose, since back() below needs at least one message.
        ASSERT_EQ(static_cast<int>(dialogs_.Timed().size() - timedBefore), c.timedMessages);
        if (c.timedMessages > 0) {
            EXPECT_EQ(dialogs_.Timed().back().caption, QStringLiteral("Invalid Login Attempt"));
            EXPECT_EQ(dialogs_.Timed().back().text,
                      QStringLiteral("Invalid user name or password."));
            EXPECT_EQ(dialogs_.Timed().back().seconds, 5);
        }
        // Fatal for the same reason: front() below needs an entry.
        ASSERT_EQ(static_cast<int>(changesShown_.size()), c.changeDialogs);
        if (c.changeDialogs > 0) {
            // The user has just proved the old password at the login, so the dialog must not ask
            // for it again.
            EXPECT_FALSE(changesShown_.front().requireOldPassword);
            EXPECT_EQ(changesShown_.front().message, c.changeMessage);
        }
        if (c.result.isEmpty()) {
            EXPECT_TRUE(access.LoginSessionKey().isEmpty());
        } else {
            EXPECT_EQ(access.LoginSessionKey().size(), 22);
            // The key must lead to a row flagged as the primary login, not merely have the right
            // length.
            EXPECT_TRUE(PrimarySessionRecordedIn(site, access.LoginSessionKey()));
        }
        // No session of the site is left open but the current one.
        const int open =
            site.Site()
                .Value(QStringLiteral("EMPMAST"),
                       QStringLiteral("SELECT COUNT(*) FROM LoginHistory WHERE Success = 1 "
                                      "AND PrimaryLogin = 1 AND LogoutDateTime IS NULL"))
                .toInt();
        // Cancelling a forced change counts as no login: the password was right, yet no session
        // may stay open.
        EXPECT_EQ(open, c.result.isEmpty() ? 0 : 1);
        // An empty new password stands for Cancel, so there is nothing stored to check.
        if (!c.changes.empty() && !c.changes.front().newPassword.isEmpty()) {
            EXPECT_TRUE(access.CheckUserPassWord(c.result, c.changes.front().newPassword));
        }
        // The module goes down while the counter its handler refers to still exists.
        site.Drop();
    }
}

// Puts the officer's Windows name into the environment only. If that were believed, he would be
// signed on without a dialog; instead the dialog must appear and the sergeant's answer be used.
TEST_F(LoginTest, TheAccountNameComesFromTheSystemNotFromTheEnvironment) {
    site_.Configure("UseWindowsAuthentication=1");
    os::SetStandInNames(QString(), QString());
    const QByteArray savedUser = qgetenv("USER");
    const QByteArray savedLogName = qgetenv("LOGNAME");
    qputenv("USER", Officer.windowsUserName.toUtf8());
    qputenv("LOGNAME", Officer.windowsUserName.toUtf8());
    loginAnswers_ = {{Sergeant.userName, Sergeant.password}};
    const QString result = Access().Login(QStringLiteral("OFFENSE REPORTS"), true);
    // Put back before the checks, so that later tests do not inherit the officer's name.
    qputenv("USER", savedUser);
    qputenv("LOGNAME", savedLogName);
    EXPECT_EQ(result, Sergeant.userName);
    EXPECT_EQ(loginCaptions_.size(), 1u);
}

// The account may sign on the session user, but a login with false as second argument asks
// somebody to vouch in person, so it must show the dialog even with Windows sign-on enabled.
TEST_F(LoginTest, AnAuthorisingLoginNeverSignsOnByTheAccount) {
    site_.Configure("UseWindowsAuthentication=1");
    os::SetStandInNames(Officer.windowsUserName, QString());
    TdtmAccess& access = Access();
    ASSERT_EQ(access.Login(QStringLiteral("OFFENSE REPORTS"), true), Officer.userName);
    // No dialog yet, which proves that the account did the first login.
    EXPECT_TRUE(loginCaptions_.empty());
    EXPECT_EQ(afterLoginCalls_, 1);
    loginAnswers_ = {{Sergeant.userName, Sergeant.password}};
    EXPECT_EQ(access.Login(QStringLiteral("SUPERVISOR APPROVAL"), false), Sergeant.userName);
    EXPECT_EQ(loginCaptions_.size(), 1u);
    // The authoriser's name is only returned; the session user does not change.
    EXPECT_EQ(access.UserName(), Officer.userName);
}

// Follows one session through an authorising login, which leaves the user in place, and then a
// replacing one, which swaps user, key and rights.
TEST_F(LoginTest, SecondLogins) {
    os::SetStandInNames(QStringLiteral("nobody-mapped"), QString());
    loginAnswers_ = {{Officer.userName, Officer.password}};
    TdtmAccess& access = Access();
    ASSERT_EQ(access.Login(QStringLiteral("OFFENSE REPORTS"), true), Officer.userName);
    // Kept for comparison: the key must be the same after the authorising login and different
    // after the replacing one.
    const QString officerKey = access.LoginSessionKey();
    EXPECT_FALSE(access.CanViewJuvenileInfo());
    EXPECT_EQ(afterLoginCalls_, 1);

    // An authorising user: the session user stays current and logged in,
    // and the session user's right is read again.
    loginAnswers_ = {{Sergeant.userName, Sergeant.password}};
    EXPECT_EQ(access.Login(QStringLiteral("SUPERVISOR APPROVAL"), false), Sergeant.userName);
    EXPECT_EQ(access.UserName(), Officer.userName);
    EXPECT_EQ(access.LoginSessionKey(), officerKey);
    EXPECT_FALSE(access.CanViewJuvenileInfo());
    // The handlers run after an authorising login too, although the current user is the same.
    EXPECT_EQ(afterLoginCalls_, 2);
    EXPECT_EQ(OpenSessions(Officer.userName), 1);

    // An accepted authority login makes the authoriser the current user with
    // a session of his own, and ends the one it replaces.
    loginAnswers_ = {{Sergeant.userName, Sergeant.password}};
    EXPECT_EQ(access.Login(QStringLiteral("NARRATIVE EDIT AUTHORITY"), true), Sergeant.userName);
    EXPECT_EQ(access.UserName(), Sergeant.userName);
    EXPECT_EQ(access.LoginSessionKey().size(), 22);
    EXPECT_NE(access.LoginSessionKey(), officerKey);
    EXPECT_TRUE(access.CanViewJuvenileInfo());
    EXPECT_EQ(OpenSessions(Sergeant.userName), 1);
    // Exactly one session changes hands: the sergeant's is opened and the officer's closed.
    EXPECT_EQ(OpenSessions(Officer.userName), 0);
    // The text passed to Login ends up in the caption, so the user can see what the login is for.
    EXPECT_EQ(loginCaptions_.back(), QStringLiteral("Orv Login: NARRATIVE EDIT AUTHORITY"));
}

// An authority login that replaces the user and is given up, or whose user
// lacks the right the caller asks for, leaves the user logged in as before:
// same session, same rights, and the next login replaces that session.
TEST_F(LoginTest, AReplacingLoginGivenUpOrRefusedKeepsTheUserLoggedIn) {
    // The sergeant logs in first because he holds the juvenile right; losing it by mistake would
    // show, while the officer has none to lose.
    os::SetStandInNames(QStringLiteral("nobody-mapped"), QString());
    loginAnswers_ = {{Sergeant.userName, Sergeant.password}};
    TdtmAccess& access = Access();
    ASSERT_EQ(access.Login(QStringLiteral("OFFENSE REPORTS"), true), Sergeant.userName);
    const QString sergeantKey = access.LoginSessionKey();
    ASSERT_TRUE(access.CanViewJuvenileInfo());
    // Refuses every user, so a correct password still does not give the caller what it asks for.
    const auto noRight = [](const QString&) { return false; };
    const struct {
        const char* name;
        LoginAnswer answer;
        // Left empty where the case ends before any right could matter.
        std::function<bool(const QString&)> hasRight;
        // For a user without the right this is still his name, not an empty string. The caller can
        // thus tell a refusal from a cancel, but must not read a name as proof that the user was
        // replaced.
        QString answered;
        int timedMessages;
    } cases[] = {
        {"cancelled", {QString(), QString(), false, false}, {}, QString(), 0},
        {"cancelled after a refused password",
         {Officer.userName, QStringLiteral("WRONG1")},
         {},
         QString(),
         1},
        {"a user without the right", {Officer.userName, Officer.password}, noRight,
         Officer.userName, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loginAnswers_ = {c.answer};
        // After a refused password Login shows the dialog again, so a second answer is needed, and
        // it cancels.
        if (c.timedMessages > 0) loginAnswers_.push_back({QString(), QString(), false, false});
        const size_t timedBefore = dialogs_.Timed().size();
        EXPECT_EQ(access.Login(QStringLiteral("UNAPPROVAL AUTHORITY"), true, c.hasRight),
                  c.answered);
        EXPECT_TRUE(loginAnswers_.empty());
        EXPECT_EQ(static_cast<int>(dialogs_.Timed().size() - timedBefore), c.timedMessages);
        EXPECT_EQ(access.UserName(), Sergeant.userName);
        // The password belongs to the state that must survive, along with the name, the key and
        // the rights.
        EXPECT_EQ(access.Password(), Sergeant.password);
        EXPECT_EQ(access.LoginSessionKey(), sergeantKey);
        EXPECT_TRUE(access.CanViewJuvenileInfo());
        EXPECT_EQ(OpenSessions(Sergeant.userName), 1);
        // Matters most in the last case: the officer's password was correct, yet no session of his
        // may stay open.
        EXPECT_EQ(OpenSessions(Officer.userName), 0);
        // Still 1 from the first login, so an attempt that replaces nobody does not run the
        // handlers.
        EXPECT_EQ(afterLoginCalls_, 1);
    }
    // The next login runs from the session kept: it ends that one.
    loginAnswers_ = {{Officer.userName, Officer.password}};
    EXPECT_EQ(access.Login(QStringLiteral("UCR REVIEW"), true), Officer.userName);
    EXPECT_EQ(OpenSessions(Sergeant.userName), 0);
    EXPECT_EQ(OpenSessions(Officer.userName), 1);
    EXPECT_FALSE(access.CanViewJuvenileInfo());
}

// Login catches the failure itself: it reports it, returns an empty name and lets nothing escape
// to the caller.
TEST_F(LoginTest, ADatabaseErrorInsideLoginGoesToTheCrashReporter) {
    int handedOver = 0;
    // Returning false leaves the error to the ordinary box, which the scripted dialogs expect
    // below.
    os::SetExceptionNotifyHandler([&](const os::CrashInfo&, os::CrashReportOptions&) {
        ++handedOver;
        return false;  // the ordinary error box
    });
    // Users and passwords stay intact, so the login gets as far as the history before it fails.
    site_.Site().Execute(QStringLiteral("EMPMAST"), QStringLiteral("DROP TABLE LoginHistory"));
    os::SetStandInNames(QStringLiteral("nobody-mapped"), QString());
    loginAnswers_ = {{Officer.userName, Officer.password}};
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("LoginHistory"));
    // A starting value that Login would not return, so the empty result below must come from the
    // call.
    QString result = QStringLiteral("unchanged");
    EXPECT_NO_THROW(result = Access().Login(QStringLiteral("OFFENSE REPORTS"), true));
    EXPECT_EQ(result, QString());
    EXPECT_EQ(handedOver, 1);
    // The handler refers to a local counter and must not outlive this test.
    os::SetExceptionNotifyHandler(nullptr);
}

// The values match the names by position: 300 belongs to TVPerNo, and the full name joins Sam, T
// and Stone.
TEST_F(LoginTest, ACompletedLoginFillsTheCrashReportFields) {
    os::SetStandInNames(QStringLiteral("nobody-mapped"), QString());
    loginAnswers_ = {{Sergeant.userName, Sergeant.password}};
    ASSERT_EQ(Access().Login(QStringLiteral("OFFENSE REPORTS"), true), Sergeant.userName);
    EXPECT_EQ(CrashReportFieldNames(), (QStringList{"TVPerNo", "TVUserName", "TVFullName",
                                                    "TVAgencyName", "TVAgencyAbbrev", "TVState"}));
    EXPECT_EQ(CrashReportFieldValues(),
              (QStringList{"300", "SERGEANT", "Sam T Stone", "Test Sheriff's Office", "SO", "FL"}));
    EXPECT_EQ(CrashReportAgencyName(), QStringLiteral("Test Sheriff's Office"));
}

// Sends the name through the lookups one after another, since each may build its own query and a
// single unescaped one would break.
TEST_F(LoginTest, ANameWithAnApostropheWorksEverywhere) {
    os::SetStandInNames(QStringLiteral("nobody-mapped"), QString());
    loginAnswers_ = {{OBrien.userName, OBrien.password}};
    TdtmAccess& access = Access();
    ASSERT_EQ(access.Login(QStringLiteral("OFFENSE REPORTS"), true), OBrien.userName);
    EXPECT_EQ(access.GetLoginPERNO(OBrien.userName), OBrien.perNo);
    // True puts the last name first, false last. The OFFNAME lookup below also starts with the
    // last name but leaves out the middle name.
    EXPECT_EQ(access.GetUserLongName(OBrien.userName, true), QStringLiteral("O'Brien, Pat J"));
    EXPECT_EQ(access.GetUserLongName(OBrien.userName, false), QStringLiteral("Pat J O'Brien"));
    EXPECT_EQ(access.GetLoginOFFNAME(OBrien.userName), QStringLiteral("O'Brien, Pat"));
    EXPECT_EQ(access.GetLoginRank(OBrien.userName), QStringLiteral("SGT"));
    EXPECT_EQ(access.GetLoginOFFRANK(OBrien.userName), QStringLiteral("SGT"));
    EXPECT_EQ(access.GetUserUnit(OBrien.userName), QStringLiteral("PATROL"));
    EXPECT_EQ(access.GetLoginOFFBADGE(OBrien.userName), QStringLiteral("E400/B400"));
    EXPECT_EQ(access.GetLoginSSN(OBrien.userName), QStringLiteral("123-45-6789"));
    // The reverse lookup, from the personnel number back to the login name.
    EXPECT_EQ(access.GetLoginName(OBrien.perNo), OBrien.userName);
    EXPECT_TRUE(access.CheckUserExists(OBrien.userName));
    EXPECT_FALSE(access.CheckUserExists(QStringLiteral("NOBODY")));
    EXPECT_EQ(access.GetUserPrimaryAgency(OBrien.userName), QStringLiteral("SO"));
    EXPECT_EQ(access.GetEmployeeNameByPerNo(OBrien.perNo), QStringLiteral("O'Brien, Pat"));
    EXPECT_EQ(GetUserLongNameByLogin(OBrien.userName), QStringLiteral("Pat J O'Brien"));
}

// The officer has no middle name, so the long names must not contain a stray space where it would
// stand.
TEST_F(LoginTest, LookupsOfUsersWithoutMiddleNameOrAgencyAndTheTelephoneCache) {
    TdtmAccess& access = Access();
    EXPECT_EQ(access.GetUserLongName(Officer.userName, true), QStringLiteral("Ortiz, Olive"));
    EXPECT_EQ(access.GetUserLongName(Officer.userName, false), QStringLiteral("Olive Ortiz"));
    // An unknown user or an empty agency gives an empty string, not an error.
    EXPECT_EQ(access.GetUserLongName(QStringLiteral("NOBODY"), false), QString());
    EXPECT_EQ(access.GetPrimaryAgency(), QStringLiteral("SO"));
    EXPECT_EQ(access.GetPrimaryAgencyState(QStringLiteral("SO")), QStringLiteral("FL"));
    EXPECT_EQ(access.GetPrimaryAgencyState(QString()), QString());

    // Makes the officer the current user without a dialog; GetTelephone() takes no name and works
    // for the current user.
    access.SetUserName(Officer.userName, true);
    site_.Site().Execute(
        QStringLiteral("EMPMAST"),
        QStringLiteral("UPDATE EmpMast SET Office_No = '555-0100' WHERE PERNO = '200'"));
    EXPECT_EQ(access.GetTelephone(), QStringLiteral("555-0100"));
    site_.Site().Execute(
        QStringLiteral("EMPMAST"),
        QStringLiteral("UPDATE EmpMast SET Office_No = '555-0199' WHERE PERNO = '200'"));
    // The table already holds 555-0199, so the old number proves that the second call did not read
    // it again.
    EXPECT_EQ(access.GetTelephone(), QStringLiteral("555-0100"));
    access.Logout();
    // Logging out and setting the same user again must drop the remembered number, or one session
    // would hand its telephone to the next.
    access.SetUserName(Officer.userName, true);
    EXPECT_EQ(access.GetTelephone(), QStringLiteral("555-0199"));
}

TEST_F(LoginTest, AFailingLogoutAtDestructionIsReportedAndDestructionGoesOn) {
    Access().SetUserName(Officer.userName, true);
    // Makes sure there is a session to end; without one, the drop below might have nothing to fail
    // on.
    ASSERT_FALSE(Access().LoginSessionKey().isEmpty());
    // Removed only after the session was recorded, so that the failure falls in the logout and not
    // in the login.
    site_.Site().Execute(QStringLiteral("EMPMAST"), QStringLiteral("DROP TABLE LoginHistory"));
    int handedOver = 0;
    os::SetExceptionNotifyHandler([&](const os::CrashInfo&, os::CrashReportOptions&) {
        ++handedOver;
        return false;
    });
    dialogs_.Expect(core::MsgDlgType::Error, QStringLiteral("LoginHistory"));
    // Dropped here and not left to the fixture, so the checks can follow. The fixture's destructor
    // calls Drop() again, which therefore has to bear a second call.
    EXPECT_NO_THROW(site_.Drop());
    EXPECT_EQ(handedOver, 1);
    os::SetExceptionNotifyHandler(nullptr);
}

// Describes the lock error by its type alone, so nothing has to be thrown or locked.
// InstallAccess() runs first, and false means that no crash report is made.
TEST(InstallAccess, RecordLockRefusalsAreNoCrashReports) {
    InstallAccess();
    os::CrashInfo info;
    info.type = &typeid(ETvDBLockError);
    os::CrashReportOptions options;
    EXPECT_FALSE(ConfigureCrashReport(info, options));
}

}  // namespace
