/*
 * Builds the offense main window over a test site and answers its login dialog from code. The
 * constructor installs the hooks, the password and the modal handler while no window exists yet. A
 * test then grants access and inserts reports, and Window() makes the modules and the form on
 * first use, so the data can be prepared beforehand. Show() displays the form, and the login runs
 * inside that call through the handler. Teardown goes the other way: the window is freed before
 * the access module and before the hooks are reset.
 */
#pragma once

#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/faRMSSearch.h"
#include "foundation/fmLoginDialog.h"
#include "foundation/utAppInfo.h"
#include "foundation/utTransLog.h"
#include "offense/fmOFF.h"
#include "offense/utApplicationIdentity.h"
#include "offense/utCaseTeamRoles.h"
#include "platform/ui/Modal.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/RecordingReportEditor.h"
#include "tests/support/UserActions.h"

#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace test {

// The main window over a site with the offense and access modules; the
// login dialog is answered as the site's user (or cancelled).
template <typename Site>
class MainWindowFixture : public OffenseFixture<Site> {
protected:
    MainWindowFixture() {
        ConfigureApplicationIdentity(QStringLiteral("offense"), {});
        SetProgramParameters({});
        CaseInvTeamRoles.Install(NoCaseDataModuleYet);
        TfraRMSSearch::NormalizeReportNumberEdit.Install(
            [](QLineEdit& edit) { ::NormalizeReportNumberEdit(edit); });
        TdtmAccess::LoginDialog.Install(ShowLoginDialog);
        // There is no WHERE clause: each row of Users gets the hash of Password, so whichever user
        // the Site type names can log in with it.
        this->site_.Execute(QStringLiteral("EMPMAST"),
                            QStringLiteral("UPDATE Users SET EncryptedPassword = :Hash"),
                            {{QStringLiteral("Hash"), QuickPasswordHash(Password)}});
        ui::SetModalHandler(QStringLiteral("TfrmLoginDialog"), [this](QDialog& dialog) {
            auto& form = static_cast<TfrmLoginDialog&>(dialog);
            ++loginDialogs_;
            // Read when the dialog opens, so a test may set cancelLogin_ at any time before the
            // first Show().
            if (cancelLogin_) {
                test::Click(form.btnCancel);
            } else {
                form.edtUserName->setText(Site::UserName);
                form.edtPassword->setText(Password);
                test::Click(form.btnLogin);
            }
            return form.result();
        });
    }
    ~MainWindowFixture() override {
        // The window goes before the module it was built on, and the global pointer is cleared so
        // that it does not outlive the module. The modal handler captures this, so it must not
        // survive the fixture either.
        window_.reset();
        access_.reset();
        dtmAccess = nullptr;
        ui::ClearModalHandler(QStringLiteral("TfrmLoginDialog"));
        CaseInvTeamRoles.Reset();
        TfraRMSSearch::NormalizeReportNumberEdit.Reset();
        TdtmAccess::LoginDialog.Reset();
        ConfigureApplicationIdentity(QStringLiteral("offense"), {});
    }

    void Grant(const QString& section, const QString& level,
               const QString& module = QStringLiteral("OFFENSE")) {
        this->site_.Execute(
            QStringLiteral("UserAccess"),
            QStringLiteral("INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, "
                           "UNIQUEKEY) VALUES ('RMS', :Module, :Section, :Level, :PerNo, :Key)"),
            {{QStringLiteral("Module"), module},
             {QStringLiteral("Section"), section},
             {QStringLiteral("Level"), level},
             {QStringLiteral("PerNo"), TestSite::PerNo},
             {QStringLiteral("Key"), CreateUniqueKey()}});
    }

    // A report with the given column assignments.
    void Report(const QString& number, const QString& assignments = QString()) {
        // The key is the number behind a K: SO26OFF000001 gets KSO26OFF000001, which tests use to
        // locate a row. The assignments are spliced into the SQL as they stand, so string values
        // need their own quotes, with inner quotes doubled.
        this->site_.Execute(
            QStringLiteral("OFFENSE"),
            QStringLiteral("INSERT INTO Offense (UNIQUEKEY, OFFENSENO) VALUES (:Key, :No)"),
            {{QStringLiteral("Key"), QStringLiteral("K") + number},
             {QStringLiteral("No"), number}});
        if (!assignments.isEmpty())
            this->site_.Execute(QStringLiteral("OFFENSE"),
                                QStringLiteral("UPDATE Offense SET ") + assignments +
                                    QStringLiteral(" WHERE OFFENSENO = :No"),
                                {{QStringLiteral("No"), number}});
    }

    // The window, made on first use with the modules it needs.
    TfrmOFF& Window() {
        if (!window_) {
            this->Offense();
            // Start-up makes it on a laptop too; it opens no connection there.
            access_ = std::make_unique<TdtmAccess>();
            // Set before the form is constructed, so that code reaching the module through the
            // global already finds it.
            dtmAccess = access_.get();
            window_ = std::make_unique<TfrmOFF>();
        }
        return *window_;
    }
    // The first showing: the login.
    TfrmOFF& Show() {
        Window().show();
        if (window_->ExitStatus()) SpendRequestedExit();
        return *window_;
    }

    static inline const QString Password = QStringLiteral("SECRET123");
    // The login copies the spelling dictionary to drive C:, which is the site here.
    ScopedDriveTable drives_{QStringLiteral("C: fixed ") + this->site_.Root()};
    int loginDialogs_ = 0;
    bool cancelLogin_ = false;
    std::unique_ptr<TdtmAccess> access_;
    std::unique_ptr<TfrmOFF> window_;
};

using MainWindowTest = MainWindowFixture<TestSite>;
using MobileMainWindowTest = MainWindowFixture<MobileTestSite>;

}  // namespace test
