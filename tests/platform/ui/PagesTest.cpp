#include "platform/ui/PageControl.h"
#include "platform/ui/ReportListView.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

namespace {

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
    pages.SetTabVisible(general, true);
    pages.SetTabVisible(details, true);
    EXPECT_TRUE(tabs->isVisible());
    EXPECT_EQ(tabs->currentIndex(), 1);  // the tab of the active page

    tabs->setCurrentIndex(0);  // the user picks a tab
    EXPECT_EQ(pages.ActivePage(), general);
    EXPECT_EQ(changes.count(), 2);
}

TEST(ReportListView, TitleClicksSortNumbersAsNumbersAndReverse) {
    ui::ReportListView list;
    list.AddColumn(QStringLiteral("Name"), 100);
    list.AddColumn(QStringLiteral("Count"));
    list.AddItem({QStringLiteral("b"), QStringLiteral("10")});
    list.AddItem({QStringLiteral("A"), QStringLiteral("9")});
    list.AddItem({QStringLiteral("c"), QStringLiteral("100")});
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
    const QPoint onCount(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCount);
    EXPECT_EQ(column(1), (QStringList{"9", "10", "100"}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onCount);
    EXPECT_EQ(column(1), (QStringList{"100", "10", "9"}));
    EXPECT_EQ(list.SortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(clicks.count(), 2);
}

}  // namespace
