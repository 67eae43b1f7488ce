#pragma once

#include "foundation/utThemeSupport.h"
#include "offense/utReportEditorHooks.h"

class QPushButton;
namespace ui {
class DataSource;
class DBGrid;
}  // namespace ui

// Shows the rows of the caller's query and lets the user pick one, after a
// search by offense or arrest number when search is on. Cancel and Esc
// always close; OK closes only on a row; any other close is refused.
class TfrmGenericRecordSelect : public TOrvThemeForm, public IGenericRecordSelect {
    Q_OBJECT

public:
    explicit TfrmGenericRecordSelect(QWidget* owner = nullptr);
    ~TfrmGenericRecordSelect() override;

    db::Query* DataSet() const { return dataSet_; }
    void SetDataSet(db::Query* AValue) override;
    void SetSelected(const QStringList& AValue) override;
    void SetTitleLines(int AValue) override;
    void SetFormCaption(const QString& AValue) override { setWindowTitle(AValue); }
    bool SearchEnabled() const { return searchEnabled_; }
    void SetSearchEnabled(bool AValue) override { searchEnabled_ = AValue; }
    bool Execute() override;

    void done(int r) override;

    ui::DBGrid* grdRecords;
    QPushButton* btnFind;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void btnFindClick();
    void grdRecordsDblClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    // Closes the query and gives it the caller's statement with one more
    // condition line.
    void AppendCondition(const QString& ACondition);

    db::Query* dataSet_ = nullptr;
    QStringList FOriginalSql;
    bool searchEnabled_ = false;
    ui::DataSource* dtsRecords;
};

// Fills CreateGenericRecordSelect with the picker.
void InstallGenericRecordSelect();
