#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/utThemeSupport.h"
#include "outside/utCICEntryData.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TTvSQLDatabase;
namespace ui {
class DataSource;
class DBDateTimeEdit;
class DBEdit;
class DBLookupCombo;
class DBMemo;
class DBText;
}  // namespace ui

// "CIC Entry Details": one history row, editable by hand where the user has
// full access and the row was not made electronically, with the raw request
// and reply behind a hidden page.
class TfrmCICInfo : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmCICInfo(QWidget* owner = nullptr);
    ~TfrmCICInfo() override;

    // Shows the row modally; true when it was closed with Close.
    static bool Create_ViewCICEntry(const QString& AUniqueKey, TCICReportType AReportType,
                                    const QString& AAccessLevel, TTvSQLDatabase& AConnection,
                                    const TCICEntryEvent& AAfterEdit);

    // Indented four blanks a level; a text that is not XML as it is.
    static QString IndentXml(const QString& AText);

    QString FUniqueKey;
    TCICReportType FReportType = crNone;
    QString FAccessLevel;
    TTvSQLDatabase* FConnection = nullptr;
    TCICEntryEvent FAfterEdit;

    TTvMSQuery qryCICEntry;
    db::Query qryChoices;
    ui::DataSource* dtsCICEntry;
    ui::DataSource* dtsChoices;
    QTabWidget* pgcCICInfo;
    QWidget* tsDetails;
    QWidget* tsMessages;
    ui::DBText *txtReportNumber, *txtCICDate, *txtUserName, *txtDescription, *txtMethod,
        *txtItemType;
    QLabel *lblCICAction, *lblItemType;
    ui::DBDateTimeEdit *dtpCICDate, *dtpCICTime;
    ui::DBLookupCombo* dlcCICAction;
    ui::DBEdit *edtNICNumber, *edtStateTrackingNumber, *edtComments;
    ui::DBMemo* memResponseMessage = nullptr;
    QPlainTextEdit *memRequestMessageXML, *memResponseMessageXML;
    QPushButton *btnClose, *btnCancel;

    void FormShow();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool IsElectronic() const;
    void Arrange();
};
