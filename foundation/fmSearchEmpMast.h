#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/utThemeSupport.h"

#include "platform/ui/DataSource.h"

class TTvGridSorter;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
namespace db {
class Database;
}
namespace ui {
class DBGrid;
class IncrementalSearchEdit;
}  // namespace ui

enum class TTvSearchField { sfName, sfCallNo, sfPerNo, sfUnit };

// Picks an employee for a role from the employee master, with incremental
// search by name, call number, personnel number or unit, and removes the
// employee set unless the caller forbids it.
class TfrmSearchEmpMast : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmSearchEmpMast(QWidget* owner = nullptr);

    // sPerNo in: the employee set (may be empty). True when an employee was
    // chosen or the removal confirmed; then every output is written (empty
    // after a removal). cKey is a character already typed (or null) for the
    // edit of eSearchField.
    static bool LookUpEmployee(QString& sPerNo, const QString& sDescription,
                               db::Database* aConnection, QChar cKey, TTvSearchField eSearchField,
                               const QString& sRemovalPrevention);
    static bool LookUpEmployee(QString& sPerNo, QString& sName, const QString& sDescription,
                               db::Database* aConnection, QChar cKey, TTvSearchField eSearchField,
                               const QString& sRemovalPrevention);
    static bool LookUpEmployee(QString& sPerNo, QString& sName, QString& sCallNo,
                               const QString& sDescription, db::Database* aConnection, QChar cKey,
                               TTvSearchField eSearchField, const QString& sRemovalPrevention);
    static bool LookUpEmployee(QString& sPerNo, QString& sName, QString& sCallNo, QString& sUnit,
                               const QString& sDescription, db::Database* aConnection, QChar cKey,
                               TTvSearchField eSearchField, const QString& sRemovalPrevention);
    static bool LookUpEmployee(QString& sPerNo, QString& sName, QString& sCallNo, QString& sUnit,
                               QString& sAgency, const QString& sDescription,
                               db::Database* aConnection, QChar cKey, TTvSearchField eSearchField,
                               const QString& sRemovalPrevention);

    QGroupBox* gbSearch;
    ui::IncrementalSearchEdit* edName;
    ui::IncrementalSearchEdit* edCallNo;
    ui::IncrementalSearchEdit* edPerNo;
    ui::IncrementalSearchEdit* edUnit;
    ui::DBGrid* grdEmpMast;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnRemovePerson;
    QCheckBox* ckDisableFormatting;
    TTvMSQuery qryEmpMast;
    ui::DataSource dsEmpMast;

    // The current sort field (Name, CallNo, PerNo, Unit).
    QString SortField() const;
    void SortBy(const QString& field);

    void accept() override;

protected:
    bool FormKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The variable parameters an overload has; null for those it has not.
    struct Outputs {
        QString* perNo;
        QString* name = nullptr;
        QString* callNo = nullptr;
        QString* unit = nullptr;
        QString* agency = nullptr;
    };
    static bool LookUp(const Outputs& out, const QString& sDescription, db::Database* aConnection,
                       QChar cKey, TTvSearchField eSearchField, const QString& sRemovalPrevention);
    void FormShow();
    void FitColumns();
    void PrepareSearchEdit(ui::IncrementalSearchEdit* edit);
    void TypeInto(ui::IncrementalSearchEdit* edit, const QString& text);
    ui::IncrementalSearchEdit* EditOf(const QString& field) const;
    void ClearSearchEdits(const ui::IncrementalSearchEdit* except = nullptr);
    void btnRemovePersonClick();
    bool CheckRemoval();

    QChar Key;
    TTvSearchField SearchField = TTvSearchField::sfName;
    QString fDescription;
    QString fRemovalPrevention;
    bool fDeletePerson = false;
    QString PersonPerNo, PersonName, PersonCallNo, PersonUnit, PersonAgency;
    TTvGridSorter* sorter_ = nullptr;
    bool shown_ = false;
};
