// Login, logout, login history and password rules, on the EmpMast connection.

#include "platform/core/UniqueKey.h"
#include "server/ObjectKit.h"
#include "server/Passwords.h"

#include <QSysInfo>

namespace server {

namespace {

using db::ObjectKind;
using db::ValueType;

// Passwords are as long as Users can hold and the login procedures take.
constexpr int PasswordWidth = 15;

// The values here apply when PasswordRules has no row, and singly for each column that is null.
struct PasswordRules {
    int minLength = 8;
    // Also the upper bound for a configured maximum; see ReadRules.
    int maxLength = PasswordWidth;
    int minLetters = 1;
    int minDigits = 1;
    int maxAgeDays = 0;  // 0: passwords do not age
};

// Reads the rules afresh on each call, so a change in the table counts from the next login or
// password check. Only the first row is used.
PasswordRules ReadRules(db::Connection& connection) {
    PasswordRules rules;
    const auto result = connection.Query(QStringLiteral(
        "SELECT MinLength, MaxLength, MinLetters, MinDigits, MaxAgeDays FROM PasswordRules"));
    if (result->RowCount() == 0) return rules;
    // A null column keeps the default, while a stored 0 is taken as it is: 0 in MinDigits means
    // that no digit is required.
    auto value = [&](int column, int fallback) {
        const QVariant v = result->Value(0, column);
        return v.isNull() ? fallback : v.toInt();
    };
    rules.minLength = value(0, rules.minLength);
    // A longer maximum would allow passwords that the parameters and the column cannot hold. A
    // configured 20 therefore becomes 15, while 12 stays 12.
    rules.maxLength = std::min(value(1, rules.maxLength), PasswordWidth);
    rules.minLetters = value(2, rules.minLetters);
    rules.minDigits = value(3, rules.minDigits);
    rules.maxAgeDays = value(4, rules.maxAgeDays);
    return rules;
}

// Empty when the password passes the rules; else why it does not.
QString StrengthError(const PasswordRules& rules, const QString& userName,
                      const QString& password) {
    // Counts the characters that meet the predicate, as an int so that it compares directly with
    // the limits.
    const auto count = [&](auto predicate) {
        return static_cast<int>(std::count_if(password.begin(), password.end(), predicate));
    };
    // The rules are tried in a fixed order and the first one broken decides the message, so the
    // user sees one reason at a time. With the defaults, "abc" is reported as too short, although
    // it lacks a digit as well.
    if (password.size() > rules.maxLength)
        return QStringLiteral("The password may not be longer than %1 characters.")
            .arg(rules.maxLength);
    if (password.size() < rules.minLength)
        return QStringLiteral("The password must be at least %1 characters long.")
            .arg(rules.minLength);
    if (count([](QChar c) { return c.isLetter(); }) < rules.minLetters)
        return QStringLiteral("The password must contain at least %1 letter(s).")
            .arg(rules.minLetters);
    if (count([](QChar c) { return c.isDigit(); }) < rules.minDigits)
        return QStringLiteral("The password must contain at least %1 digit(s).")
            .arg(rules.minDigits);
    // Letter case is ignored, so "JSmith01" is refused for the user jsmith01. The user name is
    // trimmed first, since padding around it would otherwise hide the match.
    if (password.compare(userName.trimmed(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("The password may not be the user name.");
    // The empty text means that the password passed; CheckPasswordStrength turns it into a true
    // return value.
    return {};
}

// A row of the login history; its key is the login's session key.
QString WriteHistory(db::Connection& connection, const db::Parameters& call, bool success) {
    // One new key serves both as the row's UniqueKey and, after a successful login, as its
    // LoginSessionKey.
    const QString key = core::EncodeUniqueKey(QUuid::createUuid());
    // A failed attempt is recorded too, but with a null LoginSessionKey, so Logout can never match
    // its row. The call parameters are read by name, which is why Login and WriteLoginHistory must
    // both declare @UserName, @PrimaryLogin, @ModuleName and @ModuleVersion. The computer name is
    // that of the machine running this code, cut to 30 characters.
    connection.Execute(
        QStringLiteral("INSERT INTO LoginHistory (UniqueKey, LoginSessionKey, UserName, Success, "
                       "PrimaryLogin, ModuleName, ModuleVersion, ComputerName, LoginDateTime) "
                       "VALUES (:UniqueKey, :LoginSessionKey, :UserName, :Success, :PrimaryLogin, "
                       ":ModuleName, :ModuleVersion, :ComputerName, :LoginDateTime)"),
        {{QStringLiteral("UniqueKey"), key},
         {QStringLiteral("LoginSessionKey"), success ? QVariant(key) : QVariant()},
         {QStringLiteral("UserName"), call.Value(QStringLiteral("@UserName"))},
         {QStringLiteral("Success"), success},
         {QStringLiteral("PrimaryLogin"), call.Value(QStringLiteral("@PrimaryLogin")).toBool()},
         {QStringLiteral("ModuleName"), call.Value(QStringLiteral("@ModuleName"))},
         {QStringLiteral("ModuleVersion"), call.Value(QStringLiteral("@ModuleVersion"))},
         {QStringLiteral("ComputerName"), QSysInfo::machineHostName().left(30)},
         {QStringLiteral("LoginDateTime"), Now()}});
    // The key comes back for a failed attempt as well; the callers decide whether to hand it out
    // as a session key.
    return key;
}

// An unknown user and a user without a stored hash both give null and so false, before any
// comparison. Unlike Login, this writes no history and does not look at password age.
bool CheckPassword(db::Connection& connection, const QVariant& userName, const QVariant& password) {
    const QVariant hash = SelectValue(
        connection,
        QStringLiteral("SELECT EncryptedPassword FROM Users WHERE UserName = :UserName"),
        {{QStringLiteral("UserName"), userName}});
    return !hash.isNull() && PasswordMatches(hash.toString(), password.toString());
}

// Checks the password, works out whether it has expired, records the attempt and then fills the
// output parameters. An expired password does not refuse the login: the return value is still 1, a
// session key is given, and @PasswordExpired tells the caller to act.
std::unique_ptr<db::Result> Login(db::Connection& connection, db::Parameters& p) {
    // The same text serves for an unknown user and a wrong password, so the answer does not reveal
    // which user names exist.
    const QString refused = QStringLiteral("Invalid user name or password.");
    const auto user = connection.Query(
        QStringLiteral("SELECT EncryptedPassword, PwdLastChanged, PwdChangeNow FROM Users "
                       "WHERE UserName = :UserName"),
        {{QStringLiteral("UserName"), p.Value(QStringLiteral("@UserName"))}});
    // The row count must be tested first, because without a row there is no hash to read.
    const bool accepted =
        user->RowCount() > 0 && PasswordMatches(user->Value(0, 0).toString(),
                                                p.Value(QStringLiteral("@Password")).toString());
    bool expired = false;
    // Expiry is looked up only for an accepted login; a refused one reports false and so says
    // nothing about the account.
    if (accepted) {
        const int maxAgeDays = ReadRules(connection).maxAgeDays;
        const QDateTime changed = user->Value(0, 1).toDateTime();
        // PwdChangeNow forces a change whatever the age. Otherwise ageing counts only with a
        // positive limit, and then a missing change date is taken as expired. With a limit of 90,
        // a password changed on 1 January 2026 at 10:00 expires just after 10:00 on 1 April.
        expired = user->Value(0, 2).toBool() ||
                  (maxAgeDays > 0 && (!changed.isValid() || changed.addDays(maxAgeDays) < Now()));
    }
    // Runs for accepted and refused logins alike, and before the outputs are set, so no session
    // key is handed out unless its history row was written.
    const QString key =
        WithinTransaction(connection, [&] { return WriteHistory(connection, p, accepted); });
    p.Set(QStringLiteral("@PasswordExpired"), expired, db::ParameterDirection::InputOutput);
    p.Set(QStringLiteral("@ErrorMessage"), accepted ? QString() : refused,
          db::ParameterDirection::InputOutput);
    p.Set(QStringLiteral("@LoginSessionKey"), accepted ? QVariant(key) : QVariant(),
          db::ParameterDirection::InputOutput);
    // Here 1 means success, whereas Logout and WriteLoginHistory return 0 for it.
    p.Set(db::ReturnValueName, accepted ? 1 : 0, db::ParameterDirection::ReturnValue);
    return nullptr;
}

// Closes the history row that Login or WriteLoginHistory opened under this session key. The return
// value is 0 when a row was closed and 1 when none was open under that key.
std::unique_ptr<db::Result> Logout(db::Connection& connection, db::Parameters& p) {
    const qint64 closed = WithinTransaction(connection, [&] {
        // The test for a null LogoutDateTime keeps the first logout time: a second call with the
        // same key changes no row and returns 1. A null session key equals nothing in SQL and
        // closes nothing either.
        return connection.Execute(
            QStringLiteral("UPDATE LoginHistory SET LogoutDateTime = :LogoutDateTime "
                           "WHERE LoginSessionKey = :LoginSessionKey AND LogoutDateTime IS NULL"),
            {{QStringLiteral("LogoutDateTime"), Now()},
             {QStringLiteral("LoginSessionKey"), p.Value(QStringLiteral("@LoginSessionKey"))}});
    });
    p.Set(db::ReturnValueName, closed > 0 ? 0 : 1, db::ParameterDirection::ReturnValue);
    return nullptr;
}

// Records a login whose outcome the caller already knows. No password is checked here, and
// @Success alone decides whether a session key is stored and returned.
std::unique_ptr<db::Result> WriteLoginHistory(db::Connection& connection, db::Parameters& p) {
    const bool success = p.Value(QStringLiteral("@Success")).toBool();
    const QString key =
        WithinTransaction(connection, [&] { return WriteHistory(connection, p, success); });
    p.Set(QStringLiteral("@LoginSessionKey"), success ? QVariant(key) : QVariant(),
          db::ParameterDirection::InputOutput);
    p.Set(db::ReturnValueName, 0, db::ParameterDirection::ReturnValue);
    return nullptr;
}

// Tests a proposed password against the current rules and changes nothing. The user name is needed
// only for the rule that the two must differ.
std::unique_ptr<db::Result> CheckPasswordStrength(db::Connection& connection, db::Parameters& p) {
    const QString error =
        StrengthError(ReadRules(connection), p.Value(QStringLiteral("@UserName")).toString(),
                      p.Value(QStringLiteral("@Password")).toString());
    p.Set(QStringLiteral("@ErrorMessage"), error, db::ParameterDirection::InputOutput);
    // True when there is no error text, so the return value and @ErrorMessage cannot contradict
    // each other.
    p.Set(db::ReturnValueName, error.isEmpty(), db::ParameterDirection::ReturnValue);
    return nullptr;
}

}  // namespace

// Parameters that several procedures share are described once, so their names and widths stay
// alike.
void RegisterLoginObjects() {
    const auto userName = In(QStringLiteral("@UserName"), ValueType::Text, 15);
    // The same width caps the configured maximum in ReadRules, so both limits move together
    // through PasswordWidth.
    const auto password = In(QStringLiteral("@Password"), ValueType::Text, PasswordWidth);
    const auto primaryLogin = In(QStringLiteral("@PrimaryLogin"), ValueType::Boolean);
    const auto moduleName = In(QStringLiteral("@ModuleName"), ValueType::Text, 128);
    const auto moduleVersion = In(QStringLiteral("@ModuleVersion"), ValueType::Text, 128);
    // 22 characters wide, as is the plain input under the same name that Logout declares to take
    // the key back.
    const auto sessionKey = InOut(QStringLiteral("@LoginSessionKey"), ValueType::Text, 22);
    const auto errorMessage = InOut(QStringLiteral("@ErrorMessage"), ValueType::Text, 300);

    Register(ObjectKind::Procedure, QStringLiteral("tvsp_Login"),
             {Returns(ValueType::Int32), userName, password,
              InOut(QStringLiteral("@PasswordExpired"), ValueType::Boolean), errorMessage,
              primaryLogin, moduleName, moduleVersion, sessionKey},
             Login);
    Register(
        ObjectKind::Procedure, QStringLiteral("tvsp_Logout"),
        {Returns(ValueType::Int32), In(QStringLiteral("@LoginSessionKey"), ValueType::Text, 22)},
        Logout);
    Register(
        ObjectKind::Procedure, QStringLiteral("tvsp_WriteLoginHistory"),
        {Returns(ValueType::Int32), userName, In(QStringLiteral("@Success"), ValueType::Boolean),
         primaryLogin, moduleName, moduleVersion, sessionKey},
        WriteLoginHistory);
    Register(ObjectKind::Procedure, QStringLiteral("tvsp_CheckPasswordStrength"),
             {Returns(ValueType::Boolean), userName, password, errorMessage},
             CheckPasswordStrength);
    // Only tells whether the name and password match; a caller that needs a session or a history
    // entry has to use tvsp_Login.
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_CheckPassword"),
             {Returns(ValueType::Boolean), userName, password},
             [](db::Connection& connection, db::Parameters& p) -> std::unique_ptr<db::Result> {
                 p.Set(db::ReturnValueName,
                       CheckPassword(connection, p.Value(QStringLiteral("@UserName")),
                                     p.Value(QStringLiteral("@Password"))),
                       db::ParameterDirection::ReturnValue);
                 return nullptr;
             });
    Register(ObjectKind::ScalarFunction, QStringLiteral("fntv_EncryptPassword"),
             {Returns(ValueType::Text), password},
             [](db::Connection&, db::Parameters& p) -> std::unique_ptr<db::Result> {
                 const QVariant password = p.Value(QStringLiteral("@Password"));
                 // A null password stays null instead of becoming the hash of an empty text, which
                 // CheckPassword could later accept as a real password. An empty but non-null
                 // password is hashed.
                 p.Set(db::ReturnValueName,
                       password.isNull() ? QVariant() : HashPassword(password.toString()),
                       db::ParameterDirection::ReturnValue);
                 return nullptr;
             });
}

}  // namespace server
