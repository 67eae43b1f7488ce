#pragma once

#include "foundation/utThemeSupport.h"
#include "offense/utReportEditorHooks.h"

#include <QList>
#include <QPointer>

class QPushButton;
class QTableWidget;
class QToolButton;

// The errors and warnings of the open report's last validation, errors
// first, and the decision that ends a finish or review run: with warnings
// only, ignore them and mark the report; otherwise return to the report.
// Modeless; one at a time, held by frmValidationRulesMsg.
class TfrmValidationRulesMsg : public TOrvThemeForm, public IEditRuleValidation {
    Q_OBJECT

public:
    explicit TfrmValidationRulesMsg(QWidget* owner = nullptr);
    ~TfrmValidationRulesMsg() override;

    // IEditRuleValidation.
    QWidget* Form() override { return this; }
    void SetOriginalPopupParent(QWidget* AEditor) override;
    void ResetPopupParent() override;
    void SetPopupParent(QWidget* AEditor) override;
    void DisplayErrorsAndWarnings(TValidationMessages AMessages, EnableCallback AEnableFormCallback,
                                  bool AExecuteEnableCallback,
                                  RecheckCallback ARecheckProcessCallback,
                                  ProcessCallback AExecuteProcessCallback,
                                  const QString& AUserName, bool AShowIgnoreOption) override;
    void LoadErrorsAndWarnings(TValidationMessages AMessages, bool AShowButtons) override;
    void ShowForm(bool AByPassValidation) override;
    void SetIgnoreWarningsCaption(const QString& ACaption) override;
    void AddControl(QWidget* AControl) override;
    void RemoveControl(QWidget* AControl) override;
    int ErrorCount() const override { return FErrorCount; }
    int WarningCount() const override { return FWarningCount; }
    QString ErrorsAndWarningsMessage() const override;

    // Handlers, by their component names.
    void sbClick();
    void btnRefreshClick();
    void btnIgnoreWarningsClick();
    void btnReturnToReportClick();

    QWidget *Panel1, *pnlButtons;
    QToolButton *sbErrors, *sbWarnings;
    QPushButton *btnRefresh, *btnReturnToReport, *btnIgnoreWarnings;
    QTableWidget* grdMessages;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override { close(); }
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void FillGrid();
    void SetCaptionsAndButtons(bool AShowButtons);
    // Re-enables the report editor and releases its flag; hides the buttons.
    void RunEnableStep();
    // The indicators' hint and glyph, and the indicators shown.
    void UpdateControls();
    // What closing does besides hiding, without the enable step.
    void AfterHide();
    void Reparent(QWidget* AParent);
    void PlaceOver(QWidget* AOwner);

    int FErrorCount = 0;
    int FWarningCount = 0;
    int FCurrentPositionLeft = 0;
    TValidationMessages FMessageList;
    bool showErrors_ = true, showWarnings_ = true;  // the grid's MessageSet
    QList<QPointer<QWidget>> FControlList;
    QString FUserName;
    EnableCallback FCallbackEnableForm;
    ProcessCallback FCallbackExecuteProcess;
    RecheckCallback recheck_;
    QPointer<QWidget> FOriginalPopupParent;
};
