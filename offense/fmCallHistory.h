#pragma once

#include "foundation/utThemeSupport.h"

class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class TtvCadIncident;
namespace db {
class Database;
class Field;
}  // namespace db
namespace ui {
struct CellColors;
class DataSource;
class DBGrid;
}  // namespace ui

enum TReportType { rtOffense, rtArrest };

// The dispatch calls that carry an offense number no report has yet; the
// user finds one and links it to the report being made.
class TfrmCallHistory : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmCallHistory(QWidget* owner = nullptr);
    ~TfrmCallHistory() override;

    db::Database* CADDatabase = nullptr;
    TReportType fReportType = rtOffense;
    TtvCadIncident* FCadIncident = nullptr;
    bool xbAssignCallHistToOffense = false;

    ui::DBGrid* dbgCallHist;
    QLabel* lblSortOrder;
    QPushButton* btnCancel;
    QPushButton* btnFind;
    QPushButton* btnSort;
    QPushButton* btnLinkToReport;
    QToolButton* btnLast7Days;
    QAction* actFind;
    QAction* actSort;
    QAction* actClose;
    QAction* actLast7Days;

    // Copies the call into the record; false, leaving it alone, when there is no such call.
    bool CreateOffenseFromCall(const QString& AIncidentNo, const QString& AOffenseNo,
                               TtvCadIncident& ACadIncident);

    void FormShow();
    void actLast7DaysExecute();
    void actSortExecute();
    void actFindExecute();
    void btnLinkToReportClick();
    // The columns the list is sorted on stand apart, except in the current row.
    void dbgCallHistCalcCellColors(const db::Field& field, bool highlight, ui::CellColors& colors);
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The index of the list's order among the four; -1 for another order.
    int CurrentSort() const;
    void ShowColumnFirst(int column);

    ui::DataSource* dtsCallHist;
};

// Shows the calls; true when one was linked (the record is then filled).
bool ShowCallHistory(TtvCadIncident& ACadIncident, db::Database& ADatabase, TReportType AReportType,
                     const QString& AStartOffenseNo = QString());
