/*
 * Checks that a tree can stand in for the tabs of a page control. Each test fills pages_ first and
 * makes the helper afterwards, because the helper's constructor already builds the items from the
 * pages' tags, captions and images. From then on the selected item and the active page follow each
 * other. Changes to tags, enabled state or images are followed by an explicit load or image update
 * before Lines() turns the tree into text, so that order, nesting and images are compared at once.
 */
#include "platform/ui/PageControl.h"
#include "supplements/OrvTreeViewTabHelper.h"

#include <gtest/gtest.h>
#include <QTest>
#include <QTreeWidget>

namespace {

// Pages beside a tree with three groups.
class TreeViewTabHelperTest : public ::testing::Test {
protected:
    // The groups must be in the tree before a helper is made. A page's tag is the index of its
    // group: 0 is Group A, 2 is Group C.
    TreeViewTabHelperTest() {
        for (const char* group : {"Group A", "Group B", "Group C"})
            tree_.addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromLatin1(group)}));
    }
    QWidget* AddPage(const char* caption, int tag, int image = -1) {
        auto* page = new QWidget;
        pages_.AddPage(page, QString::fromLatin1(caption));
        pages_.SetPageTag(page, tag);
        pages_.SetImageIndex(page, image);
        return page;
    }
    // The tree as indented lines: "text image".
    QStringList Lines() {
        QStringList lines;
        // A std::function, because the lambda calls itself for the children.
        std::function<void(QTreeWidgetItem*, QString)> add = [&](QTreeWidgetItem* item,
                                                                 QString indent) {
            lines << indent + item->text(0) + QLatin1Char(' ') +
                         item->data(0, TOrvTreeViewTabHelper::ImageIndexRole).toString();
            for (int i = 0; i < item->childCount(); ++i)
                add(item->child(i), indent + QStringLiteral("  "));
        };
        for (int i = 0; i < tree_.topLevelItemCount(); ++i)
            add(tree_.topLevelItem(i), QString());
        return lines;
    }
    QTreeWidgetItem* Item(const QString& text) {
        // Null when no item has the text; a disabled page, for one, has no item.
        return tree_.findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }

    QTreeWidget tree_;
    ui::PageControl pages_;
};

TEST_F(TreeViewTabHelperTest, TagsPlacePagesBeforeOrUnderTheGroupsAndGroupsShowTheirHighestImage) {
    QWidget* first = AddPage("First", -1, 0);
    // Added before Alpha but expected after it: pages of one group are ordered by caption.
    AddPage("Zeta", 0, 1);
    AddPage("Alpha", 0, 2);
    AddPage("Beta", 1);
    QWidget* disabled = AddPage("Disabled", 0);
    disabled->setEnabled(false);
    // Tag 7 is past the three groups, so the page becomes a top-level item after them, as -1 puts
    // one before them.
    AddPage("Last", 7, 0);
    // No page goes to Group C, so its own 5 must stay, while Group A takes the higher of 1 and 2.
    tree_.topLevelItem(2)->setData(0, TOrvTreeViewTabHelper::ImageIndexRole, 5);

    TOrvTreeViewTabHelper helper(nullptr, &tree_, &pages_);
    const QStringList expected{"First 0",    "Group A 2", "  Alpha 2", "  Zeta 1",
                               "Group B -1", "  Beta -1", "Group C 5", "Last 0"};
    EXPECT_EQ(Lines(), expected);
    EXPECT_FALSE(pages_.TabVisible(first));
    EXPECT_TRUE(pages_.TabVisible(disabled));  // no item, and its tab as it was
    EXPECT_TRUE(Item("First")->isSelected());

    // Again with the same pages: the items stay, their tabs are hidden again
    // and the active page's item is current again.
    QTreeWidgetItem* alpha = Item(QStringLiteral("Alpha"));
    pages_.SetTabVisible(first, true);
    // Pages are counted in the order they were added, so index 2 is Alpha.
    pages_.SetActivePage(pages_.Pages(2));
    {
        // With the tree's signals blocked the active page stays Alpha while the tree moves to
        // First, a mismatch the next load has to repair.
        const QSignalBlocker blocker(&tree_);
        tree_.setCurrentItem(Item(QStringLiteral("First")));
    }
    helper.LoadTabsIntoTreeView();
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(Item(QStringLiteral("Alpha")), alpha);
    EXPECT_FALSE(pages_.TabVisible(first));
    EXPECT_EQ(tree_.currentItem(), alpha);

    // A page enabled or moved to another group makes the items anew.
    disabled->setEnabled(true);
    // Alpha takes its image 2 along: Group A falls to Zeta's 1 and Group B rises from -1 to 2.
    pages_.SetPageTag(pages_.Pages(2), 1);
    helper.LoadTabsIntoTreeView();
    EXPECT_EQ(Lines(), (QStringList{"First 0", "Group A 1", "  Disabled -1", "  Zeta 1",
                                    "Group B 2", "  Alpha 2", "  Beta -1", "Group C 5", "Last 0"}));
    disabled->setEnabled(false);
    pages_.SetPageTag(pages_.Pages(2), 0);
    helper.LoadTabsIntoTreeView();
    EXPECT_EQ(Lines(), expected);

    pages_.SetImageIndex(first, 2);
    pages_.SetImageIndex(pages_.Pages(2), 0);
    // Group A is worked out again from its pages: the higher of Alpha's 0 and Zeta's 1.
    helper.UpdateTabImages();
    EXPECT_EQ(Lines().mid(0, 4), (QStringList{"First 2", "Group A 1", "  Alpha 0", "  Zeta 1"}));
}

TEST_F(TreeViewTabHelperTest, TheTreeAndThePagesFollowEachOtherAndAGroupIsNeverChosen) {
    AddPage("First", -1);
    QWidget* alpha = AddPage("Alpha", 0);
    QWidget* beta = AddPage("Beta", 1);
    TOrvTreeViewTabHelper helper(nullptr, &tree_, &pages_);
    tree_.resize(200, 300);
    // Clicks need laid-out rows. A row in a collapsed group has an empty rectangle, so the click
    // on Alpha also relies on the helper having expanded the groups.
    tree_.show();

    auto click = [&](const QString& text) {
        QTest::mouseClick(tree_.viewport(), Qt::LeftButton, {},
                          tree_.visualItemRect(Item(text)).center());
    };
    click(QStringLiteral("Alpha"));
    EXPECT_EQ(pages_.ActivePage(), alpha);
    click(QStringLiteral("Group B"));
    EXPECT_EQ(pages_.ActivePage(), alpha);
    EXPECT_EQ(tree_.selectedItems(), QList<QTreeWidgetItem*>{Item("Alpha")});

    pages_.SetActivePage(beta);
    EXPECT_EQ(tree_.selectedItems(), QList<QTreeWidgetItem*>{Item("Beta")});
    helper.SetActivePage(alpha);
    EXPECT_EQ(tree_.selectedItems(), QList<QTreeWidgetItem*>{Item("Alpha")});

    // A page control that refuses the change keeps its page and its item.
    QObject::connect(&pages_, &ui::PageControl::Changing, [](bool& AllowChange) { AllowChange = false; });
    click(QStringLiteral("Beta"));
    EXPECT_EQ(pages_.ActivePage(), alpha);
    EXPECT_EQ(tree_.selectedItems(), QList<QTreeWidgetItem*>{Item("Alpha")});
    // The refusal holds for a change through the helper as well as for a click.
    helper.SetActivePage(beta);
    EXPECT_EQ(pages_.ActivePage(), alpha);
}

}  // namespace
