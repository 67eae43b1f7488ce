#pragma once

#include "foundation/utThemeSupport.h"
#include "supplements/utBoatViolationRecord.h"
#include "supplements/utViolationTreeModel.h"

#include <memory>

class QLineEdit;
class QModelIndex;
class QPushButton;
class QTreeView;
namespace db {
class DataSet;
class Query;
}  // namespace db
namespace ui {
class DataSource;
class DBGrid;
class PageControl;
}  // namespace ui

// Picks a boating or resource violation of the catalogue, or one of its
// administrative codes: the violations with their codes as a second level,
// or all codes on a page of their own. "Select" carries the outcome in its
// Tag property: 0 nothing, 1 a violation (or a code of the codes page), 2 a
// code of the violations' second level.
class TfrmCfgBoatingViolations : public TOrvThemeForm {
    Q_OBJECT

public:
    explicit TfrmCfgBoatingViolations(QWidget* owner = nullptr);
    ~TfrmCfgBoatingViolations() override;

    // True when a violation was chosen and the record filled from it.
    static bool _ExecuteLookUp(QWidget* AOwner, TBoatViolationRecord& ARecord);

    void btnSelectClick();
    void btnFindDescriptionClick();
    void btnFindNextClick();
    void btnFindPriorClick();
    void btnFindCodeDescriptionClick();
    void btnFindCodeNextClick();
    void btnFindCodePriorClick();
    void tvViolationsDblClick(const QModelIndex& AIndex);
    void grdCodesDblClick();

    // Fills the record from the selection of the active page.
    void FillRecord(TBoatViolationRecord& ARecord);

    std::unique_ptr<db::Query> qryCfgBoatingViolations, qryCfgBoatingViolationsCodes, qryCodes;
    std::unique_ptr<ui::DataSource> dtsCodes;
    ui::PageControl* pcLookup;
    QWidget *tsViolations, *tsCodes;
    QLineEdit *edtFind, *edtFindCode;
    QPushButton *btnFindDescription, *btnFindNext, *btnFindPrior, *btnFindCodeDescription,
        *btnFindCodeNext, *btnFindCodePrior;
    QTreeView* tvViolations;
    ui::DBGrid* grdCodes;
    QWidget* pnlButtonsLookup;
    QPushButton *btnSelect, *btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    // The codes query over that violation's codes.
    void ReadCodes(const QString& AViolationKey);
    // That violation's codes as the tree shows them.
    std::vector<ViolationTreeModel::CodeRow> CodeRows(const QString& AViolationKey);
    // The tree follows the violations' current row, and the row the tree.
    void ShowCurrentViolation();
    void TreeRowChanged(const QModelIndex& AIndex);
    // The prefix find over the first column of the list's order.
    void FindPrefix(db::Query& AList, const QString& AText);
    void MoveInList(db::Query& AList, int ADistance);
    // The description find from row AStart on (a step of 1 or -1).
    void FindDescription(db::Query& AList, const QString& AField, const QString& AText, int AStart,
                         int AStep, const QString& AListName);
    void LoadViolationFields(db::DataSet& AViolation, TBoatViolationRecord& ARecord);

    ViolationTreeModel* model_;
    bool following_ = false;
};

// The open lookup while it is shown, else null.
extern TfrmCfgBoatingViolations* frmCfgBoatingViolations;
