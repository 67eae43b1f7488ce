#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Modal.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>

namespace {
class DerivedDialog : public QDialog {
    Q_OBJECT
};
}  // namespace

TEST(Modal, HandlerForABaseClassTakesTheForm) {
    ui::SetModalHandler(QStringLiteral("QDialog"), [](QDialog& form) {
        form.setObjectName(QStringLiteral("handled"));
        return 42;
    });
    DerivedDialog form;
    EXPECT_EQ(ui::ShowModal(form), 42);
    EXPECT_EQ(form.objectName(), QStringLiteral("handled"));
    EXPECT_EQ(form.result(), 42);
    ui::ClearModalHandler(QStringLiteral("QDialog"));
}

TEST(Controls, SetControlsEnabledReachesEveryControlInside) {
    QWidget form;
    auto* group = new QGroupBox(&form);
    auto* edit = new QLineEdit(group);
    auto* inner = new QLineEdit(new QGroupBox(group));
    SetControlsEnabled(group, false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(
        inner->testAttribute(Qt::WA_Disabled));  // disabled itself, not only through its parent
    SetControlsEnabled(group, true);
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_FALSE(inner->testAttribute(Qt::WA_Disabled));
}

TEST(Hourglass, CursorComesBackAfterAnException) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        core::HourglassGuard hourglass;
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw Exception(QStringLiteral("failed"));
    } catch (const Exception&) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

#include "WidgetsTest.moc"
