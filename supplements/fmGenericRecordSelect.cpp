/*
 * Runs a pick dialog over a caller's query, whose statement is noted when the query is set. With
 * search on, showing the form opens the query empty, then asks for a number and runs the noted
 * statement with a number condition added; btnFind repeats that step. With search off the
 * statement is left as the caller wrote it.
 */
#include "supplements/fmGenericRecordSelect.h"

#include "foundation/fmInputBoxReportNumber.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBGrid.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>

TfrmGenericRecordSelect::TfrmGenericRecordSelect(QWidget* owner) : TfrmQuerySelect(owner) {
    setObjectName(QStringLiteral("frmGenericRecordSelect"));
    setWindowTitle(QStringLiteral("Select..."));
    setMinimumSize(480, 300);
    btnFind = new QPushButton(QStringLiteral("&Find"), this);
    btnFind->setObjectName(QStringLiteral("btnFind"));
    ButtonLayout()->insertWidget(0, btnFind);
    connect(btnFind, &QPushButton::clicked, this, &TfrmGenericRecordSelect::btnFindClick);
}

TfrmGenericRecordSelect::~TfrmGenericRecordSelect() = default;

void TfrmGenericRecordSelect::SetDataSet(db::Query* AValue) {
    // Later searches start from this copy, so their conditions replace each other instead of
    // piling up.
    FOriginalSql = AValue ? AValue->SQL() : QStringList();
    TfrmQuerySelect::SetDataSet(AValue);
}

bool TfrmGenericRecordSelect::Execute() {
    return ExecuteModal();
}

void TfrmGenericRecordSelect::showEvent(QShowEvent* event) {
    TfrmQuerySelect::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfrmGenericRecordSelect::FormShow() {
    btnFind->setVisible(searchEnabled_);
    UpdateOK();
    if (!searchEnabled_) {
        grdRecords->setFocus();
        return;
    }
    // The grid starts empty; the number box comes before the form can be used.
    AppendCondition(QStringLiteral("AND 0 = 1"));
    DataSet()->Open();
    btnFindClick();
}

void TfrmGenericRecordSelect::AppendCondition(const QString& ACondition) {
    DataSet()->Close();
    // The line is added as plain text, so the caller's statement must end where an AND can follow,
    // inside its WHERE clause.
    DataSet()->SetSQL(FOriginalSql + QStringList{ACondition});
}

void TfrmGenericRecordSelect::btnFindClick() {
    DataSet()->Close();
    // If the number box is cancelled, the query stays closed and OK disabled.
    btnOK->setEnabled(false);
    QString number;
    bool globalSearch = false;
    if (!InputBoxReportNumberEx(number, globalSearch, QStringLiteral("Search for report"),
                                QStringLiteral("Offense or Arrest Number"), QStringLiteral("OFF"),
                                QString(), false))
        return;
    // The typed number is bound, so a quote in it finds nothing rather than failing.
    AppendCondition(QStringLiteral("AND (OffenseNo = :SearchNumber OR ArrestNo = :SearchNumber)"));
    DataSet()->ParamByName(QStringLiteral("SearchNumber")).SetValue(number);
    DataSet()->Open();
    UpdateOK();
}

void TfrmGenericRecordSelect::done(int r) {
    // An empty result has no current row, so Accepted is dropped here and the form stays open,
    // whichever control sent it.
    const bool onRow = DataSet() && DataSet()->Active() && DataSet()->RecNo() > 0;
    if (r == QDialog::Rejected || (r == QDialog::Accepted && onRow)) TfrmQuerySelect::done(r);
}

void TfrmGenericRecordSelect::closeEvent(QCloseEvent* event) {
    // Only Cancel, Esc and OK close the form; the window's own close does not.
    event->ignore();
}

void InstallGenericRecordSelect() {
    // The form is handed out in a unique_ptr, so it dies with that pointer even when AOwner lives
    // on.
    CreateGenericRecordSelect.Install(
        [](QWidget* AOwner) -> std::unique_ptr<IGenericRecordSelect> {
            return std::make_unique<TfrmGenericRecordSelect>(AOwner);
        });
}
