#include "offense/fmInputBoxEmpUnit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/Modal.h"
#include "tests/offense/OffenseSite.h"

#include <QCheckBox>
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
    ~InputBoxEmpUnitTest() override {
        ui::ClearModalHandler(QStringLiteral("TfrmInputBoxEmpUnit"));
    }
    // The box picks the unit and is closed by Escape or by OK.
    void Answer(const QString& unit, bool escape, bool untickGlobalSearch = false) {
        ui::SetModalHandler(QStringLiteral("TfrmInputBoxEmpUnit"), [=, this](QDialog& form) {
            auto& box = static_cast<TfrmInputBoxEmpUnit&>(form);
            height_ = box.height();
            globalSearchShown_ = !box.ckGlobalSearch->isHidden();
            box.wdlcUnit->SetLookupValue(unit);
            if (untickGlobalSearch) box.ckGlobalSearch->click();
            if (escape)
                QTest::keyClick(&box, Qt::Key_Escape);
            else
                box.btnOK->click();
            return box.result();
        });
    }
    int height_ = 0;
    bool globalSearchShown_ = false;
};

}  // namespace

TEST_F(InputBoxEmpUnitTest, TheUnitComesBackHoweverTheBoxWasClosed) {
    Module();
    bool escaped = false;
    Answer(QStringLiteral("PATROL"), true);
    EXPECT_EQ(InputBoxEmpUnit("UNIT SELECTION", "Select Unit to Use, blank for none", escaped),
              "PATROL");
    EXPECT_TRUE(escaped);
    EXPECT_EQ(height_, 103);
    EXPECT_FALSE(globalSearchShown_);

    Answer(QStringLiteral("DETECT"), false, true);
    bool globalSearch = true;
    EXPECT_EQ(InputBoxEmpUnitEx("UNIT SELECTION", "Unit", true, globalSearch, escaped), "DETECT");
    EXPECT_FALSE(escaped);
    EXPECT_FALSE(globalSearch);
    EXPECT_EQ(height_, 121);
    EXPECT_TRUE(globalSearchShown_);
    EXPECT_FALSE(Module().tblCFGUNIT.Active());
}
