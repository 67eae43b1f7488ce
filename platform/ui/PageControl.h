#pragma once

#include <QWidget>

class QStackedWidget;
class QTabBar;

namespace ui {

// Pages with tabs, where a page's tab can be hidden while code can still
// show the page (a wizard hides every tab and moves between pages itself).
// The tab row disappears when no tab is visible.
class PageControl : public QWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);

    // The page becomes a child of the control; a "&" in the caption makes
    // Alt+letter choose the tab.
    void AddPage(QWidget* page, const QString& caption);
    int PageCount() const;
    QWidget* Pages(int index) const;
    int IndexOf(const QWidget* page) const;

    QWidget* ActivePage() const;
    void SetActivePage(QWidget* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);

    bool TabVisible(const QWidget* page) const;
    void SetTabVisible(QWidget* page, bool visible);

Q_SIGNALS:
    // Another page is active (by the user or by code).
    void Change();

private:
    void UpdateTabRow();

    QTabBar* tabs_;
    QStackedWidget* pages_;
};

}  // namespace ui
