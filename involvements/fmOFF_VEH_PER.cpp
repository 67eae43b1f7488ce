#include "involvements/fmOFF_VEH_PER.h"

#include "foundation/utDataRoutines.h"
#include "involvements/frOFF_VEHShow.h"
#include "offense/dmOffense.h"
#include "offense/fmOffenseReport.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOFF_VEH_PER::TfrmOFF_VEH_PER(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOFF_VEH_PER"));
    dbgPersons = new ui::DBGrid(this);
    dbgPersons->setObjectName(QStringLiteral("dbgPersons"));
    dbgPersons->SetReadOnly(true);
    dbgPersons->SetRowSelect(true);
    // The masking columns: a juvenile's name and number stay hidden here too.
    dbgPersons->SetColumns({{QStringLiteral("CalcMniNo"), QStringLiteral("MNI #")},
                            {QStringLiteral("CalcLName"), QStringLiteral("Last Name")},
                            {QStringLiteral("CalcFName"), QStringLiteral("First Name")},
                            {QStringLiteral("CalcMName"), QStringLiteral("Middle Name")},
                            {QStringLiteral("CalcDOB"), QStringLiteral("DOB")},
                            {QStringLiteral("RACE"), QStringLiteral("Race")},
                            {QStringLiteral("SEX"), QStringLiteral("Sex")}});
    btnSelectRecord = new QPushButton(QStringLiteral("&Select Record"), this);
    btnSelectRecord->setObjectName(QStringLiteral("btnSelectRecord"));
    btnExit = new QPushButton(QStringLiteral("&Exit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSelectRecord);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgPersons);
    layout->addLayout(buttons);
    connect(btnSelectRecord, &QPushButton::clicked, this, [this] { btnSelectRecordClick(); });
    connect(dbgPersons, &QAbstractItemView::doubleClicked, this,
            [this] { btnSelectRecordClick(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOFF_VEH_PER::ShowPeople(const QString& AOffenseReportFKey, const QString& APersonCode) {
    TdtmOffense& m = *dtmOffense;
    FOffenseReportFKey = AOffenseReportFKey;
    FPersonCode = APersonCode;
    TTvMSQuery& persons = m.tblOFF_PER;
    FCurrSQLWhere = GetQueryWhereLine(persons);
    // The report editor's person list is narrowed only while this shows.
    const auto restore = [&] { SetQueryWhereLine(persons, FCurrSQLWhere); };
    try {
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
    TfrmOFF_VEH_PER form(frmOffenseReport);
    form.ShowPeople(AOffenseReportFKey, APersonCode);
}

void InstallPersonVehicleSelection() {
    ::SelectVehiclePerson.Install(&SelectVehiclePerson);
}

}  // namespace fmOFF_VEH_PER
