/*
 * Answers help requests by handing the program's help file to the system's file viewer. A request
 * passes from the installed handler through ApplicationOnHelp to OpenHTMLHelpFile, which shows
 * either the file itself or a temporary copy of it. The map tempFiles_ links each expanded source
 * path to its copy, so that a copy is used again on later requests and removed when the object is
 * destroyed.
 */
#include "offense/utHtmlHelp.h"

#include "platform/core/DialogService.h"
#include "platform/core/StrUtils.h"
#include "platform/core/WinPath.h"
#include "platform/os/FileViewer.h"
#include "platform/os/Files.h"
#include "platform/os/Paths.h"
#include "platform/ui/Help.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {

bool IsChm(const QString& fileName) {
    // Upper case lets ".chm" and ".Chm" match too.
    return ExtractFileExt(fileName).toUpper() == QLatin1String(".CHM");
}

// Something is at the path, a dangling link included.
bool Taken(const QString& native) {
    // exists() follows a link to its target and is false when the target is gone, so the link
    // itself has to be tested as well.
    const QFileInfo info(native);
    return info.exists() || info.isSymLink();
}

}  // namespace

TTvHtmlHelp::TTvHtmlHelp(QObject* owner) : QObject(owner) {}

TTvHtmlHelp::~TTvHtmlHelp() {
    // Only copies made by MakeTempCopy are in the map; the source files are not touched.
    for (const auto& [source, copy] : tempFiles_)
        QFile::remove(os::NativePath(copy));
}

// Both arguments are ignored, so the help file opens as a whole whatever topic was asked for. The
// answer is true even when nothing could be shown, as the user has then been told by a message.
bool TTvHtmlHelp::ApplicationOnHelp(int, qintptr) {
    const QString helpFile = ui::ApplicationHelpFile();
    if (ExtractFileExt(helpFile).toUpper() == QLatin1String(".HLP")) {
        core::MessageDlg(
            QStringLiteral("The help file %1 is in a format that cannot be shown on this system.")
                .arg(QuotedStr(helpFile)),
            core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return true;
    }
    OpenHTMLHelpFile(helpFile);
    return true;
}

void TTvHtmlHelp::OpenHTMLHelpFile(const QString& helpFileName) {
    // The expanded path is also the key of the map, so a relative and a full spelling of one file
    // share a copy.
    const QString expanded = os::ExpandFileName(helpFileName);
    if (!os::FileExists(expanded)) {
        core::MessageDlg(
            QStringLiteral("Help file ") + QuotedStr(expanded) + QStringLiteral(" not found."),
            core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        return;
    }
    const auto listed = tempFiles_.find(expanded);
    if (listed != tempFiles_.end()) {
        if (os::FileExists(listed->second)) {
            ShowHelpFile(expanded, listed->second);
            return;
        }
        // The copy has vanished from the temporary folder; its entry is dropped and a new copy is
        // tried below.
        tempFiles_.erase(listed);
    }
    const QString copy = MakeTempCopy(expanded);
    // An empty name means that no copy was needed or none could be made, and the original is
    // opened instead.
    ShowHelpFile(expanded, copy.isEmpty() ? expanded : copy);
}

// The message names helpFileName, the file the user knows, even when the file that failed to open
// was the temporary copy.
void TTvHtmlHelp::ShowHelpFile(const QString& helpFileName, const QString& shown) {
    if (os::FileViewer().Show(os::NativePath(shown))) return;
    core::MessageDlg(QStringLiteral("Help file ") + QuotedStr(helpFileName) +
                         QStringLiteral(" cannot be shown: no program to show it was found."),
                     core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
}

// Only a compiled help file on a network path is copied. The copy goes to the
// first free name: the file's own, then name0.CHM, name1.CHM, ...
QString TTvHtmlHelp::MakeTempCopy(const QString& expanded) {
    // Windows' HTML Help viewer by default shows no topic pages from a compiled file on a network
    // share, while a local copy opens normally.
    if (!IsChm(expanded) || !os::IsRemotePath(expanded)) return {};
    QString folder;
    try {
        folder = os::PrivateTempFolder();
    } catch (const Exception&) {
        return {};  // no safe place for a copy: the file opens where it is
    }
    const QString name = ExtractFileName(expanded);
    QString candidate = folder + name;
    for (int n = 0; Taken(os::NativePath(candidate)); ++n)
        candidate = folder + ChangeFileExt(name, QString::number(n) + QStringLiteral(".CHM"));
    // A failed copy is not recorded, so the destructor never removes a file that was not made
    // here.
    if (!os::CopyToNewFile(os::NativePath(expanded), os::NativePath(candidate))) return {};
    tempFiles_[expanded] = candidate;
    return candidate;
}

void InstallHelpHandler() {
    // The application object owns the handler, so it has to exist before this call. The lambda
    // keeps a bare pointer, valid until the application deletes its children.
    auto* handler = new TTvHtmlHelp(QCoreApplication::instance());
    ui::ApplicationHelp.Install(
        [handler](int command, qintptr data) { return handler->ApplicationOnHelp(command, data); });
}
