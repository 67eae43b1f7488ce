#pragma once

#include "foundation/utThemeSupport.h"

#include <QString>
#include <functional>

class QPushButton;
class QToolButton;
class TTvMSQuery;
namespace ui {
class DataSource;
class DBComboBox;
class DBEdit;
}  // namespace ui

// What the vessel and boating-charge editors share: one row of a report's
// section, view mode until "&Edit" (or at once for a new row), "E&xit" and
// Esc saving the row with its audit row and the report's stamp in one
// transaction, "&Cancel Changes" dropping the edit, Enter moving on, and the
// errors-and-warnings indicator.
class TfrmOFF_RowEditor : public TOrvThemeForm {
    Q_OBJECT

public:
    // ARows: the offense data module's dataset whose current row is edited;
    // ASource its data source; ATable the table its rows live in.
    TfrmOFF_RowEditor(QWidget* owner, TTvMSQuery& ARows, ui::DataSource& ASource,
                      const QString& ATable);
    ~TfrmOFF_RowEditor() override;

    // Appends and posts a row of the report of that key, then shows it as
    // new through AViewNew; a row not left with OK is removed again and the
    // list read again. True when the row was kept.
    static bool AddRow(TTvMSQuery& ARows, const QString& ATable, const QString& AReportKey,
                       const std::function<bool()>& AViewNew);

    // Shows the form modally over the current row, as new or not; true when
    // it was left with OK.
    bool ShowRow(bool AIsNew);

    virtual void EnterEditMode();
    void btnEditClick();
    void btnExitClick();
    void btnCancelClick();

    bool FIsNew = false;
    QWidget* PanelEDIT;
    QPushButton *btnEdit, *btnCancel, *btnExit;
    QToolButton* sbErrorsAndWarnings;

protected:
    // An upper-case edit of the row's column, limited to the column's width.
    ui::DBEdit* Edit(QWidget* AParent, const char* AName, const char* AField);
    // A pick-only code list filled from the mobile-forms lookup list.
    ui::DBComboBox* CodeList(QWidget* AParent, const char* AName, const char* AField,
                             const QString& ALookupName);
    // The control that takes the focus when editing begins.
    virtual QWidget* FirstEditControl() const = 0;
    // The form's own steps when it first shows, before a new row's edit.
    virtual void FormShow() {}
    bool Editing() const;

    void showEvent(QShowEvent* event) override;
    bool FormKeyDown(QKeyEvent* event) override;
    void done(int result) override;
    // Esc and the window's close leave as "E&xit" does.
    void reject() override { btnExitClick(); }

    TTvMSQuery& rows_;
    ui::DataSource& source_;
    QString table_;

private:
    bool shown_ = false;
};
