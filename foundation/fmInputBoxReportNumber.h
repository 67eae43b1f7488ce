#pragma once

#include "foundation/utThemeSupport.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// Asks for one report number, pre-filled with the agency, the year and the
// report letters. It refuses nothing: whether the number will do is the
// caller's question.
class TfrmInputBoxReportNumber : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmInputBoxReportNumber(QWidget* owner = nullptr);

    QLabel* lblMsg;
    QLabel* Label2;
    QLineEdit* edtRepNo;
    QPushButton* btnOk;
    QLabel* lblAddInfo;
    QCheckBox* ckGlobalSearch;
    QFrame* Bevel1;

protected:
    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void edtRepNoEnter();
    void btnOkEnter();
    void btnOkClick();
};

// The number typed (normalised unless it holds "%", a search pattern) and
// the check box with true on OK; an empty number and false otherwise.
bool InputBoxReportNumberEx(QString& ReportNumber, bool& GlobalSearch, const QString& Caption,
                            const QString& Message, const QString& Suffix, const QString& ExtraLine,
                            bool ShowGlobalSearch);
// The caller tests the number for emptiness.
void InputBoxReportNumber(QString& ReportNumber, const QString& Caption, const QString& Message,
                          const QString& Suffix, const QString& ExtraLine);
