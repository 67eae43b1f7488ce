#include "supplements/fmGenericRecordSelect.h"

#include "foundation/fmInputBoxReportNumber.h"
#include "platform/db/datasets/Query.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Modal.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

TfrmGenericRecordSelect::TfrmGenericRecordSelect(QWidget* owner) : TOrvThemeForm(owner) {
    setObjectName(QStringLiteral("frmGenericRecordSelect"));
    setWindowTitle(QStringLiteral("Select..."));
    setMinimumSize(480, 300);
    dtsRecords = new ui::DataSource(this);
    grdRecords = new ui::DBGrid(this);
    grdRecords->setObjectName(QStringLiteral("grdRecords"));
    grdRecords->SetDataSource(dtsRecords);
    grdRecords->SetReadOnly(true);
    grdRecords->SetRowSelect(true);
    const auto button = [this](const char* name, const QString& caption) {
        auto* result = new QPushButton(caption, this);
        result->setObjectName(QLatin1String(name));
        return result;
    };
    btnFind = button("btnFind", QStringLiteral("&Find"));
    btnOK = button("btnOK", QStringLiteral("OK"));
    btnOK->setDefault(true);
    btnCancel = button("btnCancel", QStringLiteral("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnFind);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdRecords, 1);
    layout->addLayout(buttons);

    connect(btnFind, &QPushButton::clicked, this, &TfrmGenericRecordSelect::btnFindClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grdRecords, &QAbstractItemView::doubleClicked, this,
            &TfrmGenericRecordSelect::grdRecordsDblClick);
}

TfrmGenericRecordSelect::~TfrmGenericRecordSelect() = default;

void TfrmGenericRecordSelect::SetDataSet(db::Query* AValue) {
    dataSet_ = AValue;
    FOriginalSql = AValue ? AValue->SQL() : QStringList();
    dtsRecords->SetDataSet(AValue);
}

void TfrmGenericRecordSelect::SetSelected(const QStringList& AValue) {
    // The grid is read-only as a whole, so each line's read-only flag adds nothing.
    std::vector<ui::GridColumn> columns;
    for (const QString& line : AValue) {
        const QStringList parts = line.split(u'\t');
        columns.emplace_back(parts.value(0), parts.value(2), parts.value(1).toInt(), true,
                             parts.value(4));
    }
    grdRecords->SetColumns(std::move(columns));
}

void TfrmGenericRecordSelect::SetTitleLines(int AValue) {
    QHeaderView* header = grdRecords->horizontalHeader();
    // A title longer than its column wraps onto the further lines.
    header->setDefaultAlignment(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    header->setMinimumHeight(AValue * header->fontMetrics().lineSpacing() + 6);
}

bool TfrmGenericRecordSelect::Execute() {
    return ui::ShowModal(*this) == QDialog::Accepted;
}

void TfrmGenericRecordSelect::showEvent(QShowEvent* event) {
    TOrvThemeForm::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TfrmGenericRecordSelect::FormShow() {
    btnFind->setVisible(searchEnabled_);
    btnOK->setEnabled(dataSet_ && dataSet_->Active() && !dataSet_->IsEmpty());
    if (!searchEnabled_) {
        grdRecords->setFocus();
        return;
    }
    // The grid starts empty; the number box comes before the form can be used.
    AppendCondition(QStringLiteral("AND 0 = 1"));
    dataSet_->Open();
    btnFindClick();
}

void TfrmGenericRecordSelect::AppendCondition(const QString& ACondition) {
    dataSet_->Close();
    dataSet_->SetSQL(FOriginalSql + QStringList{ACondition});
}

void TfrmGenericRecordSelect::btnFindClick() {
    dataSet_->Close();
    btnOK->setEnabled(false);
    QString number;
    bool globalSearch = false;
    if (!InputBoxReportNumberEx(number, globalSearch, QStringLiteral("Search for report"),
                                QStringLiteral("Offense or Arrest Number"), QStringLiteral("OFF"),
                                QString(), false))
        return;
    // The typed number is bound, so a quote in it finds nothing rather than failing.
    AppendCondition(QStringLiteral("AND (OffenseNo = :SearchNumber OR ArrestNo = :SearchNumber)"));
    dataSet_->ParamByName(QStringLiteral("SearchNumber")).SetValue(number);
    dataSet_->Open();
    btnOK->setEnabled(!dataSet_->IsEmpty());
}

void TfrmGenericRecordSelect::grdRecordsDblClick() {
    if (btnOK->isEnabled()) btnOK->click();
}

void TfrmGenericRecordSelect::done(int r) {
    const bool onRow = dataSet_ && dataSet_->Active() && dataSet_->RecNo() > 0;
    if (r == QDialog::Rejected || (r == QDialog::Accepted && onRow)) TOrvThemeForm::done(r);
}

void TfrmGenericRecordSelect::closeEvent(QCloseEvent* event) {
    // Only Cancel, Esc and OK close the form; the window's own close does not.
    event->ignore();
}

void InstallGenericRecordSelect() {
    CreateGenericRecordSelect.Install(
        [](QWidget* AOwner) -> std::unique_ptr<IGenericRecordSelect> {
            return std::make_unique<TfrmGenericRecordSelect>(AOwner);
        });
}
