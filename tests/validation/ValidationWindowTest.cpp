// The errors-and-warnings window offscreen, and the marks the rules give the
// data-aware controls.

#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBDateTimeEdit.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupCombo.h"
#include "platform/ui/RuleMark.h"
#include "tests/support/ScriptedDialogs.h"
#include "validation/fmValidationRulesMsg.h"
#include "validation/utRuleControls.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

TValidationMessage Message(int type, const QString& text, const QString& group = QString()) {
    TValidationMessage message;
    message.MessageType = type;
    message.Message = text;
    message.Group = group;
    return message;
}

class ValidationWindowTest : public ::testing::Test {
protected:
    ValidationWindowTest() : window_(new TfrmValidationRulesMsg()) {
        frmValidationRulesMsg = window_;
        editor_.resize(800, 600);
        window_->SetOriginalPopupParent(&editor_);
        window_->ResetPopupParent();
        window_->AddControl(&indicator_);
    }
    ~ValidationWindowTest() override {
        delete window_;
        EXPECT_EQ(frmValidationRulesMsg, nullptr);
    }

    // A run's entry as the report editor makes it in a finish run.
    void Display(TValidationMessages messages, bool ignoreOption = true) {
        window_->DisplayErrorsAndWarnings(
            std::move(messages), [this] { calls_ << QStringLiteral("enable"); }, false,
            [this] { calls_ << QStringLiteral("recheck"); },
            [this](const QString& user) {
                calls_ << QStringLiteral("process ") + user +
                              (window_->isVisible() ? QStringLiteral(" shown")
                                                    : QStringLiteral(" hidden"));
                if (raise_) throw Exception(QStringLiteral("The report cannot be marked."));
            },
            QStringLiteral("ADMIN"), ignoreOption);
    }

    // The grid's rows as number and message.
    QStringList Rows() const {
        QStringList rows;
        QTableWidget* grid = window_->grdMessages;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QTableWidgetItem* number = grid->item(r, 1);
            const QTableWidgetItem* text = grid->item(r, 2);
            rows << (number ? number->text() : QString()) + u' ' + (text ? text->text() : QString());
        }
        return rows;
    }

    QWidget editor_;
    QToolButton indicator_;
    TfrmValidationRulesMsg* window_;
    QStringList calls_;
    bool raise_ = false;
};

TEST_F(ValidationWindowTest, ThreeErrorsAndOneWarningKeepTheButtonsHidden) {
    Display({Message(atWarning, QStringLiteral("w1"), QStringLiteral("Persons")),
             Message(atError, QStringLiteral("b error")), Message(atError, QStringLiteral("A error")),
             Message(atError, QStringLiteral("c error"), QStringLiteral("Offense Report"))});
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Validation Errors and Warnings"));
    EXPECT_EQ(window_->sbErrors->text(), QStringLiteral("3 Errors"));
    EXPECT_EQ(window_->sbWarnings->text(), QStringLiteral("1 Warning"));
    EXPECT_EQ(window_->ErrorsAndWarningsMessage(), QStringLiteral("3 Errors and 1 Warning"));
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1 A error"), QStringLiteral("2 b error"),
                                   QStringLiteral("3 c error"), QStringLiteral("4 w1")}));
    EXPECT_EQ(window_->grdMessages->item(2, 3)->text(), QStringLiteral("Offense Report"));
    EXPECT_FALSE(window_->pnlButtons->isVisible());
    EXPECT_EQ(window_->btnReturnToReport->text(),
              QStringLiteral("Edit Report to Correct Warnings and Errors"));
    // Errors end the run: the editor is enabled at once.
    EXPECT_EQ(calls_, QStringList{QStringLiteral("enable")});
    EXPECT_TRUE(indicator_.isVisibleTo(&editor_) || !indicator_.isHidden());
    EXPECT_EQ(indicator_.toolTip(),
              QStringLiteral("The last edit rule validation reported 3 Errors and 1 Warning"));
    EXPECT_EQ(indicator_.icon().cacheKey(), window_->sbErrors->icon().cacheKey());
    const QList<int> widths{window_->grdMessages->columnWidth(0), window_->grdMessages->columnWidth(1),
                            window_->grdMessages->columnWidth(2), window_->grdMessages->columnWidth(3)};
    EXPECT_EQ(widths, (QList<int>{24, 25, 426, 118}));
}

TEST_F(ValidationWindowTest, IgnoringWarningsMarksBeforeTheEnableStep) {
    window_->SetIgnoreWarningsCaption(QStringLiteral("&Ignore Warnings and Mark Report Finished"));
    Display({Message(atWarning, QStringLiteral("w1"))});
    EXPECT_TRUE(window_->pnlButtons->isVisible());
    EXPECT_TRUE(window_->btnIgnoreWarnings->isVisible());
    EXPECT_EQ(window_->btnReturnToReport->text(), QStringLiteral("Edit Report to Correct Warnings"));
    EXPECT_EQ(window_->btnIgnoreWarnings->text(),
              QStringLiteral("&Ignore Warnings and Mark Report Finished"));
    EXPECT_TRUE(calls_.isEmpty());
    EXPECT_EQ(indicator_.icon().cacheKey(), window_->sbWarnings->icon().cacheKey());
    window_->btnIgnoreWarnings->click();
    EXPECT_EQ(calls_, (QStringList{QStringLiteral("process ADMIN hidden"), QStringLiteral("enable")}));
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(window_->pnlButtons->isVisibleTo(window_));
}

TEST_F(ValidationWindowTest, AMarkingThatRaisesStillEnablesTheEditorAndSaysWhy) {
    test::ScriptedDialogs dialogs;
    dialogs.Expect(core::MsgDlgType::Error, QStringLiteral("The report cannot be marked."));
    raise_ = true;
    Display({Message(atWarning, QStringLiteral("w1"))});
    window_->btnIgnoreWarnings->click();
    EXPECT_EQ(calls_, (QStringList{QStringLiteral("process ADMIN hidden"), QStringLiteral("enable")}));
}

TEST_F(ValidationWindowTest, ReturningToTheReportEnablesAndCloses) {
    Display({Message(atWarning, QStringLiteral("w1"))});
    window_->btnReturnToReport->click();
    EXPECT_FALSE(window_->isVisible());
    // Closing runs the enable step too; running it twice does no harm.
    EXPECT_EQ(calls_.first(), QStringLiteral("enable"));
    EXPECT_FALSE(calls_.contains(QStringLiteral("process ADMIN hidden")));
}

TEST_F(ValidationWindowTest, TogglesFilterTheRowsAndNumberThemAfresh) {
    Display({Message(atError, QStringLiteral("e1")), Message(atWarning, QStringLiteral("w1")),
             Message(atError, QStringLiteral("e2")), Message(atWarning, QStringLiteral("w2"))});
    window_->sbWarnings->click();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1 e1"), QStringLiteral("2 e2")}));
    window_->sbErrors->click();
    EXPECT_EQ(Rows(), QStringList{QStringLiteral(" ")});
    window_->sbWarnings->click();
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("1 w1"), QStringLiteral("2 w2")}));
}

TEST_F(ValidationWindowTest, ReloadingKeepsTheSelectedMessage) {
    Display({Message(atError, QStringLiteral("e1")), Message(atError, QStringLiteral("e2"))});
    window_->grdMessages->selectRow(1);
    window_->LoadErrorsAndWarnings({Message(atError, QStringLiteral("e0")),
                                    Message(atError, QStringLiteral("e1")),
                                    Message(atError, QStringLiteral("e2"))},
                                   false);
    EXPECT_EQ(window_->grdMessages->currentRow(), 2);
}

TEST_F(ValidationWindowTest, EmptyListsLeaveOrClearTheWindow) {
    Display({Message(atError, QStringLiteral("e1"))});
    Display({});
    EXPECT_EQ(window_->ErrorCount(), 1);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("1 e1")});
    window_->LoadErrorsAndWarnings({}, false);
    EXPECT_EQ(window_->ErrorCount(), 0);
    EXPECT_EQ(window_->WarningCount(), 0);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral(" ")});
    EXPECT_EQ(window_->sbErrors->text(), QStringLiteral("0 Error"));
    EXPECT_EQ(window_->ErrorsAndWarningsMessage(), QStringLiteral("0 Errors and 0 Warnings"));
    // A type that is neither stays in the list unshown and uncounted.
    window_->LoadErrorsAndWarnings({Message(5, QStringLiteral("other"))}, false);
    EXPECT_EQ(window_->ErrorCount() + window_->WarningCount(), 0);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral(" ")});
}

TEST_F(ValidationWindowTest, ShowFormTogglesAndRefreshesUnlessBypassed) {
    Display({Message(atError, QStringLiteral("e1"))});
    calls_.clear();
    window_->ShowForm(false);
    EXPECT_FALSE(window_->isVisible());
    window_->ShowForm(false);
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(calls_.contains(QStringLiteral("recheck")));
    window_->ShowForm(true);
    calls_.clear();
    window_->ShowForm(true);
    EXPECT_FALSE(calls_.contains(QStringLiteral("recheck")));
    EXPECT_TRUE(window_->btnRefresh->isVisibleTo(window_));
    // Without a recheck step (submission results) there is no Refresh.
    window_->DisplayErrorsAndWarnings({Message(atError, QStringLiteral("response"))}, {}, false, {},
                                      {}, QString(), false);
    EXPECT_FALSE(window_->btnRefresh->isVisibleTo(window_));
}

// A modal editor blocks every window that is not its descendant: while it
// is open the window hangs under it, shown again without a new validation.
TEST_F(ValidationWindowTest, AModalEditorTakesTheWindowAndGivesItBack) {
    editor_.show();
    Display({Message(atError, QStringLiteral("e1"))});
    calls_.clear();
    QDialog involvement(&editor_);
    QToolButton involvementIndicator(&involvement);
    bool childWhileOpen = false, visibleWhileOpen = false;
    QTimer::singleShot(0, &involvement, [&] {
        ValidationEditorShown(&involvement, &involvementIndicator);
        childWhileOpen = window_->parentWidget() == &involvement;
        visibleWhileOpen = window_->isVisible();
        EXPECT_FALSE(QApplication::activeModalWidget() != &involvement &&
                     QApplication::activeModalWidget() != nullptr);
        EXPECT_FALSE(involvementIndicator.isHidden());
        ValidationEditorClosed(&involvementIndicator);
        involvement.reject();
    });
    involvement.exec();
    EXPECT_TRUE(childWhileOpen);
    EXPECT_TRUE(visibleWhileOpen);
    EXPECT_EQ(window_->parentWidget(), &editor_);
    EXPECT_TRUE(window_->isWindow());
    // Shown over the editor without a recheck; closing it shows it again
    // with one, as an indicator click would.
    EXPECT_EQ(calls_.count(QStringLiteral("recheck")), 1);
    EXPECT_TRUE(window_->isVisible());
}

TEST_F(ValidationWindowTest, AHiddenWindowStillReturnsWhenTheEditorCloses) {
    Display({Message(atError, QStringLiteral("e1"))});
    window_->close();
    {
        QDialog involvement(&editor_);
        QToolButton involvementIndicator(&involvement);
        ValidationEditorShown(&involvement, &involvementIndicator);
        EXPECT_EQ(window_->parentWidget(), &involvement);
        ValidationEditorClosed(&involvementIndicator);
    }
    ASSERT_EQ(frmValidationRulesMsg, window_);
    EXPECT_EQ(window_->parentWidget(), &editor_);
}

// ---------------------------------------------------------------------------

class RuleMarkTest : public ::testing::Test {
protected:
    RuleMarkTest() {
        const auto bind = [](auto* control, const char* field) {
            control->SetDataField(QString::fromLatin1(field));
            return control;
        };
        edit_ = bind(new ui::DBEdit(&form_), "SEX");
        date_ = bind(new ui::DBDateTimeEdit(ui::DBDateTimeEdit::Kind::Date, &form_), "OCCUR_DATE");
        combo_ = bind(new ui::DBComboBox(&form_), "RACE");
        lookup_ = bind(new ui::DBLookupCombo(&form_), "OffenseStatus");
        check_ = bind(new ui::DBCheckBox(QStringLiteral("Gang"), &form_), "GangRelated");
        other_ = bind(new ui::DBEdit(&form_), "NOTES");
        own_ = edit_->palette().color(QPalette::Base);
    }

    QColor Base(const QWidget* control) const { return control->palette().color(QPalette::Base); }

    QWidget form_;
    ui::DBEdit *edit_, *other_;
    ui::DBDateTimeEdit* date_;
    ui::DBComboBox* combo_;
    ui::DBLookupCombo* lookup_;
    ui::DBCheckBox* check_;
    QColor own_;
};

TEST_F(RuleMarkTest, TheNamedControlsShowTheirRuleAndAResetClearsThem) {
    validation::MarkRuleControls(
        &form_, {{QStringLiteral(" sex "), QStringLiteral("Error: Sex is required.")},
                 {QStringLiteral("SEX"), QStringLiteral("Warning: second rule, not shown")},
                 {QStringLiteral("OCCUR_DATE"), QStringLiteral("Warning: future date")},
                 {QStringLiteral("race"), QStringLiteral("Error: Race")},
                 {QStringLiteral("OFFENSESTATUS"), QStringLiteral("Warning: status")},
                 {QStringLiteral("GangRelated"), QStringLiteral("Error: gang")}});
    const struct {
        QWidget* control;
        ui::RuleMark mark;
        const char* tip;
        QColor back;
    } cases[] = {
        {edit_, ui::RuleMark::Error, "Error: Sex is required.", Qt::red},
        {date_, ui::RuleMark::Warning, "Warning: future date", Qt::yellow},
        {combo_, ui::RuleMark::Error, "Error: Race", Qt::red},
        {lookup_, ui::RuleMark::Warning, "Warning: status", Qt::yellow},
        {other_, ui::RuleMark::None, "", QColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control->metaObject()->className());
        EXPECT_EQ(ui::RuleMarkOf(c.control), c.mark);
        EXPECT_EQ(c.control->toolTip(), QString::fromLatin1(c.tip));
        EXPECT_EQ(Base(c.control), c.back.isValid() ? c.back : own_);
        if (c.mark != ui::RuleMark::None) {
            EXPECT_EQ(c.control->palette().color(QPalette::Text),
                      c.mark == ui::RuleMark::Error ? QColor(Qt::yellow) : QColor(Qt::red));
        }
    }
    EXPECT_EQ(check_->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_TRUE(check_->autoFillBackground());

    validation::MarkRuleControls(&form_, {});
    for (QWidget* control : {static_cast<QWidget*>(edit_), static_cast<QWidget*>(date_),
                             static_cast<QWidget*>(combo_), static_cast<QWidget*>(lookup_),
                             static_cast<QWidget*>(check_)}) {
        EXPECT_EQ(ui::RuleMarkOf(control), ui::RuleMark::None);
        EXPECT_TRUE(control->toolTip().isEmpty());
    }
    EXPECT_EQ(Base(edit_), own_);
    EXPECT_FALSE(check_->autoFillBackground());
}

TEST_F(RuleMarkTest, AMarkedEditShowsItsOwnColoursWhileItHasTheFocus) {
    validation::MarkRuleControls(&form_, {{QStringLiteral("SEX"), QStringLiteral("Error: Sex")}});
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(edit_, &in);
    EXPECT_EQ(Base(edit_), own_);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit_, &out);
    EXPECT_EQ(Base(edit_), QColor(Qt::red));
}

}  // namespace
