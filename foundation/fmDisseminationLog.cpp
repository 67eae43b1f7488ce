/*
 * Keeps a log of released reports: a modal dialog collects purpose, receiver, notes and cost, and
 * one row goes into DisseminationLog. WriteDisseminationLogEntry builds the dialog and calls
 * WriteDisseminationLog, which checks the switch in the CFG database, shows the form and, after
 * OK, hands over to InsertLogRow. The purpose list and the log row live in RMS, while the user's
 * PerNo comes from EMPMAST. The cost is parsed twice by ReadCost, once in accept to keep a bad
 * value from closing the form and again when the row is written.
 */
#include "foundation/fmDisseminationLog.h"

#include "foundation/TvSQLDatabase.h"
#include "foundation/utTransLog.h"
#include "platform/core/DialogService.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/StrUtils.h"
#include "platform/db/Connection.h"
#include "platform/ui/Modal.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// A cost is an amount with at most two decimals, written with the format
// settings' decimal separator; an empty cost is none. A negative amount is no
// cost either.
bool ReadCost(const QString& text, std::optional<double>& cost) {
    const QString t = text.trimmed();
    // Blank input is a valid answer: the cost is emptied and the result is true, so OK goes
    // through and the row carries no cost.
    if (t.isEmpty()) {
        cost.reset();
        return true;
    }
    const QChar separator = FormatSettings().DecimalSeparator;
    // Splits at the first separator. A second one ends up in the fraction, where the digit test
    // refuses it.
    const qsizetype point = t.indexOf(separator);
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    auto digitsOnly = [](const QString& s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // Signs, inner blanks, thousands separators and exponents fail the digit test. A lone
    // separator passes it, as both halves are empty, so that case is tested separately. On failure
    // the caller's cost is left as it was.
    if (!digitsOnly(whole) || !digitsOnly(fraction) || fraction.size() > 2 ||
        (whole + fraction).isEmpty())
        return false;
    // The C locale needs a point whatever the user typed. With a comma as separator, "12,5"
    // becomes "12.5", ",5" becomes "0.5" and "12," becomes "12".
    const QString amount = (whole.isEmpty() ? QStringLiteral("0") : whole) +
                           (fraction.isEmpty() ? QString() : QStringLiteral(".") + fraction);
    cost = QLocale::c().toDouble(amount);
    return true;
}

// Turns empty text into an invalid QVariant, so that the column is written as NULL and not as an
// empty string. Text made of blanks is not empty and is kept.
QVariant TextOrNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}

}  // namespace

TfrmDisseminationLog::TfrmDisseminationLog(QWidget* owner)
    : TOrvThemeForm(owner),
      TvConfigInfo(new TTvConfigInfo(this)),
      dbRMS(new TTvSQLDatabase(this)),
      dbEmpMast(new TTvSQLDatabase(this)),
      dbCFG(new TTvSQLDatabase(this)) {
    setObjectName(QStringLiteral("frmDisseminationLog"));
    setWindowTitle(QStringLiteral("Write to Dissemination Log"));
    // The three databases share one configuration object and differ in the program name, which
    // also forms the object name, such as dbRMS.
    for (auto [database, program] :
         {std::pair{dbRMS, "RMS"}, {dbEmpMast, "EMPMAST"}, {dbCFG, "CFG"}}) {
        database->setObjectName(QStringLiteral("db") + QLatin1String(program));
        database->SetTvConfigInfo(TvConfigInfo);
        database->SetProgramName(QLatin1String(program));
    }

    cbPurpose = new QComboBox(this);
    cbPurpose->setObjectName(QStringLiteral("cbPurpose"));
    edEntity = new QLineEdit(this);
    edEntity->setObjectName(QStringLiteral("edEntity"));
    mmoNotes = new QPlainTextEdit(this);
    mmoNotes->setObjectName(QStringLiteral("mmoNotes"));
    mmoNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edCost = new QLineEdit(this);
    edCost->setObjectName(QStringLiteral("edCost"));
    auto* btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto* btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Purpose:"), cbPurpose);
    fields->addRow(QStringLiteral("Entity Provided To:"), edEntity);
    fields->addRow(QStringLiteral("Notes:"), mmoNotes);
    fields->addRow(QStringLiteral("Cost ($):"), edCost);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    SetKeyPreview(true);

    connect(btnOK, &QPushButton::clicked, this, &TfrmDisseminationLog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The purposes are read while the form is being built, so the RMS connection is used before
    // the switch is looked at.
    const auto purposes = dbRMS->Connection().Query(
        QStringLiteral("SELECT * FROM PrintPurpose WHERE Include = 1 ORDER BY ShortDesc"));
    const int shortDesc = purposes->ColumnIndex(QStringLiteral("ShortDesc"));
    const int purposeId = purposes->ColumnIndex(QStringLiteral("PurposeID"));
    // The PurposeID travels as item data. InsertLogRow reads it back with currentData, so the
    // shown text may change freely.
    for (qsizetype row = 0; row < purposes->RowCount(); ++row)
        cbPurpose->addItem(purposes->Value(row, shortDesc).toString(),
                           purposes->Value(row, purposeId));
}

TfrmDisseminationLog::~TfrmDisseminationLog() = default;

// Delete on the focused purpose box goes back to the first purpose, or to no selection when the
// list is empty. Other keys are reported as not handled.
bool TfrmDisseminationLog::FormKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Delete || !cbPurpose->hasFocus()) return false;
    cbPurpose->setCurrentIndex(cbPurpose->count() > 0 ? 0 : -1);
    return true;
}

// A missing SharedIni row counts as switched off, as does a value other than exactly "1".
bool TfrmDisseminationLog::IsSwitchedOn() {
    const auto value = dbCFG->Connection().Query(QStringLiteral(
        "SELECT VariableValue FROM SharedIni WHERE VariableGroup = 'Printing' and VariableID = "
        "'DisseminationLog'"));
    return value->RowCount() > 0 && value->Value(0, 0).toString() == QLatin1String("1");
}

// Runs on OK. A bad cost is quoted back to the user and the form stays open with the focus on that
// edit; Cancel goes to reject and skips this test.
void TfrmDisseminationLog::accept() {
    std::optional<double> cost;
    if (!ReadCost(edCost->text(), cost)) {
        core::MessageDlg(
            QStringLiteral("%1 is not a valid cost value.").arg(QuotedStr(edCost->text())),
            core::MsgDlgType::Warning, {core::MsgDlgBtn::OK});
        edCost->setFocus();
        return;
    }
    TOrvThemeForm::accept();
}

void TfrmDisseminationLog::WriteDisseminationLog(const QString& description, const QString& module,
                                                 const QString& reportNo, const QString& userName) {
    if (!IsSwitchedOn()) return;
    if (ui::ShowModal(*this) != QDialog::Accepted) return;
    InsertLogRow(description, module, reportNo, userName);
}

// A user name that Users does not hold still gets a row, with PerNo left null.
void TfrmDisseminationLog::InsertLogRow(const QString& description, const QString& module,
                                        const QString& reportNo, const QString& userName) {
    const auto perNo = dbEmpMast->Connection().Query(
        QStringLiteral("SELECT PerNo FROM Users WHERE UserName = :UserName"),
        {{QStringLiteral("UserName"), userName}});
    std::optional<double> cost;
    // The result can be ignored because accept let the form close after the same text had passed.
    ReadCost(edCost->text(), cost);
    db::Parameters values{
        {QStringLiteral("Module"), TextOrNull(module)},
        {QStringLiteral("ReportNo"), TextOrNull(reportNo)},
        {QStringLiteral("PerNo"), perNo->RowCount() > 0 ? perNo->Value(0, 0) : QVariant()},
        {QStringLiteral("Description"), TextOrNull(description)},
        {QStringLiteral("PurposeID"),
         cbPurpose->currentIndex() >= 0 ? cbPurpose->currentData() : QVariant()},
        {QStringLiteral("Entity"), TextOrNull(edEntity->text())},
        {QStringLiteral("Notes"), TextOrNull(mmoNotes->toPlainText())},
        {QStringLiteral("Cost"), cost ? QVariant(*cost) : QVariant()},
        {QStringLiteral("UniqueKey"), CreateUniqueKey()}};
    // The time comes from the database server through GetDate(). The other columns are bound by
    // name, so a new column needs both a placeholder here and an entry in values.
    dbRMS->Connection().Execute(
        QStringLiteral("INSERT INTO DisseminationLog([DateTime], [Module], [ReportNo], [PerNo], "
                       "[Description], "
                       "[PurposeID], [Entity], [Notes], [Cost], [UniqueKey]) VALUES(GetDate(), "
                       ":Module, :ReportNo, "
                       ":PerNo, :Description, :PurposeID, :Entity, :Notes, :Cost, :UniqueKey)"),
        values);
}

void WriteDisseminationLogEntry(const QString& description, const QString& module,
                                const QString& reportNo, const QString& userName) {
    TfrmDisseminationLog dialog;
    dialog.WriteDisseminationLog(description, module, reportNo, userName);
}
