#pragma once

#include "foundation/utThemeSupport.h"

#include <QString>
#include <array>
#include <vector>

class QAction;
class QPushButton;
namespace ui {
class DBEdit;
class DBGrid;
class DBMemo;
}  // namespace ui

// ---------------------------------------------------------------------------
// The generated texts, over plain rows so that they are tested as text.

struct TOutlinePerson {
    QString code, first, middle, last, title;
};

struct TOutlineVehicle {
    QString code1, make, model, bodyStyle, doors, tag, state, vin;
    // IS_EXCEL, IS_GOOD, IS_FAIR, IS_POOR, IS_VANDAL, IS_WRECK, IS_STRIP, IS_BURN.
    std::array<bool, 8> conditions{};
};

struct TOutlineCharge {
    QString fsn, counts, fcicCodeV, fsDesc, goc, acl, acd, aon;
};

struct TOutlineProperty {
    QString code, article, ncicCode;
};

struct TCaseOutlineData {
    QString houseNumber, street, city, state, zip;
    std::vector<TOutlinePerson> persons;
    std::vector<TOutlineVehicle> vehicles;
    std::vector<TOutlineCharge> charges;
    std::vector<TOutlineProperty> properties;
    // WEAPON_01 to WEAPON_04.
    std::array<bool, 4> weapons{};
};

// The template cut at its fixed positions with the report's sections between.
QString CaseOutline(const QString& ATemplate, const TCaseOutlineData& AData);

struct TSupplementalHeaderData {
    QString offRepNo, offRepName, offRepUnit, supName, supDate, date, time, userName;
};

QString SupplementalHeader(const TSupplementalHeaderData& AData);

// ---------------------------------------------------------------------------
// The dialogs over the offense data module's tblOFF_NARI.

// The record of one insert text, bound to the list's current row.
class TfrmOffCustomInsertStringRecord : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOffCustomInsertStringRecord(QWidget* owner = nullptr);

    ui::DBEdit* edtDescription;
    ui::DBMemo* memInsertText;
    QPushButton* btnSaveClose;

protected:
    void showEvent(QShowEvent* event) override;
};

class TfrmOffCustomInsertStrings : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmOffCustomInsertStrings(QWidget* owner = nullptr);

    // The text to insert; empty when nothing is to be inserted.
    QString xsResult;

    void actInsertTextExecute();
    void actFindRecordExecute();
    void actEditRecordExecute();
    void actAddRecordExecute();
    void actDeleteRecordExecute();
    void actCloseCancelExecute();

    // The outline and the header of the open report, from the data
    // module's datasets, which are left on the rows they were on.
    QString BuildCaseOutline(const QString& ATemplate);
    QString BuildSupplementalHeader();

    ui::DBGrid* grdInsertStrings;
    QPushButton *btnInsertText, *btnFindRecord, *btnEditRecord, *btnAddRecord, *btnDeleteRecord,
        *btnCloseCancel;
    QAction *actInsertText, *actFindRecord, *actEditRecord, *actAddRecord, *actDeleteRecord,
        *actCloseCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool IsProtectedRow() const;
    void EditCurrentRecord();
};

// Shows the list; answers the text to insert, empty when none.
QString InsertTextDialog();
