/*
 * Builds task dialog requests and turns the number the dialog service answers into a modal result,
 * a yes or no, or nothing. Every dialog here goes through ShowTaskDialog, whose int is read as a
 * ModalResult value for a common button, or as FirstCustomResult plus the button's position for a
 * custom one. The order in which custom buttons are pushed therefore decides how the answer is
 * read. No state is kept between calls.
 */
#include "foundation/utMessageDialogs.h"

#include "platform/ui/Help.h"

#include <vector>

using core::ModalResult;
using core::MsgDlgBtn;

namespace {

// Line feed then carriage return, as these two dialogs have always built their texts.
const QString ListBreak = QStringLiteral("\n\r");

}  // namespace

bool TaskDialogUsesLineFeed(bool forceCRLF) {
    return !forceCRLF;
}

QString TaskDialogLineBreak(bool forceCRLF) {
    return TaskDialogUsesLineFeed(forceCRLF) ? QStringLiteral("\n") : QStringLiteral("\r\n");
}

// The break is added even when a or b is empty: "A" and "B" give "A\nB", or "A\r\nB" when
// forceCRLF is true, while "A" and "" give "A\n".
QString JoinWithDialogLineBreaks(const QString& a, const QString& b, bool forceCRLF) {
    return a + TaskDialogLineBreak(forceCRLF) + b;
}

// With no default button named, defaultResult keeps the value the request was created with.
core::ModalResult TaskMessageDlg(const QString& text, core::MsgDlgType type,
                                 core::MsgDlgButtons buttons, int helpContext) {
    return TaskMessageDlgEx(text, type, buttons, helpContext, std::nullopt);
}

// Buttons are split in two groups: those with a common counterpart go to commonButtons, the rest
// become custom buttons with their own captions. The answer is mapped back in the reverse way, so
// a button added to one of the tables also needs its answer handled below.
core::ModalResult TaskMessageDlgEx(const QString& text, core::MsgDlgType type,
                                   core::MsgDlgButtons buttons, int helpContext,
                                   std::optional<core::MsgDlgBtn> defaultButton) {
    core::TaskDialogRequest request;
    request.instruction = text;
    request.icon = type;
    if (type != core::MsgDlgType::Plain) request.title = core::MessageCaption(type);

    // Abort shows as the Close button and answers Abort.
    const std::pair<MsgDlgBtn, MsgDlgBtn> common[] = {
        {MsgDlgBtn::OK, MsgDlgBtn::OK},         {MsgDlgBtn::Yes, MsgDlgBtn::Yes},
        {MsgDlgBtn::No, MsgDlgBtn::No},         {MsgDlgBtn::Retry, MsgDlgBtn::Retry},
        {MsgDlgBtn::Cancel, MsgDlgBtn::Cancel}, {MsgDlgBtn::Abort, MsgDlgBtn::Close}};
    // The table fixes the order in which buttons are pushed; the caller's set only decides which
    // of them appear.
    for (const auto& [asked, shown] : common)
        if (buttons.Has(asked)) request.commonButtons.push_back(shown);

    const struct {
        MsgDlgBtn button;
        const char* caption;
        ModalResult result;
    } customs[] = {{MsgDlgBtn::Ignore, "&Ignore", ModalResult::Ignore},
                   {MsgDlgBtn::All, "&All", ModalResult::All},
                   {MsgDlgBtn::NoToAll, "N&o to All", ModalResult::NoToAll},
                   {MsgDlgBtn::YesToAll, "Yes to &All", ModalResult::YesToAll},
                   {MsgDlgBtn::Help, "&Help", ModalResult::None}};
    // Runs parallel to request.customButtons: entry i holds the answer for the button numbered
    // FirstCustomResult + i. Skipped buttons take no number. With Ignore and Help asked for,
    // Ignore is FirstCustomResult and Help is FirstCustomResult + 1.
    std::vector<ModalResult> customResults;
    // Stays 0 when Ignore is not among the buttons.
    int ignoreResult = 0;
    for (const auto& c : customs) {
        if (!buttons.Has(c.button)) continue;
        // Taken before the push below, while the size still equals the position this button is
        // about to get.
        if (c.button == MsgDlgBtn::Ignore)
            ignoreResult =
                core::TaskDialogRequest::FirstCustomResult + static_cast<int>(customResults.size());
        request.customButtons.push_back({QString::fromLatin1(c.caption), QString()});
        customResults.push_back(c.result);
    }

    // The default is given as the number the dialog would answer for that button, not as the
    // button itself.
    if (defaultButton) {
        switch (*defaultButton) {
            case MsgDlgBtn::Yes:
                request.defaultResult = int(ModalResult::Yes);
                break;
            case MsgDlgBtn::No:
                request.defaultResult = int(ModalResult::No);
                break;
            case MsgDlgBtn::OK:
                request.defaultResult = int(ModalResult::OK);
                break;
            case MsgDlgBtn::Cancel:
                request.defaultResult = int(ModalResult::Cancel);
                break;
            // Abort is on screen as Close, so the default has to name Close to match a button that
            // is there.
            case MsgDlgBtn::Abort:
                request.defaultResult = int(ModalResult::Close);
                break;
            case MsgDlgBtn::Retry:
                request.defaultResult = int(ModalResult::Retry);
                break;
            case MsgDlgBtn::Ignore:
                request.defaultResult = ignoreResult;
                break;
            // All, NoToAll, YesToAll and Help end here and leave defaultResult as it was.
            default:
                break;
        }
    }
    request.helpContext = helpContext;
    // An escape answer is set only when the caller offered Cancel, so Cancel is not named for a
    // dialog without that button.
    if (buttons.Has(MsgDlgBtn::Cancel)) request.escapeResult = int(ModalResult::Cancel);

    const int result = core::Dialogs().ShowTaskDialog(request);
    // Common answers are tested first, so FirstCustomResult and the numbers after it must not
    // coincide with the values listed here.
    switch (static_cast<ModalResult>(result)) {
        case ModalResult::OK:
        case ModalResult::Cancel:
        case ModalResult::Retry:
        case ModalResult::Yes:
        case ModalResult::No:
            return static_cast<ModalResult>(result);
        case ModalResult::Close:
            return ModalResult::Abort;
        default:
            break;
    }
    const int custom = result - core::TaskDialogRequest::FirstCustomResult;
    // Covers numbers that belong to no button pushed above; the check also keeps the index below
    // within the vector.
    if (custom < 0 || custom >= static_cast<int>(customResults.size())) return ModalResult::None;
    const ModalResult chosen = customResults[static_cast<size_t>(custom)];
    // None in the table marks Help. The help opens after ShowTaskDialog has returned, and the
    // caller gets None and must ask again if it still needs a decision.
    if (chosen == ModalResult::None && helpContext > 0)
        ui::ApplicationHelp(ui::HelpContextCommand, helpContext);
    return chosen;
}

// Each item goes on a line of its own after the prefix, with a closing break. An empty list leaves
// the content empty, so the prefix is dropped too.
void ShowListTaskDialog(const QStringList& list, const QString& title, const QString& instruction,
                        const QString& prefix) {
    core::TaskDialogRequest request;
    if (!list.isEmpty()) {
        request.content = prefix;
        for (const QString& item : list)
            request.content += ListBreak + item;
        request.content += ListBreak;
    }
    request.title = title;
    request.instruction = instruction;
    request.icon = core::MsgDlgType::Information;
    request.commonButtons = {MsgDlgBtn::OK};
    core::Dialogs().ShowTaskDialog(request);
}

// Either list may be empty: its paragraph is then left out, and with both empty the dialog has no
// content, only the instruction and the two choices.
bool ConfirmLinkedArrestReportChanges(const QStringList& affected, const QStringList& toUnfinish) {
    const QString indent = QStringLiteral("     ");
    QString content;
    QString words;
    if (!affected.isEmpty()) {
        content =
            QStringLiteral("Changing this person's data will affect the following arrest reports:");
        for (const QString& item : affected)
            content += ListBreak + indent + item;
        content += ListBreak;
    }
    // The paragraph starts with its own break. After an affected list, which already ends in one,
    // this leaves an empty line between the two.
    if (!toUnfinish.isEmpty()) {
        content +=
            ListBreak +
            QStringLiteral(
                "The following arrest reports will also be marked as unfinished and unapproved:");
        for (const QString& item : toUnfinish)
            content += ListBreak + indent + item;
        content +=
            ListBreak +
            QStringLiteral("These reports will need to be once again finished and approved.");
        // Spliced into the first button's note: "which may unapprove, unfinish or change linked
        // arrest reports". When nothing is to be unfinished it stays empty and the note reads
        // "which may change linked arrest reports".
        words = QStringLiteral("unapprove, unfinish or ");
    }
    core::TaskDialogRequest request;
    request.title = QStringLiteral("Change Confirmation");
    request.instruction = QStringLiteral(
        "Editing information on an offense report may affect linked arrest reports.");
    request.content = content;
    request.icon = core::MsgDlgType::Warning;
    request.commandLinks = true;
    request.customButtons = {
        {QStringLiteral("&Begin editing and change linked arrest reports"),
         QStringLiteral("The person information can be edited which may ") + words +
             QStringLiteral("change linked arrest reports.")},
        {QStringLiteral("&Cancel editing without affecting any arrest reports"),
         QStringLiteral(
             "The person cannot be edited and the arrest reports will not be modified.")}};
    request.defaultResult = core::TaskDialogRequest::FirstCustomResult;
    // Compares with the first custom button, so the editing choice must stay first in the list.
    // Any other answer counts as a refusal.
    return core::Dialogs().ShowTaskDialog(request) == core::TaskDialogRequest::FirstCustomResult;
}
