#pragma once

#include "foundation/utThemeSupport.h"

namespace db {
class DataSet;
}
class QPushButton;
class QTableWidget;
class QWidget;

// The icons of a link viewer with their descriptions, shown beside it
// without blocking. It reads the icon rows each time it is shown.
class TfrmIconLegend : public TOrvThemeForm {
    Q_OBJECT

public:
    TfrmIconLegend(QWidget* owner, db::DataSet* ADataSet);

    static constexpr int RowHeight = 32;
    static constexpr int IconColumnWidth = 38;
    static constexpr int Margin = 21;

    QTableWidget* grdIcons;
    QWidget* pnlButtons;
    QPushButton* btnClose;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Copies the icon rows, opening the dataset for it when closed.
    void LoadIcons();
    void FitSize();

    db::DataSet* FDataSet;
};
