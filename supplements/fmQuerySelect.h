#pragma once

#include "foundation/utThemeSupport.h"

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
namespace db {
class Query;
}
namespace ui {
class DataSource;
class DBGrid;
}  // namespace ui

// A picker of one row of a caller's query: a read-only row-select grid with
// the caller's columns, "OK" and "Cancel"; a double-click presses "OK" when
// it is enabled. The query stays the caller's; the chosen row is its current row.
class TfrmQuerySelect : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmQuerySelect(QWidget* owner = nullptr);
    ~TfrmQuerySelect() override;

    db::Query* DataSet() const { return dataSet_; }
    void SetDataSet(db::Query* AValue);
    // One column a line: field, tab, width, tab, title, then optionally tab,
    // flags and tab, a group title shown above adjacent columns.
    void SetSelected(const QStringList& AValue);
    // Header lines; a title longer than its column wraps onto the further lines.
    void SetTitleLines(int AValue);
    // Shows the picker; true when it was left with "OK".
    bool ExecuteModal();

    ui::DBGrid* grdRecords;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void grdRecordsDblClick();

protected:
    // "OK" is enabled when the query is open and has rows.
    void UpdateOK();
    QVBoxLayout* FormLayout() const { return formLayout_; }
    QHBoxLayout* ButtonLayout() const { return buttonLayout_; }

private:
    db::Query* dataSet_ = nullptr;
    ui::DataSource* dtsRecords;
    QVBoxLayout* formLayout_;
    QHBoxLayout* buttonLayout_;
};

class QLabel;

// The picker with the offense report's number above the grid ("Offense No: ").
class TfrmOffenseRecordSelect : public TfrmQuerySelect {
    Q_OBJECT

public:
    explicit TfrmOffenseRecordSelect(QWidget* owner = nullptr);

    void SetOffenseNo(const QString& AValue);

    QLabel* lblOffenseNo;
};
