#pragma once

#include "offense/utReportEditorHooks.h"
#include "supplements/fmQuerySelect.h"

// Shows the rows of the caller's query and lets the user pick one, after a
// search by offense or arrest number when search is on. Cancel and Esc
// always close; OK closes only on a row; any other close is refused.
class TfrmGenericRecordSelect : public TfrmQuerySelect, public IGenericRecordSelect {
    Q_OBJECT

public:
    explicit TfrmGenericRecordSelect(QWidget* owner = nullptr);
    ~TfrmGenericRecordSelect() override;

    void SetDataSet(db::Query* AValue) override;
    void SetSelected(const QStringList& AValue) override { TfrmQuerySelect::SetSelected(AValue); }
    void SetTitleLines(int AValue) override { TfrmQuerySelect::SetTitleLines(AValue); }
    void SetFormCaption(const QString& AValue) override { setWindowTitle(AValue); }
    bool SearchEnabled() const { return searchEnabled_; }
    void SetSearchEnabled(bool AValue) override { searchEnabled_ = AValue; }
    bool Execute() override;

    void done(int r) override;

    QPushButton* btnFind;

    void btnFindClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    // Closes the query and gives it the caller's statement with one more
    // condition line.
    void AppendCondition(const QString& ACondition);

    QStringList FOriginalSql;
    bool searchEnabled_ = false;
};

// Fills CreateGenericRecordSelect with the picker.
void InstallGenericRecordSelect();
