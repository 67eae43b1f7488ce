/*
 * Drives the unit input box and the colour legend as real widgets and checks what they hand back
 * and how large they make themselves. The box runs modally, so a test first installs a handler
 * under the form's name and then calls the function; the handler works the live controls and
 * returns the dialog's result. The fixture supplies two units and removes the handler afterwards.
 * The legend test needs neither and builds its widget directly.
 */
#include "offense/fmColorLegend.h"
#include "offense/fmInputBoxEmpUnit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Modal.h"
#include "tests/offense/OffenseSite.h"
#include "tests/support/UserActions.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class InputBoxEmpUnitTest : public test::OffenseTest {
protected:
    InputBoxEmpUnitTest() {
        site_.Execute(QStringLiteral("CFG"),
                      QStringLiteral("INSERT INTO CFGUNIT (UNIQUEKEY, ORG_ABBREV, ORG_UNIT) VALUES "
                                     "('U1', 'SO', 'PATROL'), ('U2', 'SO', 'DETECT')"));
    }
    // The handler installed by Answer captures this, so it must not outlive the fixture.
    ~InputBoxEmpUnitTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmInputBoxEmpUnit"));
    }
    // The box picks the unit and is closed by Escape or by OK.
    void Answer(const QString& unit, bool escape, bool untickGlobalSearch = false) {
        // Answer only installs the handler, which runs later when the box opens. The arguments are
        // therefore captured by value, and what the handler sees goes into the fixture's members.
        ui::SetModalHandler(QStringLiteral("TfrmInputBoxEmpUnit"), [=, this](QDialog& form) {
            auto& box = static_cast<TfrmInputBoxEmpUnit&>(form);
            height_ = box.height();
            // isHidden tells whether the check box itself was hidden, whatever the state of its
            // parent.
            globalSearchShown_ = !box.ckGlobalSearch->isHidden();
            box.wdlcUnit->SetLookupValue(unit);
            if (untickGlobalSearch) test::Click(box.ckGlobalSearch);
            if (escape)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                test::Click(box.btnOK);
            return box.result();
        });
    }
    int height_ = 0;
    bool globalSearchShown_ = false;
};

}  // namespace

// Escape still returns the unit, so a caller has to look at escaped to tell a choice from a
// cancel.
TEST_F(InputBoxEmpUnitTest, TheUnitComesBackHoweverTheBoxWasClosed) {
    Module();
    bool escaped = false;
    Answer(QStringLiteral("PATROL"), true);
    EXPECT_EQ(InputBoxEmpUnit("UNIT SELECTION", "Select Unit to Use, blank for none", escaped),
              "PATROL");
    EXPECT_TRUE(escaped);
    EXPECT_EQ(height_, 103);
    EXPECT_FALSE(globalSearchShown_);

    // escaped is still true from the first call, so the false below must come from the second.
    // globalSearch goes in as true and one click brings it back false, so the box opened with it
    // ticked.
    Answer(QStringLiteral("DETECT"), false, true);
    bool globalSearch = true;
    EXPECT_EQ(InputBoxEmpUnitEx("UNIT SELECTION", "Unit", true, globalSearch, escaped), "DETECT");
    EXPECT_FALSE(escaped);
    EXPECT_FALSE(globalSearch);
    EXPECT_EQ(height_, 121);
    EXPECT_TRUE(globalSearchShown_);
    EXPECT_FALSE(Module().tblCFGUNIT.Active());
}

// The box opens on the unit in use, and Enter chooses the unit shown.
TEST_F(InputBoxEmpUnitTest, TheBoxShowsTheCurrentUnitAndEnterChoosesIt) {
    Module();
    QString shown;
    ui::SetModalHandler(QStringLiteral("TfrmInputBoxEmpUnit"), [&](QDialog& form) {
        auto& box = static_cast<TfrmInputBoxEmpUnit&>(form);
        shown = box.wdlcUnit->currentText();
        QTest::keyClick(box.wdlcUnit, Qt::Key_Return);
        return box.result();
    });
    // Starts as true so that the false expected below can only come from the call.
    bool escaped = true;
    EXPECT_EQ(InputBoxEmpUnit("UNIT SELECTION", "Select Unit to Use, blank for none", escaped,
                              QStringLiteral("DETECT")),
              "DETECT");
    EXPECT_EQ(shown, QStringLiteral("DETECT"));
    EXPECT_FALSE(escaped);
}

TEST_F(InputBoxEmpUnitTest, TheBoxShowsItsWholeCaptionAndMessage) {
    Module();
    ui::SetModalHandler(QStringLiteral("TfrmInputBoxEmpUnit"), [](QDialog& form) {
        auto& box = static_cast<TfrmInputBoxEmpUnit&>(form);
        box.show();
        // The layout is settled before any size is read.
        QApplication::processEvents();
        // The title bar needs the caption in bold beside its icon and buttons.
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics title(bold);
        EXPECT_GT(box.width(), title.horizontalAdvance(box.windowTitle()) + 4 * title.height());
        const QLabel& message = *box.lblMessage;
        EXPECT_GE(message.height(), message.heightForWidth(message.width()));
        EXPECT_LE(box.btnOK->geometry().bottom(), box.height());
        box.hide();
        return int(QDialog::Rejected);
    });
    bool escaped = false;
    InputBoxEmpUnit("UNIT SELECTION", "Select Unit to Use, blank for none", escaped);
}

TEST(ColorLegendTest, RowsSetTheHeightAndALongLabelTheWidth) {
    TfrmColorLegend legend;
    const int buttons = legend.pnlButtons->height();
    for (int i = 0; i < 10; ++i)
        legend.AddItem(QStringLiteral("Row %1").arg(i), i == 0 ? QColor() : QColor(Qt::red),
                       i == 1 ? TFontStyles(TFontStyle::fsBold) : TFontStyles());
    // Ten rows give 10 * 32 + 8 = 328 above the buttons, and the eleventh below makes it 360.
    // Short labels leave the width at 242.
    EXPECT_EQ(legend.height(), buttons + 328);
    EXPECT_EQ(legend.width(), 242);
    const auto rows = legend.pnlLegend->findChildren<TTvLegendPanel*>();
    ASSERT_EQ(rows.size(), 10);
    // Row 0 was added with an invalid colour, which hides its colour box.
    EXPECT_TRUE(rows[0]->shpColorBox->isHidden());
    EXPECT_FALSE(rows[2]->shpColorBox->isHidden());
    EXPECT_TRUE(rows[1]->lblDescription->font().bold());

    legend.AddItem(QString(80, u'W'), QColor(Qt::blue), {});
    // findChildren lists children in the order they were added, so the last is the new row.
    const auto* wide = legend.pnlLegend->findChildren<TTvLegendPanel*>().last();
    EXPECT_GT(wide->GetItemDescriptionWidth(), 242);
    EXPECT_EQ(legend.width(), wide->GetItemDescriptionWidth());
    EXPECT_EQ(legend.height(), buttons + 11 * 32 + 8);
}
