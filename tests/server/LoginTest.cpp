/*
 * Runs the login, logout, login-history and password routines of the EMPMAST database against a
 * TestSite and checks both the replies and the rows left behind. A test fills a Parameters object,
 * hands it to CallProcedure and reads the return value and outputs from that same object. It then
 * queries LoginHistory or Users to see that the stored data agrees with the reply. The last
 * password test takes its hash from a child process, which finds its work through the routine
 * registered at namespace scope.
 */
#include "platform/db/Connection.h"
#include "server/Passwords.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TestSite.h"

#include <gtest/gtest.h>

namespace {

using test::TestSite;

const QString Login = QStringLiteral("tvsp_Login");

// Lists inputs only. The tests read @ErrorMessage, @PasswordExpired and @LoginSessionKey from the
// same object afterwards, so the call itself has to add the outputs.
db::Parameters LoginCall(const QString& userName, const QString& password) {
    return {{QStringLiteral("@UserName"), userName},
            {QStringLiteral("@Password"), password},
            {QStringLiteral("@PrimaryLogin"), true},
            {QStringLiteral("@ModuleName"), QStringLiteral("Tervala")},
            {QStringLiteral("@ModuleVersion"), QStringLiteral("1.0.0.0")}};
}

TEST(Login, AcceptsOrRefusesAndSaysWhenThePasswordHasExpired) {
    struct Case {
        const char* name;
        const char* setup;  // on EMPMAST, before the call
        QString userName;
        QString password;
        int returnValue;
        // Separate from returnValue: an expired password still logs in with 1, and only this flag
        // tells the caller to ask for a new one.
        bool expired;
        QString message;
    };
    // A wrong password and an unknown user must give the same text, so that the reply does not
    // tell which of the two was wrong.
    const QString refused = QStringLiteral("Invalid user name or password.");
    // User names match in any letter case, while passwords must match exactly.
    const Case cases[] = {
        {"accepted", nullptr, TestSite::UserName, TestSite::Password, 1, false, {}},
        {"user name in another letter case",
         nullptr,
         QStringLiteral("testuser"),
         TestSite::Password,
         1,
         false,
         {}},
        {"wrong password", nullptr, TestSite::UserName, QStringLiteral("Secret124"), 0, false,
         refused},
        {"password in another letter case", nullptr, TestSite::UserName,
         QStringLiteral("SECRET123"), 0, false, refused},
        {"unknown user", nullptr, QStringLiteral("NOBODY"), TestSite::Password, 0, false, refused},
        {"change demanded",
         "UPDATE Users SET PwdChangeNow = 1",
         TestSite::UserName,
         TestSite::Password,
         1,
         true,
         {}},
        {"password older than the rule's age",
         "UPDATE Users SET PwdLastChanged = '2000-01-01 00:00:00.000'",
         TestSite::UserName,
         TestSite::Password,
         1,
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new site for each case: the setup statements have no WHERE clause and the history
        // check expects exactly one row, so a shared site would carry state from case to case.
        const TestSite site;
        const auto empMast = site.Connect(QStringLiteral("EMPMAST"));
        if (c.setup) empMast->Execute(QLatin1String(c.setup));
        db::Parameters call = LoginCall(c.userName, c.password);
        empMast->CallProcedure(Login, call);
        EXPECT_EQ(call.Value(db::ReturnValueName).toInt(), c.returnValue);
        EXPECT_EQ(call.Value(QStringLiteral("@PasswordExpired")).toBool(), c.expired);
        EXPECT_EQ(call.Value(QStringLiteral("@ErrorMessage")).toString(), c.message);
        const QString key = call.Value(QStringLiteral("@LoginSessionKey")).toString();
        // An accepted login gets a key of 22 characters. After a refusal a null and an empty value
        // both convert to an empty string, hence size 0.
        EXPECT_EQ(key.size(), c.returnValue ? 22 : 0);
        const auto history = empMast->Query(QStringLiteral(
            "SELECT UserName, Success, LoginSessionKey, ModuleName FROM LoginHistory"));
        // Refused logins are recorded too, so one row is expected in either case. ASSERT ends the
        // test here because the lines below read row 0.
        ASSERT_EQ(history->RowCount(), 1);
        // The name is kept as the caller typed it, even in another letter case or when no such
        // user exists.
        EXPECT_EQ(history->Value(0, 0).toString(), c.userName);
        EXPECT_EQ(history->Value(0, 1).toBool(), c.returnValue != 0);
        EXPECT_EQ(history->Value(0, 2).toString(), key);
        EXPECT_EQ(history->Value(0, 3).toString(), QStringLiteral("Tervala"));
    }
}

TEST(Login, LogoutClosesTheHistoryRowOfItsSession) {
    const TestSite site;
    const auto empMast = site.Connect(QStringLiteral("EMPMAST"));
    // Two sessions of the same user, so that a logout matching on the user name instead of the key
    // would close both and fail the test.
    db::Parameters first = LoginCall(TestSite::UserName, TestSite::Password);
    db::Parameters second = LoginCall(TestSite::UserName, TestSite::Password);
    empMast->CallProcedure(Login, first);
    empMast->CallProcedure(Login, second);
    db::Parameters logout = {
        {QStringLiteral("@LoginSessionKey"), first.Value(QStringLiteral("@LoginSessionKey"))}};
    empMast->CallProcedure(QStringLiteral("tvsp_Logout"), logout);
    // Zero means the row was closed, unlike the login procedure, where 1 is the success value.
    EXPECT_EQ(logout.Value(db::ReturnValueName).toInt(), 0);
    const auto open = empMast->Query(
        QStringLiteral("SELECT LoginSessionKey FROM LoginHistory WHERE LogoutDateTime IS NULL"));
    ASSERT_EQ(open->RowCount(), 1);
    EXPECT_EQ(open->Value(0, 0), second.Value(QStringLiteral("@LoginSessionKey")));
    // Reuses the Parameters object, whose return value must change from 0 to 1 because the session
    // no longer has an open row.
    empMast->CallProcedure(QStringLiteral("tvsp_Logout"), logout);
    EXPECT_EQ(logout.Value(db::ReturnValueName).toInt(), 1) << "closed twice";
}

TEST(Login, WriteLoginHistoryIssuesASessionKeyForASuccess) {
    const TestSite site;
    const auto empMast = site.Connect(QStringLiteral("EMPMAST"));
    db::Parameters call = {{QStringLiteral("@UserName"), TestSite::UserName},
                           {QStringLiteral("@Success"), true},
                           {QStringLiteral("@PrimaryLogin"), false},
                           {QStringLiteral("@ModuleName"), QStringLiteral("Tervala")},
                           {QStringLiteral("@ModuleVersion"), QStringLiteral("1.0")}};
    // The suffix ;1 is SQL Server's procedure number, which the call has to accept as part of the
    // name.
    empMast->CallProcedure(QStringLiteral("tvsp_WriteLoginHistory;1"), call);
    EXPECT_EQ(call.Value(db::ReturnValueName).toInt(), 0);
    const QString key = call.Value(QStringLiteral("@LoginSessionKey")).toString();
    EXPECT_EQ(key.size(), 22);
    // Looking the row up by the returned key proves that the caller received the stored key, and
    // that PrimaryLogin kept the false that was passed.
    EXPECT_EQ(site.Value(QStringLiteral("EMPMAST"),
                         QStringLiteral(
                             "SELECT PrimaryLogin FROM LoginHistory WHERE LoginSessionKey = :Key"),
                         {{QStringLiteral("Key"), key}}),
              QVariant(false));
}

TEST(Passwords, StrengthRules) {
    struct Case {
        const char* password;
        bool strong;
        const char* message;
    };
    // Each weak password breaks just one rule, so the expected message does not depend on the
    // order of the checks. The upper limit is tested on both sides: 15 characters pass and 16
    // fail.
    const Case cases[] = {
        {"Secret123", true, ""},
        {"Abcdefghijklm12", true, ""},
        {"Abcdefghijklm123", false, "The password may not be longer than 15 characters."},
        {"Abc12", false, "The password must be at least 8 characters long."},
        {"12345678", false, "The password must contain at least 1 letter(s)."},
        {"Abcdefgh", false, "The password must contain at least 1 digit(s)."},
        {"testuser1", false, "The password may not be the user name."},
    };
    const TestSite site;
    const auto empMast = site.Connect(QStringLiteral("EMPMAST"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        // The name is in capitals while the matching password is in small letters, so the
        // comparison with the user name has to ignore case.
        db::Parameters call = {{QStringLiteral("@UserName"), QStringLiteral("TESTUSER1")},
                               {QStringLiteral("@Password"), QLatin1String(c.password)}};
        empMast->CallProcedure(QStringLiteral("tvsp_CheckPasswordStrength"), call);
        EXPECT_EQ(call.Value(db::ReturnValueName), QVariant(c.strong));
        EXPECT_EQ(call.Value(QStringLiteral("@ErrorMessage")).toString(), QLatin1String(c.message));
    }
}

TEST(Passwords, AStoredHashIsSaltedAndNeverHoldsThePassword) {
    const TestSite site;
    const auto empMast = site.Connect(QStringLiteral("EMPMAST"));
    empMast->Execute(
        QStringLiteral("INSERT INTO Users (UserName, PerNo) VALUES ('OTHER', '00200')"));
    // The password change of the access module, in plain SQL.
    const QString update = QStringLiteral(
        "UPDATE Users SET EncryptedPassword = fntv_EncryptPassword(:Password), PwdChangeNow = 0 "
        "WHERE UserName = :UserName");
    for (const char* user : {"TESTUSER", "OTHER"})
        empMast->Execute(update, {{QStringLiteral("Password"), QStringLiteral("Shared99x")},
                                  {QStringLiteral("UserName"), QLatin1String(user)}});
    const auto hashes =
        empMast->Query(QStringLiteral("SELECT EncryptedPassword FROM Users ORDER BY UserName"));
    ASSERT_EQ(hashes->RowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const QString hash = hashes->Value(row, 0).toString();
        EXPECT_TRUE(hash.startsWith(QLatin1String("$argon2id$"))) << hash.toStdString();
        // Ignores case so that a copy of the password in capitals or small letters would be found
        // as well.
        EXPECT_FALSE(hash.contains(QLatin1String("Shared99x"), Qt::CaseInsensitive));
    }
    EXPECT_NE(hashes->Value(0, 0), hashes->Value(1, 0));
}

// Runs in the child process: the line sent is what the parent's ReadLine returns, and the result
// is the exit code that Wait reports.
int HashInChild(const QStringList& arguments) {
    test::SendLine(server::HashPassword(arguments.value(0)));
    return 0;
}
// Constructed during static initialisation, before any test runs. The name must equal the one
// given to ChildProcess below.
const test::ChildRoutineRegistrar hashInChild("hash-password", HashInChild);

// A hash from another process can only be verified if everything the check needs, the salt
// included, is in the stored text and not in the memory of the process that made it.
TEST(Passwords, CheckAcceptsAHashMadeInAnotherProcessAndMindsLetterCase) {
    test::ChildProcess child(QStringLiteral("hash-password"), {QStringLiteral("Moonlight7")});
    const QString hash = child.ReadLine();
    ASSERT_EQ(child.Wait(), 0);
    const TestSite site;
    site.Execute(
        QStringLiteral("EMPMAST"),
        QStringLiteral("UPDATE Users SET EncryptedPassword = :Hash WHERE UserName = :UserName"),
        {{QStringLiteral("Hash"), hash}, {QStringLiteral("UserName"), TestSite::UserName}});
    const QString check =
        QStringLiteral("SELECT fntv_CheckPassword(:UserName, :Password) AS Valid");
    auto valid = [&](const char* password) {
        return site.Value(QStringLiteral("EMPMAST"), QString(check),
                          {{QStringLiteral("UserName"), TestSite::UserName},
                           {QStringLiteral("Password"), QLatin1String(password)}});
    };
    EXPECT_EQ(valid("Moonlight7"), QVariant(true));
    EXPECT_EQ(valid("moonlight7"), QVariant(false));
    // A correct beginning is not enough; the whole password has to match.
    EXPECT_EQ(valid("Moonlight"), QVariant(false));
}

}  // namespace
