#pragma once

#include "foundation/utFilter.h"
#include "platform/core/Hook.h"

#include <QFrame>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

using TTvSaveSearchEvent =
    std::function<void(const QString& ASearchState, const QString& ASearchSummary)>;

// The base of the search screens: pages of criteria, an Advanced page with the
// summary of all criteria, and the Search, Save Search and Clear buttons. A
// derived frame adds its pages with AddSearchPage and creates the criteria.
//
// A page has two indexes: its index among all pages (the search string's
// first digit) and its tab's index among the visible tabs (the criteria's
// GroupIndex).
class TfraRMSSearch : public QFrame {
    Q_OBJECT

public:
    explicit TfraRMSSearch(QWidget* AOwner = nullptr);
    ~TfraRMSSearch() override;

    // Normalises a report number typed into an edit; the start-up fills it.
    static core::Hook<void(QLineEdit&)> NormalizeReportNumberEdit;

    TFilterList& FilterList() { return FFilterList; }
    db::Query* DataSet() const { return FFilterList.DataSet(); }
    void SetDataSet(db::Query* value) { FFilterList.SetDataSet(value); }
    void SetOnSaveSearch(TTvSaveSearchEvent value) { FOnSaveSearch = std::move(value); }
    void SetOnSearchComplete(std::function<void(TfraRMSSearch&)> value) {
        FOnSearchComplete = std::move(value);
    }
    bool AdvancedSearchEnabled() const { return FAdvancedSearchEnabled; }
    virtual void SetAdvancedSearchEnabled(bool value);
    // Page digit, "1"/"0" for advanced search, the list state; builds the summary text.
    QString SearchString();
    // Restores and runs a search. A text that cannot be read puts the
    // previous criteria back, shows why and runs nothing.
    void SetSearchString(const QString& value);
    const QString& SearchSummary() const { return sSearchSummary; }

    virtual void ExecuteSearch();
    virtual void CreateFilters(TFilterList& AFilterList) = 0;
    virtual void BeforeSearch() {}
    virtual void DoSearchComplete();
    virtual void InitializeDataset(db::Query* aDataSet) = 0;
    virtual void ClearSearchResults();

    void ClearAll();
    void FocusFirstSearchField();
    void UpdateResultCountDisplay(bool ShowWarning);
    void UpdateSummary();
    // The page goes before the Advanced page, which stays last.
    void AddSearchPage(QWidget* page, const QString& caption);
    // The page's tab among the visible tabs; -1 when its tab is hidden.
    int TabIndex(const QWidget* page) const;

    // Handlers, by their component names.
    void actApplyExecute();
    void actSaveExecute();
    void actClearAllExecute() { ClearAll(); }
    void pcSearchChange();
    void ckAdvancedSearchEnabledClick();
    void CheckBoxClick();
    void DatePickerCloseUp();
    void EditExit();
    void LookupComboCloseup();
    void ReportNumberEditExit(QLineEdit& edit);

    // "Courier New", or the system's fixed-pitch font where it is not installed.
    static QFont SummaryFont();

protected:
    QTabWidget* pcSearch;
    QWidget* tsAdvancedSearch;
    QPlainTextEdit* mmSummary;
    QWidget* Panel2;
    QCheckBox* ckAdvancedSearchEnabled;
    QLabel* lblCount;
    QLabel* lblResultCount;
    QPushButton* btnApply;
    QPushButton* btnSave;
    QPushButton* btnClearAll;
    QAction* actApply;
    QAction* actSave;
    QAction* actClearAll;

private:
    void SetActivePageSilently(int index);
    void Restore(const QString& value);

    TFilterList FFilterList;
    TTvSaveSearchEvent FOnSaveSearch;
    std::function<void(TfraRMSSearch&)> FOnSearchComplete;
    QString sSearchSummary;
    bool FAdvancedSearchEnabled = false;
};
