#pragma once

#include <QIcon>
#include <QList>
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
    // Activates a page as the user's choice does: Changing may refuse it.
    // True when the page is the active one afterwards.
    bool SelectPage(QWidget* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    // The next (or previous) page whose tab is visible, wrapping round the
    // ends as Ctrl+Tab does; Changing may refuse it.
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

    // A page's tab draws the image its index picks from Images(); -1 or an
    // index outside the list draws none. Whoever shows the pages in another
    // way (a tree beside them) reads the same numbers, and a page's tag.
    // -1 and 0 unset.
    const QList<QIcon>& Images() const { return images_; }
    void SetImages(const QList<QIcon>& images);
    int ImageIndex(const QWidget* page) const;
    void SetImageIndex(QWidget* page, int index);
    int PageTag(const QWidget* page) const;
    void SetPageTag(QWidget* page, int tag);

Q_SIGNALS:
    // The user chooses another page (a tab, Ctrl+Tab, SelectPage); a handler
    // refuses the change by setting AllowChange false. Code that sets the
    // active page is not asked.
    void Changing(bool& AllowChange);
    // Another page is active (by the user or by code).
    void Change();

private:
    class TabBar;
    struct PageInfo {
        bool highlighted = false;
        int imageIndex = -1;
        int tag = 0;
    };

    bool CanChange();
    void TabChosen(int index);
    void UpdateTabImage(int index);
    void UpdateTabRow();
    void PlaceActiveTabButton();
    void TakeTabButtonOff();
    PageInfo* Info(const QWidget* page);
    const PageInfo* Info(const QWidget* page) const;

    TabBar* tabs_;
    QStackedWidget* pages_;
    std::vector<PageInfo> info_;  // by page index
    QList<QIcon> images_;
    QPointer<QWidget> tabButton_;
};

}  // namespace ui
