/*
 * Shows the index vehicles of a report's person or business and adds the picked one to the report.
 * SelectOwnerVehicle is the way in: it either fills the owner's vehicle query and opens the list
 * form, or goes straight to fmOFF_VEH::AddNewVehicle. ShowVehicles stores the report key, the
 * codes and the owner's key in the form, and btnAddRecordClick works from them, so ShowVehicles
 * has to run before a pick. The two vehicle queries belong to the shared dtmOffense, so a new
 * search replaces the rows of the last one.
 */
#include "involvements/frOFF_VEHShow.h"

#include "foundation/utDataRoutines.h"
#include "involvements/fmOFF_VEH.h"
#include "involvements/utMasterIndexLib.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOFF_VEHShow::TfrmOFF_VEHShow(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOFF_VEHShow"));
    dbgVehicles = new ui::DBGrid(this);
    dbgVehicles->setObjectName(QStringLiteral("dbgVehicles"));
    dbgVehicles->SetReadOnly(true);
    // A pick reads the query's current row, so a whole row is selected rather than a cell.
    dbgVehicles->SetRowSelect(true);
    dbgVehicles->SetColumns({{QStringLiteral("Year"), QStringLiteral("Year")},
                             {QStringLiteral("Make"), QStringLiteral("Make")},
                             {QStringLiteral("Model"), QStringLiteral("Model")},
                             {QStringLiteral("RegistrationTag"), QStringLiteral("Tag")},
                             {QStringLiteral("RegistrationState"), QStringLiteral("State")}});
    btnAddRecord = new QPushButton(QStringLiteral("&Add Record to Offense Rpt"), this);
    btnAddNew = new QPushButton(QStringLiteral("&Add A New Record"), this);
    btnDelete = new QPushButton(QStringLiteral("&Delete Selected Record"), this);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnAddNew->setEnabled(false);
    btnDelete->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {btnAddRecord, btnAddNew, btnDelete, btnClose})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dbgVehicles);
    layout->addLayout(buttons);
    connect(btnAddRecord, &QPushButton::clicked, this, [this] { btnAddRecordClick(); });
    // A double click is the same as the Add button; btnAddRecordClick itself copes with an empty
    // list.
    connect(dbgVehicles, &QAbstractItemView::doubleClicked, this, [this] { btnAddRecordClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmOFF_VEHShow::ShowVehicles(const QString& AOffenseReportFKey, const QString& AVehicleCodes,
                                   const QString& RecordUniqueKey) {
    TdtmOffense& m = *dtmOffense;
    FOffenseReportFKey = AOffenseReportFKey;
    FVehicleCodes = AVehicleCodes;
    FRecordUniqueKey = RecordUniqueKey;
    // Only a capital "B" in front means a business. Codes with another first letter, and empty
    // codes, mean a person.
    FBusiness = AVehicleCodes.startsWith(u'B');
    db::DataSet& owners = FBusiness ? static_cast<db::DataSet&>(m.tblOff_Business) : m.tblOFF_PER;
    // The index number is taken from the owner's row in the report, found by its key: MBINO for a
    // business, ECSOID for a person.
    const QString number =
        owners
            .Lookup(QStringLiteral("UniqueKey"), RecordUniqueKey,
                    FBusiness ? QStringLiteral("MBINO") : QStringLiteral("ECSOID"))
            .toString()
            .trimmed();
    // The query and the grid's data source have to be of the same owner kind, because
    // btnAddRecordClick picks the query again from FBusiness and reads its current row.
    db::Query& list = FBusiness ? m.qryBusinessVehicles : m.qryPersonVehicles;
    dbgVehicles->SetDataSource(FBusiness ? &m.dtsBusinessVehicles : &m.dtsPersonVehicles);
    setWindowTitle(FBusiness ? QStringLiteral("MBI VEHICLE RECORDS")
                             : QStringLiteral("MNI VEHICLE RECORDS"));
    // SelectOwnerVehicle has already run this query with the number it was given; here it runs
    // again with the number found by the record key.
    ReopenDataSetWithParams(list, FBusiness ? QStringLiteral("MBINo") : QStringLiteral("MNINo"),
                            number);
    if (list.IsEmpty()) {
        core::MessageDlg(QStringLiteral("No vehicles are associated with the selected ") +
                             (FBusiness ? QStringLiteral("business") : QStringLiteral("person")) +
                             QStringLiteral(" [") + number + QStringLiteral("]."),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        // The form was never shown, so there is nothing to close. The caller gets no sign of this:
        // SelectOwnerVehicle still answers true.
        return;
    }
    ui::ShowModal(*this);
}

void TfrmOFF_VEHShow::btnAddRecordClick() {
    TdtmOffense& m = *dtmOffense;
    db::Query& list = FBusiness ? m.qryBusinessVehicles : m.qryPersonVehicles;
    if (!list.Active() || list.IsEmpty()) return;
    const QString mviNo = list.FieldByName(QStringLiteral("MVINo")).AsString().trimmed();
    // Stays null when the library, its vehicle index or the record itself is not there; the three
    // cases share the message below.
    std::shared_ptr<IVehicle> vehicle;
    try {
        if (const std::shared_ptr<IMasterIndexes> indexes = MasterIndexLibrary())
            if (const std::shared_ptr<IVehicleIndex> index = indexes->VehicleIndex())
                vehicle = index->GetVehicle(mviNo);
    } catch (const std::exception& e) {
        core::MessageDlg(QString::fromUtf8(e.what()), core::MsgDlgType::Error,
                         {core::MsgDlgBtn::OK});
        // Returning without accept() leaves the list open, so that the user can try again or pick
        // another vehicle.
        return;
    }
    // Asked before anything is appended: a vanished record adds nothing.
    if (!vehicle) {
        core::MessageDlg(QStringLiteral("Vehicle cannot be located in the Master Vehicle "
                                        "Index.\r\nProbable cause: Another user has deleted the "
                                        "MVI record."),
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return;
    }
    // The two characters after the owner letter: "B12" gives "12", and "B" alone gives an empty
    // code.
    const QString code = FVehicleCodes.mid(1, 2);
    // The owner's key goes into either the person or the business argument, and the other one is
    // empty. When the answer is false, the list stays open and no editor is shown.
    if (!fmOFF_VEH::AddIndexVehicle(FOffenseReportFKey, FBusiness ? QString() : FRecordUniqueKey,
                                    FBusiness ? FRecordUniqueKey : QString(),
                                    FVehicleCodes.isEmpty() ? QChar() : FVehicleCodes.at(0), code,
                                    std::move(vehicle)))
        return;
    ::ShowOffenseVehicle(fmOFF_VEH::IsRecoveryCode(code), code);
    accept();
}

namespace frOFF_VEHShow {

// True does not mean that a vehicle was added: it is also the answer when the user closes the list
// without a pick, and the outcome of AddNewVehicle is not looked at.
bool SelectOwnerVehicle(const QString& AOffenseReportFKey, const QString& ACodes,
                        const QString& ARecordKey, const QString& ANumber, bool ABusiness,
                        QWidget* AOwner) {
    TdtmOffense& m = *dtmOffense;
    const QString number = ANumber.trimmed();
    // The number is already trimmed, so one of blanks only counts as empty. "NOLINK" may stand
    // anywhere in it.
    if (!m.TvConfigInfo.IsMobile() && !number.contains(u"NOLINK") && !number.isEmpty()) {
        db::Query& list = ABusiness ? m.qryBusinessVehicles : m.qryPersonVehicles;
        {
            // The inner block ends the wait state before the message or the list appears.
            const core::HourglassGuard hourglass;
            ReopenDataSetWithParams(
                list, ABusiness ? QStringLiteral("MBINo") : QStringLiteral("MNINo"), number);
        }
        if (list.IsEmpty()) {
            core::MessageDlg((ABusiness ? QStringLiteral("There are no MBI vehicles for [ ")
                                        : QStringLiteral("There are no MNI vehicles for [ ")) +
                                 number + QStringLiteral(" ]"),
                             core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
            return false;
        }
        TfrmOFF_VEHShow vehicles(AOwner);
        vehicles.ShowVehicles(AOffenseReportFKey, ACodes, ARecordKey);
        return true;
    }
    // at(0) needs at least one character, so empty codes are caught first and give a null QChar;
    // mid(1, 2) copes with them by itself. For "P12" the call gets 'P' and "12".
    fmOFF_VEH::AddNewVehicle(AOffenseReportFKey, ABusiness ? QString() : ARecordKey,
                             ABusiness ? ARecordKey : QString(),
                             ACodes.isEmpty() ? QChar() : ACodes.at(0), ACodes.mid(1, 2));
    return true;
}

// The controls are children of AForm and are deleted with it, so the returned pointers must not
// outlive the form. AForm must not have a layout yet, as a widget takes only one.
TOwnerSelectionControls LayOutOwnerSelection(QDialog& AForm, const char* AGridName,
                                             std::vector<ui::GridColumn> AColumns,
                                             std::function<void()> ASelect) {
    TOwnerSelectionControls c{};
    c.grid = new ui::DBGrid(&AForm);
    c.grid->setObjectName(QLatin1String(AGridName));
    // Editing here would pass the report's edit guard and its audit.
    c.grid->SetReadOnly(true);
    c.grid->SetRowSelect(true);
    c.grid->SetColumns(std::move(AColumns));
    c.btnSelectRecord = new QPushButton(QStringLiteral("&Select Record"), &AForm);
    c.btnSelectRecord->setObjectName(QStringLiteral("btnSelectRecord"));
    c.btnExit = new QPushButton(QStringLiteral("&Exit"), &AForm);
    c.btnExit->setObjectName(QStringLiteral("btnExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(c.btnSelectRecord);
    buttons->addWidget(c.btnExit);
    auto* layout = new QVBoxLayout(&AForm);
    layout->addWidget(c.grid);
    layout->addLayout(buttons);
    // ASelect is copied into both connections, and AForm as the context ends them with the form.
    // Whatever ASelect captures by reference has to live as long as the form.
    QObject::connect(c.btnSelectRecord, &QPushButton::clicked, &AForm, ASelect);
    QObject::connect(c.grid, &QAbstractItemView::doubleClicked, &AForm, ASelect);
    QObject::connect(c.btnExit, &QPushButton::clicked, &AForm, &QDialog::reject);
    return c;
}

}  // namespace frOFF_VEHShow
