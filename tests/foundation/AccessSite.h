/*
 * Sets up a site with its databases and then runs the program's access data module inside it.
 * Tests call Configure, AddUser and Grant first, because Access makes the module on its first call
 * and the settings have to be in the site file by then. Access also publishes the module through
 * the global dtmAccess, and Drop takes both away again, so the next Access starts with a new
 * module.
 */
#pragma once

#include "foundation/dmAccess.h"
#include "foundation/utTransLog.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestSite.h"

#include <QFile>
#include <memory>

namespace test {

// One person, stored by AddUser as a login row in Users and an employee row in EmpMast; perNo is
// in both rows and also ties grants to the person.
struct SiteUser {
    QString userName;
    QString perNo;
    QString password;
    QString firstName;
    QString middleName;
    QString lastName;
    QString agency;
    QString windowsUserName;
    bool useWindowsAuthentication = false;
};

// A test site with users, grants and an access data module of the program
// that runs in it.
class AccessSite {
public:
    AccessSite() = default;
    ~AccessSite() { Drop(); }

    // Lines added to [UserAccess] of the site file, before the module is made.
    void Configure(const QByteArray& userAccessLines) {
        QFile ini(site_.IniFile());
        // Append mode keeps what the site file already holds, and the leading newline puts the
        // section header on a line of its own.
        ini.open(QIODevice::Append);
        ini.write("\n[UserAccess]\n" + userAccessLines + "\n");
    }

    void AddUser(const SiteUser& user) {
        // The password is stored as a hash, dated now and not marked for change.
        site_.Execute(QStringLiteral("EMPMAST"),
                      QStringLiteral("INSERT INTO Users (UserName, PerNo, EncryptedPassword, "
                                     "PwdLastChanged, PwdChangeNow, WindowsUserName, "
                                     "UseWindowsAuthentication) VALUES (:UserName, :PerNo, :Hash, "
                                     "GETDATE(), 0, :Windows, :UseWindows)"),
                      {{QStringLiteral("UserName"), user.userName},
                       {QStringLiteral("PerNo"), user.perNo},
                       {QStringLiteral("Hash"), test::QuickPasswordHash(user.password)},
                       {QStringLiteral("Windows"), user.windowsUserName},
                       {QStringLiteral("UseWindows"), user.useWindowsAuthentication}});
        // Several columns come from perNo: for 100 the row gets EMPID E100, BADGE_NUMBER B100 and
        // CALLNO 100, so users with different numbers differ there too. NAME is "Last, First"
        // without the middle name.
        site_.Execute(
            QStringLiteral("EMPMAST"),
            QStringLiteral("INSERT INTO EmpMast (PERNO, FNAME, MNAME, LNAME, NAME, "
                           "PrimaryAgency, RANK, UNIT, EMPID, BADGE_NUMBER, SSN, "
                           "CALLNO) VALUES (:PerNo, :F, :M, :L, :Name, :Agency, 'SGT', "
                           "'PATROL', 'E' + :PerNo, 'B' + :PerNo, '123-45-6789', "
                           ":PerNo)"),
            {{QStringLiteral("PerNo"), user.perNo},
             {QStringLiteral("F"), user.firstName},
             {QStringLiteral("M"), user.middleName},
             {QStringLiteral("L"), user.lastName},
             {QStringLiteral("Name"), user.lastName + QStringLiteral(", ") + user.firstName},
             {QStringLiteral("Agency"), user.agency}});
    }

    void Grant(const QString& perNo, const QString& module, const QString& section,
               const QString& level) {
        // The suite is fixed to RMS, and a generated key per row lets one person hold several
        // grants.
        site_.Execute(QStringLiteral("UserAccess"),
                      QStringLiteral("INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, "
                                     "UNIQUEKEY) VALUES ('RMS', :Module, :Section, :Level, :PerNo, "
                                     ":Key)"),
                      {{QStringLiteral("Module"), module},
                       {QStringLiteral("Section"), section},
                       {QStringLiteral("Level"), level},
                       {QStringLiteral("PerNo"), perNo},
                       {QStringLiteral("Key"), CreateUniqueKey()}});
    }

    TdtmAccess& Access() {
        if (!access_) {
            access_ = std::make_unique<TdtmAccess>();
            dtmAccess = access_.get();
        }
        return *access_;
    }
    void Drop() {
        access_.reset();
        // Clearing the global keeps later code from following a pointer to the destroyed module.
        dtmAccess = nullptr;
    }

    const TestSite& Site() const { return site_; }

private:
    // Declaration order matters: program_ is built from the root of site_, and the site is
    // destroyed last.
    TestSite site_;
    ScopedProgramFile program_{site_.Root() + QStringLiteral("/Tervala.App/offense")};
    std::unique_ptr<TdtmAccess> access_;
};

}  // namespace test
