#include "libs/StandInSearchForm.h"

#include "libs/StandInHost.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace standin {

TSearchForm::TSearchForm(QWidget* parent, const QString& caption,
                         const std::vector<Filter>& filters, const char* gridName,
                         const QStringList& columns, Search search, Add add)
    : QDialog(parent),
      FGrid(new QTableWidget(0, static_cast<int>(columns.size()), this)),
      FSelect(new QPushButton(QStringLiteral("&Select"), this)),
      FSearch(std::move(search)),
      FAdd(std::move(add)) {
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    for (const Filter& filter : filters) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(filter.objectName));
        form->addRow(filter.caption, edit);
        FFilters.push_back(edit);
    }
    auto* find = new QPushButton(QStringLiteral("Sea&rch"), this);
    find->setObjectName(QStringLiteral("btnSearch"));
    find->setDefault(true);

    FGrid->setObjectName(QLatin1String(gridName));
    FGrid->setHorizontalHeaderLabels(columns);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->verticalHeader()->hide();

    FSelect->setObjectName(QStringLiteral("btnSelect"));
    FSelect->setEnabled(false);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(FSelect, QDialogButtonBox::AcceptRole);
    if (FAdd) {
        auto* add = new QPushButton(QStringLiteral("&New"), this);
        add->setObjectName(QStringLiteral("btnNew"));
        buttons->addButton(add, QDialogButtonBox::ActionRole);
        connect(add, &QPushButton::clicked, this, &TSearchForm::btnNewClick);
    }
    QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("btnCancel"));

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addWidget(find, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FGrid, 1);
    layout->addWidget(buttons);
    resize(760, 420);

    connect(find, &QPushButton::clicked, this, &TSearchForm::btnSearchClick);
    connect(FSelect, &QPushButton::clicked, this, &TSearchForm::btnSelectClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FGrid, &QTableWidget::itemSelectionChanged, this,
            [this] { FSelect->setEnabled(FGrid->currentRow() >= 0); });
    connect(FGrid, &QTableWidget::cellDoubleClicked, this, &TSearchForm::btnSelectClick);
}

void TSearchForm::SetFilters(const QStringList& texts) {
    for (qsizetype i = 0; i < texts.size() && i < static_cast<qsizetype>(FFilters.size()); ++i)
        FFilters[static_cast<size_t>(i)]->setText(texts[i]);
}

void TSearchForm::btnSearchClick() {
    QStringList texts;
    for (const QLineEdit* edit : FFilters)
        texts << edit->text();
    ShowFound([&] { return FSearch(texts); });
}

bool TSearchForm::ShowFound(const std::function<std::vector<Found>()>& find) {
    std::vector<Found> found;
    try {
        found = find();
    } catch (const HostError& e) {
        ShowError(e.Message());
        return false;
    }
    FGrid->clearContents();
    FGrid->setRowCount(static_cast<int>(found.size()));
    for (int row = 0; row < FGrid->rowCount(); ++row) {
        const Found& record = found[static_cast<size_t>(row)];
        for (int column = 0; column < FGrid->columnCount(); ++column) {
            auto* item = new QTableWidgetItem(record.cells.value(column));
            item->setData(Qt::UserRole, record.number);
            FGrid->setItem(row, column, item);
        }
    }
    if (!found.empty()) FGrid->selectRow(0);
    FSelect->setEnabled(!found.empty());
    return true;
}

void TSearchForm::btnSelectClick() {
    const QTableWidgetItem* item = FGrid->item(FGrid->currentRow(), 0);
    if (!item) return;
    FChosen = item->data(Qt::UserRole).toString();
    accept();
}

void TSearchForm::btnNewClick() {
    try {
        FChosen = FAdd();
    } catch (const HostError& e) {
        ShowError(e.Message());
        return;
    }
    accept();
}

}  // namespace standin
