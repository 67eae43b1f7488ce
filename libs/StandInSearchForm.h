#pragma once

#include "libs/StandInHost.h"

#include <QDialog>
#include <QStringList>
#include <functional>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace standin {

// One record found: its index number and what the grid shows of it.
struct Found {
    QString number;
    QStringList cells;
};

// A stand-in's search window: filter boxes and Search, a grid of what was
// found, and Select, New (when the caller offers it) and Cancel. Select and a
// double click answer the chosen record's number, New the number of the
// record it added; a failure is shown and the window stays.
// A search export's answer: each record's number and cells, as UTF-8 texts,
// handed to row one record at a time. The number of records.
using FoundRow = void (*)(void* context, const char* const* values, int count);
int SendFound(const std::vector<Found>& found, FoundRow row, void* context);
// The same for rows whose first column is the record's number and whose first
// columns are its cells, passed on as the host gives them.
int SendRows(const Rows& rows, int columns, FoundRow row, void* context);

class TSearchForm : public QDialog {
    Q_OBJECT

public:
    struct Filter {
        const char* objectName;
        QString caption;
    };
    using Search = std::function<std::vector<Found>(const QStringList& filters)>;
    using Add = std::function<QString()>;

    TSearchForm(QWidget* parent, const QString& caption, const std::vector<Filter>& filters,
                const char* gridName, const QStringList& columns, Search search, Add add = {});

    void SetFilters(const QStringList& texts);
    // Runs the search of the filters, as Search does.
    void btnSearchClick();
    // Shows found records; false after a failure, which it has shown.
    bool ShowFound(const std::function<std::vector<Found>()>& find);
    // The number answered; empty when the window was left otherwise.
    const QString& Chosen() const { return chosen_; }

private:
    void btnSelectClick();
    void btnNewClick();

    std::vector<QLineEdit*> filters_;
    QTableWidget* grid_;
    QPushButton* select_;
    Search search_;
    Add add_;
    QString chosen_;
};

}  // namespace standin
