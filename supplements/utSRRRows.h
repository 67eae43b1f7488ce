#pragma once

#include <QString>

class QAction;
class QPushButton;
class QWidget;
namespace db {
class DataSet;
}

// Small steps the subject-resistance editor's pages share.
namespace srr {

bool HasRow(const db::DataSet& ADataSet);
QString Key(const db::DataSet& ADataSet);
// A key as the log notes quote it: 'key'.
QString Quoted(const QString& AKey);
// Puts the row into edit unless it is being edited or inserted.
void EditRow(db::DataSet& ADataSet);
// A new row of the open report with a new key and the report's two offense
// keys; returns the key.
QString AppendReportRow(db::DataSet& ADataSet);
// Yes to a confirmation.
bool Confirmed(const QString& AQuestion);
// A button that runs the action and follows its text and whether it is enabled.
QPushButton* ActionButton(QWidget* AParent, const char* AName, QAction* AAction);

}  // namespace srr
