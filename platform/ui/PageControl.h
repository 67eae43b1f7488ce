#pragma once

#include <QPointer>
#include <QWidget>
#include <vector>

class QStackedWidget;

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
    QString Caption(const QWidget* page) const;

    QWidget* ActivePage() const;
    void SetActivePage(QWidget* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The next (or previous) page whose tab is visible, wrapping round the
    // ends as Ctrl+Tab does.
    void SelectNextPage(bool forward);

    bool TabVisible(const QWidget* page) const;
    void SetTabVisible(QWidget* page, bool visible);

    // A highlighted page's tab is drawn in the highlight colours.
    bool PageHighlighted(const QWidget* page) const;
    void SetPageHighlighted(QWidget* page, bool highlighted);

    // A button that rides on the right end of the active tab, moving with
    // every page change; null takes it off (and hides it). The tab row
    // becomes its parent.
    QWidget* ActiveTabButton() const { return tabButton_; }
    void SetActiveTabButton(QWidget* button);

    // Numbers kept for whoever shows the pages in another way (a tree beside
    // them): the index of the page's image and a page's tag. -1 and 0 unset.
    int ImageIndex(const QWidget* page) const;
    void SetImageIndex(QWidget* page, int index);
    int PageTag(const QWidget* page) const;
    void SetPageTag(QWidget* page, int tag);

Q_SIGNALS:
    // Another page is active (by the user or by code).
    void Change();

private:
    class TabBar;
    struct PageInfo {
        bool highlighted = false;
        int imageIndex = -1;
        int tag = 0;
    };

    void UpdateTabRow();
    void PlaceActiveTabButton();
    void TakeTabButtonOff();
    PageInfo* Info(const QWidget* page);
    const PageInfo* Info(const QWidget* page) const;

    TabBar* tabs_;
    QStackedWidget* pages_;
    std::vector<PageInfo> info_;  // by page index
    QPointer<QWidget> tabButton_;
};

}  // namespace ui
