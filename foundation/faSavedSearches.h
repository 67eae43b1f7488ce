#pragma once

#include "foundation/TvMSQuery.h"
#include "foundation/utConfigInfo.h"

#include <QFrame>
#include <functional>

class QAction;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QSplitter;
class QTimer;

// One saved search as a list item carries it.
class TTvSavedSearch {
public:
    TTvSavedSearch() = default;
    // A new search with a new unique key.
    TTvSavedSearch(const QString& AStateStr, const QString& ASummary);
    TTvSavedSearch(const QString& AStateStr, const QString& ASummary, const QString& AUniqueKey)
        : FStateStr(AStateStr), FSummary(ASummary), FUniqueKey(AUniqueKey) {}
    const QString& StateStr() const { return FStateStr; }
    const QString& Summary() const { return FSummary; }
    const QString& UniqueKey() const { return FUniqueKey; }

private:
    QString FStateStr;
    QString FSummary;
    QString FUniqueKey;
};
Q_DECLARE_METATYPE(TTvSavedSearch)

using TTvOpenSearchEvent = std::function<void(const QString& ASearchState)>;

// The searches the user saved for the running program (table SavedSearches).
// On a desktop it reads them through the access data module, which must exist
// first, for whoever logs in; on a laptop the main window gives it the MOBILE
// connection and the personnel number.
class TfraSavedSearches : public QFrame {
    Q_OBJECT

public:
    explicit TfraSavedSearches(QWidget* AOwner = nullptr);
    ~TfraSavedSearches() override;

    db::Database* Connection() const { return qrySavedSearches->Connection(); }
    void SetConnection(db::Database* value);
    const QString& ProgramName() const { return FProgramName; }
    void SetProgramName(const QString& value);
    const QString& PerNo() const { return FPerNo; }
    void SetPerNo(const QString& value);
    void SetOnOpenSearch(TTvOpenSearchEvent value) { FOnOpenSearch = std::move(value); }
    QAction* ShowHideSavedSearchesMenuItem() const { return FShowHideSavedSearchesMenuItem; }
    void SetShowHideSavedSearchesMenuItem(QAction* value);
    QSplitter* SavedSearchesSplitter() const { return FSavedSearchesSplitter; }
    void SetSavedSearchesSplitter(QSplitter* value) { FSavedSearchesSplitter = value; }
    bool UseWindowsFontsAndColors() const { return FUseWindowsFontsAndColors; }
    void SetUseWindowsFontsAndColors(bool value);
    void setVisible(bool visible) override;

    void SaveSearch(const QString& ASearchState, const QString& ASearchSummary);
    void LoadSearchList();
    void RefreshSavedList();

    // Handlers, by their component names.
    void miSavedSearchOpenClick();
    void miSavedSearchDeleteClick();
    void miSavedSearchRenameClick();
    void miRefreshSearchesClick() { RefreshSavedList(); }
    void lvSavedSearchesEdited(QListWidgetItem* item);
    void FMakeVisibleTimerTimer();

    QGroupBox* gbSavedSearches;
    QListWidget* lvSavedSearches;
    QMenu* pmSavedSearches;
    QAction* miSavedSearchOpen;
    QAction* miSavedSearchDelete;
    QAction* miSavedSearchRename;
    QAction* miRefreshSearches;
    TTvMSQuery* qrySavedSearches;
    TTvConfigInfo TvConfigInfo;
    QTimer* FMakeVisibleTimer;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillList();
    QListWidgetItem* AddItem(const QString& name, const TTvSavedSearch& search);
    bool NameTaken(const QString& name, const QListWidgetItem* except) const;
    bool LocateKey(const QString& key);
    // The after-login callback: the list of the user now logged in.
    void dtmAccessAfterLogin();

    TTvOpenSearchEvent FOnOpenSearch;
    QAction* FShowHideSavedSearchesMenuItem = nullptr;
    QSplitter* FSavedSearchesSplitter = nullptr;
    QString FProgramName;
    QString FPerNo;
    bool FUseWindowsFontsAndColors = false;
    QString editedName_;  // the caption before in-place editing
};
