#include "offense/fmChangeOffNum.h"

#include "foundation/dmMastCfg.h"
#include "foundation/utDataRoutines.h"
#include "offense/dmOffense.h"
#include "platform/core/DateTime.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FormatDateTime.h"
#include "platform/core/StrUtils.h"
#include "platform/ui/DBText.h"
#include "platform/ui/DataSource.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The rows that carry the report's number besides the report, its charges,
// narratives and persons; a table with a copy column (OffenseNoB) keeps it
// equal to OffenseNo.
struct NumberedTable {
    const char* name;
    std::vector<const char*> columns;
    bool copy = false;
};

const std::vector<NumberedTable>& NumberedTables() {
    static const std::vector<NumberedTable> tables{
        {"Off_Agencies", {"OffenseNo"}},
        {"Off_BusChargeXref", {"OffenseNo"}},
        {"Off_Business", {"OffenseNo"}, true},
        {"Off_DVSuppCharge", {"OffenseNo"}},
        {"Off_DVSupplement", {"OffenseNo"}},
        {"Off_Prp", {"OffenseNo"}},
        {"Off_Veh", {"OffenseNo"}, true},
        {"Off_Weapon", {"OffenseNo"}},
        {"Off_WeaponXref", {"OffenseNo"}},
        {"Off_Vessels", {"OffenseNo"}, true},
        {"Off_BRSS", {"OffenseNo"}, true},
        {"CaseInvTeam", {"CaseNumber"}},
        {"CaseInvTasks", {"CaseNumber"}},
        {"CaseSolvability", {"CaseNumber"}},
        {"CaseSolvabilityResponses", {"CaseNumber"}},
        {"CaseInvTimeLog", {"CaseNumber"}},
        {"CaseRestrictedAccess", {"CaseNumber", "OffenseNumber"}},
        {"CaseAttachments", {"AttachedToFKey"}},
        {"RMS..RMS_Linked_Reports", {"ReportNum", "LinkToReportNum"}},
        {"RMS..SRR_SubjectResistance", {"OffenseNo"}},
        {"RMS..SRR_Employees", {"OffenseNo"}},
        {"RMS..SRR_Witness", {"OffenseNo"}},
    };
    return tables;
}

// "c = CASE WHEN c = :Old THEN :New ELSE c END, ..." and the condition on any column.
QString UpdateStatement(const NumberedTable& table) {
    QStringList assignments, conditions;
    for (const char* c : table.columns) {
        const QString column = QLatin1String(c);
        assignments << column + QStringLiteral(" = CASE WHEN ") + column +
                           QStringLiteral(" = :Old THEN :New ELSE ") + column +
                           QStringLiteral(" END");
        conditions << column + QStringLiteral(" = :Old");
    }
    if (table.copy) assignments << QStringLiteral("OffenseNoB = :New");
    return QStringLiteral("UPDATE ") + QLatin1String(table.name) + QStringLiteral(" SET ") +
           assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
           conditions.join(QStringLiteral(" OR "));
}

QString OldNumberCondition(const NumberedTable& table, const QString& number) {
    QStringList conditions;
    for (const char* column : table.columns)
        conditions << QLatin1String(column) + QStringLiteral(" = ") + QuotedStr(number);
    return conditions.join(QStringLiteral(" OR "));
}

}  // namespace

TfrmChangeOffNum::TfrmChangeOffNum(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmChangeOffNum"));
    setWindowTitle(QStringLiteral("Change Offense Number"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dtsOffenseMain = new ui::DataSource(this);
    dtsOffenseMain->SetDataSet(&dtmOffense->tblOffenseMain);
    dbtCurrentNumber = new ui::DBText(this);
    dbtCurrentNumber->setObjectName(QStringLiteral("dbtCurrentNumber"));
    dbtCurrentNumber->SetDataSource(dtsOffenseMain);
    dbtCurrentNumber->SetDataField(QStringLiteral("OFFENSENO"));
    edtNewNumber = new QLineEdit(this);
    edtNewNumber->setObjectName(QStringLiteral("edtNewNumber"));
    edtNewNumber->setMaxLength(15);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Current Offense Number"), dbtCurrentNumber);
    fields->addRow(QStringLiteral("New Offense Number"), edtNewNumber);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmChangeOffNum::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmChangeOffNum::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    FormShow();
}

void TfrmChangeOffNum::FormShow() {
    edtNewNumber->setText(GetAgencyInfo(QStringLiteral("ABBREV")) +
                          FormatDateTime(QStringLiteral("yy"), Date()) + QStringLiteral("OFF"));
    edtNewNumber->deselect();
    edtNewNumber->setCursorPosition(static_cast<int>(edtNewNumber->text().size()));
}

void TfrmChangeOffNum::btnOKClick() {
    core::HourglassGuard hourglass;
    QApplication::processEvents();
    const QString newNumber = edtNewNumber->text().trimmed();
    db::Query& list = dtmOffense->tblOffenseMain;
    const QString oldNumber = list.FieldByName(QStringLiteral("OFFENSENO")).AsString().trimmed();
    if (newNumber.isEmpty() || oldNumber.isEmpty()) return;
    // The whole table, not only the reports the list shows.
    if (!DBSelectValue(dtmOffense->dbOffense,
                       QStringLiteral("SELECT OffenseNo FROM Offense WHERE OffenseNo = :OffenseNo"),
                       {newNumber})
             .isNull()) {
        core::MessageDlg(
            QStringLiteral("Offense Number ") + newNumber + QStringLiteral(" already exists."),
            core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return;
    }
    if (!RenumberReport(oldNumber, newNumber)) return;
    list.Close();
    list.Open();
    // The column is blank-padded to its size.
    const db::Field& number = list.FieldByName(QStringLiteral("OFFENSENO"));
    list.Locate(number.FieldName(), newNumber.leftJustified(number.Size()));
    accept();
}

bool TfrmChangeOffNum::RenumberReport(const QString& AOldNumber, const QString& ANewNumber) {
    TdtmOffense& module = *dtmOffense;
    TTvSQLDatabase& database = module.dbOffense;
    std::vector<std::pair<QString, QStringList>> locked;
    bool done = false;
    database.StartTransaction();
    try {
        module.SetParamsAndOpenOffense(module.GetUniqueKeyByOffenseNo(AOldNumber));
        // Each row once, first to last: a renumbered person stays in its
        // dataset, which is chosen by the report's key. The report row last.
        for (TTvMSQuery* rows :
             {&module.tblOFF_AFSS, &module.tblOFF_NAR, &module.tblOFF_PER, &module.tblOFFENSE}) {
            for (rows->First(); !rows->Eof(); rows->Next()) {
                rows->Edit();
                rows->FieldByName(QStringLiteral("OFFENSENO")).SetValue(ANewNumber);
                if (db::Field* copy = rows->FindField(QStringLiteral("OFFENSENOB")))
                    copy->SetValue(ANewNumber);
                rows->Post();
            }
        }
        for (const NumberedTable& table : NumberedTables()) {
            const QString name = QLatin1String(table.name);
            QStringList keys;
            LockRowsWhere(database, name, OldNumberCondition(table, AOldNumber), &keys);
            locked.emplace_back(name, keys);
            database.ExecSQL(UpdateStatement(table), {AOldNumber, ANewNumber});
        }
        database.Commit();
        done = true;
    } catch (const Exception& e) {
        if (database.InTransaction()) database.Rollback();
        for (TTvMSQuery* rows :
             {&module.tblOFF_AFSS, &module.tblOFF_NAR, &module.tblOFF_PER, &module.tblOFFENSE})
            if (rows->State() == db::DataSetState::Edit) rows->Cancel();
        core::MessageDlg(e.Message(), core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
    }
    for (const auto& [table, keys] : locked)
        UnlockRows(database, table, keys);
    module.CloseOffenseQueries();
    return done;
}
