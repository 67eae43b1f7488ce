/*
 * Signs users in and out of the application, keeps the current user's session, and answers
 * questions about employees, agencies, passwords and access rights from three SQL databases. A
 * primary login sets the current session aside, signs on through Windows or the login dialog, then
 * either puts the old session back or closes it on the server and loads the new user's agency,
 * crash report data and rights. Access questions are resolved from login name to personnel number
 * and then to a level code through a helper that may cache its answers. The query and procedure
 * components are shared members, so methods close them before reuse and must not nest calls that
 * use the same one.
 */
#include "foundation/dmAccess.h"

#include "foundation/utCrashReport.h"
#include "foundation/utDataRoutines.h"
#include "foundation/utTransLog.h"
#include "foundation/utTvUtils.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/IniFile.h"
#include "platform/core/StrUtils.h"
#include "platform/os/Paths.h"
#include "platform/os/System.h"
#include "platform/os/VersionInfo.h"

#include <QFileInfo>
#include <typeinfo>

// Starts null and is not set by the constructor below. HasOffenseAccess, GetUserPerNo and
// GetUserLongNameByLogin dereference it without a test, so it must point to a live module before
// they are called.
TdtmAccess* dtmAccess = nullptr;

// The dialog is reached through a hook, which keeps this unit free of user interface code. It
// returns false when the user gives up; otherwise it has filled in the user name, the password and
// the wish to change the password.
core::Hook<bool(const QString&, bool, QString&, QString&, bool&)> TdtmAccess::LoginDialog(
    "TdtmAccess::LoginDialog");
// A false return means the password was not changed, and LoginThroughDialog then abandons the
// login.
core::Hook<bool(const QString&, bool, const QString&)> TdtmAccess::ChangePasswordDialog(
    "TdtmAccess::ChangePasswordDialog");

namespace {

// A control character that is not expected in names or codes. Joining with it keeps the parts of a
// cache key apart: "AB" with "C" and "A" with "BC" would otherwise both give "ABC".
const QChar CacheKeySeparator(28);

// Closes a dataset when the scope ends, however it ends.
class CloseOnExit {
public:
    // Only a reference is kept, so the dataset must outlive the guard.
    explicit CloseOnExit(db::DataSet& dataSet) : dataSet_(dataSet) {}
    ~CloseOnExit() { dataSet_.Close(); }
    // Copying is ruled out because each copy would close the same dataset again at the end of its
    // own scope.
    CloseOnExit(const CloseOnExit&) = delete;
    CloseOnExit& operator=(const CloseOnExit&) = delete;

private:
    db::DataSet& dataSet_;
};

// The procedures are members that live as long as the module, so the cost of preparing is paid on
// first use and later calls find them ready.
void Prepare(db::StoredProc& proc) {
    if (!proc.Prepared()) proc.Prepare();
}

// Trimming makes a column that holds only spaces read as empty, which the callers rely on when
// they test for a missing value.
QString Text(const db::DataSet& dataSet, const char* column) {
    return dataSet.FieldByName(QLatin1String(column)).AsString().trimmed();
}

// "SUITE = 'RMS' AND MODULE = ..." of a grant or level definition.
QString KeyCondition(const QString& sSuite, const QString& sModule, const QString& sSection,
                     const QString& lastColumn, const QString& lastValue) {
    // The values go through QuotedStr, but lastColumn is inserted as it stands and must be a
    // column name fixed in the code. It is LEVEL for a level definition and PERNO for a user's
    // grant, for example "... AND SECTION = 'VIEWJUV' AND PERNO = '123'".
    return QStringLiteral("SUITE = ") + QuotedStr(sSuite) + QStringLiteral(" AND ") +
           QStringLiteral("MODULE = ") + QuotedStr(sModule) + QStringLiteral(" AND ") +
           QStringLiteral("SECTION = ") + QuotedStr(sSection) + QStringLiteral(" AND ") +
           lastColumn + QStringLiteral(" = ") + QuotedStr(lastValue);
}

}  // namespace

// ---- Access levels

TTvAccessLevel StrToAccessLevel(const QString& code) {
    // The code is matched without regard to case but is not trimmed, so a code with a stray space
    // ends in the exception.
    const QString upper = code.toUpper();
    // The position in AccessLevelCodes is the value of the enum, so the table and TTvAccessLevel
    // must keep the same order.
    for (int level = 0; level < 3; ++level)
        if (AccessLevelCodes[level] == upper) return static_cast<TTvAccessLevel>(level);
    throw EConvertError(QStringLiteral("Invalid access level ") + QuotedStr(code));
}

// The helper stores references and does not own the connections. Both must outlive it.
TUserAccessHelper::TUserAccessHelper(TTvSQLDatabase& AEmpMastConnection,
                                     TTvSQLDatabase& AUserAccessConnection)
    : FEmpMastConnection(AEmpMastConnection), FUserAccessConnection(AUserAccessConnection) {}

QString TUserAccessHelper::GetAccessLevelByPerNo(const QString& APerNo, const QString& ASuite,
                                                 const QString& AModule, const QString& ASection) {
    // Without a personnel number there can be no grant, so the first code is returned and the
    // database is left alone.
    if (APerNo.isEmpty()) return AccessLevelCodes[0];
    // The level is trimmed and put in upper case so that callers can compare it directly with
    // AccessLevelCodes.
    const QString level =
        DBSelectValue(FUserAccessConnection,
                      QStringLiteral("SELECT TOP 1 [Level] FROM AccessV4 WHERE PerNo = :PerNo AND "
                                     "Suite = :Suite AND Module = :Module AND Section = :Section"),
                      {APerNo, ASuite, AModule, ASection})
            .toString()
            .trimmed()
            .toUpper();
    // A missing row and a blank level mean the same: the user gets the first code, never an empty
    // string.
    return level.isEmpty() ? AccessLevelCodes[0] : level;
}

// An empty result means that the login name is empty, unknown, or has no personnel number.
QString TUserAccessHelper::GetLoginPerNo(const QString& ALoginName) {
    if (ALoginName.isEmpty()) return {};
    return DBSelectValue(
               FEmpMastConnection,
               QStringLiteral("SELECT TOP 1 PerNo FROM dbo.Users WHERE UserName = :UserName"),
               {ALoginName})
        .toString()
        .trimmed()
        .toUpper();
}

QString TUserAccessCachingHelper::GetAccessLevelByPerNo(const QString& APerNo,
                                                        const QString& ASuite,
                                                        const QString& AModule,
                                                        const QString& ASection) {
    // The key is built from the arguments as given and is case sensitive.
    // TdtmAccess::GetAccessLevelByPerNo trims and upper-cases them first, so " rms" and "RMS"
    // share one entry.
    const QString key = QStringList{APerNo, ASuite, AModule, ASection}.join(CacheKeySeparator);
    if (const auto found = FPerNoAccessLevelCache.constFind(key);
        found != FPerNoAccessLevelCache.constEnd())
        return *found;
    const QString level =
        TUserAccessHelper::GetAccessLevelByPerNo(APerNo, ASuite, AModule, ASection);
    // The answer for a missing grant is cached too, so repeated questions about a right the user
    // lacks cost one query.
    FPerNoAccessLevelCache.insert(key, level);
    return level;
}

QString TUserAccessCachingHelper::GetLoginPerNo(const QString& ALoginName) {
    if (const auto found = FUserNamePerNoCache.constFind(ALoginName);
        found != FUserNamePerNoCache.constEnd())
        return *found;
    const QString perNo = TUserAccessHelper::GetLoginPerNo(ALoginName);
    // An unknown login is not remembered. If the user is added later, the next call finds the
    // number instead of a stored empty answer.
    if (!perNo.isEmpty()) FUserNamePerNoCache.insert(ALoginName, perNo);
    return perNo;
}

// ---- The data module

TdtmAccess::TdtmAccess(QObject* owner) : QObject(owner) {
    setObjectName(QStringLiteral("dtmAccess"));
    TvConfigInfo.setObjectName(QStringLiteral("TvConfigInfo"));
    // The table holds references, so the loop sets up the members themselves. The three databases
    // share one configuration object and differ by program name.
    const struct {
        TTvSQLDatabase& database;
        const char* name;
        const char* programName;
    } databases[] = {{dbCFG, "dbCFG", "Cfg"},
                     {dbEmpMast, "dbEmpMast", "EmpMast"},
                     {dbUserAccess, "dbUserAccess", "UserAccess"}};
    for (const auto& d : databases) {
        d.database.setObjectName(QLatin1String(d.name));
        d.database.SetTvConfigInfo(&TvConfigInfo);
        d.database.SetProgramName(QLatin1String(d.programName));
    }

    // Ties each query to its database and its statement. The statements of sqlUsers_SelectAll,
    // qryModules and qryAccessV4_SelectAll are replaced at run time by the methods that filter on
    // particular rows.
    const struct {
        TTvMSQuery& query;
        const char* name;
        TTvSQLDatabase& database;
        const char* sql;
    } queries[] = {
        {sqlUsers_SelectAll, "sqlUsers_SelectAll", dbEmpMast, ""},
        {sqlEmpMast_Select, "sqlEmpMast_Select", dbEmpMast,
         "SELECT PERNO, SSN, FNAME, MNAME, LNAME, UNIT, RANK, NAME, EMPID,BADGE_NUMBER FROM "
         "EMPMAST WHERE PERNO = :PerNo"},
        {qryFindEmployeeByUserName, "qryFindEmployeeByUserName", dbEmpMast,
         "SELECT Users.UserName, EmpMast.* FROM Users LEFT JOIN EmpMast ON (Users.PerNo = "
         "EmpMast.PerNo) WHERE UserName = :UserName"},
        {qryFindUserByWindowsUserName, "qryFindUserByWindowsUserName", dbEmpMast,
         "SELECT * FROM Users WHERE WindowsUserName = :WindowsUserName"},
        {qryMaxFieldLength, "qryMaxFieldLength", dbEmpMast,
         "SELECT COLUMNPROPERTY(OBJECT_ID('USERS'), :Field, 'PRECISION') AS LENGTH"},
        {qryCheckPassword, "qryCheckPassword", dbEmpMast,
         "SELECT dbo.fntv_CheckPassword (:UserName, :Password) AS Valid"},
        {qryUpdatePassword, "qryUpdatePassword", dbEmpMast,
         "UPDATE Users SET EncryptedPassword = dbo.fntv_EncryptPassword (:Password), "
         "PwdLastChanged = GETDATE(), PwdChangeNow = 0 WHERE UserName = :UserName\n\nSELECT "
         "@@ROWCOUNT AS Successful"},
        {qryCfgAgncy, "qryCfgAgncy", dbCFG,
         "SELECT ORG_STATEA FROM CFGAGNCY WHERE ORG_ABBREV = :AGCY_ABBREVIATION"},
        {qryHasOffenseAccess, "qryHasOffenseAccess", dbUserAccess,
         "SELECT Offense.dbo.fntv_PersonHasOffenseAccess (:OffenseNo, :PerNo) AS HasAccess"},
        {qryAccessV4_SelectAll, "qryAccessV4_SelectAll", dbUserAccess, "SELECT * FROM ACCESSv4"},
        {qryModules, "qryModules", dbUserAccess, "SELECT * FROM UAMODULES"},
    };
    for (const auto& q : queries) {
        q.query.setObjectName(QLatin1String(q.name));
        q.query.SetConnection(&q.database);
        q.query.SetSQL(QLatin1String(q.sql));
        // Called last, when name, connection and statement are in place.
        q.query.Loaded();
    }
    qryCfgAgncy.SetReadOnly(true);
    qryHasOffenseAccess.SetReadOnly(true);

    // Each procedure component carries the procedure's name.
    const std::pair<TTvMSStoredProc&, const char*> procedures[] = {
        {tvsp_Login, "tvsp_Login"},
        {tvsp_Logout, "tvsp_Logout"},
        {tvsp_WriteLoginHistory, "tvsp_WriteLoginHistory"},
        {tvsp_CheckPasswordStrength, "tvsp_CheckPasswordStrength"}};
    // The procedures run on the EmpMast connection, and the one string serves as both object name
    // and procedure name. Renaming an entry therefore changes which procedure is called on the
    // server.
    for (const auto& [proc, name] : procedures) {
        proc.setObjectName(QLatin1String(name));
        proc.SetConnection(&dbEmpMast);
        proc.SetStoredProcName(QLatin1String(name));
    }

    // The settings are read once, here. With no entries in the file, users keep their level across
    // agencies, Windows sign-on is off and permissions are cached.
    const core::IniFile ini = core::IniFile::Load(os::NativePath(TvConfigInfo.TervalaIni()));
    const QString section = QStringLiteral("UserAccess");
    FAllowAllAgencyAccess = ini.ReadBool(section, QStringLiteral("AllowAllAgencyAccess"), true);
    FUseWindowsAuthentication =
        ini.ReadBool(section, QStringLiteral("UseWindowsAuthentication"), false);
    // The rest of the class calls through the base type, so the cache can be switched off without
    // touching a caller.
    if (ini.ReadBool(section, QStringLiteral("PermissionCaching"), true))
        FUserAccessHelper = std::make_unique<TUserAccessCachingHelper>(dbEmpMast, dbUserAccess);
    else
        FUserAccessHelper = std::make_unique<TUserAccessHelper>(dbEmpMast, dbUserAccess);
    // Deliberately ends without a WHERE clause, which WithUsersRow appends. The readuncommitted
    // hint lets these lookups run without waiting for writers, at the price of sometimes seeing a
    // change that is later rolled back.
    xsUsersSql =
        QStringLiteral("SELECT /* 000042-000000 */ UserName, PerNo  FROM USERS (readuncommitted)");
}

TdtmAccess::~TdtmAccess() {
    // An exception that left the destructor would end the program, so a failed logout is reported
    // and goes no further.
    try {
        Logout();
    } catch (...) {
        ReportException(std::current_exception());
    }
}

QString TdtmAccess::ModuleName() const {
    return QFileInfo(os::ProgramFile()).fileName();
}

QString TdtmAccess::ModuleVersion() const {
    return os::ProgramVersion().fileVersion;
}

QString TdtmAccess::GetLibPath() const {
    return TvConfigInfo.LibPath();
}

// ---- Login and logout

QString TdtmAccess::Login(const QString& ADialogCaption, bool APrimaryLogin,
                          const std::function<bool(const QString&)>& AHasRight) {
    // Example: user A holds key K1 and B signs on with key K2. If AHasRight rejects B, K2 is taken
    // out, A and K1 go back into the fields and K2 is closed on the server. If B is accepted, K1
    // is closed and CompleteLogin runs for B.
    QString result;
    // Until another user takes its place the current session stays open on
    // the server, so that giving up the login can hand it back whole.
    const TSession previous = APrimaryLogin ? TakeSession() : TSession{};
    // Settled once the session is either given back or replaced.
    bool settled = !APrimaryLogin;
    try {
        const QString windowsUserName = GetWindowsUserName();
        // Windows sign-on needs the setting, a Windows user name and a Users row that allows it
        // for that user. If one of these is lacking, result stays empty and the dialog is shown
        // instead.
        if (APrimaryLogin && FUseWindowsAuthentication && !windowsUserName.isEmpty()) {
            ReopenDataSetWithParams(qryFindUserByWindowsUserName, QStringLiteral("WindowsUserName"),
                                    windowsUserName);
            CloseOnExit close(qryFindUserByWindowsUserName);
            if (!qryFindUserByWindowsUserName.IsEmpty() &&
                qryFindUserByWindowsUserName.FieldByName(QStringLiteral("UseWindowsAuthentication"))
                    .AsBoolean())
                result = Text(qryFindUserByWindowsUserName, "UserName");
        }
        // A Windows sign-on is a primary login with a session key of its own.
        if (!result.isEmpty())
            SignOn(result, true);
        else
            result = LoginThroughDialog(ADialogCaption, APrimaryLogin);
        // Reached when the user gave up the dialog or, for a primary login, when the caller's
        // check turned the new user down.
        if (result.isEmpty() || (!settled && AHasRight && !AHasRight(result))) {
            if (!settled) {
                // The new session's key must be taken out before RestoreSession overwrites it, or
                // the server session could no longer be closed. After an abandoned dialog it is
                // empty.
                const QString refused = TakeSession().sessionKey;
                // Set before the server is called, so that a failing LogoutSession does not
                // restore the session a second time in the handler below.
                settled = true;
                RestoreSession(previous);
                if (!refused.isEmpty()) LogoutSession(refused);
            }
            return result;
        }
        // The old session is closed only now, when the new user is known to stay. The saved key is
        // used because FLoginSessionKey already holds the new one.
        if (!settled && !previous.sessionKey.isEmpty()) LogoutSession(previous.sessionKey);
        // From here on an exception in CompleteLogin no longer brings back the previous session,
        // whose key has been logged out.
        settled = true;
        CompleteLogin();
    } catch (...) {
        // Errors do not leave this method: they are reported and the caller receives an empty
        // name.
        result.clear();
        if (!settled) RestoreSession(previous);
        ReportException(std::current_exception());
    }
    return result;
}

// Asks for name and password until the server accepts them or the user gives up, then deals with a
// password change. Returns the accepted user name, or an empty string when the login was
// abandoned.
QString TdtmAccess::LoginThroughDialog(const QString& ADialogCaption, bool APrimaryLogin) {
    qryMaxFieldLength.Close();
    // Asks the server for the width of the USERNAME column, so the limit follows the table instead
    // of a constant here.
    qryMaxFieldLength.ParamByName(QStringLiteral("Field")).SetValue(QStringLiteral("USERNAME"));
    qryMaxFieldLength.Open();
    const int maxLength = qryMaxFieldLength.FieldByName(QStringLiteral("LENGTH")).AsInteger();
    qryMaxFieldLength.Close();

    Prepare(tvsp_Login);
    for (;;) {
        QString userName;
        QString password;
        bool requestChangePassword = false;
        if (!LoginDialog(ADialogCaption, true, userName, password, requestChangePassword))
            return {};
        // With a column width of 20, a typed name of 25 characters is cut to its first 20. A width
        // of 0 leaves the name as typed.
        if (maxLength > 0) userName.truncate(maxLength);

        tvsp_Login.ParamByName(QStringLiteral("UserName")).SetValue(userName);
        tvsp_Login.ParamByName(QStringLiteral("Password")).SetValue(password);
        // The parameters that bring answers back are reset on each round, because the procedure
        // stays prepared and would otherwise still hold values from the attempt before.
        tvsp_Login.ParamByName(QStringLiteral("PasswordExpired")).SetValue(false);
        tvsp_Login.ParamByName(QStringLiteral("ErrorMessage")).SetValue(QString());
        tvsp_Login.ParamByName(QStringLiteral("PrimaryLogin")).SetValue(APrimaryLogin);
        tvsp_Login.ParamByName(QStringLiteral("ModuleName")).SetValue(ModuleName());
        tvsp_Login.ParamByName(QStringLiteral("ModuleVersion")).SetValue(ModuleVersion());
        tvsp_Login.ParamByName(QStringLiteral("LoginSessionKey")).SetValue(QString());
        tvsp_Login.ExecProc();

        // A return value of 0 is a refusal. The server's own message is shown and the dialog opens
        // again; there is no limit on attempts here.
        if (tvsp_Login.ParamByName(QStringLiteral("RETURN_VALUE")).AsInteger() == 0) {
            core::Dialogs().ShowTimedMessage(
                {QStringLiteral("Invalid Login Attempt"),
                 tvsp_Login.ParamByName(QStringLiteral("ErrorMessage")).AsString(), 5});
            continue;
        }

        // Kept in a local until the password step is over. Until then the fields know nothing of
        // this session, so this copy is the one means of closing it.
        const QString sessionKey =
            tvsp_Login.ParamByName(QStringLiteral("LoginSessionKey")).AsString();
        const bool expired =
            tvsp_Login.ParamByName(QStringLiteral("PasswordExpired")).Value().toBool();
        bool accepted = true;
        try {
            // An expired password takes precedence over the user's own wish to change it, so at
            // most one change dialog appears.
            if (expired)
                accepted = ChangePasswordDialog(
                    userName, false,
                    QStringLiteral("Your password has expired and must be changed."));
            else if (requestChangePassword)
                accepted = ChangePasswordDialog(userName, false, QString());
        } catch (...) {
            // Logs out the session just opened before passing the error on, since Login's handler
            // restores the previous session and does not know this key.
            if (APrimaryLogin) LogoutSession(sessionKey);
            throw;
        }
        if (!accepted) {
            // The server counts the session open until told otherwise.
            if (APrimaryLogin) LogoutSession(sessionKey);
            return {};
        }
        // A login that is not primary merely confirms who the user is: the name is returned and
        // the current session stays as it was.
        if (APrimaryLogin) {
            FUserName = userName;
            FPassword = password;
            FLoginSessionKey = sessionKey;
        }
        return userName;
    }
}

// The order matters. The agency is settled first because the crash report data is built from it,
// and the handlers run last so that they find the agency and the juvenile right already up to
// date.
void TdtmAccess::CompleteLogin() {
    xsAgencyAbbrev = GetUserPrimaryAgency(FUserName).trimmed();
    // Falls back to the agency marked as primary in the configuration when the user has none of
    // their own.
    if (xsAgencyAbbrev.isEmpty()) xsAgencyAbbrev = GetPrimaryAgency();
    SetCrashReportAgencyName(GetAgencyNameFromAbrev(xsAgencyAbbrev));
    GetCustomFieldValuePairs();
    ReadJuvenileRight();
    RunAfterLoginEvents();
}

void TdtmAccess::ReadJuvenileRight() {
    FCanViewJuvenileInfo = HasJuvenileRight(FUserName);
}

// The level must equal the full code exactly; a lower level counts as not having the right.
bool TdtmAccess::HasJuvenileRight(const QString& ALoginName) {
    return GetAccessLevel(ALoginName, QStringLiteral("RMS"), QStringLiteral("ALL_APPS"),
                          QStringLiteral("VIEWJUV")) ==
           AccessLevelCodes[static_cast<int>(TTvAccessLevel::salFull)];
}

void TdtmAccess::RunAfterLoginEvents() {
    // Handlers run in the order in which they were added, and empty ones are passed over. An
    // exception from one keeps the later ones from running.
    for (const TNotifyEvent& handler : FAfterLoginEvents)
        if (handler) handler(this);
}

// Signs a user on without a password by writing the login history, which also returns the session
// key. Used for Windows sign-on and for names given through SetUserName.
void TdtmAccess::SignOn(const QString& ALoginName, bool APrimaryLogin) {
    Prepare(tvsp_WriteLoginHistory);
    tvsp_WriteLoginHistory.ParamByName(QStringLiteral("UserName")).SetValue(ALoginName);
    tvsp_WriteLoginHistory.ParamByName(QStringLiteral("Success")).SetValue(true);
    tvsp_WriteLoginHistory.ParamByName(QStringLiteral("PrimaryLogin")).SetValue(APrimaryLogin);
    tvsp_WriteLoginHistory.ParamByName(QStringLiteral("ModuleName")).SetValue(ModuleName());
    tvsp_WriteLoginHistory.ParamByName(QStringLiteral("ModuleVersion")).SetValue(ModuleVersion());
    tvsp_WriteLoginHistory.ParamByName(QStringLiteral("LoginSessionKey")).SetValue(QString());
    tvsp_WriteLoginHistory.ExecProc();
    // The key is replaced for a primary login only, whereas the user name below changes in both
    // cases.
    if (APrimaryLogin)
        FLoginSessionKey =
            tvsp_WriteLoginHistory.ParamByName(QStringLiteral("LoginSessionKey")).AsString();
    FUserName = ALoginName;
    // No password was typed, so one left from an earlier login must not stay beside the new name.
    FPassword.clear();
}

void TdtmAccess::SetUserName(const QString& ACommandLineLoginName, bool APrimaryLogin) {
    // Logging out comes before the test for an empty name, so a primary call with an empty name is
    // simply a logout.
    if (APrimaryLogin) Logout();
    if (ACommandLineLoginName.isEmpty()) return;
    SignOn(ACommandLineLoginName, APrimaryLogin);
    ReadJuvenileRight();
    RunAfterLoginEvents();
}

void TdtmAccess::Logout() {
    // The fields are cleared before the server is called. A second Logout then finds an empty key
    // and does nothing, which lets the destructor call it again without harm.
    const QString sessionKey = TakeSession().sessionKey;
    // The module is logged out even when the server cannot be told.
    if (!sessionKey.isEmpty()) LogoutSession(sessionKey);
}

// Hands over the session and leaves the fields as if nobody were logged in. The copy must be made
// before the clearing. A new session field has to be added here, in TSession and in
// RestoreSession.
TdtmAccess::TSession TdtmAccess::TakeSession() {
    TSession session{FUserName, FPassword, FLoginSessionKey, FTelephone, FCanViewJuvenileInfo};
    FLoginSessionKey.clear();
    FUserName.clear();
    FPassword.clear();
    FTelephone.clear();
    FCanViewJuvenileInfo = false;
    return session;
}

void TdtmAccess::RestoreSession(const TSession& session) {
    FUserName = session.userName;
    FPassword = session.password;
    FLoginSessionKey = session.sessionKey;
    FTelephone = session.telephone;
    FCanViewJuvenileInfo = session.canViewJuvenileInfo;
}

// Works on the key it is given and leaves the fields alone, so Login can close a refused or
// replaced session while another one is current.
void TdtmAccess::LogoutSession(const QString& sessionKey) {
    Prepare(tvsp_Logout);
    tvsp_Logout.ParamByName(QStringLiteral("LoginSessionKey")).SetValue(sessionKey);
    tvsp_Logout.ExecProc();
}

void TdtmAccess::AddAfterLoginEvent(TNotifyEvent AAfterLoginEvent) {
    // A handler added after a login is first called at the next one.
    FAfterLoginEvents.push_back(std::move(AAfterLoginEvent));
}

void TdtmAccess::GetCustomFieldValuePairs() {
    QStringList& names = CrashReportFieldNames();
    QStringList& values = CrashReportFieldValues();
    names = QStringList{QStringLiteral("TVPerNo"),        QStringLiteral("TVUserName"),
                        QStringLiteral("TVFullName"),     QStringLiteral("TVAgencyName"),
                        QStringLiteral("TVAgencyAbbrev"), QStringLiteral("TVState")};
    // Values are matched to names by position: the third value, the long name, belongs to
    // "TVFullName". Both lists must be changed together. The agency name is read back from the
    // crash report unit, so it has to be set before this method runs.
    values = QStringList{
        GetLoginPERNO(FUserName), FUserName,      GetUserLongName(FUserName, false),
        CrashReportAgencyName(),  xsAgencyAbbrev, GetPrimaryAgencyState(xsAgencyAbbrev)};
    PublishCrashReportCustomData();
}

// ---- Users

void TdtmAccess::WithUsersRow(const QString& whereLine, const std::function<void()>& read) {
    // The row is readable only while read runs, so read must copy what it needs. It must not call
    // another method that goes through WithUsersRow, because that would replace the statement and
    // close the row under it.
    sqlUsers_SelectAll.Close();
    sqlUsers_SelectAll.SetSQL(xsUsersSql + u'\n' + whereLine);
    sqlUsers_SelectAll.Open();
    CloseOnExit close(sqlUsers_SelectAll);
    read();
}

QString TdtmAccess::EmpMastValue(const QString& sLoginName,
                                 const std::function<QString(const db::DataSet&)>& read) {
    QString result;
    // Goes from login name to personnel number in Users and from there to the EMPMAST row. If
    // either row is missing, read is not called and the result is empty.
    WithUsersRow(QStringLiteral("where USERNAME = ") + QuotedStr(sLoginName), [&] {
        if (sqlUsers_SelectAll.IsEmpty()) return;
        ReopenDataSetWithParams(sqlEmpMast_Select, QStringLiteral("PerNo"),
                                Text(sqlUsers_SelectAll, "PerNo"));
        CloseOnExit close(sqlEmpMast_Select);
        if (!sqlEmpMast_Select.IsEmpty()) result = read(sqlEmpMast_Select).trimmed();
    });
    return result;
}

QString TdtmAccess::GetLoginPERNO(const QString& ALoginName) {
    // Names are brought to one form first, so different spellings of a login in upper and lower
    // case share one cache entry.
    return FUserAccessHelper->GetLoginPerNo(ALoginName.trimmed().toUpper());
}

QString TdtmAccess::GetUserLongName(const QString& sLoginName, bool bLastNameFirst) {
    return EmpMastValue(sLoginName, [&](const db::DataSet& e) {
        // The middle name is left out together with its space when it is blank. If the first name
        // is blank too, the leading space this leaves is removed by the trim in EmpMastValue.
        const QString first = Text(e, "FNAME");
        const QString middle = Text(e, "MNAME");
        const QString last = Text(e, "LNAME");
        if (bLastNameFirst)
            return middle.isEmpty() ? last + QStringLiteral(", ") + first
                                    : last + QStringLiteral(", ") + first + u' ' + middle;
        return middle.isEmpty() ? first + u' ' + last : first + u' ' + middle + u' ' + last;
    });
}

QString TdtmAccess::GetUserUnit(const QString& sLoginName) {
    return EmpMastValue(sLoginName, [](const db::DataSet& e) { return Text(e, "UNIT"); });
}

QString TdtmAccess::GetLoginRank(const QString& sLoginName) {
    return EmpMastValue(sLoginName, [](const db::DataSet& e) { return Text(e, "RANK"); });
}

QString TdtmAccess::GetLoginOFFNAME(const QString& sLoginName) {
    return EmpMastValue(sLoginName, [](const db::DataSet& e) { return Text(e, "NAME"); });
}

QString TdtmAccess::GetLoginOFFRANK(const QString& sLoginName) {
    return GetLoginRank(sLoginName);
}

QString TdtmAccess::GetLoginOFFBADGE(const QString& sLoginName) {
    return EmpMastValue(sLoginName, [](const db::DataSet& e) {
        // The slash is added whatever the two columns hold: 17 and 204 give "17/204". A user
        // without an employee row gives an empty string instead.
        return Text(e, "EMPID") + u'/' + Text(e, "BADGE_NUMBER");
    });
}

QString TdtmAccess::GetLoginSSN(const QString& sLoginName) {
    return EmpMastValue(sLoginName, [](const db::DataSet& e) { return Text(e, "SSN"); });
}

QString TdtmAccess::GetLoginName(const QString& sPerno) {
    QString result;
    WithUsersRow(QStringLiteral("where PERNO = ") + QuotedStr(sPerno), [&] {
        if (!sqlUsers_SelectAll.IsEmpty()) result = Text(sqlUsers_SelectAll, "UserName");
    });
    return result;
}

bool TdtmAccess::CheckUserExists(const QString& sLoginName) {
    bool exists = false;
    WithUsersRow(QStringLiteral("where USERNAME = ") + QuotedStr(sLoginName),
                 [&] { exists = !sqlUsers_SelectAll.IsEmpty(); });
    return exists;
}

QString TdtmAccess::GetEmployeeNameByPerNo(const QString& APerNo) {
    return DBSelectValue(dbEmpMast,
                         QStringLiteral(
                             "SELECT TOP 1 [Name] FROM EmpMast WITH (NOLOCK) WHERE PerNo = :PerNo"),
                         {APerNo})
        .toString();
}

QString TdtmAccess::GetTelephone() {
    // Read on first use and kept until TakeSession clears it, so the next user does not see the
    // number of the one before. An empty number is not remembered and is asked for again on each
    // call.
    if (FTelephone.isEmpty())
        FTelephone =
            DBSelectValue(dbEmpMast,
                          QStringLiteral("SELECT ISNULL((SELECT Office_No FROM EmpMast JOIN "
                                         "Users ON Users.PerNo = EmpMast.PerNo WHERE "
                                         "UserName = :UserName), '')"),
                          {FUserName})
                .toString();
    return FTelephone;
}

QString TdtmAccess::GetWindowsUserName() const {
    return os::UserName().left(30);
}

// ---- Agencies

QString TdtmAccess::GetUserPrimaryAgency(const QString& sUserName) {
    if (sUserName.trimmed().isEmpty()) return {};
    ReopenDataSetWithParams(qryFindEmployeeByUserName, QStringLiteral("UserName"), sUserName);
    CloseOnExit close(qryFindEmployeeByUserName);
    // The query uses a LEFT JOIN, so a user without an employee record still yields a row, with an
    // empty agency. CompleteLogin takes that as the sign to use the configured agency.
    return qryFindEmployeeByUserName.IsEmpty() ? QString()
                                               : Text(qryFindEmployeeByUserName, "PrimaryAgency");
}

QString TdtmAccess::GetPrimaryAgency() {
    try {
        return DBSelectValue(
                   dbCFG, QStringLiteral("SELECT ORG_ABBREV FROM CFGAGNCY WHERE [PRIMARY] = 1"), {})
            .toString()
            .trimmed();
    } catch (const std::exception&) {
        // A database error here gives the same empty answer as a missing primary agency, so this
        // lookup alone does not stop a login.
        return {};
    }
}

QString TdtmAccess::GetAgencyNameFromAbrev(const QString& sAgencyAbrev) {
    try {
        return DBSelectValue(
                   dbCFG, QStringLiteral("SELECT ORG FROM CFGAGNCY WHERE ORG_ABBREV = :ORG_ABBREV"),
                   {sAgencyAbrev})
            .toString()
            .trimmed();
    } catch (const std::exception&) {
        // The name is used for crash reports, so a failed lookup gives an empty name instead of an
        // error.
        return {};
    }
}

QString TdtmAccess::GetPrimaryAgencyState(const QString& sAgencyAbbrev) {
    if (sAgencyAbbrev.trimmed().isEmpty()) return {};
    ReopenDataSetWithParams(qryCfgAgncy, QStringLiteral("AGCY_ABBREVIATION"), sAgencyAbbrev);
    CloseOnExit close(qryCfgAgncy);
    return qryCfgAgncy.IsEmpty() ? QString() : Text(qryCfgAgncy, "ORG_STATEA");
}

// ---- Passwords

bool TdtmAccess::CheckUserPassWord(const QString& sLoginName, const QString& sPassWord) {
    // The comparison is made by a function in the database, so the stored password is not brought
    // to the client.
    qryCheckPassword.Close();
    qryCheckPassword.ParamByName(QStringLiteral("UserName")).SetValue(sLoginName);
    qryCheckPassword.ParamByName(QStringLiteral("Password")).SetValue(sPassWord);
    qryCheckPassword.Open();
    CloseOnExit close(qryCheckPassword);
    return qryCheckPassword.FieldByName(QStringLiteral("Valid")).AsBoolean();
}

bool TdtmAccess::CheckPasswordStrength(const QString& LoginName, const QString& NewPassword,
                                       QString& ErrorMessage) {
    Prepare(tvsp_CheckPasswordStrength);
    tvsp_CheckPasswordStrength.ParamByName(QStringLiteral("UserName")).SetValue(LoginName);
    tvsp_CheckPasswordStrength.ParamByName(QStringLiteral("Password")).SetValue(NewPassword);
    tvsp_CheckPasswordStrength.ParamByName(QStringLiteral("ErrorMessage")).SetValue(QString());
    tvsp_CheckPasswordStrength.ExecProc();
    // ErrorMessage is written only when the password is refused; on success the caller's string
    // stays untouched.
    if (tvsp_CheckPasswordStrength.ParamByName(QStringLiteral("RETURN_VALUE")).Value().toBool())
        return true;
    ErrorMessage =
        tvsp_CheckPasswordStrength.ParamByName(QStringLiteral("ErrorMessage")).AsString();
    return false;
}

bool TdtmAccess::UpdateUserPassword(const QString& LoginName, const QString& NewPassword,
                                    QString& ErrorMessage) {
    // The strength rules are checked first, and a refusal leaves the server's reason in
    // ErrorMessage without touching the table.
    if (!CheckPasswordStrength(LoginName, NewPassword, ErrorMessage)) return false;
    qryUpdatePassword.Close();
    qryUpdatePassword.ParamByName(QStringLiteral("Password")).SetValue(NewPassword);
    qryUpdatePassword.ParamByName(QStringLiteral("UserName")).SetValue(LoginName);
    // Opened rather than executed because the batch ends with a SELECT that returns the number of
    // rows the UPDATE changed.
    qryUpdatePassword.Open();
    CloseOnExit close(qryUpdatePassword);
    // A count of 0 means that no row in Users carries this login name.
    if (qryUpdatePassword.FieldByName(QStringLiteral("Successful")).AsInteger() != 0) return true;
    ErrorMessage = QStringLiteral("Unable to update password.");
    return false;
}

// ---- Access levels

QString TdtmAccess::GetAccessLevel(const QString& ALoginName, const QString& ASuite,
                                   const QString& AModule, const QString& ASection) {
    if (ALoginName.isEmpty()) return AccessLevelCodes[0];
    return GetAccessLevelByPerNo(GetLoginPERNO(ALoginName), ASuite, AModule, ASection);
}

QString TdtmAccess::GetAccessLevelByPerNo(const QString& APerNo, const QString& ASuite,
                                          const QString& AModule, const QString& ASection) {
    // Gives the helper one spelling of each part, which its cache keys depend on.
    const auto key = [](const QString& s) { return s.trimmed().toUpper(); };
    return FUserAccessHelper->GetAccessLevelByPerNo(key(APerNo), key(ASuite), key(AModule),
                                                    key(ASection));
}

QString TdtmAccess::GetAccessLevelByAgency(const QString& sLoginName, const QString& sSuite,
                                           const QString& sModule, const QString& sSection,
                                           const QString& sAgency) {
    const QString level = GetAccessLevel(sLoginName, sSuite, sModule, sSection);
    // The agency plays no part when the setting opens records to other agencies or when the record
    // names none.
    if (FAllowAllAgencyAccess || sAgency.trimmed().isEmpty()) return level;
    // A user whose own agency is unknown matches no named agency and falls under the limit below.
    if (sAgency.toUpper() == GetUserPrimaryAgency(sLoginName).toUpper()) return level;
    // Another agency's record is at most seen.
    return level == AccessLevelCodes[0] ? level : AccessLevelCodes[1];
}

QString TdtmAccess::GetAccessLevelByReportNumber(const QString& sLoginName, const QString& sSuite,
                                                 const QString& sModule, const QString& sSection,
                                                 const QString& sReportNumber) {
    // Without a report number there is no agency to compare, so the user's plain level applies.
    if (sReportNumber.trimmed().isEmpty())
        return GetAccessLevel(sLoginName, sSuite, sModule, sSection);
    return GetAccessLevelByAgency(sLoginName, sSuite, sModule, sSection,
                                  GetReportNumberAgency(sReportNumber));
}

void TdtmAccess::AddAccessLevel(const QString& sSuite, const QString& sModule,
                                const QString& sSection, const QString& sLevel,
                                const QString& sModuleDesc, const QString& sSectionDesc,
                                const QString& sLevelDesc) {
    // Created before the statement is changed, while the query still holds its usual text. It also
    // covers the early return below.
    RestoreSQL restore(qryModules);
    qryModules.Close();
    qryModules.SetSQL(QStringLiteral("SELECT * FROM UAMODULES WHERE ") +
                      KeyCondition(sSuite, sModule, sSection, QStringLiteral("LEVEL"), sLevel));
    qryModules.Open();
    // An existing definition is left as it is, including its descriptions; this method does not
    // update them.
    if (!qryModules.IsEmpty()) return;
    qryModules.Append();
    // The values are variants because AVAILABLE is a Boolean among strings. Append has already
    // opened the new row, and nothing is stored until Post.
    const std::pair<const char*, QVariant> values[] = {
        {"SUITE", sSuite},         {"MODULE", sModule},         {"SECTION", sSection},
        {"LEVEL", sLevel},         {"MODULEDESC", sModuleDesc}, {"SECTIONDESC", sSectionDesc},
        {"LEVELDESC", sLevelDesc}, {"AVAILABLE", true},         {"UNIQUEKEY", CreateUniqueKey()}};
    for (const auto& [column, value] : values)
        qryModules.FieldByName(QLatin1String(column)).SetValue(value);
    qryModules.Post();
}

void TdtmAccess::DeleteAccessLevel(const QString& sSuite, const QString& sModule,
                                   const QString& sSection, const QString& sLevel) {
    RestoreSQL restore(qryModules);
    // One condition serves both statements, since UAMODULES and ACCESSv4 share these four columns.
    // Only grants at exactly this level are removed; those at other levels of the section stay.
    const QString condition =
        KeyCondition(sSuite, sModule, sSection, QStringLiteral("LEVEL"), sLevel);
    qryModules.Close();
    qryModules.SetSQL(QStringLiteral("DELETE FROM UAMODULES WHERE ") + condition);
    qryModules.ExecSQL();
    qryModules.SetSQL(QStringLiteral(" DELETE FROM ACCESSv4 WHERE ") + condition);
    qryModules.ExecSQL();
}

void TdtmAccess::AddUserAccess(const QString& sSuite, const QString& sModule,
                               const QString& sSection, const QString& sLevel,
                               const QString& sPerno) {
    RestoreSQL restore(qryAccessV4_SelectAll);
    qryAccessV4_SelectAll.Close();
    qryAccessV4_SelectAll.SetSQL(
        QStringLiteral(
            "SELECT SUITE, MODULE, SECTION, LEVEL, PERNO, UNIQUEKEY FROM ACCESSv4 WHERE ") +
        KeyCondition(sSuite, sModule, sSection, QStringLiteral("PERNO"), sPerno));
    qryAccessV4_SelectAll.Open();
    // A person is meant to hold one grant per suite, module and section. A new row is added when
    // there is none; otherwise the existing one is edited and keeps its UNIQUEKEY.
    if (qryAccessV4_SelectAll.IsEmpty()) {
        qryAccessV4_SelectAll.Append();
        const std::pair<const char*, QString> values[] = {{"SUITE", sSuite},
                                                          {"MODULE", sModule},
                                                          {"SECTION", sSection},
                                                          {"PERNO", sPerno},
                                                          {"UNIQUEKEY", CreateUniqueKey()}};
        for (const auto& [column, value] : values)
            qryAccessV4_SelectAll.FieldByName(QLatin1String(column)).SetValue(value);
    } else {
        qryAccessV4_SelectAll.Edit();
    }
    // Set for the new and the existing row alike, which is why LEVEL is absent from the list
    // above. Calling again with another level therefore changes the grant instead of adding a
    // second one.
    qryAccessV4_SelectAll.FieldByName(QStringLiteral("LEVEL")).SetValue(sLevel);
    qryAccessV4_SelectAll.Post();
}

// ---- Unit routines

void InstallAccess() {
    AddUnreportedExceptionClass(typeid(ETvDBLockError));
}

bool HasOffenseAccess(const QString& OffenseNo, const QString& PerNo) {
    TTvMSQuery& query = dtmAccess->qryHasOffenseAccess;
    // Closed first so that Open runs the function again with the new parameters instead of keeping
    // the previous answer.
    query.Close();
    query.ParamByName(QStringLiteral("OffenseNo")).SetValue(OffenseNo);
    query.ParamByName(QStringLiteral("PerNo")).SetValue(PerNo);
    query.Open();
    return query.FieldByName(QStringLiteral("HasAccess")).AsBoolean();
}

QString GetUserPerNo(const QString& ALoginName) {
    return dtmAccess->GetLoginPERNO(ALoginName);
}

QString GetUserLongNameByLogin(const QString& ALoginName) {
    return dtmAccess->GetUserLongName(ALoginName, false);
}
