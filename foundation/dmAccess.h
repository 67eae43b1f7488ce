#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/TvSQLDatabase.h"
#include "foundation/utConfigInfo.h"
#include "platform/core/Hook.h"

#include <QHash>
#include <QObject>
#include <functional>
#include <memory>
#include <vector>

// Every right is a two-letter level per user and suite, module and section.
enum class TTvAccessLevel { salNone, salLimited, salFull };

inline const QString AccessLevelCodes[] = {QStringLiteral("XX"), QStringLiteral("LA"),
                                           QStringLiteral("FA")};

// EConvertError "Invalid access level 'x'" for any other code.
TTvAccessLevel StrToAccessLevel(const QString& code);

// The level and personnel-number lookups, asked afresh each time.
class TUserAccessHelper {
public:
    TUserAccessHelper(TTvSQLDatabase& AEmpMastConnection, TTvSQLDatabase& AUserAccessConnection);
    virtual ~TUserAccessHelper() = default;

    TTvSQLDatabase& EmpMastConnection() const { return FEmpMastConnection; }
    TTvSQLDatabase& UserAccessConnection() const { return FUserAccessConnection; }

    // "XX" for an empty PerNo, no row or an empty level.
    virtual QString GetAccessLevelByPerNo(const QString& APerNo, const QString& ASuite,
                                          const QString& AModule, const QString& ASection);
    // Trimmed and upper-cased; empty for an unknown name.
    virtual QString GetLoginPerNo(const QString& ALoginName);

private:
    TTvSQLDatabase& FEmpMastConnection;
    TTvSQLDatabase& FUserAccessConnection;
};

// The same, answered from a cache that lives as long as the program: a grant
// changed meanwhile on the server is not seen.
class TUserAccessCachingHelper : public TUserAccessHelper {
public:
    using TUserAccessHelper::TUserAccessHelper;

    QString GetAccessLevelByPerNo(const QString& APerNo, const QString& ASuite,
                                  const QString& AModule, const QString& ASection) override;
    QString GetLoginPerNo(const QString& ALoginName) override;

private:
    QHash<QString, QString> FUserNamePerNoCache;
    QHash<QString, QString> FPerNoAccessLevelCache;
};

// The single access data module: login and logout against the user-access
// tables, the current user's name, password and session key, the questions
// about users, agencies and rights, and the after-login handlers. Creating
// it opens no connection: a laptop has no user-access database.
class TdtmAccess : public QObject {
    Q_OBJECT

public:
    explicit TdtmAccess(QObject* owner = nullptr);
    ~TdtmAccess() override;

    // The login protocol; the name accepted, else empty. Never raises: an
    // error goes to the crash reporter. A primary login replaces the user
    // logged in only once it is accepted and, with AHasRight, the new user
    // has that right; a login cancelled, refused or failed keeps that user
    // with the session and rights as before (the name is still answered
    // when only the right was missing, so the caller can say whose it was).
    QString Login(const QString& ADialogCaption, bool APrimaryLogin,
                  const std::function<bool(const QString&)>& AHasRight = {});
    void Logout();
    // Makes a user current without a password (Windows sign-on).
    void SetUserName(const QString& ACommandLineLoginName, bool APrimaryLogin);

    QString UserName() const { return FUserName; }
    QString xsUserName() const { return FUserName; }
    QString Password() const { return FPassword; }
    QString LoginSessionKey() const { return FLoginSessionKey; }
    QString AgencyAbbrev() const { return xsAgencyAbbrev; }
    bool CanViewJuvenileInfo() const { return FCanViewJuvenileInfo; }
    // Whether a login holds the right to see juveniles' identities (full
    // access to RMS, ALL_APPS, VIEWJUV); the logged-in user's is kept above.
    bool HasJuvenileRight(const QString& ALoginName);
    bool AllowAllAgencyAccess() const { return FAllowAllAgencyAccess; }
    bool UseWindowsAuthentication() const { return FUseWindowsAuthentication; }
    QString LibPath() const { return GetLibPath(); }
    QString GetLibPath() const;
    QString Telephone() { return GetTelephone(); }

    // User lookups; database errors propagate.
    QString GetLoginPERNO(const QString& ALoginName);
    QString GetUserLongName(const QString& sLoginName, bool bLastNameFirst);
    QString GetUserUnit(const QString& sLoginName);
    QString GetLoginRank(const QString& sLoginName);
    QString GetLoginOFFNAME(const QString& sLoginName);
    QString GetLoginOFFRANK(const QString& sLoginName);
    QString GetLoginOFFBADGE(const QString& sLoginName);
    QString GetLoginSSN(const QString& sLoginName);
    QString GetLoginName(const QString& sPerno);
    bool CheckUserExists(const QString& sLoginName);
    QString GetEmployeeNameByPerNo(const QString& APerNo);
    QString GetTelephone();
    // The process's real account, cut to 30 characters.
    QString GetWindowsUserName() const;

    QString GetUserPrimaryAgency(const QString& sUserName);
    // Empty on any error.
    QString GetPrimaryAgency();
    QString GetAgencyNameFromAbrev(const QString& sAgencyAbrev);
    QString GetPrimaryAgencyState(const QString& sAgencyAbbrev);

    bool CheckUserPassWord(const QString& sLoginName, const QString& sPassWord);
    bool CheckPasswordStrength(const QString& LoginName, const QString& NewPassword,
                               QString& ErrorMessage);
    bool UpdateUserPassword(const QString& LoginName, const QString& NewPassword,
                            QString& ErrorMessage);

    using TNotifyEvent = std::function<void(QObject* Sender)>;
    void AddAfterLoginEvent(TNotifyEvent AAfterLoginEvent);
    void GetCustomFieldValuePairs();

    // Access levels.
    QString GetAccessLevel(const QString& ALoginName, const QString& ASuite, const QString& AModule,
                           const QString& ASection);
    QString GetAccessLevelByPerNo(const QString& APerNo, const QString& ASuite,
                                  const QString& AModule, const QString& ASection);
    QString GetAccessLevelByAgency(const QString& sLoginName, const QString& sSuite,
                                   const QString& sModule, const QString& sSection,
                                   const QString& sAgency);
    QString GetAccessLevelByReportNumber(const QString& sLoginName, const QString& sSuite,
                                         const QString& sModule, const QString& sSection,
                                         const QString& sReportNumber);
    void AddAccessLevel(const QString& sSuite, const QString& sModule, const QString& sSection,
                        const QString& sLevel, const QString& sModuleDesc,
                        const QString& sSectionDesc, const QString& sLevelDesc);
    void DeleteAccessLevel(const QString& sSuite, const QString& sModule, const QString& sSection,
                           const QString& sLevel);
    // An existing grant takes the level asked for.
    void AddUserAccess(const QString& sSuite, const QString& sModule, const QString& sSection,
                       const QString& sLevel, const QString& sPerno);
    TUserAccessHelper& UserAccessHelper() const { return *FUserAccessHelper; }

    // The login protocol's dialogs, filled by main.cpp with the routines of
    // their form units: the typed name, password and check box come back, and
    // true only after Login; true when the new password was set.
    static core::Hook<bool(const QString& ACaption, bool AAllowChangePassword, QString& AUserName,
                           QString& APassword, bool& ARequestChangePassword)>
        LoginDialog;
    static core::Hook<bool(const QString& AUserName, bool ARequireOldPassword,
                           const QString& AMessage)>
        ChangePasswordDialog;

    TTvConfigInfo TvConfigInfo;
    TTvSQLDatabase dbUserAccess;
    TTvSQLDatabase dbEmpMast;
    TTvSQLDatabase dbCFG;
    TTvMSQuery sqlUsers_SelectAll;
    TTvMSQuery sqlEmpMast_Select;
    TTvMSQuery qryFindEmployeeByUserName;
    TTvMSQuery qryFindUserByWindowsUserName;
    TTvMSQuery qryMaxFieldLength;
    TTvMSQuery qryCheckPassword;
    TTvMSQuery qryUpdatePassword;
    TTvMSQuery qryCfgAgncy;
    TTvMSQuery qryHasOffenseAccess;
    TTvMSQuery qryAccessV4_SelectAll;
    TTvMSQuery qryModules;
    TTvMSStoredProc tvsp_Login;
    TTvMSStoredProc tvsp_Logout;
    TTvMSStoredProc tvsp_WriteLoginHistory;
    TTvMSStoredProc tvsp_CheckPasswordStrength;

private:
    QString ModuleName() const;
    QString ModuleVersion() const;
    // Opens the USERS row of the condition; the callback reads it while open.
    void WithUsersRow(const QString& whereLine, const std::function<void()>& read);
    // The EMPMAST column of a login name's employee, trimmed; empty without one.
    QString EmpMastValue(const QString& sLoginName,
                         const std::function<QString(const db::DataSet&)>& read);
    // Login step 5: the session user's agency, crash-report fields, juvenile
    // right and after-login handlers.
    void CompleteLogin();
    void ReadJuvenileRight();
    void RunAfterLoginEvents();
    // Asks the dialog until a login is accepted or the dialog is left; the
    // name accepted, else empty.
    QString LoginThroughDialog(const QString& ADialogCaption, bool APrimaryLogin);
    void LogoutSession(const QString& sessionKey);
    // The current user's session, kept while a replacing login is asked.
    struct TSession {
        QString userName, password, sessionKey, telephone;
        bool canViewJuvenileInfo = false;
    };
    TSession TakeSession();
    void RestoreSession(const TSession& session);
    // Records a login without a password and makes the user current.
    void SignOn(const QString& ALoginName, bool APrimaryLogin);

    QString FUserName;
    QString FPassword;
    QString FLoginSessionKey;
    QString FTelephone;
    bool FCanViewJuvenileInfo = false;
    bool FAllowAllAgencyAccess = true;
    bool FUseWindowsAuthentication = false;
    std::vector<TNotifyEvent> FAfterLoginEvents;
    std::unique_ptr<TUserAccessHelper> FUserAccessHelper;
    QString xsAgencyAbbrev;
    QString xsUsersSql;
};

// The program's access data module; null until the start-up creates it.
extern TdtmAccess* dtmAccess;

// The unit initialisation: record-lock refusals are not crash reports. The
// program calls it right after InstallCrashReporting.
void InstallAccess();

// The restricted-report check of the OFFENSE database.
bool HasOffenseAccess(const QString& OffenseNo, const QString& PerNo);

QString GetUserPerNo(const QString& ALoginName);
QString GetUserLongNameByLogin(const QString& ALoginName);
