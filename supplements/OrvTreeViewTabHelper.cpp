/*
 * Mirrors a page control in a tree and passes selection both ways. Loading turns each enabled page
 * into an item that carries the page's pointer, and that pointer is how a selected item finds its
 * page and an active page its item. Group items are remembered by pointer at construction and must
 * outlive the helper's use of them. Signals of the tree are blocked whenever the helper itself
 * changes the current item, so the two directions do not trigger each other.
 */
#include "supplements/OrvTreeViewTabHelper.h"

#include "platform/ui/PageControl.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>

namespace {

// Collects the items before anything is done to them, because deleting or inserting while the
// iterator runs would upset it. Parents come before their children.
std::vector<QTreeWidgetItem*> AllItems(QTreeWidget* ATree) {
    std::vector<QTreeWidgetItem*> items;
    for (QTreeWidgetItemIterator it(ATree); *it; ++it)
        items.push_back(*it);
    return items;
}

// The page an item stands for, or null for a group.
QWidget* PageOf(const QTreeWidgetItem* AItem) {
    return AItem ? qobject_cast<QWidget*>(AItem->data(0, Qt::UserRole).value<QObject*>()) : nullptr;
}

}  // namespace

// The groups are captured in the initializer list, before the first load adds page items; taken
// later, page items would count as groups.
TOrvTreeViewTabHelper::TOrvTreeViewTabHelper(QObject* AOwner, QTreeWidget* ATreeView,
                                             ui::PageControl* APageControl)
    : QObject(AOwner),
      FPageControl(APageControl),
      FTreeView(ATreeView),
      FStaticNodes(AllItems(ATreeView)) {
    // A group is never selected.
    for (QTreeWidgetItem* node : FStaticNodes)
        node->setFlags(node->flags() & ~Qt::ItemIsSelectable);
    // Runs before the connections are made, so neither handler answers the first load.
    LoadTabsIntoTreeView();
    connect(FTreeView, &QTreeWidget::itemSelectionChanged, this,
            &TOrvTreeViewTabHelper::TreeViewChange);
    connect(FPageControl, &ui::PageControl::Change, this,
            &TOrvTreeViewTabHelper::PageControlChange);
}

void TOrvTreeViewTabHelper::SetImages(const QList<QIcon>& AImages) {
    images_ = AImages;
    UpdateTabImages();
}

bool TOrvTreeViewTabHelper::IsStaticNode(const QTreeWidgetItem* AItem) const {
    return std::find(FStaticNodes.begin(), FStaticNodes.end(), AItem) != FStaticNodes.end();
}

void TOrvTreeViewTabHelper::LoadTabsIntoTreeView() {
    // Deleting items and setting the current one change the selection; unblocked, TreeViewChange
    // would activate pages in the middle of the rebuild.
    const QSignalBlocker blocker(FTreeView);
    std::vector<QTreeWidgetItem*> items = AllItems(FTreeView);
    std::vector<LoadedPage> pages;
    for (int i = 0; i < FPageControl->PageCount(); ++i) {
        QWidget* page = FPageControl->Pages(i);
        if (page->isEnabled())
            pages.push_back({page, FPageControl->Caption(page), FPageControl->PageTag(page)});
    }
    // Rebuilding the same items costs every showing of a report.
    const auto pageItems = std::count_if(items.begin(), items.end(),
                                         [](const QTreeWidgetItem* item) { return PageOf(item); });
    // The list tells whether the pages have changed, the count whether the tree still holds an
    // item for each of them. Both must agree before the items are kept.
    if (pages == loaded_ && pageItems == static_cast<qsizetype>(pages.size())) {
        for (const LoadedPage& loaded : pages)
            FPageControl->SetTabVisible(loaded.page, false);
        for (QTreeWidgetItem* item : items)
            if (PageOf(item) && PageOf(item) == FPageControl->ActivePage())
                FTreeView->setCurrentItem(item);
        UpdateTabImages();
        return;
    }
    loaded_ = std::move(pages);
    // Backwards, so children go before their parents: deleting a parent first would delete its
    // children too and leave dangling pointers in the list.
    std::for_each(items.rbegin(), items.rend(), [this](QTreeWidgetItem* item) {
        if (!IsStaticNode(item)) delete item;
    });
    const auto nodes = static_cast<int>(FStaticNodes.size());
    for (int i = 0; i < FPageControl->PageCount(); ++i) {
        QWidget* page = FPageControl->Pages(i);
        if (!page->isEnabled()) continue;
        auto* item = new QTreeWidgetItem(QStringList{FPageControl->Caption(page)});
        item->setData(0, Qt::UserRole, QVariant::fromValue<QObject*>(page));
        const int tag = FPageControl->PageTag(page);
        // With three groups, tag 1 goes under the second group, tag -1 goes to the top level
        // before the first group, and tag 3 goes to the end.
        if (tag >= 0 && tag < nodes) {
            FStaticNodes[static_cast<std::size_t>(tag)]->addChild(item);
        } else if (tag + 1 >= 0 && tag + 1 < nodes) {
            // The index is -1 when the group is not itself at the top level; the item is then
            // appended.
            const int before =
                FTreeView->indexOfTopLevelItem(FStaticNodes[static_cast<std::size_t>(tag + 1)]);
            FTreeView->insertTopLevelItem(before < 0 ? FTreeView->topLevelItemCount() : before,
                                          item);
        } else {
            FTreeView->addTopLevelItem(item);
        }
        FPageControl->SetTabVisible(page, false);
        if (page == FPageControl->ActivePage()) FTreeView->setCurrentItem(item);
    }
    // Only items under a group are sorted by caption; those at the top level stay where they were
    // inserted.
    for (QTreeWidgetItem* node : FStaticNodes)
        node->sortChildren(0, Qt::AscendingOrder);
    FTreeView->expandAll();
    UpdateTabImages();
}

void TOrvTreeViewTabHelper::UpdateTabImages() {
    // Page items come first, since the groups below read the indexes stored here.
    for (QTreeWidgetItem* item : AllItems(FTreeView))
        if (QWidget* page = PageOf(item)) SetItemImage(item, FPageControl->ImageIndex(page));
    for (QTreeWidgetItem* node : FStaticNodes) {
        if (node->childCount() == 0) continue;
        // Children with the indexes 0, 2 and -1 give the group 2; when all have -1 the group gets
        // an empty icon.
        int highest = -1;
        for (int i = 0; i < node->childCount(); ++i)
            highest = std::max(highest, node->child(i)->data(0, ImageIndexRole).toInt());
        SetItemImage(node, highest);
    }
}

// The index is stored even when no image matches it, so a later SetImages can still work out the
// groups and icons.
void TOrvTreeViewTabHelper::SetItemImage(QTreeWidgetItem* AItem, int AIndex) {
    AItem->setData(0, ImageIndexRole, AIndex);
    AItem->setIcon(0, AIndex >= 0 && AIndex < images_.size() ? images_[AIndex] : QIcon());
}

void TOrvTreeViewTabHelper::SetActivePage(QWidget* APage) {
    // Only the page control is told; the tree follows when its Change signal arrives.
    FPageControl->SelectPage(APage);
}

void TOrvTreeViewTabHelper::TreeViewChange() {
    const QList<QTreeWidgetItem*> selected = FTreeView->selectedItems();
    QWidget* page = selected.isEmpty() ? nullptr : PageOf(selected.first());
    // A group is never chosen, and a page the page control refuses is not.
    if (!page || !FPageControl->SelectPage(page)) SelectActivePageItem();
}

void TOrvTreeViewTabHelper::PageControlChange() {
    UpdateTabImages();
    SelectActivePageItem();
}

void TOrvTreeViewTabHelper::SelectActivePageItem() {
    // Without the block, selecting the item would call TreeViewChange, which would select the page
    // again.
    const QSignalBlocker blocker(FTreeView);
    for (QTreeWidgetItem* item : AllItems(FTreeView))
        if (PageOf(item) == FPageControl->ActivePage()) FTreeView->setCurrentItem(item);
}
