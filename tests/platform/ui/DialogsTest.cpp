/*
 * Runs task dialogs, message boxes, a timed message window and a plain modal form without a user.
 * Where a dialog would wait in its event loop, a handler registered under its class name runs
 * instead, acts on the widgets and returns the result, which travels back through the dialog
 * service to the test. Such a handler is state kept outside the test, so it must be cleared when
 * the test is done. Layout tests construct the window directly and read its labels' text and
 * geometry.
 */
#include "platform/ui/Modal.h"
#include "platform/ui/QtDialogService.h"
#include "platform/ui/TaskDialog.h"
#include "platform/ui/TimedMessageWindow.h"
#include "tests/support/UserActions.h"

#include <gtest/gtest.h>
#include <QCommandLinkButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// Answers every task dialog with the given action, in place of its event loop.
class ScopedTaskDialogHandler {
public:
    explicit ScopedTaskDialogHandler(std::function<void(QDialog&)> act) {
        ui::SetModalHandler(QStringLiteral("ui::TaskDialog"), [act](QDialog& dialog) {
            // Result 0 stands for an act that leaves the dialog unanswered; the Esc test without a
            // Cancel button relies on reading it back.
            dialog.setResult(0);
            act(dialog);
            return dialog.result();
        });
    }
    ~ScopedTaskDialogHandler() { ui::ClearModalHandler(QStringLiteral("ui::TaskDialog")); }
};

// Offers Yes and No but no Cancel, which the Esc test depends on, plus one custom button with an
// empty note.
core::TaskDialogRequest Request() {
    core::TaskDialogRequest request;
    request.title = QStringLiteral("Confirm");
    request.instruction = QStringLiteral("Replace the files?");
    request.commonButtons = {core::MsgDlgBtn::Yes, core::MsgDlgBtn::No};
    request.customButtons = {{QStringLiteral("Yes to &All"), QString()}};
    return request;
}

}  // namespace

TEST(TaskDialog, ClickingAButtonAnswersItsResult) {
    ui::QtDialogService service;
    ScopedTaskDialogHandler handler([](QDialog& dialog) {
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QLatin1String("Yes to &All")) test::Click(button);
    });
    EXPECT_EQ(service.ShowTaskDialog(Request()), core::TaskDialogRequest::FirstCustomResult);
}

TEST(TaskDialog, EscapeAnswersOnlyWhatTheRequestAllows) {
    ui::QtDialogService service;
    ScopedTaskDialogHandler handler(
        [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
    core::TaskDialogRequest request = Request();
    EXPECT_EQ(service.ShowTaskDialog(request), 0);  // no Cancel: Esc does nothing
    request.escapeResult = int(core::ModalResult::Cancel);
    EXPECT_EQ(service.ShowTaskDialog(request), int(core::ModalResult::Cancel));

    // A message box answers Esc as the classic one did: Cancel, else No, else OK.
    const struct {
        core::MsgDlgButtons buttons;
        core::ModalResult escape;
    } boxes[] = {
        {{core::MsgDlgBtn::OK}, core::ModalResult::OK},
        {{core::MsgDlgBtn::Yes, core::MsgDlgBtn::No}, core::ModalResult::No},
        {{core::MsgDlgBtn::Yes, core::MsgDlgBtn::No, core::MsgDlgBtn::Cancel},
         core::ModalResult::Cancel},
        {{core::MsgDlgBtn::Yes, core::MsgDlgBtn::YesToAll}, core::ModalResult::None},
    };
    // The last box has none of the three buttons, so Esc must leave it with None.
    for (const auto& box : boxes)
        EXPECT_EQ(service.ShowMessage({core::MsgDlgType::Confirmation, QStringLiteral("Confirm"),
                                       QStringLiteral("Sure?"), box.buttons}),
                  box.escape);
}

TEST(TaskDialog, ShowsLineBreaksOnceAndCommandLinks) {
    // The pairs \r\n and \n\r and the lone \r each become one \n, while the two \n at the end stay
    // two, so blank lines survive.
    EXPECT_EQ(ui::TaskDialog::DisplayText(QStringLiteral("a\r\nb\n\rc\nd\n\n")),
              QStringLiteral("a\nb\nc\nd\n\n"));
    core::TaskDialogRequest request;
    request.instruction = QStringLiteral("Editing");
    request.content = QStringLiteral("x\n\r     y\n\r");
    request.commandLinks = true;
    request.customButtons = {{QStringLiteral("&Begin"), QStringLiteral("note")}};
    request.defaultResult = core::TaskDialogRequest::FirstCustomResult;
    const ui::TaskDialog dialog(request);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblContent"))->text(),
              QStringLiteral("x\n     y\n"));
    const auto* link = dialog.findChild<QCommandLinkButton*>(QStringLiteral("btnCustom0"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->description(), QStringLiteral("note"));
    EXPECT_TRUE(link->isDefault());
}

// However narrow the box, a path in a message stays on one line.
TEST(TaskDialog, APathInAMessageIsNotBrokenAcrossLines) {
    const QString path = QStringLiteral("C:\\Help\\TervalaRMS_Offense.chm");
    core::TaskDialogRequest request;
    request.instruction = QStringLiteral("Help file '") + path + QStringLiteral("' not found.");
    const ui::TaskDialog dialog(request);
    const auto* label = dialog.findChild<QLabel*>(QStringLiteral("lblInstruction"));
    ASSERT_NE(label, nullptr);
    // The label may hold invisible word joiners (U+2060) that forbid a break; without them the
    // text must be the request's own.
    EXPECT_EQ(QString(label->text()).remove(QChar(0x2060)), request.instruction);
    // The first capital C is the drive letter, as the words before the path have none. The end is
    // taken after .chm, so end - 1 is the path's last character.
    const qsizetype start = label->text().indexOf(u'C');
    const qsizetype end = label->text().indexOf(QStringLiteral(".chm")) + 4;
    // Lays the label's text out again at 29 widths from 40 to 600 and compares the lines that hold
    // the path's two ends.
    for (int width = 40; width <= 600; width += 20) {
        QTextLayout layout(label->text(), label->font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
            line.setLineWidth(width);
        layout.endLayout();
        const QTextLine first = layout.lineForTextPosition(static_cast<int>(start));
        const QTextLine last = layout.lineForTextPosition(static_cast<int>(end) - 1);
        EXPECT_EQ(first.lineNumber(), last.lineNumber()) << "at width " << width;
    }
}

TEST(TimedMessage, TheTextIsLaidOutBesideItsIconAndShownWhole) {
    ui::TimedMessageWindow shortText(QStringLiteral("Invalid Login Attempt"),
                                     QStringLiteral("Password incorrect"));
    const int h = QFontMetrics(shortText.font()).height();
    const QRect icon = shortText.Icon()->geometry();
    EXPECT_FALSE(shortText.Icon()->pixmap().isNull());
    EXPECT_EQ(icon.topLeft(), QPoint(10, 10));
    // QRect::right is the last pixel inside, so + 11 leaves a gap of 10. With a 32-pixel icon,
    // right is 41, the text starts at 52 and is 388 wide, ending before 440 and leaving 10 of the
    // 450.
    const QRect text(icon.right() + 11, 10, 450 - icon.right() - 21, 3 * h);
    EXPECT_EQ(shortText.Label()->geometry(), text);
    EXPECT_EQ(shortText.width(), 450);
    EXPECT_EQ(shortText.height(), std::max(3 * h, icon.height()) + 20);
    EXPECT_FALSE(shortText.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(shortText.windowFlags() & Qt::WindowStaysOnTopHint);

    const QString longText = QStringLiteral("word ").repeated(200);
    ui::TimedMessageWindow tall(QStringLiteral("Caption"), longText);
    const QLabel& label = *tall.Label();
    // Whole label widths the unwrapped text fills, plus three: a text of 1000 pixels in a label of
    // 388 gets 2 + 3 = 5 lines. The spare lines cover the part line and the space lost by wrapping
    // at words; a short text gets 0 + 3, the 3 * h above.
    const int lines = QFontMetrics(tall.font()).horizontalAdvance(longText) / label.width() + 3;
    EXPECT_EQ(label.height(), lines * h);
    EXPECT_GE(label.height(), label.heightForWidth(label.width()));
    EXPECT_EQ(tall.height(), label.geometry().bottom() + 11);

    shortText.ShowFor(0);
    EXPECT_FALSE(shortText.isVisible());
    EXPECT_EQ(shortText.windowTitle(), QStringLiteral("Invalid Login Attempt"));
}

TEST(TaskDialog, AnInputLineComesBackWithTheResultWithinItsLength) {
    ui::QtDialogService service;
    core::TaskDialogRequest request = Request();
    request.input = core::TaskDialogRequest::InputLine{QStringLiteral("old"), 5};
    ScopedTaskDialogHandler handler([](QDialog& dialog) {
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edtInput"));
        ASSERT_TRUE(edit);
        EXPECT_EQ(edit->text(), QStringLiteral("old"));
        edit->clear();
        // Typed key by key, so the limit of 5 cuts the text as it would for a user, leaving Garag.
        QTest::keyClicks(edit, QStringLiteral("Garage camera"));
        dialog.findChild<QPushButton*>(QStringLiteral("btnYes"))->click();
    });
    const core::TaskDialogResult answer = service.RunTaskDialog(request);
    EXPECT_EQ(answer.result, int(core::ModalResult::Yes));
    EXPECT_EQ(answer.input, QStringLiteral("Garag"));

    // Without an input line there is no edit and no text.
    ScopedTaskDialogHandler plain([](QDialog& dialog) {
        EXPECT_FALSE(dialog.findChild<QLineEdit*>());
        dialog.findChild<QPushButton*>(QStringLiteral("btnNo"))->click();
    });
    EXPECT_EQ(service.RunTaskDialog(Request()).input, QString());
}

TEST(ShowModal, AFormShownAgainAndAgainAnnouncesEachFocusChangeOnce) {
    QDialog form;
    auto* layout = new QVBoxLayout(&form);
    auto* first = new QLineEdit(&form);
    auto* second = new QLineEdit(&form);
    layout->addWidget(first);
    layout->addWidget(second);
    // Shown, activated and closed, as a user's showing is.
    ui::SetModalHandler(QStringLiteral("QDialog"), [](QDialog& dialog) {
        dialog.show();
        // Delivers the pending show and activation events before the form closes again.
        QCoreApplication::processEvents();
        dialog.close();
        return 0;
    });
    for (int i = 0; i < 5; ++i)
        ui::ShowModal(form);
    ui::ClearModalHandler(QStringLiteral("QDialog"));

    form.show();
    QCoreApplication::processEvents();
    // The count below means nothing unless the form really holds the focus.
    ASSERT_EQ(QGuiApplication::focusWindow(), form.windowHandle());
    // Focus is put on the first edit before counting begins, so only the one move to the second is
    // counted.
    first->setFocus();
    int announced = 0;
    const QMetaObject::Connection counting =
        QObject::connect(qApp, &QGuiApplication::focusObjectChanged, [&announced] { ++announced; });
    second->setFocus();
    // The connection must go before announced leaves scope, as the lambda holds a reference to it
    // and qApp outlives the test.
    QObject::disconnect(counting);
    EXPECT_EQ(announced, 1);
    form.close();
}
