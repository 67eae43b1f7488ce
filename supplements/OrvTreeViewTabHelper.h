#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class PageControl;
}

// Shows the pages of a page control as items of a tree beside it and keeps
// the two in step: the page tabs are hidden, choosing an item activates its
// page and activating a page selects its item. The items that the tree holds
// when the helper is made are its fixed group items; a page's tag puts its
// item under the group of that index, or at the top level before the group
// after it (at the end when there is none). Each item shows its page's image;
// a group shows the highest image of its items.
class TOrvTreeViewTabHelper : public QObject {
    Q_OBJECT

public:
    // The item data role that holds an item's image index.
    static constexpr int ImageIndexRole = Qt::UserRole + 1;

    TOrvTreeViewTabHelper(QObject* AOwner, QTreeWidget* ATreeView, ui::PageControl* APageControl);

    // The images the page image indexes refer to.
    void SetImages(const QList<QIcon>& AImages);

    // Rebuilds the page items: one for each enabled page. When the enabled
    // pages, their captions and tags are those of the items, the items stay
    // and only the tabs, the current item and the images are set again.
    void LoadTabsIntoTreeView();
    // Copies the page images into the items and the groups.
    void UpdateTabImages();

    // Activates a page unless the page control's Changing refuses it.
    void SetActivePage(QWidget* APage);

private:
    void TreeViewChange();
    void PageControlChange();
    void SelectActivePageItem();
    bool IsStaticNode(const QTreeWidgetItem* AItem) const;
    void SetItemImage(QTreeWidgetItem* AItem, int AIndex);

    ui::PageControl* FPageControl;
    QTreeWidget* FTreeView;
    std::vector<QTreeWidgetItem*> FStaticNodes;
    QList<QIcon> images_;
    // What the page items were made from: each enabled page, caption and tag.
    struct LoadedPage {
        QWidget* page;
        QString caption;
        int tag;
        bool operator==(const LoadedPage&) const = default;
    };
    std::vector<LoadedPage> loaded_;
};
