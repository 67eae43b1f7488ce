// The charge detail editor and its criminal/gang activity dialog.
#include "involvements/fmOFF_ChargeDetail.h"

#include "foundation/dmCharges.h"
#include "foundation/dmMastCfg.h"
#include "foundation/utChoices.h"
#include "foundation/utDataRoutines.h"
#include "involvements/fmOff_ChargeWeapons.h"
#include "offense/dmOffense.h"
#include "offense/utReportEditorHooks.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupBox.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/LookupDialog.h"
#include "platform/ui/Modal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

// The lookup goes by name on the charge table each time, so the reference is to the field of
// whichever charge row is current. A write through it needs the table in Edit or Insert, which
// callers get from EnterEdit or Append, or test with ChargeEditing.
db::Field& ChargeField(const char* name) {
    return dtmOffense->tblOFF_AFSS.FieldByName(QLatin1String(name));
}

// Tells the state of the table, not of the form: a row counts as being edited from Edit or Append
// until it is posted or cancelled. This is the guard before optional writes and before Cancel.
bool ChargeEditing() {
    const db::DataSetState state = dtmOffense->tblOFF_AFSS.State();
    return state == db::DataSetState::Edit || state == db::DataSetState::Insert;
}

// The bound classification column: NIBRS's when the agency reports by it.
QString ClassificationField() {
    // The combo is bound to this column once, in the constructor, while the code that clears it
    // asks again each time. The flag therefore has to be settled before the form is built and stay
    // put while it is open.
    return dtmOffense->bUseNIBRS ? QStringLiteral("NIBRSType") : QStringLiteral("UCRType");
}

// The boxes made here share one list table, tblCfgChoices, and differ by the group kept in the
// tag. Nothing is filtered at this point; a box becomes selective only once ConnectChoice is
// applied to it.
ui::DBLookupCombo* ChoiceCombo(QWidget* parent, const char* name, const char* field, int group) {
    auto* combo = new ui::DBLookupCombo(parent);
    combo->setObjectName(QLatin1String(name));
    combo->SetDataSource(&dtmOffense->dtsOFF_AFSS);
    combo->SetDataField(QLatin1String(field));
    combo->SetListDataSet(&dtmOffense->tblCfgChoices);
    combo->SetKeyField(QStringLiteral("ChoiceID"));
    combo->SetListField(QStringLiteral("LongDescr"));
    combo->SetTag(group);
    return combo;
}

// The common rule of choice boxes: filtered to the box's group while it has
// the focus; Backspace or Delete clears it.
void ConnectChoice(QObject* receiver, ui::DBLookupCombo* combo) {
    // The list table may have been closed in the meantime, and it must be open before the
    // drop-down is prepared on it.
    QObject::connect(combo, &ui::DBLookupCombo::Enter, receiver, [combo] {
        if (!dtmOffense->tblCfgChoices.Active()) dtmOffense->tblCfgChoices.Open();
        PrepareLookupComboDropDown(*combo);
    });
    // The filter sits on the shared table, so one left behind would narrow the lists of the other
    // choice boxes too. It is lifted before the table is reopened.
    QObject::connect(combo, &ui::DBLookupCombo::Exit, receiver, [] {
        RestoreLookupFilter();
        if (!dtmOffense->tblCfgChoices.Active()) dtmOffense->tblCfgChoices.Open();
    });
    QObject::connect(combo, &ui::DBLookupCombo::KeyUp, receiver,
                     [combo](int key, Qt::KeyboardModifiers shift) {
                         ClearLookupOnKey(*combo, key, shift);
                     });
}

}  // namespace

// ---------------------------------------------------------------------------
// The criminal/gang activity dialog.

TfrmChargeCriminalGangActivity::TfrmChargeCriminalGangActivity(QWidget* owner)
    : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmChargeCriminalGangActivity"));
    setWindowTitle(QStringLiteral("Criminal Activity/Gang Information"));
    auto* layout = new QVBoxLayout(this);
    // The three boxes offer the same group, 47, and differ only in the charge column they write
    // to. Each is bound to the current charge row, so a pick goes into that row and is saved or
    // dropped together with the charge.
    const auto combo = [&](const char* name, const char* field) {
        ui::DBLookupCombo* c = ChoiceCombo(this, name, field, 47);
        ConnectChoice(this, c);
        layout->addWidget(c);
        return c;
    };
    dlcbCriminalGangActivity1 = combo("dlcbCriminalGangActivity1", "CRIMINALGANGACTIVITY1");
    dlcbCriminalGangActivity2 = combo("dlcbCriminalGangActivity2", "CRIMINALGANGACTIVITY2");
    dlcbCriminalGangActivity3 = combo("dlcbCriminalGangActivity3", "CRIMINALGANGACTIVITY3");
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, [this] { accept(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
}

// OK, Esc and the close box all end in done, so the shared filter is lifted here even if the
// focused box never got its Exit.
void TfrmChargeCriminalGangActivity::done(int result) {
    RestoreLookupFilter();
    TOrvThemeForm::done(result);
}

// ---------------------------------------------------------------------------
// The charge detail editor.

TfrmOff_ChargeDetail::TfrmOff_ChargeDetail(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmOff_ChargeDetail"));
    setWindowTitle(QStringLiteral("Charge/Offense Detail"));
    // No close box: the charge leaves through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    TdtmOffense& m = *dtmOffense;

    auto* layout = new QVBoxLayout(this);
    pnlCharge = new QWidget(this);
    pnlCharge->setObjectName(QStringLiteral("pnlCharge"));
    auto* grid = new QGridLayout(pnlCharge);
    layout->addWidget(pnlCharge);
    int row = 0;
    // The grid holds two caption and control pairs per row: column 0 puts the caption in 0 and the
    // control in 1, column 2 uses 2 and 3. A span of 3 stretches one control over columns 1 to 3.
    // The row is captured by reference, so the caller advances it after filling a line.
    const auto place = [&](const QString& caption, QWidget* control, int column = 0,
                           int span = 1) {
        auto* label = new QLabel(caption, pnlCharge);
        label->setBuddy(control);
        grid->addWidget(label, row, column);
        grid->addWidget(control, row, column + 1, 1, span);
        return label;
    };
    const auto edit = [&](const char* name, const char* field, bool readOnly) {
        auto* e = new ui::DBEdit(pnlCharge);
        e->setObjectName(QLatin1String(name));
        e->SetDataSource(&m.dtsOFF_AFSS);
        e->SetDataField(QLatin1String(field));
        e->SetUpperCase(true);
        e->setReadOnly(readOnly);
        return e;
    };
    const auto check = [&](const char* caption, const char* name, const char* field) {
        auto* c = new ui::DBCheckBox(QLatin1String(caption), pnlCharge);
        c->setObjectName(QLatin1String(name));
        c->SetDataSource(&m.dtsOFF_AFSS);
        c->SetDataField(QLatin1String(field));
        return c;
    };

    // The box itself stores only the charge number. The other statute columns are copied by
    // StatuteChosen when the box reports a choice.
    dlbFSN = new ui::DBLookupBox(pnlCharge);
    dlbFSN->setObjectName(QStringLiteral("dlbFSN"));
    dlbFSN->SetDataSource(&m.dtsOFF_AFSS);
    dlbFSN->SetDataField(QStringLiteral("FSN"));
    dlbFSN->SetListSource(&m.dtsFSS_AFIS);
    dlbFSN->SetKeyField(QStringLiteral("FSN"));
    dlbFSN->SetListField(QStringLiteral("FSN"));
    dlbFSN->SetDialogSetup([](ui::LookupDialog& dialog) {
        dialog.setWindowTitle(QStringLiteral("Charge Number"));
        dialog.SetColumns({{QStringLiteral("FSN"), QStringLiteral("Charge #")},
                           {QStringLiteral("ACL"), QStringLiteral("ACL")},
                           {QStringLiteral("REF_NUM"), QStringLiteral("Ref #")},
                           {QStringLiteral("FCICCODEV"), QStringLiteral("Charge")},
                           {QStringLiteral("FSDESC"), QStringLiteral("Description")}});
        dialog.SetSearchField(QStringLiteral("FSN"));
    });
    place(QStringLiteral("Charge Number:"), dlbFSN);
    edtFCICCODEV = edit("edtFCICCODEV", "FCICCODEV", true);
    place(QStringLiteral("Charge:"), edtFCICCODEV, 2);
    ++row;
    memFSDESC = new ui::DBMemo(pnlCharge);
    memFSDESC->setObjectName(QStringLiteral("memFSDESC"));
    memFSDESC->SetDataSource(&m.dtsOFF_AFSS);
    memFSDESC->SetDataField(QStringLiteral("FSDESC"));
    memFSDESC->setReadOnly(true);
    memFSDESC->setMaximumHeight(memFSDESC->fontMetrics().height() * 3 + 12);
    place(QStringLiteral("Charge Description:"), memFSDESC, 0, 3);
    ++row;
    dlcbGOC = new ui::DBLookupCombo(pnlCharge);
    dlcbGOC->setObjectName(QStringLiteral("dlcbGOC"));
    dlcbGOC->SetDataSource(&m.dtsOFF_AFSS);
    dlcbGOC->SetDataField(QStringLiteral("GOC"));
    dlcbGOC->SetListDataSet(&m.tblCFG_GOC);
    dlcbGOC->SetKeyField(QStringLiteral("GOC"));
    dlcbGOC->SetListField(QStringLiteral("DESCRIPTION"));
    place(QStringLiteral("General Offense Code:"), dlcbGOC, 0, 3);
    ++row;
    // These two labels are not bound to the table. They show words made from the ACL and ACD
    // codes, so UpdateLevelAndDegree has to run whenever those codes change.
    lblACL = new QLabel(pnlCharge);
    lblACL->setObjectName(QStringLiteral("lblACL"));
    place(QStringLiteral("Arrest Charge Level:"), lblACL);
    lblACD = new QLabel(pnlCharge);
    lblACD->setObjectName(QStringLiteral("lblACD"));
    place(QStringLiteral("Arrest Charge Degree:"), lblACD, 2);
    ++row;
    edtAON = edit("edtAON", "AON", true);
    place(QStringLiteral("Arrest Offense Number:"), edtAON);
    edtCOUNTS = edit("edtCOUNTS", "COUNTS", false);
    edtCOUNTS->setAlignment(Qt::AlignRight);
    place(QStringLiteral("Counts:"), edtCOUNTS, 2);
    ++row;
    dlcbClassification = new ui::DBLookupCombo(pnlCharge);
    dlcbClassification->setObjectName(QStringLiteral("dlcbClassification"));
    dlcbClassification->SetDataSource(&m.dtsOFF_AFSS);
    // The statute's codes of the agency's reporting system, as start-up set
    // the list's statement.
    if (dtmCharges) dlcbClassification->SetListDataSet(&dtmCharges->qryFssUcrXref);
    dlcbClassification->SetKeyField(QStringLiteral("CodeID"));
    dlcbClassification->SetListField(QStringLiteral("CodeDescrCalc"));
    dlcbClassification->SetDataField(ClassificationField());
    lblClassification = place(m.bUseNIBRS ? QStringLiteral("NIBRS:") : QStringLiteral("UCR:"),
                              dlcbClassification);
    lblClassification->setObjectName(QStringLiteral("lblClassification"));
    edtNCIC = edit("edtNCIC", "NCIC", false);
    place(QStringLiteral("NCIC:"), edtNCIC, 2);
    ++row;

    auto* flags = new QGridLayout;
    chkDV = check("Domestic Violence", "chkDV", "DV");
    chkHC = check("Hate Crime", "chkHC", "HC");
    chkRAPE = check("Rape", "chkRAPE", "RAPE");
    chkGangRelated = check("Gang Related", "chkGangRelated", "GangRelated");
    chkGamblingRelated = check("Gambling Related", "chkGamblingRelated", "GamblingRelated");
    chkCargoTheft = check("Cargo Theft", "chkCargoTheft", "CargoTheft");
    chkMentalHealth = check("Mental Health Related", "chkMentalHealth", "MentalHealth");
    int flag = 0;
    // Boxes fill rows of four in list order: number 3 lands in row 0, column 3, and number 4
    // starts row 1 at column 0. A box added to the list needs no other layout change.
    for (ui::DBCheckBox* box : {chkDV, chkHC, chkRAPE, chkGangRelated, chkGamblingRelated,
                                chkCargoTheft, chkMentalHealth}) {
        flags->addWidget(box, flag / 4, flag % 4);
        ++flag;
    }
    grid->addLayout(flags, row++, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    dlcbLocationCategory = ChoiceCombo(pnlCharge, "dlcbLocationCategory", "LocationCategory", 3);
    place(QStringLiteral("Location Category:"), dlcbLocationCategory);
    // Group 4 is only the starting value. FollowLocationCategory replaces the tag with the
    // subgroup of the chosen category when the box is entered.
    dlcbLocationType = ChoiceCombo(pnlCharge, "dlcbLocationType", "LOCATIONTYPE", 4);
    place(QStringLiteral("Location Type:"), dlcbLocationType, 2);
    ++row;
    dlcbLocationStatus = ChoiceCombo(pnlCharge, "dlcbLocationStatus", "LocationStatus", 7);
    place(QStringLiteral("Location Status:"), dlcbLocationStatus);
    dlcbRapeLocation = ChoiceCombo(pnlCharge, "dlcbRapeLocation", "RAPELOCATION", 61);
    place(QStringLiteral("Rape Location:"), dlcbRapeLocation, 2);
    ++row;
    dlcbBiasMotivation = ChoiceCombo(pnlCharge, "dlcbBiasMotivation", "BiasMotivation", 36);
    place(QStringLiteral("Bias Motivation:"), dlcbBiasMotivation);
    // This list comes from its own data set rather than the shared choice table, so the box is
    // left out of the ConnectChoice loop below and needs no group filter.
    dlcbDrugTaskForceRelated = new ui::DBLookupCombo(pnlCharge);
    dlcbDrugTaskForceRelated->setObjectName(QStringLiteral("dlcbDrugTaskForceRelated"));
    dlcbDrugTaskForceRelated->SetDataSource(&m.dtsOFF_AFSS);
    dlcbDrugTaskForceRelated->SetDataField(QStringLiteral("DrugTaskForceRelated"));
    dlcbDrugTaskForceRelated->SetListDataSet(&m.spGetDrugTaskForceRelated);
    dlcbDrugTaskForceRelated->SetKeyField(QStringLiteral("StoreValue"));
    dlcbDrugTaskForceRelated->SetListField(QStringLiteral("DisplayValue"));
    place(QStringLiteral("Drug Task Force Related:"), dlcbDrugTaskForceRelated, 2);
    ++row;

    // The location type follows its category first, then filters as any box.
    connect(dlcbLocationType, &ui::DBLookupCombo::Enter, this,
            [this] { FollowLocationCategory(true); });
    // Qt calls slots in the order they were connected, so this loop has to stay below the
    // connection above. Were it moved up, the location type list would be prepared with the group
    // of the previous category.
    for (ui::DBLookupCombo* combo : {dlcbLocationCategory, dlcbLocationType, dlcbLocationStatus,
                                     dlcbRapeLocation, dlcbBiasMotivation})
        ConnectChoice(this, combo);
    // Picking a category works on the location type at once, without waiting for the user to enter
    // that box.
    connect(dlcbLocationCategory, &ui::DBLookupCombo::CloseUp, this,
            [this] { FollowLocationCategory(false); });
    connect(dlcbClassification, &ui::DBLookupCombo::CloseUp, this,
            [this] { ClearEmptyClassification(); });
    connect(dlcbGOC, &ui::DBLookupCombo::Exit, this, [this] { dlcbGOCExit(); });
    // A charge without a number, or a list already standing on it, leaves the list's position
    // alone. Both sides are trimmed, so padding in the stored number does not cause a needless
    // search.
    connect(dlbFSN, &ui::DBLookupBox::DialogOpening, this, [this] {
        // On the first statute at or after the charge's number.
        const QString fsn = ChargeField("FSN").AsString().trimmed();
        db::Query& statutes = dtmOffense->tblFSS_AFIS;
        if (!fsn.isEmpty() && statutes.FieldByName(QStringLiteral("FSN")).AsString().trimmed() != fsn)
            LocateNearestRecord(statutes, QStringLiteral("FSN"), {fsn});
    });
    connect(dlbFSN, &ui::DBLookupBox::Chosen, this, [this] { StatuteChosen(); });
    // A user's click on the box (the box having the focus) opens or closes
    // its detail; unchecking clears it.
    const auto follow = [this](ui::DBCheckBox* box, ui::DBLookupCombo* detail,
                               const char* detailField) {
        // Qt emits clicked for a user's action but not for setChecked, so showing another row in
        // the box cannot wipe its stored detail. Outside an edit the handler returns before it
        // touches the box or the field.
        connect(box, &QAbstractButton::clicked, this, [this, box, detail, detailField] {
            if (!ChargeEditing()) return;
            detail->setEnabled(box->isChecked());
            if (!box->isChecked()) ChargeField(detailField).Clear();
        });
    };
    follow(chkRAPE, dlcbRapeLocation, "RAPELOCATION");
    follow(chkHC, dlcbBiasMotivation, "BiasMotivation");

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // In a dialog, a button with auto-default takes over the Enter key while it has the focus.
        // Turning it off keeps Edit as the one default button.
        b->setAutoDefault(false);
        return b;
    };
    btnEdit = button("btnEdit", QStringLiteral("&Edit"));
    btnEdit->setDefault(true);
    btnSaveExit = button("btnSaveExit", QStringLiteral("E&xit"));
    btnCancel = button("btnCancel", QStringLiteral("&Cancel"));
    btnCriminalGangActivity = button("btnCriminalGangActivity",
                                     QStringLiteral("Criminal/Gang Activity"));
    btnWeapons = button("btnWeapons", QStringLiteral("Weapons"));
    btnErrorsAndWarnings = button("btnErrorsAndWarnings", QStringLiteral("Errors and Warnings"));
    btnErrorsAndWarnings->hide();
    connect(btnEdit, &QPushButton::clicked, this, [this] { btnEditClick(); });
    connect(btnSaveExit, &QPushButton::clicked, this, [this] { btnSaveExitClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnCriminalGangActivity, &QPushButton::clicked, this,
            [this] { btnCriminalGangActivityClick(); });
    connect(btnWeapons, &QPushButton::clicked, this, [this] { btnWeaponsClick(); });
    connect(btnErrorsAndWarnings, &QPushButton::clicked, this, [] {
        if (frmValidationRulesMsg) frmValidationRulesMsg->ShowForm(false);
    });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnErrorsAndWarnings);
    buttons->addWidget(btnCriminalGangActivity);
    buttons->addWidget(btnWeapons);
    buttons->addStretch();
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnSaveExit);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    // Creation: the detail boxes as the current row says.
    if (m.tblOFF_AFSS.Active() && !m.tblOFF_AFSS.IsEmpty()) {
        // For a new charge this still reads the row that was current before Append, because the
        // form is built before FssDetail runs. FormShow looks at both boxes again on the new row.
        dlcbRapeLocation->setEnabled(ChargeField("RAPE").AsBoolean());
        dlcbBiasMotivation->setEnabled(ChargeField("HC").AsBoolean());
    }
    // The form starts read-only. FssDetail opens the panel for a new charge, and btnEditClick does
    // so for an existing one.
    SetPanelEditable(false);    resize(660, sizeHint().height());
}

TfrmOff_ChargeDetail::~TfrmOff_ChargeDetail() = default;

// Case and surrounding blanks do not matter: " m " gives MISDEMEANOR. A blank or unlisted code
// gives an empty string, so the label simply stays empty.
QString TfrmOff_ChargeDetail::ChargeLevelText(const QString& ACL) {
    const QString code = ACL.trimmed().toUpper();
    if (code == u"F") return QStringLiteral("FELONY");
    if (code == u"M") return QStringLiteral("MISDEMEANOR");
    if (code == u"I") return QStringLiteral("INFRACTION");
    return {};
}

// The letters mean something else here than in ChargeLevelText: F is a felony as a level but first
// degree as a degree. A charge with ACL "F" and ACD "S" reads FELONY and SECOND DEGREE. Unlisted
// codes give an empty string.
QString TfrmOff_ChargeDetail::ChargeDegreeText(const QString& ACD) {
    const QString code = ACD.trimmed().toUpper();
    if (code == u"F") return QStringLiteral("FIRST DEGREE");
    if (code == u"S") return QStringLiteral("SECOND DEGREE");
    if (code == u"T") return QStringLiteral("THIRD DEGREE");
    if (code == u"C") return QStringLiteral("CAPITAL");
    if (code == u"L") return QStringLiteral("LIFE");
    return {};
}

// Reports what the form lets the user do, which is kept apart from the state of the charge table
// that ChargeEditing reads.
bool TfrmOff_ChargeDetail::PanelEditable() const {
    return editable_;
}

// Changes only the controls, never the table, so the caller puts the row into Edit or Insert
// before passing true. Disabling the panel disables the controls in it, while the buttons lie
// outside and stay usable. Qt keeps a child that was disabled on its own disabled when the panel
// opens again, so the rape and bias boxes hold their own state.
void TfrmOff_ChargeDetail::SetPanelEditable(bool AEditable) {
    editable_ = AEditable;
    pnlCharge->setEnabled(AEditable);
    // The doubled ampersand shows as a plain "&"; a single one marks the shortcut letter.
    btnSaveExit->setText(AEditable ? QStringLiteral("Save && E&xit") : QStringLiteral("E&xit"));
    btnEdit->setEnabled(!AEditable);
}

void TfrmOff_ChargeDetail::UpdateLevelAndDegree() {
    lblACL->setText(ChargeLevelText(ChargeField("ACL").AsString()));
    lblACD->setText(ChargeDegreeText(ChargeField("ACD").AsString()));
}

// Calling this on a row already in Edit or Insert is harmless and returns true. On false the row
// is not being edited, so callers must stop before writing to any field.
bool TfrmOff_ChargeDetail::EnterEdit() {
    if (ChargeEditing()) return true;
    try {
        dtmOffense->tblOFF_AFSS.Edit();
    } catch (const Exception& e) {
        // A row locked elsewhere: its holder is named, and nothing changes.
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return false;
    }
    return true;
}

// Only the exact text "NEW" adds a charge. Any other value shows the charge row that is current,
// so the caller must have positioned the table first; OffenseNo is then not used. The call lasts
// until the form closes.
void TfrmOff_ChargeDetail::FssDetail(const QString& AddUpdate, const QString& OffenseNo) {
    TdtmOffense& m = *dtmOffense;
    // Both tables are opened here, ahead of the form, because FormShow searches the statutes only
    // if they are active. FormClose closes them again, so each call has to repeat this.
    if (dtmCharges && !dtmCharges->tblFSS_AFIS.Active()) dtmCharges->tblFSS_AFIS.Open();
    if (dtmMastCfg && !dtmMastCfg->tblNCICCode.Active()) dtmMastCfg->tblNCICCode.Open();
    if (AddUpdate == u"NEW") {
        bAddNew = true;
        // Append must come before the assignments below, which would otherwise aim at the charge
        // that was current until now.
        m.tblOFF_AFSS.Append();
        ChargeField("OFFENSENO").SetAsString(OffenseNo);
        ChargeField("OFFENSENOB").SetAsString(OffenseNo);
        if (m.tblOFFENSE.Active() && !m.tblOFFENSE.IsEmpty()) {
            ChargeField("OffenseReportUniqueFKey")
                .SetValue(m.tblOFFENSE.FieldByName(QStringLiteral("UniqueKey")).Value());
            // A new charge starts with the location of its offense. Empty offense values are
            // skipped, so the new row keeps whatever it already has in those columns.
            for (const char* name : {"LocationCategory", "LocationType", "LocationStatus"}) {
                const db::Field& location = m.tblOFFENSE.FieldByName(QLatin1String(name));
                if (!location.IsNull()) ChargeField(name).SetValue(location.Value());
            }
        }
        // This has to precede showing the form, since FormShow puts the focus in the charge number
        // only when the panel is editable.
        SetPanelEditable(true);
    } else {
        bAddNew = false;
        SetPanelEditable(false);
        UpdateLevelAndDegree();
    }
    ui::ShowModal(*this);
    // A form closed without its buttons leaves no row half-added.
    if (ChargeEditing()) m.tblOFF_AFSS.Cancel();
}

void TfrmOff_ChargeDetail::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimized window.
    // Running FormShow again then would reset the closing flags and move the focus in the middle
    // of an edit.
    if (!event->spontaneous()) FormShow();
}

void TfrmOff_ChargeDetail::FormShow() {
    // Both flags belong to one showing of the form: closing_ silences the offense code rule and
    // closed_ lets FormClose run once. They are reset here so that the same form can be shown
    // again.
    closing_ = closed_ = false;
    bChangesCancelled = false;
    if (editable_) dlbFSN->setFocus();
    const QString fsn = ChargeField("FSN").AsString().trimmed();
    if (!fsn.isEmpty() && dtmCharges && dtmCharges->tblFSS_AFIS.Active())
        dtmCharges->tblFSS_AFIS.Locate(QStringLiteral("FSN"), fsn, db::LocateOption::PartialKey);
    ValidationEditorShown(this, btnErrorsAndWarnings);
    // These tests only ever disable. A box whose flag is checked or whose detail is filled keeps
    // the state it already had; one with neither is closed, as on a newly added charge.
    if (ChargeField("RAPELOCATION").IsNull() && !ChargeField("RAPE").AsBoolean())
        dlcbRapeLocation->setEnabled(false);
    if (ChargeField("BiasMotivation").IsNull() && !ChargeField("HC").AsBoolean())
        dlcbBiasMotivation->setEnabled(false);
}

// The source is the row on which the lookup left the offense module's statute table. Lists that
// depend on the statute are reopened first, then the charge takes over its values, and the labels
// are refreshed last from the new codes.
void TfrmOff_ChargeDetail::StatuteChosen() {
    TdtmOffense& m = *dtmOffense;
    db::DataSet& statute = m.tblFSS_AFIS;
    const int chargeNum = statute.FieldByName(QStringLiteral("ChargeNum")).AsInteger();
    if (dtmCharges) {
        // The classification combo lists qryFssUcrXref, so it has to be reopened for the new
        // ChargeNum or it would go on offering the codes of the previous statute.
        ReopenDataSetsWithParams({&dtmCharges->tblFssUcrXref, &dtmCharges->qryFssUcrXref,
                                  &dtmCharges->tblFssNibrsXref, &dtmCharges->tblFSS_Category},
                                 QStringLiteral("ChargeNum"), chargeNum);
        if (dtmCharges->tblFSS_AFIS.Active())
            dtmCharges->tblFSS_AFIS.Locate(QStringLiteral("ChargeNum"), chargeNum);
    }
    // If the row cannot be edited, the charge keeps its former statute, and EnterEdit has already
    // told the user why.
    if (!EnterEdit()) return;
    for (const char* name : {"ChargeNum", "FSN", "ACL", "ACD", "AON", "FCICCODEV", "FSDESC"})
        ChargeField(name).SetValue(statute.FieldByName(QLatin1String(name)).Value());
    // Copied apart from the loop above because the column has a different name on each side.
    ChargeField("FSS_RecNo").SetValue(statute.FieldByName(QStringLiteral("REF_NUM")).Value());
    // The old classification was picked from the former statute's codes, so it is dropped and the
    // user chooses again.
    m.tblOFF_AFSS.FieldByName(ClassificationField()).Clear();
    // A new charge gets a count of 1 each time a statute is chosen, so a 3 typed before choosing
    // another one becomes 1. An existing charge keeps its count.
    if (bAddNew) ChargeField("COUNTS").SetAsInteger(1);
    UpdateLevelAndDegree();
}

// Returns true when the user was sent back to the box. By the time Exit arrives the focus may
// already be on Cancel, which is how that button is recognized before its click is handled. A form
// that is read-only, hidden or closing is let through as well.
bool TfrmOff_ChargeDetail::dlcbGOCExit() {
    // Cancelling, by its button or Esc, is never held up by the rule.
    if (closing_ || !editable_ || !isVisible() || QApplication::focusWidget() == btnCancel)
        return false;
    if (!ChargeField("GOC").AsString().trimmed().isEmpty()) return false;
    core::MessageDlg(QStringLiteral("General Offense Code Cannot be Blank!"),
                     core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    dlcbGOC->setFocus();
    return true;
}

// The text shown in the box decides, not the stored value. A field that is already null is left
// before EnterEdit, so closing the list on a blank classification does not start an edit.
void TfrmOff_ChargeDetail::ClearEmptyClassification() {
    ui::FieldDataLink::ShowCurrent(*dlcbClassification);
    if (!dlcbClassification->currentText().isEmpty()) return;
    db::Field& field = dtmOffense->tblOFF_AFSS.FieldByName(ClassificationField());
    if (field.IsNull() || !EnterEdit()) return;
    field.Clear();
}

// Runs on entering the location type box and when the category list closes. Only entering changes
// the box's group; both may set a default type. If no subgroup is found for the category, the
// group and the stored type stay as they are.
void TfrmOff_ChargeDetail::FollowLocationCategory(bool AEntering) {
    TdtmOffense& m = *dtmOffense;
    if (!m.tblCfgChoices.Active()) m.tblCfgChoices.Open();
    int subGroup = 0;
    if (!GetChoiceSubGroupID(ChargeField("LocationCategory").AsInteger(), m.tblCfgChoices,
                             subGroup))
        return;
    if (AEntering) {
        // Once the box carries the right group there is nothing to do. With the starting tag 4 and
        // a category leading to subgroup 12, the first entry sets 12 and goes on to the default;
        // the next entry stops here and leaves the user's type alone.
        if (dlcbLocationType->Tag() == subGroup) return;
        dlcbLocationType->SetTag(subGroup);
        dlcbLocationType->SetDropDownRows(-1);
        dlcbLocationType->SetDropDownWidth(-1);
    }
    // The box can be regrouped on a row that is only being viewed, but a default type is written
    // only during an edit.
    if (!ChargeEditing()) return;
    m.SetDefaultLocationType(subGroup, ChargeField("LOCATIONTYPE"));
}

// The order matters: the host is checked for null, then asked for permission, and only then is the
// row put into Edit. A refusal at any step leaves both the row and the panel as they were.
void TfrmOff_ChargeDetail::btnEditClick() {
    if (!ReportEditorHost() || !ReportEditorHost()->CAN_EDIT(false) || !EnterEdit()) return;
    SetPanelEditable(true);
    dlbFSN->setFocus();
}

void TfrmOff_ChargeDetail::btnSaveExitClick() {
    TdtmOffense& m = *dtmOffense;
    db::DataSet& charges = m.tblOFF_AFSS;
    // A charge that is only being viewed has nothing to post, so the button then just closes the
    // form.
    if (ChargeEditing()) {
        ui::FieldDataLink::ShowCurrent(*dlcbClassification);
        if (dlcbClassification->currentText().isEmpty())
            charges.FieldByName(ClassificationField()).Clear();
        // Read before posting, because a new row may have no key yet.
        const QString key = ChargeField("UniqueKey").AsString();
        try {
            PostInTransaction(m.dbOffense, {charges});
        } catch (const Exception& e) {
            // Everything stays pending: the user may try again or cancel.
            core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
            // The form stays open with closing_ still false, so the offense code rule goes on
            // working while the user corrects the charge.
            return;
        }
        // An existing row keeps the key read earlier; for a new one, empty until now, it is taken
        // from the row just posted. This must happen before Refresh, after which the table may
        // stand on another row, and the Locate below uses it to return to this charge.
        const QString posted = key.isEmpty() ? ChargeField("UniqueKey").AsString() : key;
        charges.Refresh();
        charges.Locate(QStringLiteral("UniqueKey"), posted);
    }
    closing_ = true;
    accept();
}

void TfrmOff_ChargeDetail::btnCancelClick() {
    // Set ahead of everything else, so that focus changes while the form goes away do not raise
    // the message about a blank offense code.
    closing_ = true;
    if (ChargeEditing()) {
        // Stays false when the form is left from plain viewing, because no edit was pending.
        bChangesCancelled = true;
        dtmOffense->tblOFF_AFSS.Cancel();
    }
    done(QDialog::Rejected);
}

// The dialog works directly on the current charge row and posts nothing itself. Its changes wait
// in that row until the charge is saved, and cancelling the charge drops them too.
void TfrmOff_ChargeDetail::btnCriminalGangActivityClick() {
    TfrmChargeCriminalGangActivity dialog(this);
    // The codes change only while the charge does.
    for (QWidget* box : {static_cast<QWidget*>(dialog.dlcbCriminalGangActivity1),
                         static_cast<QWidget*>(dialog.dlcbCriminalGangActivity2),
                         static_cast<QWidget*>(dialog.dlcbCriminalGangActivity3)})
        box->setEnabled(editable_);
    ui::ShowModal(dialog);
    RestoreLookupFilter();
}

void TfrmOff_ChargeDetail::btnWeaponsClick() {
    TfrmOff_ChargeWeapons dialog(this);
    ui::ShowModal(dialog);
}

// Closed other than by its buttons, the charge is cancelled.
void TfrmOff_ChargeDetail::closeEvent(QCloseEvent* event) {
    // When done has already run, closed_ is set and the charge must not be cancelled a second
    // time. Otherwise cancelling goes through done, which also does the cleanup.
    if (!closed_) btnCancelClick();
    event->accept();
}

// Saving, cancelling and Esc all arrive here. The flag is set before FormClose, so a close event
// or a second call that follows does not repeat the cleanup.
void TfrmOff_ChargeDetail::done(int result) {
    closing_ = true;
    if (!closed_) {
        closed_ = true;
        FormClose();
    }
    TOrvThemeForm::done(result);
}

// Undoes what FssDetail and FormShow set up: the lookup tables are closed and the validation call
// made on showing gets its counterpart. The tables are closed even if they were already open
// before FssDetail.
void TfrmOff_ChargeDetail::FormClose() {
    RestoreLookupFilter();
    if (dtmCharges) dtmCharges->tblFSS_AFIS.Close();
    if (dtmMastCfg) dtmMastCfg->tblNCICCode.Close();
    ValidationEditorClosed(btnErrorsAndWarnings);
}

namespace fmOFF_ChargeDetail {

// The form lives on the stack and is gone when the call returns, so results are found only in the
// charge table. The offense data module must exist beforehand, as the constructor uses it without
// a test; the charges and master configuration modules may be absent.
void ShowChargeDetail(const QString& AddUpdate, const QString& OffenseNo, bool ShowWeapons) {
    TfrmOff_ChargeDetail form;
    form.btnWeapons->setVisible(ShowWeapons);
    form.FssDetail(AddUpdate, OffenseNo);
}

// The leading colons are needed: they pick the global hook, while the plain name inside the lambda
// means the function above. Until this has run, the hook does not lead to this form.
void InstallChargeEditor() {
    ::ShowChargeDetail.Install(
        [](const QString& addUpdate, const QString& offenseNo, bool showWeapons) {
            ShowChargeDetail(addUpdate, offenseNo, showWeapons);
        });
}

}  // namespace fmOFF_ChargeDetail
