/*
 * Lets the user pick one catalogue code for the violation in a boat violation record and copies
 * that code's key, texts, level and fine into the record. _Execute binds the query's parameters
 * from the record, opens it and shows the grid modally; the query's current row is the selection,
 * and the Tag of btnSelect reports whether it was taken. LoadViolationCode then copies that row.
 * CodesExistForViolation answers without a form whether there is anything to pick, using the same
 * county condition so that both agree.
 */
#include "supplements/fmCfgBoatingViolationsCodesLookup.h"

#include "offense/dmOffense.h"
#include "platform/core/DialogService.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCfgBoatingViolationsCodesLookup* frmCfgBoatingViolationsCodesLookup = nullptr;

namespace {

// A code applies to a county when its own county is that county, "[ALL]" or
// empty, each compared trimmed and in upper case.
const QString AppliesToCounty = QStringLiteral(
    "((Upper(LTrim(RTrim(County))) = '[ALL]') or\n"
    "       (Upper(LTrim(RTrim(County))) = :County) or\n"
    "       (LTrim(RTrim(County)) = '') or\n"
    "       (County IS NULL))");

QString Text(const db::DataSet& ARow, const char* AName) {
    return ARow.FieldByName(QLatin1String(AName)).AsString();
}

}  // namespace

TfrmCfgBoatingViolationsCodesLookup::TfrmCfgBoatingViolationsCodesLookup(QWidget* owner)
    : TOrvThemeForm(owner),
      qryCfgBoatingViolationsCodes(std::make_unique<db::Query>()),
      dtsCfgBoatingViolationsCodes(std::make_unique<ui::DataSource>()) {
    setObjectName(QStringLiteral("frmCfgBoatingViolationsCodesLookup"));
    setWindowTitle(QStringLiteral("Boating & Resource Code Violation Lookup"));
    SetKeyPreview(true);
    db::Query& codes = *qryCfgBoatingViolationsCodes;
    codes.setObjectName(QStringLiteral("qryCfgBoatingViolationsCodes"));
    codes.SetConnection(&dtmOffense->dbMobileForms);
    codes.SetReadOnly(true);
    codes.SetSQL(QStringLiteral("select * from CfgBoatingViolationsCodes\n"
                                "where (ViolationUniqueFKey = :ViolationUniqueFKey) and\n"
                                "      ") +
                 AppliesToCounty +
                 QStringLiteral("\norder by CodeViolation, County, CodeViolationLevelCode"));
    // The format touches the display alone: 1250 shows as 1,250.00, while LoadViolationCode reads
    // the number itself through AsFloat.
    codes.AfterOpen = [](db::DataSet& d) {
        d.FieldByName(QStringLiteral("FineAmount"))
            .SetDisplayFormat(QStringLiteral("###,###,##0.00"));
    };
    dtsCfgBoatingViolationsCodes->SetDataSet(&codes);

    grdCodes = new ui::DBGrid(this);
    grdCodes->setObjectName(QStringLiteral("grdCodes"));
    grdCodes->SetReadOnly(true);
    grdCodes->SetRowSelect(true);
    grdCodes->SetColumns({{QStringLiteral("CodeViolation"), QStringLiteral("Code Violation")},
                          {QStringLiteral("CodeViolationDescription"),
                           QStringLiteral("Code Violation Description"), 40},
                          {QStringLiteral("ViolationOverride"), QStringLiteral("Violation")},
                          {QStringLiteral("FineAmount"), QStringLiteral("Fine Override")},
                          {QStringLiteral("County"), QStringLiteral("County")}});
    grdCodes->SetDataSource(dtsCfgBoatingViolationsCodes.get());
    auto* footer = new QLabel(
        QStringLiteral("Press Enter or Double Click to Select and Escape to Cancel"), this);
    btnSelect = new QPushButton(QStringLiteral("Select"), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setProperty("Tag", 0);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a QDialog are auto-default, so Enter in the grid could press one of them;
    // with that off, Enter is left to FormKeyDown.
    for (QPushButton* b : {btnSelect, btnCancel})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(footer, 1);
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdCodes, 1);
    layout->addLayout(buttons);
    connect(btnSelect, &QPushButton::clicked, this, [this] { btnSelectClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdCodes, &QAbstractItemView::doubleClicked, this, [this] { btnSelectClick(); });
    resize(760, 360);
}

TfrmCfgBoatingViolationsCodesLookup::~TfrmCfgBoatingViolationsCodesLookup() {
    // The global is cleared only while it still points here, so destroying one form can't blank
    // the pointer to another.
    if (frmCfgBoatingViolationsCodesLookup == this) frmCfgBoatingViolationsCodesLookup = nullptr;
}

void TfrmCfgBoatingViolationsCodesLookup::btnSelectClick() {
    if (qryCfgBoatingViolationsCodes->IsEmpty()) return;
    // The Tag must be set before the dialog closes, because _Execute decides by it. Every way out
    // that bypasses this method leaves the 0 from the constructor, which means nothing was chosen.
    btnSelect->setProperty("Tag", 1);
    accept();
}

bool TfrmCfgBoatingViolationsCodesLookup::FormKeyDown(QKeyEvent* event) {
    // Return and the keypad's Enter choose the row only while the grid has the focus; on a focused
    // button the key goes on to the base class.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() == grdCodes) {
        btnSelectClick();
        return true;
    }
    return TOrvThemeForm::FormKeyDown(event);
}

bool TfrmCfgBoatingViolationsCodesLookup::_Execute(QWidget* AOwner, TBoatViolationRecord& ARecord) {
    TfrmCfgBoatingViolationsCodesLookup form(AOwner);
    frmCfgBoatingViolationsCodesLookup = &form;
    db::Query& codes = *form.qryCfgBoatingViolationsCodes;
    // Both parameters must be set before Open. The SQL trims and upper-cases only the column, so
    // the county has to arrive already in that form, which is why it passes through CountyKey.
    codes.ParamByName(QStringLiteral("ViolationUniqueFKey")).SetValue(ARecord.ViolationUniqueKey);
    codes.ParamByName(QStringLiteral("County"))
        .SetValue(BoatViolations::CountyKey(ARecord.CountyOf));
    codes.Open();
    if (codes.IsEmpty()) {
        core::MessageDlg(QStringLiteral("No Codes Exist for this Violation"),
                         core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return false;
    }
    // Starts on the code the record already holds, so that Enter keeps it. If that key is no
    // longer among the applicable codes, the cursor goes to the first row.
    if (!ARecord.CodeViolationUniqueKey.trimmed().isEmpty() &&
        !codes.Locate(QStringLiteral("UniqueKey"), ARecord.CodeViolationUniqueKey))
        codes.First();
    ui::ShowModal(form);
    const bool chosen = form.btnSelect->property("Tag").toInt() == 1;
    // The row is copied while the form is alive, since the query belongs to it and goes with it on
    // return.
    if (chosen) LoadViolationCode(codes, ARecord);
    return chosen;
}

void TfrmCfgBoatingViolationsCodesLookup::LoadViolationCode(db::DataSet& ACode,
                                                            TBoatViolationRecord& ARecord) {
    // The key goes into the record first because the county fine is looked up by it. A code
    // without a key skips that lookup.
    ARecord.CodeViolationUniqueKey = Text(ACode, "UniqueKey");
    bool countyFine = false;
    if (!ARecord.CodeViolationUniqueKey.trimmed().isEmpty())
        countyFine = BoatViolations::ApplyCountyFine(
            ARecord, QStringLiteral("CfgBoatingViolationsCodesCountyFines"),
            QStringLiteral("ViolationCodeUniqueFKey"), ARecord.CodeViolationUniqueKey,
            QStringLiteral("Violation Code"));
    const double fineOverride = ACode.FieldByName(QStringLiteral("FineAmount")).AsFloat();
    // A county fine wins over the code's own amount, and 0 means no override. With a FineAmount of
    // 75 the record gets 75 if no county fine was applied; with 0 it keeps the fine it had.
    if (!countyFine && fineOverride != 0) ARecord.FineAmount = fineOverride;
    const QString level = Text(ACode, "CodeViolationLevelCode");
    // A code without a level leaves the record's level alone. Otherwise the new level code must be
    // stored before ReadViolationLevel is handed the record.
    if (!level.trimmed().isEmpty()) {
        ARecord.ViolationLevelCode = level;
        BoatViolations::ReadViolationLevel(ARecord);
    }
    ARecord.CodeViolation = Text(ACode, "CodeViolation");
    ARecord.CodeViolationDescription = Text(ACode, "CodeViolationDescription");
    ARecord.CodeViolationCounty = Text(ACode, "County");
    ARecord.CodeViolationInstructions = Text(ACode, "CodeViolationInstructions");
    ARecord.ViolationOverride = Text(ACode, "ViolationOverride");
    // Without an override text the violation's own wording is read again from the catalogue by its
    // key, and becomes empty if the key has no row. With an override, Violation is left as it was.
    if (ARecord.ViolationOverride.trimmed().isEmpty()) {
        const auto violation =
            BoatViolations::OpenCatalogue(QStringLiteral("SELECT Top 1 *\n"
                                                         "FROM CfgBoatingViolations WITH (NOLOCK)\n"
                                                         "WHERE (UniqueKey = :Key)"),
                                          {{QStringLiteral("Key"), ARecord.ViolationUniqueKey}});
        ARecord.Violation = violation->IsEmpty() ? QString() : Text(*violation, "Violation");
    }
}

bool TfrmCfgBoatingViolationsCodesLookup::CodesExistForViolation(const QString& ACounty,
                                                                 const QString& AViolationKey) {
    // One row is enough to answer the question, hence Top 1 and no ordering.
    const auto codes = BoatViolations::OpenCatalogue(
        QStringLiteral("select Top 1 *\n"
                       "from CfgBoatingViolationsCodes\n"
                       "where (ViolationUniqueFKey = :ViolationUniqueFKey) and\n"
                       "      ") +
            AppliesToCounty,
        {{QStringLiteral("ViolationUniqueFKey"), AViolationKey},
         {QStringLiteral("County"), BoatViolations::CountyKey(ACounty)}});
    return !codes->IsEmpty();
}
