/*
 * Checks that ui::Caption reports the same size hints as a plain QLabel with the same look, and
 * that its form-row helper behaves like QFormLayout's own. A table of set-ups is applied to
 * captions and labels alike, and their hints are compared before and after. Labels and captions
 * are children of a form made for each case, which deletes them.
 */
#include "platform/ui/Caption.h"

#include <gtest/gtest.h>
#include <QFormLayout>
#include <QLineEdit>
#include <functional>

namespace {

// A label's set-up, done alike to a caption and to a plain label.
using SetUp = std::function<void(QLabel&, QWidget& form)>;

struct Case {
    const char* name;
    SetUp setUp;
};

void Font(QLabel& label, const char* family, int points, bool bold) {
    QFont font(QString::fromLatin1(family), points);
    font.setBold(bold);
    label.setFont(font);
}

// Each set-up runs three times per case, on two captions and a label, so it must do the same on
// every run and keep nothing between them. The list covers what can change a label's size: text,
// font, frame, margins, wrapping and text format.
const Case Cases[] = {
    {"plain", [](QLabel&, QWidget&) {}},
    {"longer text",
     [](QLabel& l, QWidget&) { l.setText(QStringLiteral("Homicide Circumstance 1")); }},
    {"mnemonic with a buddy",
     [](QLabel& l, QWidget& form) {
         l.setText(QStringLiteral("&Last Name"));
         // With a buddy the ampersand marks a mnemonic and takes no room; without one, as in the
         // next case, it is shown as text. The form owns the field.
         l.setBuddy(new QLineEdit(&form));
     }},
    {"mnemonic without a buddy",
     [](QLabel& l, QWidget&) { l.setText(QStringLiteral("&Last Name")); }},
    {"bold font", [](QLabel& l, QWidget&) { Font(l, "Sans Serif", 12, true); }},
    {"other family", [](QLabel& l, QWidget&) { Font(l, "Monospace", 9, false); }},
    {"font by style sheet",
     [](QLabel& l, QWidget&) {
         l.setStyleSheet(QStringLiteral("color: red; font-size: 18pt; font-weight: bold"));
     }},
    {"right aligned",
     [](QLabel& l, QWidget&) { l.setAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
    {"indented", [](QLabel& l, QWidget&) { l.setIndent(12); }},
    {"margin", [](QLabel& l, QWidget&) { l.setMargin(5); }},
    {"framed", [](QLabel& l, QWidget&) { l.setFrameStyle(QFrame::Box | QFrame::Plain); }},
    {"contents margins", [](QLabel& l, QWidget&) { l.setContentsMargins(3, 1, 7, 2); }},
    {"minimum size", [](QLabel& l, QWidget&) { l.setMinimumSize(200, 40); }},
    {"two lines", [](QLabel& l, QWidget&) { l.setText(QStringLiteral("Clothing\ndescription")); }},
    {"right to left", [](QLabel& l, QWidget&) { l.setLayoutDirection(Qt::RightToLeft); }},
    {"word wrap",
     [](QLabel& l, QWidget&) {
         l.setText(QStringLiteral("A caption long enough to wrap onto a second line of its own"));
         l.setWordWrap(true);
     }},
    {"rich text", [](QLabel& l, QWidget&) { l.setText(QStringLiteral("<b>Victim</b> Type")); }},
    {"selectable",
     [](QLabel& l, QWidget&) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
    {"emptied", [](QLabel& l, QWidget&) { l.setText(QString()); }},
};

// A caption measures as a label newly made with its look: measured as made
// and again after its set-up changed it, and as a second caption made with
// that set-up, which finds the sizes kept.
TEST(Caption, SizesAreThoseOfALabelMadeWithItsLook) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        const QString text = QStringLiteral("Person Type");
        auto* asMade = new QLabel(text, &form);
        auto* changed = new ui::Caption(text, &form);
        // Asking here makes changed work out its sizes for the first look, so sizes kept from now
        // would be wrong after the set-up below.
        EXPECT_EQ(changed->sizeHint(), asMade->sizeHint());
        EXPECT_EQ(changed->minimumSizeHint(), asMade->minimumSizeHint());
        auto* label = new QLabel(text, &form);
        auto* made = new ui::Caption(text, &form);
        // The casts give the list a single pointer type, which a braced list in a loop needs.
        for (QLabel* each : {static_cast<QLabel*>(changed), label, static_cast<QLabel*>(made)})
            c.setUp(*each, form);
        EXPECT_EQ(changed->sizeHint(), label->sizeHint());
        EXPECT_EQ(changed->minimumSizeHint(), label->minimumSizeHint());
        // By now changed has been measured with this same look, so made may be served from kept
        // sizes, and those must be right for it too.
        EXPECT_EQ(made->sizeHint(), label->sizeHint());
        EXPECT_EQ(made->minimumSizeHint(), label->minimumSizeHint());
    }
}

// A form's row: the caption is its field's buddy, as the row a form layout
// makes from a text.
TEST(Caption, RowMakesTheCaptionItsFieldsBuddy) {
    QWidget form;
    auto* layout = new QFormLayout(&form);
    auto* field = new QLineEdit(&form);
    ui::Caption::AddRow(*layout, QStringLiteral("&Race"), field);
    // The cast gives null if the row holds a plain QLabel, so this also checks that AddRow made a
    // Caption.
    auto* caption = qobject_cast<ui::Caption*>(layout->labelForField(field));
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->text(), QStringLiteral("&Race"));
    EXPECT_EQ(caption->buddy(), field);
    // The layout makes a plain label from the same text and sets its buddy itself, so both rows
    // treat the ampersand alike. Rows count from 0, which makes this one row 1.
    layout->addRow(QStringLiteral("&Race"), new QLineEdit(&form));
    EXPECT_EQ(caption->sizeHint(), layout->itemAt(1, QFormLayout::LabelRole)->widget()->sizeHint());
}

}  // namespace
