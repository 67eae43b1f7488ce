/*
 * Builds a dialog from a request: the texts and an optional input line beside an icon, then any
 * command links, then a row of push buttons. ToTaskDialogRequest turns a message box request into
 * the same form, so one constructor can serve both. Each button is tied to its result number when
 * it is created and ends the dialog through done(). Esc and the close box arrive at reject()
 * instead, which answers with the escapeResult_ saved from the request.
 */
#include "platform/ui/TaskDialog.h"

#include <QBoxLayout>
#include <QCommandLinkButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace ui {

namespace {

QStyle::StandardPixmap IconOf(core::MsgDlgType type) {
    switch (type) {
        case core::MsgDlgType::Warning:
            return QStyle::SP_MessageBoxWarning;
        case core::MsgDlgType::Error:
            return QStyle::SP_MessageBoxCritical;
        case core::MsgDlgType::Information:
            return QStyle::SP_MessageBoxInformation;
        case core::MsgDlgType::Confirmation:
            return QStyle::SP_MessageBoxQuestion;
        case core::MsgDlgType::Plain:
            break;
    }
    // SP_CustomBase serves as the mark for no icon: the constructor compares against it and then
    // adds no icon label.
    return QStyle::SP_CustomBase;
}

// U+2060 has no width and forbids a line break at its place.
constexpr QChar WordJoiner(0x2060);

// Message box buttons appear in this order, because ToTaskDialogRequest walks the table and the
// row is filled from left to right. A button that is not listed here would not be shown.
constexpr core::MsgDlgBtn AllButtons[] = {
    core::MsgDlgBtn::Yes,      core::MsgDlgBtn::No,    core::MsgDlgBtn::OK,
    core::MsgDlgBtn::Cancel,   core::MsgDlgBtn::Abort, core::MsgDlgBtn::Retry,
    core::MsgDlgBtn::Ignore,   core::MsgDlgBtn::All,   core::MsgDlgBtn::NoToAll,
    core::MsgDlgBtn::YesToAll, core::MsgDlgBtn::Help,  core::MsgDlgBtn::Close};

}  // namespace

// The ampersand marks the shortcut letter. The constructor also derives object names from these
// captions, so a changed caption changes the name under which the button can be found.
QString TaskDialog::ButtonCaption(core::MsgDlgBtn button) {
    switch (button) {
        case core::MsgDlgBtn::Yes:
            return QStringLiteral("&Yes");
        case core::MsgDlgBtn::No:
            return QStringLiteral("&No");
        case core::MsgDlgBtn::OK:
            return QStringLiteral("OK");
        case core::MsgDlgBtn::Cancel:
            return QStringLiteral("Cancel");
        case core::MsgDlgBtn::Abort:
            return QStringLiteral("&Abort");
        case core::MsgDlgBtn::Retry:
            return QStringLiteral("&Retry");
        case core::MsgDlgBtn::Ignore:
            return QStringLiteral("&Ignore");
        case core::MsgDlgBtn::All:
            return QStringLiteral("&All");
        case core::MsgDlgBtn::NoToAll:
            return QStringLiteral("N&o to All");
        case core::MsgDlgBtn::YesToAll:
            return QStringLiteral("Yes to &All");
        case core::MsgDlgBtn::Help:
            return QStringLiteral("&Help");
        case core::MsgDlgBtn::Close:
            return QStringLiteral("&Close");
    }
    return {};
}

int TaskDialog::ButtonResult(core::MsgDlgBtn button) {
    using core::ModalResult;
    switch (button) {
        case core::MsgDlgBtn::Yes:
            return int(ModalResult::Yes);
        case core::MsgDlgBtn::No:
            return int(ModalResult::No);
        case core::MsgDlgBtn::OK:
            return int(ModalResult::OK);
        case core::MsgDlgBtn::Cancel:
            return int(ModalResult::Cancel);
        case core::MsgDlgBtn::Abort:
            return int(ModalResult::Abort);
        case core::MsgDlgBtn::Retry:
            return int(ModalResult::Retry);
        case core::MsgDlgBtn::Ignore:
            return int(ModalResult::Ignore);
        case core::MsgDlgBtn::All:
            return int(ModalResult::All);
        case core::MsgDlgBtn::NoToAll:
            return int(ModalResult::NoToAll);
        case core::MsgDlgBtn::YesToAll:
            return int(ModalResult::YesToAll);
        case core::MsgDlgBtn::Help:
            // Help has no modal result of its own and maps to None.
            return int(ModalResult::None);
        case core::MsgDlgBtn::Close:
            return int(ModalResult::Close);
    }
    return 0;
}

// Works in one pass over the text. "a\r\n\r\nb" gives two line breaks, since each pair is consumed
// whole, and "C:\Temp" gets a joiner between the colon and the backslash. A backslash at the start
// of the text or after white space gets none, so a line may still break before a path.
QString TaskDialog::DisplayText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The length test comes first, so the last character is never compared with one past the
        // end.
        const bool pair = i + 1 < text.size() && ((c == u'\r' && text[i + 1] == u'\n') ||
                                                  (c == u'\n' && text[i + 1] == u'\r'));
        if (pair) {
            out += u'\n';
            ++i;
        } else {
            // A path keeps to one line: no break before a backslash inside a word.
            if (c == u'\\' && !out.isEmpty() && !out.back().isSpace()) out += WordJoiner;
            out += c;
        }
    }
    return out;
}

TaskDialog::TaskDialog(const core::TaskDialogRequest& request, QWidget* parent)
    : QDialog(parent), escapeResult_(request.escapeResult) {
    setWindowTitle(request.title);
    setObjectName(QStringLiteral("TaskDialog"));

    auto* instruction = new QLabel(DisplayText(request.instruction), this);
    instruction->setObjectName(QStringLiteral("lblInstruction"));
    instruction->setWordWrap(true);
    // Without this a label guesses the format, and text that looks like markup would be rendered
    // instead of shown as written.
    instruction->setTextFormat(Qt::PlainText);
    QFont bold = instruction->font();
    bold.setBold(true);
    instruction->setFont(bold);

    auto* content = new QLabel(DisplayText(request.content), this);
    content->setObjectName(QStringLiteral("lblContent"));
    content->setWordWrap(true);
    content->setTextFormat(Qt::PlainText);
    content->setVisible(!request.content.isEmpty());

    auto* texts = new QVBoxLayout;
    texts->addWidget(instruction);
    texts->addWidget(content);
    if (request.input) {
        // The text goes in without DisplayText, so no joiner can end up in what InputText()
        // returns.
        input_ = new QLineEdit(request.input->text, this);
        input_->setObjectName(QStringLiteral("edtInput"));
        // Zero or less keeps the line edit's own limit. A limit shorter than the initial text cuts
        // that text.
        if (request.input->maxLength > 0) input_->setMaxLength(request.input->maxLength);
        texts->addWidget(input_);
    }

    auto* top = new QHBoxLayout;
    if (IconOf(request.icon) != QStyle::SP_CustomBase) {
        auto* icon = new QLabel(this);
        icon->setObjectName(QStringLiteral("lblIcon"));
        icon->setPixmap(style()->standardIcon(IconOf(request.icon)).pixmap(32, 32));
        icon->setAlignment(Qt::AlignTop);
        top->addWidget(icon);
    }
    top->addLayout(texts, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);

    QPushButton* defaultButton = nullptr;
    // The clicked handler copies result, because it runs long after this constructor's locals are
    // gone. It calls done() directly, so a button works even when Esc is not allowed.
    auto addButton = [&](QPushButton* button, int result) {
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        // The first button added is the default until one with the requested result replaces it. A
        // defaultResult of 0 means no request, and the first button stays.
        if (result == request.defaultResult && request.defaultResult != 0) defaultButton = button;
        if (!defaultButton) defaultButton = button;
    };

    auto* links = new QVBoxLayout;
    layout->addLayout(links);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (size_t n = 0; n < request.customButtons.size(); ++n) {
        const auto& custom = request.customButtons[n];
        // The result follows the position in customButtons: with a first result of 100, the third
        // button answers 102.
        const int result = core::TaskDialogRequest::FirstCustomResult + static_cast<int>(n);
        QPushButton* button = nullptr;
        if (request.commandLinks) {
            button = new QCommandLinkButton(custom.caption, DisplayText(custom.note), this);
            links->addWidget(button);
        } else {
            button = new QPushButton(custom.caption, this);
            row->addWidget(button);
        }
        button->setObjectName(QStringLiteral("btnCustom%1").arg(n));
        addButton(button, result);
    }
    for (core::MsgDlgBtn b : request.commonButtons) {
        auto* button = new QPushButton(ButtonCaption(b), this);
        // "Yes to &All" becomes "btnYestoAll".
        button->setObjectName(
            QStringLiteral("btn%1").arg(ButtonCaption(b).remove(u'&').remove(u' ')));
        row->addWidget(button);
        addButton(button, ButtonResult(b));
    }
    layout->addLayout(row);
    if (defaultButton) {
        defaultButton->setDefault(true);
        defaultButton->setFocus();
    }
    // Taken last so that typing can start at once, while Enter still presses the default button.
    if (input_) input_->setFocus();
}

QString TaskDialog::InputText() const {
    return input_ ? input_->text() : QString();
}

void TaskDialog::reject() {
    // With escapeResult_ 0 nothing happens and the dialog stays open, so the user has to press a
    // button.
    if (escapeResult_ != 0) done(escapeResult_);
}

core::TaskDialogRequest ToTaskDialogRequest(const core::MessageRequest& request) {
    core::TaskDialogRequest task;
    task.title = request.caption;
    task.instruction = request.text;
    task.icon = request.type;
    for (core::MsgDlgBtn b : AllButtons)
        if (request.buttons.Has(b)) task.commonButtons.push_back(b);
    // The last match wins, so the order runs from weakest to strongest: Yes, No and Cancel end
    // with Cancel, Yes and No with No. With none of the three, escapeResult keeps its initial
    // value.
    for (core::MsgDlgBtn b : {core::MsgDlgBtn::OK, core::MsgDlgBtn::No, core::MsgDlgBtn::Cancel})
        if (request.buttons.Has(b)) task.escapeResult = TaskDialog::ButtonResult(b);
    return task;
}

}  // namespace ui
