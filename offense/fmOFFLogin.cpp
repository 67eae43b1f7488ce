// The main window's first showing and first activation: the login of a
// desktop or a laptop, the user's values and the unit prompt.
#include "offense/fmOFF.h"

#include "foundation/TvGridSorter.h"
#include "foundation/dmAccess.h"
#include "foundation/dmMastCfg.h"
#include "foundation/faSavedSearches.h"
#include "foundation/utAppInfo.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "offense/faOFFSearch.h"
#include "offense/fmInputBoxEmpUnit.h"
#include "offense/fmReadUtcIni.h"
#include "offense/fmSplash.h"
#include "offense/utApplicationIdentity.h"
#include "offense/utOffenseTransEvents.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/os/VersionInfo.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/RecordViewDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

namespace {

// Leaves the first showing at a refusal.
struct EProgramEnded {};

const QString Rms = QStringLiteral("RMS");
const QString Offense = QStringLiteral("OFFENSE");

// Asks for the login's level in one section of the OFFENSE module. Callers compare the answer with
// FA or LA, and DesktopLogin refuses a reports level that is neither.
QString Level(const QString& LoginName, const QString& Section) {
    return dtmAccess->GetAccessLevel(LoginName, Rms, Offense, Section);
}

}  // namespace

// Runs the login inside the first request to show, before the base class makes the window visible,
// so a refused user does not see the report list. Later shows, and every hide, go straight to the
// base class.
void TfrmOFF::setVisible(bool visible) {
    if (visible && !shown_) {
        // Set before FormShow, because the login opens dialogs of its own: a second show request
        // arriving meanwhile must not start another login.
        shown_ = true;
        try {
            FormShow();
        } catch (const EProgramEnded&) {
        }
        // The status, not the exception, decides here. Returning before the base call keeps the
        // window hidden. QCoreApplication::exit acts only on a running event loop, so the status
        // also stays readable through ExitStatus().
        if (exitStatus_) {
            QCoreApplication::exit(*exitStatus_);
            return;
        }
        loggedIn_ = true;
        // Maximized, so that a window manager fits its frame in too; without
        // one, the geometry does.
        FitToScreen(screen()->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
        // FirstActivation is queued after this call, so it runs from the event loop once the
        // window has been shown.
        TOrvMainThemeForm::setVisible(visible);
        // An activation during the login found no user yet.
        QMetaObject::invokeMethod(this, &TfrmOFF::FirstActivation, Qt::QueuedConnection);
        return;
    }
    TOrvMainThemeForm::setVisible(visible);
}

// Before the main window exists, the label it would show.
QString GeoAreaLabel() {
    return frmOFF ? frmOFF->xsGeoAreaLabel : GeoAreaNames().PrimaryLawLabel;
}

// The order is fixed: the area first, then its first, second and third subdivision. Once the
// window exists its own values are returned, which on a laptop come from the configuration row.
std::array<QString, 4> GeoAreaLabels() {
    if (frmOFF)
        return {frmOFF->xsGeoAreaLabel, frmOFF->xsGeoSub1Label, frmOFF->xsGeoSub2Label,
                frmOFF->xsGeoSub3Label};
    const TGeoAreaNames& names = GeoAreaNames();
    return {names.GEO_PRIMARY_NAME, names.GEO_LAW_SUB1_NAME, names.GEO_LAW_SUB2_NAME,
            names.GEO_LAW_SUB3_NAME};
}

// Stores the status first and then throws, which unwinds the login and FormShow up to setVisible.
// Call it only beneath that call: EProgramEnded is local to this source and caught nowhere else in
// it.
void TfrmOFF::EndProgram(int status) {
    exitStatus_ = status;
    throw EProgramEnded();
}

// Order matters here: the master configuration's labels are set first, the login may replace them,
// and only then do the sort menu, the grid titles, dtmOffense and the status panels receive the
// values. A refusal leaves through an exception, so nothing after the login runs.
void TfrmOFF::FormShow() {
    xsFilterOption = QStringLiteral("OFF");
    delete frmSplash.data();
    // Only the caption changes. The action's data, by which the loop finds it, stays UCRREVIEWD.
    if (dtmOffense->bUseNIBRS)
        for (QAction* a : agSort->actions())
            if (a->data().toString() == QLatin1String("UCRREVIEWD"))
                a->setText(QStringLiteral("B) NIBRS Review Date"));
    // These hold for a desktop. MobileLogin overwrites all four.
    const TGeoAreaNames& geo = GeoAreaNames();
    xsGeoAreaLabel = geo.PrimaryLawLabel;
    xsGeoSub1Label = geo.LawSub1Label;
    xsGeoSub2Label = geo.LawSub2Label;
    xsGeoSub3Label = geo.GEO_LAW_SUB3_NAME;

    if (dtmOffense->TvConfigInfo.IsMobile())
        MobileLogin();
    else
        DesktopLogin();

    // Done after the login, when the area label is final. A label of "Beat" makes the entry read
    // "6) Beat".
    for (QAction* a : agSort->actions())
        if (a->data().toString() == QLatin1String("OC_ZONE"))
            a->setText(QStringLiteral("6) ") + xsGeoAreaLabel);
    // Works on a copy of the columns and hands the whole list back. Columns are matched by field
    // name, so their order does not matter.
    std::vector<ui::GridColumn> columns = DBGridOFFENSE->Model().Columns();
    for (ui::GridColumn& column : columns) {
        if (column.fieldName == QLatin1String("OC_ZONE")) column.title = xsGeoAreaLabel;
        if (column.fieldName == QLatin1String("OC_DISTGRD")) column.title = xsGeoSub1Label;
    }
    DBGridOFFENSE->SetColumns(std::move(columns));
    SetSearchVisible(true);
    SetToolbarVisible(true);
    dtmOffense->SetUserName(xsUserName);
    dtmOffense->SetUserPerNo(xsUserPerNo);
    dtmOffense->SetAccessLevel(xsAccessLevel);
    dtmOffense->SetCallNo(xsCallNo);
    StatusPanelUser->setText(QStringLiteral("Username: [") + xsUserName.trimmed() + u']');
    StatusPanelAccess->setText(QStringLiteral("Access : [") + xsAccessLevel + u']');
    StatusPanelAgency->setText(xsAgencyName);
    StatusPanelVersion->setText(QStringLiteral("Version: [") + os::ProgramVersion().fileVersion +
                                u']');
    // The list starts by offense number; FormActivate may afterwards offer the modification date
    // instead.
    FGridSorter->SetSortOrder(QStringLiteral("OFFENSENO"), false);
    UpdateCaption();
    DBGridOFFENSE->setFocus();
}

// Checks the rights before it takes over any of the user's values. The audit events are made only
// after the last check, so TransEvents() stays null when a login is refused.
void TfrmOFF::DesktopLogin() {
    const QString login = dtmAccess->Login(TvApplicationInfo().ShortName().toUpper(), true);
    // An empty name ends the program quietly with status 0; the refusals for missing rights below
    // show a message and use 1.
    if (login.isEmpty()) EndProgram(0);
    // This button needs FA in both OFFENSE_APPROVE and OFFENSE_DELETE, since the later check can
    // only take it away. actDelete finally follows OFFENSE_DELETE alone: with LA for approval and
    // FA for deletion, the action is enabled and the button is not.
    btnDelete->setEnabled(Level(login, QStringLiteral("OFFENSE_APPROVE")) == QLatin1String("FA"));
    const QString level = Level(login, QStringLiteral("OFFENSE_REPORTS"));
    if (level == QLatin1String("FA")) {
        actNew->setEnabled(true);
        actDelete->setEnabled(true);
    } else if (level == QLatin1String("LA")) {
        actNew->setEnabled(false);
    } else {
        core::MessageDlg(QStringLiteral("USER: [") + login +
                             QStringLiteral("] Has No Access Rights for OFFENSE REPORTS..."),
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        EndProgram(1);
    }
    xsAccessLevel = level;
    // Level() cannot be used for this right, because it is fixed to the OFFENSE module. Only FA
    // passes; LA is refused here, although it is enough for the reports.
    if (IsVolkeryVariation() &&
        dtmAccess->GetAccessLevel(login, Rms, QStringLiteral("VOLKERY"), QStringLiteral("RUN")) !=
            QLatin1String("FA")) {
        core::MessageDlg(QStringLiteral("USER: [") + login +
                             QStringLiteral("] Has No Access Rights to Run ") +
                             VolkeryModuleName.toUpper() + QStringLiteral("..."),
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        EndProgram(1);
    }
    xsUserName = login;
    xsUserPerNo = dtmAccess->GetLoginPERNO(login);

    // The spell checker's dictionary; a folder or copy that fails only
    // skips it, and a file there is never overwritten.
    const QString folder = QStringLiteral("C:\\Tervala.CFG");
    const QString dictionary = folder + QStringLiteral("\\American.adm");
    if ((os::DirectoryExists(folder) || os::ForceDirectories(folder)) &&
        !os::FileExists(dictionary))
        os::CopyToNewFile(os::NativePath(ExtractFilePath(dtmOffense->TvConfigInfo.TervalaIni()) +
                                         QStringLiteral("American.adm")),
                          os::NativePath(dictionary));

    xsAgencyName = GetAgencyInfo(QStringLiteral("NAME"));
    TTvMSQuery& employees = MastCfg().qryEmpMast;
    SetQueryOrderBy(employees, QStringLiteral("LNAME, FNAME, MNAME"));
    if (!employees.Active()) employees.Open();
    // An employee who is not found gets an empty call number, and the login goes on.
    xsCallNo = employees.Locate(QStringLiteral("PERNO"), xsUserPerNo)
                   ? employees.FieldByName(QStringLiteral("CALLNO")).AsString()
                   : QString();
    FTervalaCICEnabled = false;
    dtmOffense->SetMobileFormsValuesAfterLogin(xsAgencyName);

    // The window owns the events and dtmOffense receives a bare pointer. Whoever replaces or
    // resets transEvents_ must call SetTransEvents again.
    transEvents_ = std::make_unique<TOffenseTransEvents>(
        dtmAccess->UserName(), dtmAccess->GetLoginPERNO(dtmAccess->UserName()));
    dtmOffense->SetTransEvents(transEvents_.get());

    if (Level(login, QStringLiteral("OFFENSE_DELETE")) == QLatin1String("FA")) {
        actDelete->setEnabled(true);
    } else {
        actDelete->setEnabled(false);
        btnDelete->setEnabled(false);
    }
    fraSavedSearches->SetConnection(&dtmAccess->dbEmpMast);
    fraSavedSearches->SetPerNo(xsUserPerNo);
}

// Takes the user from ReadMobileUserLogin and the rest from the laptop's configuration row. Gaps
// in that row do not end the program: they are gathered into one message and lower the access
// level to LA. Only a refused login ends it.
void TfrmOFF::MobileLogin() {
    const QStringList parameters = ProgramParameters();
    // Empty when the program was started without parameters; the configuration row then supplies
    // the call number below.
    xsCallNo = parameters.value(0);
    try {
        ReadMobileUserLogin(xsUserName, xsUserPerNo);
    } catch (const EMobileLoginRefused&) {
        EndProgram(1);
    }
    miUserSettings->setText(QStringLiteral("Mobile Offense Configuration"));

    // Closed and reopened so that the values are read afresh, even if the table was already open.
    TTvMSTable& row = dtmOffense->tblCfgOff;
    row.Close();
    row.Open();
    const auto value = [&row](const char* column) -> const db::Field& {
        return row.FieldByName(QString::fromLatin1(column));
    };
    QString missing;
    // A null column counts as missing even when ReadMobileUserLogin gave a name, which "Error"
    // then replaces. The FA given otherwise is provisional until the remaining items are checked.
    if (value("username").IsNull()) {
        missing += QStringLiteral("Username\n");
        xsUserName = QStringLiteral("Error");
    } else {
        if (xsUserName.isEmpty()) xsUserName = value("username").AsString();
        xsAccessLevel = QStringLiteral("FA");
    }
    if (value("agencyname").IsNull())
        missing += QStringLiteral("Agency Name\n");
    else
        xsAgencyName = value("agencyname").AsString();
    if (value("agencyabbrev").IsNull())
        missing += QStringLiteral("Agency Abbreviation\n");
    else
        xsAgencyAbbrev = value("agencyabbrev").AsString();
    // The start parameter wins unless it is empty or "XXXXX". With "XXXXX" and a row holding "A12"
    // the result is "A12"; if the row is empty too, it becomes "ERR" and is reported.
    if (xsCallNo.isEmpty() || xsCallNo == QLatin1String("XXXXX"))
        xsCallNo = value("callno").AsString();
    if (xsCallNo.isEmpty()) {
        missing += QStringLiteral("Call Number\n");
        xsCallNo = QStringLiteral("ERR");
    }
    if (value("area").IsNull()) {
        missing += QStringLiteral("Geo Area Nomenclature\n");
        xsGeoAreaLabel = QStringLiteral("Geo Area");
    } else {
        xsGeoAreaLabel = value("area").AsString();
    }
    // One gap is enough. If only the agency name is null, the message lists that one line, the
    // level becomes LA, and the new and delete commands are disabled just below.
    if (!missing.isEmpty()) {
        core::MessageDlg(QStringLiteral("The following user configuration item(s) must be "
                                        "corrected for module to function correctly:\n") +
                             missing,
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        xsAccessLevel = QStringLiteral("LA");
    }
    const bool full = xsAccessLevel == QLatin1String("FA");
    actNew->setEnabled(full);
    actDelete->setEnabled(full);
    btnDelete->setEnabled(full);

    // The third argument applies when the key is absent: transmitting is then offered, and the
    // check-out commands are hidden.
    const core::IniFile mct = os::ReadIniFile(ProgramFolderFile(QStringLiteral("TervalaMCT.INI")));
    const bool remote = mct.ReadBool(QStringLiteral("Mode"), QStringLiteral("RemoteRpt"), true);
    const bool checkInOut =
        mct.ReadBool(QStringLiteral("Mode"), QStringLiteral("RptCkInOut"), false);
    miTransmit->setVisible(remote);
    miTransmit->setEnabled(remote);
    for (QAction* a : {miCheckOut, miCheckIn, miUndoCheckOut, miCheckOutStatus}) {
        a->setVisible(checkInOut);
        a->setEnabled(checkInOut);
    }
    // Unlike the area label, these are not checked for null and add nothing to the message.
    xsGeoSub1Label = value("sub1").AsString();
    xsGeoSub2Label = value("sub2").AsString();
    xsGeoSub3Label = value("sub3").AsString();
    fraSavedSearches->SetConnection(&dtmOffense->dbMobile);
    fraSavedSearches->SetPerNo(xsUserPerNo);
    // No after-login callbacks run on a laptop; without this the search
    // would have no criteria.
    fraOFFSearch->InitializeAfterLogin();
}

// Closes the query before changing its WHERE line, then opens it for the current user. It needs
// xsUserName, so call it after the login. Callers must test IsEmpty() before reading a field.
void TfrmOFF::OpenUserRow() {
    TTvMSQuery& user = dtmOffense->tblOFF_USER;
    user.Close();
    SetQueryWhereLine(user, QStringLiteral("USERNAME = ") + QuotedStr(xsUserName.trimmed()));
    user.Open();
}

// Offers the stored unit as a filter. Without a row or with a blank unit it asks nothing, and a No
// to the first question skips the sort question too.
void TfrmOFF::FormActivate() {
    OpenUserRow();
    const TTvMSQuery& user = dtmOffense->tblOFF_USER;
    const QString unit =
        user.IsEmpty() ? QString() : user.FieldByName(QStringLiteral("FORWARDTO")).AsString();
    if (unit.isEmpty()) return;
    if (core::MessageDlg(
            QStringLiteral("Set Offense module to view reports for your configured unit: \n[") +
                unit +
                QStringLiteral("]?\nIf unit is not correct, please modify your user settings on "
                               "the \nOptions Menu."),
            core::MsgDlgType::Confirmation,
            {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) != core::ModalResult::Yes)
        return;
    // Applied before the second question, so a No there still leaves the list filtered by unit.
    ApplyUnitFilter();
    if (core::MessageDlg(QStringLiteral("Set the Sort order to \"Date Modified\""),
                         core::MsgDlgType::Confirmation,
                         {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}) == core::ModalResult::Yes)
        FGridSorter->SetSortOrder(QStringLiteral("Modified"), true);
}

// On a laptop this edits the configuration row that MobileLogin reads; on a desktop it stores the
// user's unit and filters the list by it.
void TfrmOFF::miUserSettingsClick() {
    if (dtmOffense->TvConfigInfo.IsMobile()) {
        TTvMSTable& row = dtmOffense->tblCfgOff;
        if (!row.Active()) row.Open();
        row.First();
        // Declared before the dialog so that it is destroyed after it; the dialog holds a pointer
        // to it.
        ui::DataSource source;
        source.SetDataSet(&row);
        ui::RecordViewDialog dialog(&source, this);
        dialog.setObjectName(QStringLiteral("dlgMobileConfiguration"));
        dialog.setWindowTitle(QStringLiteral("Mobile Offense Configuration"));
        dialog.AddField(QStringLiteral("AGENCYNAME"), QStringLiteral("AGENCY NAME"), 40);
        dialog.AddField(QStringLiteral("AGENCYABBREV"), QStringLiteral("AGENCY ABBREVIATION"), 4);
        dialog.AddField(QStringLiteral("AREA"), QStringLiteral("GEO AREA"), 10);
        dialog.AddField(QStringLiteral("SUB1"), QStringLiteral("GEO SUB1"), 10);
        dialog.AddField(QStringLiteral("SUB2"), QStringLiteral("GEO SUB2"), 10);
        dialog.AddField(QStringLiteral("SUB3"), QStringLiteral("GEO SUB3"), 10);
        dialog.AddField(QStringLiteral("CALLNO"), QStringLiteral("CALL NUM"), 5);
        dialog.AddField(QStringLiteral("USERNAME"), QStringLiteral("USERNAME"), 10);
        dialog.SetForceCapitals(true);
        dialog.SetShowNavigator(false);
        dialog.SetConfirmCancel(true);
        dialog.setFont(font());
        dialog.Execute();
        return;
    }
    OpenUserRow();
    const TTvMSQuery& current = dtmOffense->tblOFF_USER;
    // Separates Escape from a blank answer, which is a valid choice meaning no unit.
    bool escaped = false;
    const QString unit = InputBoxEmpUnit(
        QStringLiteral("UNIT SELECTION"), QStringLiteral("Select Unit to Use, blank for none"),
        escaped,
        current.IsEmpty() ? QString()
                          : current.FieldByName(QStringLiteral("FORWARDTO")).AsString().trimmed());
    // Escape cancels: the stored unit and the filter stay as they were.
    if (escaped) return;
    TTvMSTable& units = MastCfg().tblCFGUNIT;
    if (!units.Active()) units.Open();
    // Read again after the dialog, so that the choice between adding and editing rests on the row
    // as stored now.
    OpenUserRow();
    TTvMSQuery& user = dtmOffense->tblOFF_USER;
    // A first choice creates the row. The user name must go in with it, since OpenUserRow finds
    // the row by that name.
    if (user.IsEmpty()) {
        user.Append();
        user.FieldByName(QStringLiteral("USERNAME")).SetAsString(xsUserName);
    } else {
        user.Edit();
    }
    // A blank unit is stored in the row rather than deleting it; FormActivate then asks nothing.
    user.FieldByName(QStringLiteral("FORWARDTO")).SetAsString(unit);
    user.Post();
    RefreshDataSetKeepPosition(user);
    ApplyUnitFilter();
    DBGridOFFENSE->setFocus();
}
