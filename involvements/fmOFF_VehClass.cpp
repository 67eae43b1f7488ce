/*
 * Asks for a vehicle's owner type and involvement in two radio groups and returns them as one
 * joined code, such as "SSV" for a suspect's stolen vehicle. The id of each radio button is its
 * index in the code tables, so the two checked ids are all that is needed to build the answer.
 * SelectVehicleCodes makes the form on first use and shows the same one again later, which is why
 * Execute clears the earlier result before each showing.
 */
#include "involvements/fmOFF_VehClass.h"

#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/ui/Modal.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// Each code must stand at the same index as its caption in OwnerItems or InvolvementItems below.
// Reordering one table alone would make a button return another button's code.
const char* const TfrmVehClass::OwnerTypes[4] = {"B", "V", "S", "O"};
const char* const TfrmVehClass::InvolvementCodes[14] = {"UC", "SV", "V*", "BV", "DV", "RV", "AV",
                                                        "IV", "ST", "T*", "LT", "RT", "AW", "BU"};

namespace {

const char* const OwnerItems[4] = {"&B - Business Vehicle", "&V - Victim (Personal) Vehicle",
                                   "&S - Suspect's Vehicle", "&O - Other"};
// A single & marks the shortcut letter, while && shows one plain ampersand.
const char* const InvolvementItems[14] = {
    "&UC - Used in Crime",           "SV - Stolen V&ehicle",    "V&* - Stolen && Recovered Vehicle",
    "BV - Bur&glarized Vehicle",     "&DV - Damaged Vehicle",   "&RV - Recovered Vehicle",
    "&AV - Abandoned Vehicle",       "&IV - Impounded Vehicle", "ST - Stole&n Tag",
    "&T* - Stolen && Recovered Tag", "&LT - Lost Tag",          "RT - Re&covered Tag",
    "A&W - Associated with Vehicle", "BU - Burned Ve&hicle"};

QGroupBox* RadioGroup(QWidget* parent, const QString& caption, const char* const* items, int count,
                      QButtonGroup*& group) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    group = new QButtonGroup(box);
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(QString::fromLatin1(items[i]), box);
        // The id is given explicitly because Qt would otherwise hand out negative ids, which could
        // not index the code tables.
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return box;
}

// Turns null by itself when the form is destroyed along with its owner, so the next selection
// makes a new form instead of using a dangling pointer.
QPointer<TfrmVehClass> instance;

}  // namespace

TfrmVehClass::TfrmVehClass(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmVehClass"));
    setWindowTitle(QStringLiteral("VEHICLE CODE SELECTION"));
    rgOwnerType = RadioGroup(this, QStringLiteral("OWNER TYPE"), OwnerItems, 4, FOwnerTypes);
    rgOwnerType->setObjectName(QStringLiteral("rgOwnerType"));
    rgInvolvement =
        RadioGroup(this, QStringLiteral("INVOLVEMENT"), InvolvementItems, 14, FInvolvements);
    rgInvolvement->setObjectName(QStringLiteral("rgInvolvement"));
    btnContinue = new QPushButton(QStringLiteral("&OK"), this);
    btnContinue->setObjectName(QStringLiteral("btnContinue"));
    btnExit = new QPushButton(QStringLiteral("E&xit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    auto* groups = new QHBoxLayout;
    groups->addWidget(rgOwnerType);
    groups->addWidget(rgInvolvement);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnContinue);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    connect(btnContinue, &QPushButton::clicked, this, [this] { btnContinueClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] {
        xsVClass.clear();
        reject();
    });
}

QString TfrmVehClass::Execute(const QString& AMode) {
    // The form outlives the call, so without this a dialog left without OK would return the
    // previous vehicle's code.
    xsVClass.clear();
    if (AMode == u"NEW") btnContinue->setText(QStringLiteral("&Continue"));
    rgOwnerType->setFocus();
    ui::ShowModal(*this);
    return xsVClass;
}

void TfrmVehClass::btnContinueClick() {
    // checkedId is -1 while nothing in the group is chosen. Each missing choice shows its message
    // and returns before accept, so the dialog stays open until both are made.
    const int owner = FOwnerTypes->checkedId();
    if (owner < 0) {
        core::MessageDlg(QStringLiteral("Must select a Code # 1 for the Vehicle!"),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return;
    }
    const int involvement = FInvolvements->checkedId();
    if (involvement < 0) {
        xsVClass.clear();
        core::MessageDlg(QStringLiteral("Must select a Code # 2 for the Vehicle!"),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return;
    }
    // Owner id 0 and involvement id 5 give "B" + "RV" = "BRV".
    xsVClass = QLatin1String(OwnerTypes[owner]) + QLatin1String(InvolvementCodes[involvement]);
    accept();
}

namespace fmOFF_VehClass {

QString SelectVehicleCodes(const QString& AMode) {
    if (!instance) instance = new TfrmVehClass(ReportEditorForm());
    return instance->Execute(AMode);
}

TfrmVehClass* Instance() {
    return instance;
}

}  // namespace fmOFF_VehClass
