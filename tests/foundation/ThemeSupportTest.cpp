/*
 * Checks the look and key handling of the form base class, then the layout of the section panel
 * with its bar, grid, caption and legend. The theme tests inject a system font through a static
 * provider, build a form with controls of various fonts, show it and read the resulting fonts.
 * KeyPreviewForm records which keys the form sees before its controls do. The panel tests use no
 * fixture; they change a property, let pending events run where geometry matters, and then measure
 * positions, frames or painted pixels.
 */
#include "foundation/TvSectionButtonBar.h"
#include "foundation/TvSectionLegend.h"
#include "foundation/TvSectionPanel.h"
#include "foundation/utThemeSupport.h"
#include "platform/ui/Modal.h"
#include "platform/ui/QtDialogService.h"

#include <gtest/gtest.h>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

namespace {

// The design font every form starts with, and the family of the injected system font.
const QString DesignFamily = QStringLiteral("DejaVu Sans");
const QString SystemFamily = QStringLiteral("DejaVu Serif");

class ThemeTest : public ::testing::Test {
protected:
    // Forms and controls inherit the application font, so it is set to the design font at 10
    // points before any form is made. The expected size differences below count from that 10.
    void SetUp() override {
        QFont design(DesignFamily);
        design.setPointSize(10);
        QApplication::setFont(design);
    }
    // The provider is static and outlives the test, so it is set back to one that asks Qt for the
    // real system font.
    void TearDown() override {
        TOrvThemeForm::SetSystemFontProvider(
            [] { return QFontDatabase::systemFont(QFontDatabase::GeneralFont); });
    }
    // The size is captured by value because the provider is called long after this function has
    // returned.
    static void InjectSystemFont(int points) {
        TOrvThemeForm::SetSystemFontProvider([points] { return QFont(SystemFamily, points); });
    }
};

class KeyPreviewForm : public TOrvThemeForm {
public:
    QList<int> seen;

protected:
    // True takes the key away from the focused control, as for F3; false lets it travel on after
    // it has been recorded.
    bool FormKeyDown(QKeyEvent* event) override {
        seen.append(event->key());
        return event->key() == Qt::Key_F3;
    }
};

}  // namespace

TEST_F(ThemeTest, SystemFontReplacesTheDesignFont) {
    // The system size is not taken as it is: 12 points are cut to 9, 7 are raised to 8, and 9
    // stays.
    const struct {
        int systemPoints;
        qreal formPoints;
    } rows[] = {{12, 9}, {7, 8}, {9, 9}};
    for (const auto& row : rows) {
        InjectSystemFont(row.systemPoints);
        TOrvThemeForm form;
        auto* plain = new QLabel(QStringLiteral("inherits"), &form);
        auto* larger = new QLabel(QStringLiteral("two points larger"), &form);
        // Two points above the design's 10. The difference is kept, not the size: with a form at 9
        // points the label ends at 11, with one at 8 at 10.
        larger->setFont(QFont(DesignFamily, 12));
        auto* other = new QLineEdit(&form);
        // A font of another family was chosen on purpose for this control, so both family and size
        // must stay.
        other->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 11));
        auto* rich = new QTextEdit(&form);
        // A text edit keeps its font even though it is set to the design family, unlike the
        // labels.
        rich->setFont(QFont(DesignFamily, 10));
        form.show();

        EXPECT_EQ(form.font().family(), SystemFamily);
        EXPECT_EQ(form.font().pointSizeF(), row.formPoints) << row.systemPoints;
        EXPECT_EQ(plain->font().family(), SystemFamily);
        EXPECT_EQ(larger->font().family(), SystemFamily);
        EXPECT_EQ(larger->font().pointSizeF(), row.formPoints + 2);
        EXPECT_EQ(other->font().family(), QStringLiteral("DejaVu Sans Mono"));
        EXPECT_EQ(other->font().pointSizeF(), 11);
        EXPECT_EQ(rich->font().family(), DesignFamily);

        // A control added after the form is shown gets the theme too.
        auto* late = new QLabel(QStringLiteral("late"), &form);
        late->setFont(QFont(DesignFamily, 11));
        // Qt does not show a child added to a visible parent by itself, and the theme reaches this
        // label only with its first showing. At 11 points it is one above the design and ends one
        // above the form.
        late->show();
        EXPECT_EQ(late->font().family(), SystemFamily);
        EXPECT_EQ(late->font().pointSizeF(), row.formPoints + 1);
    }
}

// The form's walk and each control's first polish both reach a control: with
// the system font in the design's family, a second move would take the size
// difference off again.
TEST_F(ThemeTest, AControlOfItsOwnSizeMovesOnceWhenTheSystemFontIsOfTheDesignFamily) {
    TOrvThemeForm::SetSystemFontProvider([] { return QFont(DesignFamily, 9); });
    TOrvThemeForm form;
    auto* larger = new QLabel(QStringLiteral("larger"), &form);
    larger->setFont(QFont(DesignFamily, 12));
    new QLabel(QStringLiteral("inherits"), &form);
    form.show();
    // From 12 to 9 + 2 = 11. A second pass would take the 11 for a design size, one above 10, and
    // end at 10.
    EXPECT_EQ(larger->font().pointSizeF(), 11);
    auto* late = new QLabel(QStringLiteral("late"), &form);
    late->setFont(QFont(DesignFamily, 11));
    late->show();
    EXPECT_EQ(late->font().pointSizeF(), 10);
    // Showing the late label must not move the earlier one again.
    EXPECT_EQ(larger->font().pointSizeF(), 11);
}

TEST_F(ThemeTest, ApplicationFontChangeAppliesTheThemeAgain) {
    InjectSystemFont(9);
    TOrvThemeForm form;
    auto* larger = new QLabel(QStringLiteral("larger"), &form);
    larger->setFont(QFont(DesignFamily, 12));
    form.show();
    EXPECT_EQ(larger->font().pointSizeF(), 11);
    InjectSystemFont(8);
    // The event is sent straight to the form, so the test does not depend on the platform
    // announcing a font change. The label goes from 11 to 10, still two above the form's new 8, so
    // the difference must survive repeated theming.
    QEvent change(QEvent::ApplicationFontChange);
    QApplication::sendEvent(&form, &change);
    EXPECT_EQ(form.font().pointSizeF(), 8);
    EXPECT_EQ(larger->font().pointSizeF(), 10);
}

TEST_F(ThemeTest, KeyPreviewSeesKeysBeforeTheControl) {
    KeyPreviewForm form;
    auto* edit = new QLineEdit(&form);
    form.show();
    // Preview is off until asked for, so this key goes to the edit alone.
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_TRUE(form.seen.isEmpty());
    form.SetKeyPreview(true);
    QTest::keyClick(edit, Qt::Key_B);
    QTest::keyClick(edit, Qt::Key_F3);
    EXPECT_EQ(form.seen, (QList<int>{Qt::Key_B, Qt::Key_F3}));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));  // B went on to the edit, F3 was taken
}

TEST_F(ThemeTest, KeyPreviewLeavesTheKeysOfAMessageBoxShownOverTheForm) {
    KeyPreviewForm form;
    form.SetKeyPreview(true);
    new QLineEdit(&form);
    form.show();
    // The form is made the active window before the box opens, the situation in which its preview
    // could catch keys meant for the box.
    QApplication::setActiveWindow(&form);
    // Stands in for the user: the handler gets the dialog and types Return and Escape into it. The
    // keys go to the focused child, or to the box itself when nothing has the focus.
    ui::SetModalHandler(QStringLiteral("ui::TaskDialog"), [](QDialog& box) {
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape})
            QTest::keyClick(box.focusWidget() ? box.focusWidget() : &box, key);
        return box.result();
    });
    ui::QtDialogService().ShowMessage({core::MsgDlgType::Error,
                                       QStringLiteral("Error"),
                                       QStringLiteral("The passwords you typed do not match."),
                                       {core::MsgDlgBtn::OK}});
    // The handler is set globally and would otherwise answer task dialogs in later tests.
    ui::ClearModalHandler(QStringLiteral("ui::TaskDialog"));
    EXPECT_TRUE(form.seen.isEmpty());
    // Escape belongs to the box as well and must not close the form beneath it.
    EXPECT_TRUE(form.isVisible());
}

TEST(SectionPanel, StylesPlaceTheBarAndBorders) {
    TTvSectionPanel panel;
    auto* bar = new TTvSectionButtonBar;
    auto* grid = new QTableView;
    panel.SetButtonBar(bar);
    panel.SetGrid(grid);
    panel.resize(400, 300);
    panel.show();
    int styleChanges = 0;
    // Counts the signal so that the two style changes below can be shown to raise it twice in all.
    QObject::connect(&panel, &TTvSectionPanel::StyleChange, [&] { ++styleChanges; });

    panel.SetStyle(TTvSectionPanelStyle::splPaper);
    QApplication::processEvents();
    EXPECT_EQ(bar->height(), 41);
    // QRect::bottom() is the last row inside the rectangle, hence the 1 taken off: without a
    // border, a bar at the foot of a panel 300 high would end at 299.
    EXPECT_EQ(bar->geometry().bottom(), panel.height() - panel.BorderWidth() - 1);
    EXPECT_EQ(grid->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(panel.BorderLineVisible());
    EXPECT_EQ(panel.Color(), QColor(Qt::white));

    panel.SetStyle(TTvSectionPanelStyle::splWindows);
    QApplication::processEvents();
    EXPECT_EQ(bar->height(), 41);
    EXPECT_EQ(bar->geometry().top(), 7);  // at the top, no caption band
    EXPECT_FALSE(panel.CaptionVisible());
    EXPECT_FALSE(panel.BorderLineVisible());
    EXPECT_NE(grid->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(bar->frameShape(), QFrame::Panel);
    EXPECT_EQ(styleChanges, 2);
    EXPECT_EQ(panel.About(), QStringLiteral("Tervala section controls 1.2"));
}

TEST(SectionPanel, CaptionToggleRestoresChildPositions) {
    TTvSectionPanel panel;
    panel.SetCaption(QStringLiteral("Persons"));
    auto* grid = new QTableView;
    panel.SetGrid(grid);
    auto* loose = new QLabel(QStringLiteral("placed by hand"), &panel);
    loose->move(30, 60);
    panel.show();
    QApplication::processEvents();
    // Measured only after the events have run, so the positions are those of the finished layout.
    const QRect gridBefore = grid->geometry();
    const QSize sizeBefore = panel.size();

    // Hiding the caption moves everything up by its height, the laid-out grid as well as the label
    // placed by hand.
    panel.SetCaptionVisible(false);
    QApplication::processEvents();
    EXPECT_EQ(grid->geometry().top(), gridBefore.top() - panel.CaptionHeight());
    EXPECT_EQ(loose->pos(), QPoint(30, 60 - panel.CaptionHeight()));

    // Showing it again must undo the move exactly. Any rounding or double shift would make
    // children creep with each toggle, and the panel itself must not change size.
    panel.SetCaptionVisible(true);
    QApplication::processEvents();
    EXPECT_EQ(grid->geometry(), gridBefore);
    EXPECT_EQ(loose->pos(), QPoint(30, 60));
    EXPECT_EQ(panel.size(), sizeBefore);
}

TEST(SectionPanel, ALegendIsAControlOfItsOwnClass) {
    TTvSectionPanel panel;
    auto* legend = new TTvSectionLegend;
    panel.SetLegend(legend);
    // A subclass without its own meta-object would report the name of its base here, and lookups
    // by class name would miss it.
    EXPECT_EQ(QLatin1String(legend->metaObject()->className()), QLatin1String("TTvSectionLegend"));
    // The legend is found as a child of the panel through its base type, so it can be handled like
    // any other section bar.
    EXPECT_EQ(qobject_cast<TTvSectionLegend*>(panel.findChild<TTvSectionBar*>()), legend);
}

// Each item is its colour's square, drawn in that colour, then its text, in
// the order added; an item without a colour is its text alone.
TEST(SectionPanel, ALegendShowsColouredSquaresWithTheirTexts) {
    TTvSectionPanel panel;
    panel.SetCaption(QStringLiteral("Persons (F3)"));
    auto* legend = new TTvSectionLegend;
    legend->AddItem(Qt::red, QStringLiteral("Marked as Arrested"));
    legend->AddItem(QColor(Qt::magenta), QStringLiteral("Not Linked to MNI"));
    // A default QColor is invalid, which marks an item without a square.
    legend->AddItem(QColor(), QStringLiteral("C1 [ V=Victim ]"));
    panel.SetLegend(legend);
    panel.resize(700, 200);
    panel.show();
    QApplication::processEvents();
    EXPECT_EQ(legend->ItemCount(), 3);
    // Paints the panel into an image so that the colours really drawn can be read, not just the
    // properties set.
    const QImage picture = panel.grab().toImage();
    // Starts below zero so that the first text may begin at the very left edge.
    int previousRight = -1;
    const struct {
        const char* text;
        QColor colour;
    } items[] = {{"Marked as Arrested", Qt::red},
                 {"Not Linked to MNI", QColor(Qt::magenta)},
                 {"C1 [ V=Victim ]", QColor()}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto* text = legend->findChild<QLabel*>(QStringLiteral("legendText%1").arg(i));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QLatin1String(items[i].text));
        EXPECT_TRUE(text->isVisible());
        auto* square = legend->findChild<QFrame*>(QStringLiteral("legendColour%1").arg(i));
        // The square must exist exactly when the item has a valid colour. After this the pointer
        // alone decides whether there is anything more to check.
        ASSERT_EQ(square != nullptr, items[i].colour.isValid());
        // Mapped to the panel, because the positions of different items, and the pixels of the
        // picture, can only be compared in one coordinate system.
        const QRect textAt(text->mapTo(&panel, QPoint(0, 0)), text->size());
        EXPECT_GT(textAt.left(), previousRight);
        previousRight = textAt.right();
        if (!square) continue;
        const QRect squareAt(square->mapTo(&panel, QPoint(0, 0)), square->size());
        EXPECT_LT(squareAt.right(), textAt.left());
        // The centre is sampled to stay clear of any edge drawn around the square.
        EXPECT_EQ(picture.pixelColor(squareAt.center()), items[i].colour);
    }
}
