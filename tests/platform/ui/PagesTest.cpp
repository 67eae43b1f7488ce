/*
 * Exercises two widgets without a database: a page control, whose tabs can be hidden, highlighted,
 * given images or refused, and a list that sorts when a column title is clicked. The page control
 * is driven both by its own methods, as code would, and through the QTabBar found inside it, as a
 * user would, since the two routes differ in whether Changing is asked. Signal counts run on
 * through a test, so a later count depends on the steps before it.
 */
#include "platform/ui/PageControl.h"
#include "platform/ui/ReportListView.h"

#include <gtest/gtest.h>
#include <QPixmap>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

// Hiding a tab removes only the way for a user to pick the page; the page itself can still be
// active. The first page added starts out active, so choosing the second one counts as a change.
TEST(PageControl, PagesWithHiddenTabsStillShowWhenCodeChoosesThem) {
    ui::PageControl pages;
    auto* general = new QWidget;
    auto* details = new QWidget;
    pages.AddPage(general, QStringLiteral("&General"));
    pages.AddPage(details, QStringLiteral("&Details"));
    pages.show();
    auto* tabs = pages.findChild<QTabBar*>();
    QSignalSpy changes(&pages, &ui::PageControl::Change);

    pages.SetTabVisible(details, false);
    EXPECT_FALSE(pages.TabVisible(details));
    pages.SetActivePage(details);
    EXPECT_EQ(pages.ActivePage(), details);
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(changes.count(), 1);

    pages.SetTabVisible(general, false);
    EXPECT_FALSE(tabs->isVisible());  // no tab left to show
    EXPECT_EQ(pages.ActivePage(), details);
    // Bringing the tabs back must neither switch the page nor leave the bar on another tab than
    // the active page's.
    pages.SetTabVisible(general, true);
    pages.SetTabVisible(details, true);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 1);  // the tab of the active page

    tabs->setCurrentIndex(0);  // the user picks a tab
    EXPECT_EQ(pages.ActivePage(), general);
    // One change by code and one by the tab; hiding and showing tabs added none.
    EXPECT_EQ(changes.count(), 2);
}

TEST(PageControl, NextAndPriorSkipHiddenTabsAndWrapRound) {
    ui::PageControl pages;
    std::vector<QWidget*> page;
    for (const char* caption : {"A", "B", "C", "D"}) {
        page.push_back(new QWidget);
        pages.AddPage(page.back(), QString::fromLatin1(caption));
    }
    pages.SetTabVisible(page[1], false);
    QSignalSpy changes(&pages, &ui::PageControl::Change);
    // With B hidden, going forward from A visits 2 and 3, then wraps to 0. Going back wraps to 3,
    // then 2, and steps over 1 to reach 0.
    const std::vector<std::pair<bool, int>> steps{{true, 2},  {true, 3},  {true, 0},
                                                  {false, 3}, {false, 2}, {false, 0}};
    for (const auto& [forward, expected] : steps) {
        pages.SelectNextPage(forward);
        EXPECT_EQ(pages.ActivePageIndex(), expected) << (forward ? "next" : "prior");
    }
    EXPECT_EQ(changes.count(), 6);
    EXPECT_EQ(pages.Caption(page[2]), "C");
}

TEST(PageControl, HighlightedTabsAndTheButtonOnTheActiveTab) {
    ui::PageControl pages;
    auto* first = new QWidget;
    auto* second = new QWidget;
    pages.AddPage(first, QStringLiteral("First page"));
    pages.AddPage(second, QStringLiteral("Second page"));
    pages.resize(400, 200);
    pages.show();
    auto* tabs = pages.findChild<QTabBar*>();
    auto* button = new QToolButton;
    // The button belongs to whichever tab is active, so it must leave tab 0 and appear on tab 1
    // when the second page is chosen.
    pages.SetActiveTabButton(button);
    EXPECT_EQ(tabs->tabButton(0, QTabBar::RightSide), button);
    EXPECT_TRUE(button->isVisible());
    pages.SetActivePage(second);
    EXPECT_EQ(tabs->tabButton(0, QTabBar::RightSide), nullptr);
    EXPECT_EQ(tabs->tabButton(1, QTabBar::RightSide), button);
    EXPECT_TRUE(tabs->tabRect(1).contains(button->geometry().center()));

    const QColor highlight = tabs->palette().color(QPalette::Highlight);
    // Judges a tab by what is painted: grab renders the bar, and the pixel taken lies 4 in from
    // the tab's left edge at half its height.
    auto tabColour = [&](int index) {
        const QRect rect = tabs->tabRect(index);
        return tabs->grab().toImage().pixelColor(rect.left() + 4, rect.center().y());
    };
    pages.SetPageHighlighted(first, true);
    EXPECT_TRUE(pages.PageHighlighted(first));
    EXPECT_EQ(tabColour(0), highlight);
    EXPECT_NE(tabColour(1), highlight);
    pages.SetPageHighlighted(first, false);
    EXPECT_NE(tabColour(0), highlight);

    // Taking the button off hides it but does not delete it, as it can still be asked for its
    // state below.
    pages.SetActiveTabButton(nullptr);
    EXPECT_EQ(tabs->tabButton(1, QTabBar::RightSide), nullptr);
    EXPECT_FALSE(button->isVisible());
}

TEST(PageControl, EachTabDrawsTheImageItsIndexPicksAndNoneOutsideTheList) {
    ui::PageControl pages;
    auto* page = new QWidget;
    pages.AddPage(page, QStringLiteral("Records"));
    auto* tabs = pages.findChild<QTabBar*>();
    QList<QIcon> images;
    for (const QColor& colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        QPixmap pixmap(16, 16);
        pixmap.fill(colour);
        images << QIcon(pixmap);
    }
    // The index may come before the images: it is kept, and takes effect as soon as a list is set.
    pages.SetImageIndex(page, 1);
    EXPECT_TRUE(tabs->tabIcon(0).isNull());  // no images yet
    pages.SetImages(images);
    // Copies of one QIcon share a cache key, so equal keys mean the very image from the list and
    // not a lookalike.
    EXPECT_EQ(tabs->tabIcon(0).cacheKey(), images[1].cacheKey());

    struct Case {
        int index;
        int drawn;  // -1: none
    };
    // Three images make 0 to 2 the valid range. Outside it no icon is drawn, yet ImageIndex still
    // returns the number as set. The last case ends on 1, which the shorter list below then leaves
    // outside.
    for (const Case& c : {Case{0, 0}, Case{2, 2}, Case{-1, -1}, Case{3, -1}, Case{-5, -1}, Case{1, 1}}) {
        pages.SetImageIndex(page, c.index);
        EXPECT_EQ(pages.ImageIndex(page), c.index);
        if (c.drawn < 0)
            EXPECT_TRUE(tabs->tabIcon(0).isNull()) << c.index;
        else
            EXPECT_EQ(tabs->tabIcon(0).cacheKey(), images[c.drawn].cacheKey()) << c.index;
    }
    pages.SetImages(images.mid(0, 1));  // a shorter list leaves index 1 outside it
    EXPECT_TRUE(tabs->tabIcon(0).isNull());
}

// A tab pick, SelectPage and SelectNextPage ask Changing before they switch, while SetActivePage
// switches without asking. A refusal leaves the page as it was and emits no Change.
TEST(PageControl, ChangingMayRefuseTheUsersChoiceButNotTheCodes) {
    ui::PageControl pages;
    std::vector<QWidget*> page;
    for (const char* caption : {"A", "B", "C"}) {
        page.push_back(new QWidget);
        pages.AddPage(page.back(), QString::fromLatin1(caption));
    }
    pages.show();
    auto* tabs = pages.findChild<QTabBar*>();
    bool allow = false;
    int asked = 0;
    // AllowChange is a reference, so the answer written here is what the page control reads once
    // the signal returns.
    QObject::connect(&pages, &ui::PageControl::Changing, [&](bool& AllowChange) {
        ++asked;
        AllowChange = allow;
    });
    QSignalSpy changes(&pages, &ui::PageControl::Change);

    tabs->setCurrentIndex(1);  // the user picks a tab
    EXPECT_EQ(pages.ActivePage(), page[0]);
    // The bar has already moved to tab 1 when the question is asked, so a refusal has to move it
    // back. That must not ask again, or the count of 3 below would be higher.
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(pages.SelectPage(page[2]));
    pages.SelectNextPage(true);
    EXPECT_EQ(pages.ActivePage(), page[0]);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(pages.SelectPage(page[0]));  // already active: nothing to ask
    EXPECT_EQ(asked, 3);

    pages.SetActivePage(page[1]);  // code is not asked
    EXPECT_EQ(pages.ActivePage(), page[1]);
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(changes.count(), 1);

    allow = true;
    EXPECT_TRUE(pages.SelectPage(page[2]));
    tabs->setCurrentIndex(0);
    EXPECT_EQ(pages.ActivePage(), page[0]);
    // Two allowed choices bring the questions from 3 to 5, and with the earlier SetActivePage they
    // make 3 changes.
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(changes.count(), 3);
}

// As text the counts would sort 10, 100, 9; as numbers they sort 9, 10, 100. The names come out in
// order before any click, though they were added as b, A, c.
TEST(ReportListView, TitleClicksSortNumbersAsNumbersAndReverse) {
    ui::ReportListView list;
    list.AddColumn(QStringLiteral("Name"), 100);
    list.AddColumn(QStringLiteral("Count"));
    list.AddItem({QStringLiteral("b"), QStringLiteral("10")});
    list.AddItem({QStringLiteral("A"), QStringLiteral("9")});
    list.AddItem({QStringLiteral("c"), QStringLiteral("100")});
    // Collects one column's texts from top to bottom, in the order the list holds its items at
    // that moment.
    auto column = [&](int c) {
        QStringList texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts << list.topLevelItem(i)->text(c);
        return texts;
    };
    EXPECT_EQ(column(0), (QStringList{"A", "b", "c"}));
    list.show();
    QSignalSpy clicks(&list, &ui::ReportListView::ColumnClick);
    QHeaderView* header = list.header();
    // Section positions are relative to the header's viewport, which is why the clicks go there
    // too.
    const QPoint onCount(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCount);
    EXPECT_EQ(column(1), (QStringList{"9", "10", "100"}));
    // A second click on the same title reverses the order.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCount);
    EXPECT_EQ(column(1), (QStringList{"100", "10", "9"}));
    EXPECT_EQ(list.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(clicks.count(), 2);
}

}  // namespace
