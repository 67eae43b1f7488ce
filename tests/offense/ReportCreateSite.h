/*
 * Runs the editor's Add and Delete against a test site by answering the modal dialogs they raise.
 * The constructor installs the program's own factories and registers handlers under the dialogs'
 * class names. A test queues its number box answers in typed_, calls the editor, then reads
 * events_ and opened_ to see what was shown. The answers must be queued before the call, in the
 * order the boxes will ask, and the destructor fails the test if one is left over.
 */
#pragma once

#include "foundation/fmInputBoxReportNumber.h"
#include "outside/Uploader.h"
#include "outside/utUltraUcrSubmission.h"
#include "supplements/fmGenericRecordSelect.h"
#include "tests/offense/ReportEditorSite.h"
#include "tests/support/UserActions.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <optional>

namespace test {

// The report editor's Add and Delete on a real site: the number box answers
// from a queue (no value cancels), the picker and the withdrawal are the
// program's, and each showing of the editor is recorded and closed.
class ReportCreateFixture : public ReportEditorTest {
protected:
    ReportCreateFixture() {
        Grant(QStringLiteral("OFFENSE_REPORTS"), QStringLiteral("FA"));
        TdtmOffense::ReportNumberInputBox.Install(InputBoxReportNumber);
        InstallGenericRecordSelect();
        RegisterUploaderSoap();
        WithdrawUltraUcrReport.Install(&utUltraUcrSubmission::WithdrawUltraUcrReport);
        ui::SetModalHandler(QStringLiteral("TfrmInputBoxReportNumber"), [this](QDialog& dialog) {
            auto& box = static_cast<TfrmInputBoxReportNumber&>(dialog);
            events_ << QStringLiteral("box ") + box.lblMsg->text();
            // An unexpected box fails the test but is still rejected, so the calling code gets an
            // answer and front() is not called on an empty deque.
            if (typed_.empty()) {
                ADD_FAILURE() << "a number box nobody expected: "
                              << box.lblMsg->text().toStdString();
                return int(QDialog::Rejected);
            }
            const std::optional<QString> typed = typed_.front();
            typed_.pop_front();
            if (!typed) return int(QDialog::Rejected);
            box.edtRepNo->setText(*typed);
            // The text goes in through the box's own OK button, so the box decides the result and
            // may refuse the text.
            test::Click(box.btnOk);
            return box.result();
        });
        ui::SetModalHandler(QStringLiteral("TfrmOffenseReport"), [this](QDialog& form) {
            auto& editor = static_cast<TfrmOffenseReport&>(form);
            editor.show();
            opened_ << editor.xsOffNo();
            if (whileOpen_) whileOpen_(editor);
            // whileOpen_ may have closed the editor itself, so it is closed here only if it still
            // shows.
            if (editor.isVisible()) editor.close();
            return editor.result();
        });
    }
    ~ReportCreateFixture() override {
        EXPECT_TRUE(typed_.empty()) << "number boxes not shown";
        ui::ClearModalHandler(QStringLiteral("TfrmInputBoxReportNumber"));
        // The picker's handler comes from the test that uses it, yet is cleared here: like the
        // number box's, it can hold this, which ends with the fixture.
        ui::ClearModalHandler(QStringLiteral("TfrmGenericRecordSelect"));
        TdtmOffense::ReportNumberInputBox.Reset();
        CreateGenericRecordSelect.Reset();
        WithdrawUltraUcrReport.Reset();
    }

    QStringList Column(const QString& database, const QString& sql) {
        return site_.Rows(database, sql);
    }
    QStringList Reports() {
        return Column(QStringLiteral("OFFENSE"),
                      QStringLiteral("SELECT OFFENSENO FROM Offense ORDER BY OFFENSENO"));
    }

    std::deque<std::optional<QString>> typed_;
    QStringList events_;  // the number boxes and the picker, in order
    QStringList opened_;  // the reports the editor showed
    std::function<void(TfrmOffenseReport&)> whileOpen_;
};

}  // namespace test
