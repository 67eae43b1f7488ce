#include "foundation/utThemeSupport.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTextEdit>
#include <algorithm>

namespace {

const char* const GenerationProperty = "tvThemeGeneration";

TOrvThemeForm::SystemFontProvider& Provider() {
    static TOrvThemeForm::SystemFontProvider provider = [] {
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    };
    return provider;
}

// Rich edits keep their design font, as the narratives were written in it.
bool KeepsDesignFont(const QWidget* widget) {
    const auto* edit = qobject_cast<const QTextEdit*>(widget);
    return edit && edit->acceptRichText();
}

}  // namespace

TOrvThemeForm::TOrvThemeForm(QWidget* owner) : QDialog(owner) {}

void TOrvThemeForm::SetSystemFontProvider(SystemFontProvider provider) {
    Provider() = std::move(provider);
}

QAction* TOrvThemeForm::AddNamedAction(const char* name, const QString& caption,
                                       const QKeySequence& key) {
    auto* action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    if (!key.isEmpty()) action->setShortcut(key);
    addAction(action);
    return action;
}

QFont TOrvThemeForm::ThemeFont() {
    QFont font = Provider()();
    if (font.pointSizeF() > 9)
        font.setPointSizeF(9);
    else if (font.pointSizeF() < 8)
        font.setPointSizeF(8);
    return font;
}

void TOrvThemeForm::ApplySystemFont() {
    const QFont oldFont = themed_ ? themeFont_ : font();
    if (!themed_) designFont_ = oldFont;
    themed_ = true;
    themeFont_ = ThemeFont();
    ++generation_;
    setFont(themeFont_);
    ReplaceThemeFont(this, oldFont, themeFont_);
}

void TOrvThemeForm::ReplaceThemeFont(QWidget* control, const QFont& oldFont, const QFont& newFont) {
    for (QWidget* child : control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        MoveFont(child, oldFont, newFont);
        ReplaceThemeFont(child, oldFont, newFont);
    }
}

// Only a control that sets a font of its own moves: the others inherit the
// form's. Its size difference to the old font is kept. Moved once a theme,
// as the form's walk and the control's first polish both reach it; the mark
// is asked of those controls alone, as a property's look-up by name is dear.
void TOrvThemeForm::MoveFont(QWidget* widget, const QFont& oldFont, const QFont& newFont) {
    if (!widget->testAttribute(Qt::WA_SetFont) || KeepsDesignFont(widget)) return;
    if (widget->property(GenerationProperty).toInt() == generation_) return;
    widget->setProperty(GenerationProperty, generation_);
    QFont font = widget->font();
    if (font.family().compare(oldFont.family(), Qt::CaseInsensitive) != 0) return;
    const qreal difference = font.pointSizeF() - oldFont.pointSizeF();
    font.setFamily(newFont.family());
    font.setPointSizeF(newFont.pointSizeF() + difference);
    widget->setFont(font);
}

void TOrvThemeForm::WatchDescendants(QWidget* widget) {
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>())
        child->installEventFilter(this);
}

bool TOrvThemeForm::FormKeyDown(QKeyEvent*) {
    return false;
}

bool TOrvThemeForm::EnterAcceptsEscapeCancels(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            accept();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            return false;
    }
}

bool TOrvThemeForm::EnterTabsEscapeCancels(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            focusNextChild();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            return false;
    }
}

// Events the form and its descendants share: new children are watched too,
// and key preview gives the form the keys first. Keys sent to another window,
// such as a message box shown over the form, are that window's. True when the
// event is taken.
bool TOrvThemeForm::HandleSharedEvent(const QWidget& receiver, QEvent* event) {
    if (event->type() == QEvent::ChildAdded) {
        if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            WatchDescendants(child);
    } else if (event->type() == QEvent::KeyPress) {
        return keyPreview_ && receiver.window() == window() &&
               FormKeyDown(static_cast<QKeyEvent*>(event));
    }
    return false;
}

bool TOrvThemeForm::event(QEvent* event) {
    if (HandleSharedEvent(*this, event)) return true;
    if (event->type() == QEvent::Polish && !themed_) {
        ApplyTheme();
        ApplySystemFont();
    } else if (event->type() == QEvent::ApplicationFontChange && themed_) {
        ApplySystemFont();
    } else if (event->type() == QEvent::Show && isWindow()) {
        FitTitle();
    }
    return QDialog::event(event);
}

// Title bars show the caption in the desktop's font (not the form's) in
// bold, beside the window's icon and buttons, which take about eight lines'
// height.
void TOrvThemeForm::FitTitle() {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int needed = metrics.horizontalAdvance(windowTitle()) + 8 * metrics.height();
    if (width() >= needed) return;
    setMaximumWidth(std::max(maximumWidth(), needed));
    setMinimumWidth(needed);
}

bool TOrvThemeForm::eventFilter(QObject* watched, QEvent* event) {
    // Every event of every descendant comes here: the few the form wants
    // are told apart first.
    switch (event->type()) {
        case QEvent::ChildAdded:
        case QEvent::KeyPress:
            if (const auto* widget = qobject_cast<const QWidget*>(watched);
                widget && HandleSharedEvent(*widget, event))
                return true;
            break;
        case QEvent::Polish:
            // A control added after the theme was applied gets it when it is first polished.
            if (themed_) MoveFont(static_cast<QWidget*>(watched), designFont_, themeFont_);
            break;
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

TOrvMainThemeForm::TOrvMainThemeForm(QWidget* owner) : TOrvThemeForm(owner) {
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
}

TOrvStartupForm::TOrvStartupForm(QWidget* owner) : TOrvThemeForm(owner) {
    setWindowFlags(Qt::Window);
}
