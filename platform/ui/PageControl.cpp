#include "platform/ui/PageControl.h"

#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace ui {

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), tabs_(new QTabBar(this)), pages_(new QStackedWidget(this)) {
    tabs_->setDrawBase(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(pages_, 1);
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index != pages_->currentIndex()) SetActivePageIndex(index);
    });
    UpdateTabRow();
}

void PageControl::AddPage(QWidget* page, const QString& caption) {
    pages_->addWidget(page);
    tabs_->addTab(caption);
    UpdateTabRow();
}

int PageControl::PageCount() const {
    return pages_->count();
}

QWidget* PageControl::Pages(int index) const {
    return pages_->widget(index);
}

int PageControl::IndexOf(const QWidget* page) const {
    return pages_->indexOf(page);
}

QWidget* PageControl::ActivePage() const {
    return pages_->currentWidget();
}

void PageControl::SetActivePage(QWidget* page) {
    SetActivePageIndex(IndexOf(page));
}

int PageControl::ActivePageIndex() const {
    return pages_->currentIndex();
}

void PageControl::SetActivePageIndex(int index) {
    if (index < 0 || index >= PageCount() || index == pages_->currentIndex()) return;
    pages_->setCurrentIndex(index);
    if (tabs_->isTabVisible(index)) {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(index);
    }
    Q_EMIT Change();
}

bool PageControl::TabVisible(const QWidget* page) const {
    const int index = IndexOf(page);
    return index >= 0 && tabs_->isTabVisible(index);
}

void PageControl::SetTabVisible(QWidget* page, bool visible) {
    const int index = IndexOf(page);
    if (index < 0) return;
    const QSignalBlocker blocker(tabs_);  // hiding the current tab moves the bar, not the page
    tabs_->setTabVisible(index, visible);
    if (visible && index == ActivePageIndex()) tabs_->setCurrentIndex(index);
    UpdateTabRow();
}

void PageControl::UpdateTabRow() {
    bool any = false;
    for (int i = 0; i < tabs_->count() && !any; ++i)
        any = tabs_->isTabVisible(i);
    tabs_->setVisible(any);
}

}  // namespace ui
