/*
 * Hands search results to a callback as UTF-8 texts, and runs a dialog in which a user searches,
 * picks a record or adds one. The dialog knows nothing of the data: the search and add functions
 * given to the constructor supply it. A search goes from the filter boxes through search_ into the
 * grid, whose items carry their record's number; Select copies that number to chosen_ and accepts.
 * A HostError from either function is shown, and the dialog stays open.
 */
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

// Calls row once for each record, with the number as the first value and the cells after it. The
// pointers are good only during that call, because the next record reuses the buffer.
int SendFound(const std::vector<Found>& found, FoundRow row, void* context) {
    // Each record's texts one after the other in one buffer.
    QByteArray texts;
    // Offsets are collected first because appending may move the buffer; pointers are made once it
    // is complete. For the number "17" and the cells "SMITH" and "JO" the starts are 0, 3 and 9,
    // each text being followed by its zero byte.
    std::vector<qsizetype> starts;
    std::vector<const char*> values;
    for (const Found& record : found) {
        texts.clear();
        starts.clear();
        const auto add = [&](const QString& text) {
            starts.push_back(texts.size());
            texts += text.toUtf8();
            texts += '\0';
        };
        add(record.number);
        for (const QString& cell : record.cells)
            add(cell);
        values.clear();
        for (const qsizetype start : starts)
            values.push_back(texts.constData() + start);
        row(context, values.data(), static_cast<int>(values.size()));
    }
    return static_cast<int>(found.size());
}

int SendRows(const Rows& rows, int columns, FoundRow row, void* context) {
    // The host's texts are handed on as they are: a search export answers
    // many rows, and none is decoded, encoded or copied again.
    std::vector<const char*> values(static_cast<std::size_t>(columns) + 1);
    const int count = rows.Count();
    for (int record = 0; record < count; ++record) {
        rows.Utf8Row(record, columns, values.data() + 1);
        // The first column serves twice, as the record's number and as its first cell, so columns
        // must be at least 1 and row receives columns + 1 values.
        values[0] = values[1];
        // A null column becomes an empty text, so the callback gets no null pointers.
        for (const char*& value : values)
            if (!value) value = "";
        row(context, values.data(), static_cast<int>(values.size()));
    }
    return count;
}

TSearchForm::TSearchForm(QWidget* parent, const QString& caption,
                         const std::vector<Filter>& filters, const char* gridName,
                         const QStringList& columns, Search search, Add add)
    : QDialog(parent),
      grid_(new QTableWidget(0, static_cast<int>(columns.size()), this)),
      select_(new QPushButton(QStringLiteral("&Select"), this)),
      search_(std::move(search)),
      add_(std::move(add)) {
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    for (const Filter& filter : filters) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(filter.objectName));
        form->addRow(filter.caption, edit);
        filters_.push_back(edit);
    }
    auto* find = new QPushButton(QStringLiteral("Sea&rch"), this);
    find->setObjectName(QStringLiteral("btnSearch"));
    // Enter in a filter box runs the search.
    find->setDefault(true);

    grid_->setObjectName(QLatin1String(gridName));
    grid_->setHorizontalHeaderLabels(columns);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();

    select_->setObjectName(QStringLiteral("btnSelect"));
    // Stays off until a row is there to choose, so the dialog cannot be accepted through it
    // without a number.
    select_->setEnabled(false);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(select_, QDialogButtonBox::AcceptRole);
    // Tests the member, since the parameter has been moved from. Without an add function there is
    // no New button, so btnNewClick is not reached with an empty add_.
    if (add_) {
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
    layout->addWidget(grid_, 1);
    layout->addWidget(buttons);
    resize(760, 420);

    connect(find, &QPushButton::clicked, this, &TSearchForm::btnSearchClick);
    // The button box's own accepted signal is left unconnected: btnSelectClick has to store the
    // number before it accepts.
    connect(select_, &QPushButton::clicked, this, &TSearchForm::btnSelectClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(grid_, &QTableWidget::itemSelectionChanged, this,
            [this] { select_->setEnabled(grid_->currentRow() >= 0); });
    connect(grid_, &QTableWidget::cellDoubleClicked, this, &TSearchForm::btnSelectClick);
    // What the user types first goes into the first field, not the grid
    // made before it.
    if (!filters_.empty()) filters_.front()->setFocus();
}

// Texts beyond the last field are ignored, and fields without a text keep what they hold. No
// search is started.
void TSearchForm::SetFilters(const QStringList& texts) {
    for (qsizetype i = 0; i < texts.size() && i < static_cast<qsizetype>(filters_.size()); ++i)
        filters_[static_cast<size_t>(i)]->setText(texts[i]);
}

void TSearchForm::btnSearchClick() {
    QStringList texts;
    for (const QLineEdit* edit : filters_)
        texts << edit->text();
    // texts may be captured by reference because ShowFound calls the function before it returns.
    ShowFound([&] { return search_(texts); });
}

bool TSearchForm::ShowFound(const std::function<std::vector<Found>()>& find) {
    std::vector<Found> found;
    try {
        // Runs before the grid is touched, so a failed search leaves the previous rows on view.
        found = find();
    } catch (const HostError& e) {
        ShowError(e.Message());
        return false;
    }
    grid_->clearContents();
    grid_->setRowCount(static_cast<int>(found.size()));
    for (int row = 0; row < grid_->rowCount(); ++row) {
        const Found& record = found[static_cast<size_t>(row)];
        for (int column = 0; column < grid_->columnCount(); ++column) {
            // value() gives an empty text for a record with fewer cells than the grid has columns;
            // cells beyond the last column are not shown.
            auto* item = new QTableWidgetItem(record.cells.value(column));
            // btnSelectClick reads the number back from the item in column 0, so the answer does
            // not depend on what the cells show.
            item->setData(Qt::UserRole, record.number);
            grid_->setItem(row, column, item);
        }
    }
    // With the first row selected, Select can be pressed straight after a search.
    if (!found.empty()) grid_->selectRow(0);
    select_->setEnabled(!found.empty());
    return true;
}

void TSearchForm::btnSelectClick() {
    // With no current row, item() gives null and the click does nothing.
    const QTableWidgetItem* item = grid_->item(grid_->currentRow(), 0);
    if (!item) return;
    chosen_ = item->data(Qt::UserRole).toString();
    accept();
}

void TSearchForm::btnNewClick() {
    try {
        // When add_ raises, chosen_ keeps its former value and the window stays open for another
        // try.
        chosen_ = add_();
    } catch (const HostError& e) {
        ShowError(e.Message());
        return;
    }
    accept();
}

}  // namespace standin
