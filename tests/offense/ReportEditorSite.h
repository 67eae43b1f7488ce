#pragma once

#include "foundation/dmCharges.h"
#include "foundation/utTransLog.h"
#include "offense/fmOffenseReport.h"
#include "tests/support/TestSite.h"
#include "tests/offense/MainWindowSite.h"
#include "tests/support/ReportEditorDoubles.h"

#include <QApplication>
#include <functional>

namespace test {

// The report editor offscreen over a site after a real desktop login, with
// the recording case-edit frame and CIC link. A report is opened through
// DoOffense; the editor's modal showing runs the test's steps and closes it.
template <typename Site>
class ReportEditorFixture : public MainWindowFixture<Site> {
protected:
    ReportEditorFixture() {
        this->site_.Execute(QStringLiteral("EMPMAST"),
                            QStringLiteral("INSERT INTO EmpMast (PERNO, NAME, CALLNO, "
                                           "PrimaryAgency) VALUES (:PerNo, 'TEST USER', '101', "
                                           "'SO')"),
                            {{QStringLiteral("PerNo"), TestSite::PerNo}});
    }
    ~ReportEditorFixture() override {
        ui::ClearModalHandler(QStringLiteral("TfrmOffenseReport"));
        editor_.reset();
        frmOffenseReport = nullptr;
        frmOFF = nullptr;
        charges_.reset();
    }

    // The editor, made after the login as start-up makes it.
    TfrmOffenseReport& Editor() {
        if (!editor_) {
            TfrmOFF& window = this->Show();
            frmOFF = &window;
            // The start-up steps before the editor is made.
            charges_ = std::make_unique<TdtmCharges>();
            dtmCharges = charges_.get();
            dtmOffense->InitializeAndActivateDataSets();
            dtmOffense->InitializeAndActivateDataSets2();
            editor_ = std::make_unique<TfrmOffenseReport>();
            frmOffenseReport = editor_.get();
        }
        return *editor_;
    }

    void AddUser(const QString& name, const QString& perNo, const QString& callNo) {
        this->site_.Execute(
            QStringLiteral("EMPMAST"),
            QStringLiteral("INSERT INTO Users (UniqueKey, UserName, PerNo, "
                           "EncryptedPassword, PwdLastChanged, PwdChangeNow) VALUES "
                           "(:PerNo, :Name, :PerNo, :Hash, GETDATE(), 0)"),
            {{QStringLiteral("Name"), name},
             {QStringLiteral("PerNo"), perNo},
             {QStringLiteral("Hash"), QuickPasswordHash(this->Password)}});
        this->site_.Execute(
            QStringLiteral("EMPMAST"),
            QStringLiteral("INSERT INTO EmpMast (PERNO, NAME, FNAME, LNAME, CALLNO, "
                           "AGENCY, PrimaryAgency) VALUES (:PerNo, :Full, :Name, 'USER', "
                           ":CallNo, 'SO', 'SO')"),
            {{QStringLiteral("PerNo"), perNo},
             {QStringLiteral("Name"), name},
             {QStringLiteral("Full"), name + QStringLiteral(" USER")},
             {QStringLiteral("CallNo"), callNo}});
    }
    void GrantTo(const QString& perNo, const QString& module, const QString& section,
                 const QString& level) {
        this->site_.Execute(
            QStringLiteral("UserAccess"),
            QStringLiteral("INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, "
                           "UNIQUEKEY) VALUES ('RMS', :Module, :Section, :Level, :PerNo, "
                           ":Key)"),
            {{QStringLiteral("Module"), module},
             {QStringLiteral("Section"), section},
             {QStringLiteral("Level"), level},
             {QStringLiteral("PerNo"), perNo},
             {QStringLiteral("Key"), CreateUniqueKey()}});
    }
    // Opens the report; the steps run while the editor is shown, and the
    // editor is closed after them unless they closed it (or it refused).
    void Open(const QString& number, const std::function<void(TfrmOffenseReport&)>& steps) {
        TfrmOffenseReport& editor = Editor();
        ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [&steps](QDialog& form) {
            auto& shown = static_cast<TfrmOffenseReport&>(form);
            shown.show();
            QApplication::setActiveWindow(&shown);
            steps(shown);
            if (shown.isVisible()) shown.close();
            return shown.result();
        });
        editor.DoOffense(number, Site::UserName);
    }

    ReportEditorHookDoubles hooks_;
    std::unique_ptr<TdtmCharges> charges_;
    std::unique_ptr<TfrmOffenseReport> editor_;
};

using ReportEditorTest = ReportEditorFixture<TestSite>;

}  // namespace test
