/*
 * Lets the user pick one of the open report's persons and passes the pick to frOFF_VEHShow, which
 * works on that person's vehicles. ShowPeople narrows the shared tblOFF_PER query to one code
 * letter, runs the dialog modally and then puts the query's where line back. btnSelectRecordClick
 * reads the current row of that same query and relies on the report key and code that ShowPeople
 * stored first. An install function plugs the selection into the report editor's hook.
 */
#include "involvements/fmOFF_VEH_PER.h"

#include "foundation/utDataRoutines.h"
#include "involvements/frOFF_VEHShow.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"

#include <QPushButton>

TfrmOFF_VEH_PER::TfrmOFF_VEH_PER(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOFF_VEH_PER"));
    // The masking columns: a juvenile's name and number stay hidden here too.
    const auto controls = frOFF_VEHShow::LayOutOwnerSelection(
        *this, "dbgPersons",
        {{QStringLiteral("CalcMniNo"), QStringLiteral("MNI #")},
         {QStringLiteral("CalcLName"), QStringLiteral("Last Name")},
         {QStringLiteral("CalcFName"), QStringLiteral("First Name")},
         {QStringLiteral("CalcMName"), QStringLiteral("Middle Name")},
         {QStringLiteral("CalcDOB"), QStringLiteral("DOB")},
         {QStringLiteral("RACE"), QStringLiteral("Race")},
         {QStringLiteral("SEX"), QStringLiteral("Sex")}},
        [this] { btnSelectRecordClick(); });
    dbgPersons = controls.grid;
    btnSelectRecord = controls.btnSelectRecord;
    btnExit = controls.btnExit;
}

void TfrmOFF_VEH_PER::ShowPeople(const QString& AOffenseReportFKey, const QString& APersonCode) {
    TdtmOffense& m = *dtmOffense;
    FOffenseReportFKey = AOffenseReportFKey;
    FPersonCode = APersonCode;
    TTvMSQuery& persons = m.tblOFF_PER;
    // Taken before the narrowing, because the condition is appended to this text and the restore
    // needs it unchanged. The appended AND needs a where line that already holds a condition.
    FCurrSQLWhere = GetQueryWhereLine(persons);
    // The report editor's person list is narrowed only while this shows.
    const auto restore = [&] { SetQueryWhereLine(persons, FCurrSQLWhere); };
    try {
        // Only the first letter of the code filters: "SUC" and "SSV" both list the persons whose
        // A.CODE is 'S'.
        SetQueryWhereLine(persons, FCurrSQLWhere + QStringLiteral(" AND (A.CODE = ") +
                                       QuotedStr(APersonCode.left(1)) + u')');
        const QString offenseNo = m.GetOffenseNoByUniqueKey(AOffenseReportFKey).trimmed();
        if (APersonCode.startsWith(u'S'))
            setWindowTitle(QStringLiteral("SUSPECT VEHICLE SELECTION FOR OFFENSE # ") + offenseNo);
        else if (APersonCode.startsWith(u'V'))
            setWindowTitle(QStringLiteral("VICTIM VEHICLE SELECTION FOR OFFENSE # ") + offenseNo);
        else
            setWindowTitle(QStringLiteral("VEHICLE SELECTION FOR OFFENSE # ") + offenseNo);
        dbgPersons->SetDataSource(&m.dtsOFF_PER);
        ui::ShowModal(*this);
    } catch (...) {
        // The grid lets go of the query before its where line changes back, and the exception then
        // goes on to the caller.
        dbgPersons->SetDataSource(nullptr);
        restore();
        throw;
    }
    dbgPersons->SetDataSource(nullptr);
    restore();
}

void TfrmOFF_VEH_PER::btnSelectRecordClick() {
    TTvMSQuery& persons = dtmOffense->tblOFF_PER;
    // Nothing listed, nothing to pick.
    if (!persons.Active() || persons.IsEmpty()) return;
    const QString number = persons.FieldByName(QStringLiteral("ECSOID")).AsString();
    const QString key = persons.FieldByName(QStringLiteral("UniqueKey")).AsString();
    if (frOFF_VEHShow::SelectOwnerVehicle(FOffenseReportFKey, FPersonCode, key, number, false,
                                          this))
        accept();
}

namespace fmOFF_VEH_PER {

void SelectVehiclePerson(const QString& AOffenseReportFKey, const QString& APersonCode) {
    TfrmOFF_VEH_PER form(ReportEditorForm());
    form.ShowPeople(AOffenseReportFKey, APersonCode);
}

// The leading :: reaches the global hook; the plain name after the & is this namespace's own
// function.
void InstallPersonVehicleSelection() {
    ::SelectVehiclePerson.Install(&SelectVehiclePerson);
}

}  // namespace fmOFF_VEH_PER
