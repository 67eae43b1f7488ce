/*
 * Builds the site that the history tests share and takes it down again. The constructor writes the
 * rows and the access level first, then makes the access module, opens the report and installs the
 * hooks that connect the helper to the forms. A test adds its settings and rows, then opens a form
 * through the helper, and handlers registered by form name play the user's part instead of a modal
 * loop. The program-wide pointers, hooks and runtime set here are reset by the destructor, so that
 * they do not reach the next test.
 */
#pragma once

#include "foundation/dmAccess.h"
#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "outside/fmCICInfo.h"
#include "outside/fmCICList.h"
#include "outside/utCICOffenseHelper.h"
#include "platform/clr/Assembly.h"
#include "platform/clr/Runtime.h"
#include "platform/os/System.h"
#include "platform/ui/Modal.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <memory>

namespace test {

inline const QString CICReportNumber = QStringLiteral("SO26OFF000001");

// A report with a stolen vehicle and a person, the center's actions in
// choice group 105, the user logged in with a level for the report's CIC
// section, and the history forms behind the helper's hooks. The history
// form is made by each test, after it has set the "CIC.Entry" settings.
class CICHistoryFixture : public OffenseTest {
protected:
    CICHistoryFixture() : app_(QFileInfo(os::ProgramFile()).absolutePath()) {
        QDir().mkpath(app_);
        // Puts a newly made runtime in place of whatever an earlier test may have left in this
        // program-wide object.
        clr::ProgramRuntime() = clr::Runtime();
        clr::AssemblyLoader.Install(&LoadLibraryExport);
        SetProgramLibraryHost(LibraryHost());
        // Binds the report number as :N, so each statement passed here has to use that parameter.
        const auto add = [this](const char* database, const char* sql) {
            site_.Execute(QLatin1String(database), QLatin1String(sql),
                          {{QStringLiteral("N"), CICReportNumber}});
        };
        // The report starts as not entered, which lets a test see the flag turn to Y.
        add("OFFENSE",
            "INSERT INTO Offense (UniqueKey, OFFENSENO, OFFDESC, EnteredInCIC) "
            "VALUES ('R1', :N, 'THEFT', 'N')");
        add("OFFENSE",
            "INSERT INTO Off_Per (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, CODE, LNAME, "
            "FNAME) VALUES ('PER1', :N, 'R1', 'V', 'DOE', 'JANE')");
        // Make, model, year, state and tag form the item's description, "FORD F150 2018 FL
        // ABC1234", in the form's title and in new rows.
        add("OFFENSE",
            "INSERT INTO Off_Veh (UNIQUEKEY, OFFENSENO, OffenseReportUniqueFKey, YEAR, MAKE, "
            "MODEL, TAG, STATE, VIN, DECALEXP) VALUES ('V1', :N, 'R1', '2018', 'FORD', 'F150', "
            "'ABC1234', 'FL', '1FTRX18W1XKA12345', '2027-06-30 13:45:00')");
        // Five actions, of which 105006 has Include 0. Tests rely on that difference: five choices
        // in all, four on offer.
        add("CFG",
            "INSERT INTO CfgChoices (GroupID, ChoiceID, LongDescr, Include, Priority) VALUES "
            "(105, 105001, 'Entered into CIC', 1, 1), (105, 105003, 'Validated', 1, 2), "
            "(105, 105004, 'Modified', 1, 3), (105, 105005, 'Cleared', 1, 4), "
            "(105, 105006, 'Cancelled', 0, 5)");
        add("EMPMAST",
            "INSERT INTO EMPMAST (UNIQUEKEY, NAME, PERNO, HIDE) "
            "VALUES ('E1', 'TEST, USER', '00100', 0)");
        Grant(QStringLiteral("FA"));
        // Tests change the level with Grant after access_ has been made, so permissions must not
        // be kept from an earlier look.
        AppendToSiteFile("[UserAccess]\nPermissionCaching=0\n");
        access_ = std::make_unique<TdtmAccess>();
        // The global only borrows the module that access_ owns, and the destructor clears it
        // before access_ goes.
        dtmAccess = access_.get();
        access_->SetUserName(TestSite::UserName, true);
        Offense().SetParamsAndOpenOffense(QStringLiteral("R1"));
        helper_.SetCICFlagPanel(&flag_);
        helper_.SetReportNumber(CICReportNumber);
        ShowCICList.Install(&TfrmCICList::ShowHistory);
        ViewCICEntry.Install(&TfrmCICInfo::Create_ViewCICEntry);
    }
    ~CICHistoryFixture() override {
        // The handlers hold references to locals of the test, so they must not stay registered
        // after it.
        for (const char* form : {"TfrmCICList", "TfrmCICInfo"})
            ui::ClearModalHandler(QLatin1String(form));
        ShowCICList.Reset();
        ViewCICEntry.Reset();
        form_.reset();
        frmCICList = nullptr;
        // Done by hand because the base's members outlive this class's own: otherwise the offense
        // module would still exist after access_ is destroyed.
        offense_.reset();
        dtmAccess = nullptr;
        clr::AssemblyLoader.Reset();
        clr::ProgramRuntime() = clr::Runtime();
    }

    // The center's assembly beside the program.
    void UseAssembly(const QString& file) {
        // A link cannot be made over an existing name, so the one from an earlier call goes first.
        QFile::remove(app_ + QStringLiteral("/Tervala.CIC.Facade.so"));
        QFile::link(file, app_ + QStringLiteral("/Tervala.CIC.Facade.so"));
    }
    // The runtime the program's configuration file asks for; none for "".
    void RequireRuntime(const QByteArray& version) {
        const QString config = os::ProgramFile() + QStringLiteral(".config");
        QFile::remove(config);
        // The old file is already removed, so an empty version leaves the program without a
        // configuration file.
        if (version.isEmpty()) return;
        QFile file(config);
        // A failed assertion returns from this helper only; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<configuration><startup><supportedRuntime version=\"" + version +
                   "\"/></startup></configuration>");
    }

    void Grant(const QString& level) {
        // Clearing the table first leaves one level in force at a time. An empty level stops
        // there, so the user has no access row at all.
        site_.Execute(QStringLiteral("UserAccess"), QStringLiteral("DELETE FROM AccessV4"));
        if (level.isEmpty()) return;
        site_.Execute(QStringLiteral("UserAccess"),
                      QStringLiteral("INSERT INTO AccessV4 (SUITE, MODULE, SECTION, LEVEL, PERNO, "
                                     "UNIQUEKEY) VALUES ('RMS', 'OFFENSE', 'CIC', :Level, :PerNo, "
                                     "'A1')"),
                      {{QStringLiteral("Level"), level}, {QStringLiteral("PerNo"), TestSite::PerNo}});
    }
    void Setting(const char* id, const char* value) {
        // The id serves both as the row's key and as the variable's name.
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO SharedINI (UNIQUEKEY, VariableGroup, VariableId, "
                                     "VariableValue) VALUES (:Id, 'CIC.Entry', :Id, :Value)"),
                      {{QStringLiteral("Id"), QLatin1String(id)},
                       {QStringLiteral("Value"), QLatin1String(value)}});
    }
    TfrmCICList& Form() {
        // Made on first use and then kept, so repeated showings in a test use the same form, and a
        // setting added after the first call comes too late for its constructor.
        if (!form_) {
            form_ = std::make_unique<TfrmCICList>();
            frmCICList = form_.get();
        }
        return *form_;
    }
    // A history row of the item, added as another workstation would.
    void AddRow(const char* key, const char* item, int category, int method = 0) {
        // The category argument goes into EventCategory, while ItemCategory stays 4, as in the
        // rows the form writes for a vehicle. The description is the short "FORD F150", which
        // tells a stored description from one built from the vehicle.
        site_.Execute(QStringLiteral("RMS"),
                      QStringLiteral("INSERT INTO CIC_Entry (UniqueKey, ReportFKey, ReportNumber, "
                                     "ItemFKey, ItemCategory, ItemDescription, ReportType, "
                                     "UserPerNo, EventDateTime, EventCategory, Method) VALUES "
                                     "(:Key, 'R1', :N, :Item, 4, 'FORD F150', 'O', '00100', "
                                     "'2026-01-05 10:00:00', :Category, :Method)"),
                      {{QStringLiteral("Key"), QLatin1String(key)},
                       {QStringLiteral("N"), CICReportNumber},
                       {QStringLiteral("Item"), QLatin1String(item)},
                       {QStringLiteral("Category"), category},
                       {QStringLiteral("Method"), method}});
    }
    // The vehicle's history shown, steps run on the shown form, then closed.
    void WithVehicleHistory(const std::function<void(TfrmCICList&)>& steps) {
        WithHistory([this] { helper_.ViewCICListVehicle(); }, steps);
    }
    void WithHistory(const std::function<void()>& view,
                     const std::function<void(TfrmCICList&)>& steps) {
        Form();
        bool shown = false;
        // Runs in place of the modal loop: the form is shown without blocking, the steps run, and
        // reject closes it. The captures are references to this call's locals, so the handler is
        // valid only until WithHistory returns.
        ui::SetModalHandler(QStringLiteral("TfrmCICList"), [&](QDialog& dialog) {
            shown = true;
            dialog.show();
            steps(static_cast<TfrmCICList&>(dialog));
            dialog.reject();
            return dialog.result();
        });
        view();
        // Without this check, a form that never opened would skip the steps, and their
        // expectations with them.
        EXPECT_TRUE(shown) << "the history did not open";
    }
    // The details of each new row answered by steps, which close the form.
    void AnswerDetails(const std::function<void(TfrmCICInfo&)>& steps) {
        // The steps are copied because the handler runs after this function has returned. Anything
        // they capture by reference has to live until the details have been opened.
        ui::SetModalHandler(QStringLiteral("TfrmCICInfo"), [steps](QDialog& dialog) {
            dialog.show();
            steps(static_cast<TfrmCICInfo&>(dialog));
            return dialog.result();
        });
    }
    // Returns one string per row with the columns joined by "|", so an empty column shows as two
    // bars together or a bar at the end.
    QStringList Rows(const char* sql) {
        return site_.Rows(QStringLiteral("RMS"), QLatin1String(sql));
    }
    // Oldest first, with the key settling equal times. EVENT leads each row: the tests expect 0
    // for an added entry, 1 for a changed one and 2 for a deleted one.
    QStringList LogRows() {
        return site_.Rows(QStringLiteral("OFFENSE"),
                          QStringLiteral("SELECT EVENT, KEY1, KEY2, NOTE1, NOTE2, NOTE3, "
                                         "EVENT_TABLE, USER_ID, USER_KEY FROM Off_Log "
                                         "ORDER BY EVENT_STAMP, UNIQUEKEY"));
    }

    QString app_;  // the program's folder
    std::unique_ptr<TdtmAccess> access_;
    // Declared before helper_, and so destroyed after it, because the helper is given its address.
    QLabel flag_;
    TCICOffenseHelper helper_;
    std::unique_ptr<TfrmCICList> form_;
};

}  // namespace test
