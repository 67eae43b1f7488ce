/*
 * Keeps a tab bar, a page stack and a list of per-page settings in step, all three sharing one
 * index. The stack decides which page is active; the bar follows it and may stand elsewhere while
 * the active page's tab is hidden. A user's choice comes through TabChosen or SelectPage, asks
 * Changing first and ends in SetActivePageIndex, which code may also call directly without asking.
 * That method moves the stack, the bar and the tab button, then emits Change.
 */
#include "platform/ui/PageControl.h"

#include <QPainter>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QVBoxLayout>

namespace ui {

// The tab row: the style draws the tabs, then highlighted ones are painted
// over in the highlight colours, their captions centred beside the button.
class PageControl::TabBar : public QTabBar {
public:
    TabBar(PageControl* owner) : QTabBar(owner), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent* event) override {
        QTabBar::paintEvent(event);
        QPainter painter(this);
        for (int i = 0; i < count(); ++i) {
            if (!isTabVisible(i) || !owner_->info_[static_cast<std::size_t>(i)].highlighted)
                continue;
            QRect rect = tabRect(i).adjusted(2, 2, -2, -2);
            // With a tab from x 0 to 99 and a button at x 80, the filled area runs from 2 to 79. A
            // 16-pixel icon then takes 4 to 19, and the caption is centred in 20 to 79.
            if (const QWidget* button = tabButton(i, RightSide)) rect.setRight(button->x() - 1);
            painter.fillRect(rect, palette().color(QPalette::Highlight));
            if (const QIcon icon = tabIcon(i); !icon.isNull()) {
                const QRect image(QPoint(rect.left() + 2, rect.center().y() - iconSize().height() / 2),
                                  iconSize());
                icon.paint(&painter, image);
                rect.setLeft(image.right() + 1);
            }
            style()->drawItemText(&painter, rect, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                                  true, tabText(i), QPalette::HighlightedText);
        }
    }

private:
    PageControl* owner_;
};

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), tabs_(new TabBar(this)), pages_(new QStackedWidget(this)) {
    tabs_->setDrawBase(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tabs_);
    layout->addWidget(pages_, 1);
    connect(tabs_, &QTabBar::currentChanged, this, &PageControl::TabChosen);
    UpdateTabRow();
}

void PageControl::AddPage(QWidget* page, const QString& caption) {
    // The page goes in before its tab: the first addTab makes that tab current and reports it, and
    // TabChosen ignores the report only because the stack already has page 0 active. In the other
    // order, Changing would be asked about the first page.
    pages_->addWidget(page);
    tabs_->addTab(caption);
    info_.emplace_back();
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

QString PageControl::Caption(const QWidget* page) const {
    return tabs_->tabText(IndexOf(page));
}

QWidget* PageControl::ActivePage() const {
    return pages_->currentWidget();
}

void PageControl::SetActivePage(QWidget* page) {
    // A page that is not in the control gives index -1, which SetActivePageIndex ignores.
    SetActivePageIndex(IndexOf(page));
}

int PageControl::ActivePageIndex() const {
    return pages_->currentIndex();
}

void PageControl::SetActivePageIndex(int index) {
    if (index < 0 || index >= PageCount() || index == pages_->currentIndex()) return;
    // The stack moves first, so ActivePageIndex already names the new page when the button is
    // placed and when Change handlers run. A page with a hidden tab still becomes active; the bar
    // is then left where it stands.
    pages_->setCurrentIndex(index);
    if (tabs_->isTabVisible(index)) {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(index);
    }
    PlaceActiveTabButton();
    Q_EMIT Change();
}

bool PageControl::SelectPage(QWidget* page) {
    const int index = IndexOf(page);
    if (index < 0) return false;
    // Choosing the page already active succeeds without asking Changing or emitting Change.
    if (index == ActivePageIndex()) return true;
    if (!CanChange()) return false;
    SetActivePageIndex(index);
    return true;
}

void PageControl::SelectNextPage(bool forward) {
    const int count = PageCount();
    const int active = ActivePageIndex();
    if (active < 0) return;
    for (int step = 1; step < count; ++step) {
        // Going back adds count - step to keep the remainder from being negative. With 4 pages and
        // page 1 active, forward tries 2, 3, 0 and back tries 0, 3, 2. The active page itself is
        // not tried, and a refusal ends the search instead of moving on to a further page.
        const int index = (active + (forward ? step : count - step)) % count;
        if (tabs_->isTabVisible(index)) {
            SelectPage(Pages(index));
            return;
        }
    }
}

bool PageControl::CanChange() {
    bool allowChange = true;
    // The answer comes back through the reference, so handlers must be connected directly: it is
    // read as soon as the emit returns. With several handlers, the last one to write it decides.
    Q_EMIT Changing(allowChange);
    return allowChange;
}

// The tab row has already moved when it reports a choice, so a refused
// choice puts it back on the active page's tab.
void PageControl::TabChosen(int index) {
    if (index < 0 || index == ActivePageIndex()) return;
    if (CanChange()) {
        SetActivePageIndex(index);
        return;
    }
    const QSignalBlocker blocker(tabs_);
    if (tabs_->isTabVisible(ActivePageIndex())) tabs_->setCurrentIndex(ActivePageIndex());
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
    // The bar may have moved to another tab while this one was hidden, so it is brought back to
    // the active page's tab.
    if (visible && index == ActivePageIndex()) tabs_->setCurrentIndex(index);
    UpdateTabRow();
}

bool PageControl::PageHighlighted(const QWidget* page) const {
    const PageInfo* info = Info(page);
    return info && info->highlighted;
}

void PageControl::SetPageHighlighted(QWidget* page, bool highlighted) {
    if (PageInfo* info = Info(page)) {
        info->highlighted = highlighted;
        tabs_->update();
    }
}

void PageControl::SetActiveTabButton(QWidget* button) {
    if (button == tabButton_) return;
    if (tabButton_) {
        // The old button is taken off while tabButton_ still points to it, since TakeTabButtonOff
        // finds the tab by that pointer.
        TakeTabButtonOff();
        tabButton_->hide();
    }
    tabButton_ = button;
    PlaceActiveTabButton();
}

void PageControl::PlaceActiveTabButton() {
    const int active = ActivePageIndex();
    if (!tabButton_ || active < 0) return;
    // QTabBar hides the widget it replaces at a position, so setting the button again on a tab
    // that already holds it would hide it. Taking it off first prevents that, and also keeps an
    // earlier tab from holding on to it.
    TakeTabButtonOff();
    tabs_->setTabButton(active, QTabBar::RightSide, tabButton_);
}

void PageControl::TakeTabButtonOff() {
    for (int i = 0; i < tabs_->count(); ++i)
        if (tabs_->tabButton(i, QTabBar::RightSide) == tabButton_)
            tabs_->setTabButton(i, QTabBar::RightSide, nullptr);
}

int PageControl::ImageIndex(const QWidget* page) const {
    const PageInfo* info = Info(page);
    return info ? info->imageIndex : -1;
}

void PageControl::SetImages(const QList<QIcon>& images) {
    images_ = images;
    // Image numbers may be set before the list is, so each tab looks its icon up again.
    for (int i = 0; i < PageCount(); ++i)
        UpdateTabImage(i);
}

void PageControl::SetImageIndex(QWidget* page, int index) {
    if (PageInfo* info = Info(page)) {
        info->imageIndex = index;
        UpdateTabImage(IndexOf(page));
    }
}

void PageControl::UpdateTabImage(int index) {
    const int image = info_[static_cast<std::size_t>(index)].imageIndex;
    // An empty icon clears the one drawn before. With 3 images, indexes 0 to 2 draw and -1 or 3
    // draws none.
    tabs_->setTabIcon(index, image >= 0 && image < images_.size() ? images_[image] : QIcon());
}

int PageControl::PageTag(const QWidget* page) const {
    const PageInfo* info = Info(page);
    return info ? info->tag : 0;
}

void PageControl::SetPageTag(QWidget* page, int tag) {
    if (PageInfo* info = Info(page)) info->tag = tag;
}

PageControl::PageInfo* PageControl::Info(const QWidget* page) {
    const int index = IndexOf(page);
    // Null means the page is not in this control. The pointer leads into a vector that AddPage may
    // reallocate, so use it at once and do not keep it.
    return index < 0 ? nullptr : &info_[static_cast<std::size_t>(index)];
}

const PageControl::PageInfo* PageControl::Info(const QWidget* page) const {
    return const_cast<PageControl*>(this)->Info(page);
}

void PageControl::UpdateTabRow() {
    // One visible tab is enough to keep the row; with no tabs at all, as at construction, it is
    // hidden too.
    bool any = false;
    for (int i = 0; i < tabs_->count() && !any; ++i)
        any = tabs_->isTabVisible(i);
    tabs_->setVisible(any);
}

}  // namespace ui
