#include "platform/ui/Caption.h"

#include <QCache>
#include <QFormLayout>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

namespace ui {

namespace {

// All that a one-line label's measuring reads.
struct Look {
    QString text;
    QFont font;
    int dpi;
    int alignment;
    Qt::LayoutDirection direction;
    int indent, margin, frameWidth;
    QMargins contents;
    // 0 without a mnemonic; 1 shown, 2 hidden by the style.
    int mnemonic;

    bool operator==(const Look&) const = default;
};

size_t qHash(const Look& look, size_t seed = 0) {
    return qHashMulti(seed, look.text, look.font, look.dpi, look.alignment, look.indent,
                      look.margin, look.frameWidth, look.mnemonic);
}

}  // namespace

Caption::Caption(const QString& text, QWidget* parent) : QLabel(text, parent) {}

QSize Caption::sizeHint() const {
    return Measured().hint;
}

QSize Caption::minimumSizeHint() const {
    return Measured().minimum;
}

void Caption::AddRow(QFormLayout& layout, const QString& text, QWidget* field) {
    auto* caption = new Caption(text);
    caption->setBuddy(field);
    layout.addRow(caption, field);
}

Caption::Sizes Caption::Measured() const {
    // The theme's font comes with the first polish, as for any label.
    ensurePolished();
    const QString shown = text();
    // A label keeps its measure when only its minimum size changes: one with
    // a minimum is left to its own.
    const bool oneLook =
        !shown.isEmpty() && minimumSize().isNull() && !wordWrap() && pixmap().isNull() &&
        !movie() && picture().isNull() &&
        !(textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) &&
        (textFormat() == Qt::PlainText ||
         (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown)));
    if (!oneLook) return {QLabel::sizeHint(), QLabel::minimumSizeHint()};
    int mnemonic = 0;
    if (buddy() && shown.contains(u'&')) {
        QStyleOption option;
        option.initFrom(this);
        mnemonic = style()->styleHint(QStyle::SH_UnderlineShortcut, &option, this) ? 1 : 2;
    }
    Look look{shown,    font(),   logicalDpiY(), int(alignment()),  layoutDirection(),
              indent(), margin(), frameWidth(),  contentsMargins(), mnemonic};
    // Bounded, as some labels show data rather than a fixed caption.
    static QCache<Look, Sizes> measured(2000);
    if (const Sizes* sizes = measured.object(look)) return *sizes;
    const Sizes sizes{QLabel::sizeHint(), QLabel::minimumSizeHint()};
    measured.insert(std::move(look), new Sizes(sizes));
    return sizes;
}

}  // namespace ui
