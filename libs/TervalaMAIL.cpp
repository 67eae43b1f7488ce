// The mail library: every message, of whatever kind, goes to a mailbox on
// this machine, one file each, in the folder TERVALA_MAIL_FOLDER names or
// else in the user's private temporary folder. A message is addressed to the
// text it was sent to; the logged-in user's unread messages are those
// addressed to the user's login name. Composing opens the desktop's mail
// program through xdg-email. Nothing leaves the machine. TV_OMIT_<export>
// leaves an export out (test variants). What the library made is gone when
// ShutdownTervalaMail returns.
#include "foundation/TvMailLibrary.h"
#include "libs/StandInHost.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QVBoxLayout>
#include <initializer_list>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Turns the program's mail calls into JSON files in a mailbox folder and reads them back. The send
// exports differ only in the arguments they choose: all pass through Send, which notes the call
// and lets WriteMessage store it. Check and MailWindow find the user's messages through
// UnreadMessages, and showing a message renames its file so that it no longer counts as unread.
// The user name, callbacks, call list and modeless window live in one State, made by Library on
// first use and deleted by ShutdownTervalaMail.
#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct State {
    uintptr_t mainWindow = 0;
    QString userName;  // LoginSansAgent's, else the program's login
    TvMailNotificationProc proc = nullptr;
    TvMailNotificationObjProc objProc = nullptr;
    void* context = nullptr;
    // Becomes null by itself if Qt deletes the window along with its parent, so the later deletes
    // do not free it twice.
    QPointer<QDialog> window;  // the modeless mail window
    QStringList calls;
    // Owns the bytes behind the pointer that TvMailCallLog returns.
    QByteArray callLog;
    int sent = 0;  // orders the messages of one millisecond
};
State* state = nullptr;

// A call after shutdown starts afresh, without user name, callbacks or noted calls. Creation is
// not locked, so the exports are expected on one thread.
State& Library() {
    if (!state) state = new State;
    return *state;
}

// Runs an export's body: no exception leaves the library.
template <typename Result, typename Body>
Result Guard(Result failed, Body body) {
    // Callers on the other side of the C interface cannot catch C++ exceptions. The error is
    // reported, and the caller gets the failed value instead.
    try {
        return body();
    } catch (const std::exception& e) {
        standin::ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        standin::ReportError(QStringLiteral("Unknown error in the mail library."));
    }
    return failed;
}

// A null pointer reads as an empty string, so the exports need no checks of their own.
QString Utf8(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

// Notes the call and its arguments, in order, for the tests.
void Note(const char* exportName, const QStringList& arguments = {}) {
    standin::LogCall(exportName);
    // Without arguments the parentheses stay, as in "Login()".
    Library().calls << QLatin1String(exportName) + u'(' + arguments.join(u'|') + u')';
}

// Decides both the sender written into a message and whose messages count as unread.
QString UserName() {
    return Library().userName.isEmpty() ? standin::LoginName() : Library().userName;
}

// Made 0700 on first use, as the program makes the user's private folder.
QString Mailbox() {
    // A variable that is set but empty counts as not set.
    const QString named = qEnvironmentVariable("TERVALA_MAIL_FOLDER");
    const QString folder =
        named.isEmpty() ? QDir::tempPath() + QStringLiteral("/tervala-%1").arg(geteuid()) : named;
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    // An existing folder is fine, so EEXIST passes and the folder itself is examined. lstat does
    // not follow links, so a link in its place is refused, as is a folder of another owner. Only
    // the default folder must also be closed to others: 0700 passes, but 0750 & 0077 leaves 0050
    // and is refused. mkdir makes just the last level, so the parent of a named folder must exist.
    if ((mkdir(path.constData(), 0700) != 0 && errno != EEXIST) ||
        lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != geteuid() || (named.isEmpty() && (info.st_mode & 0077) != 0))
        throw std::runtime_error(
            QStringLiteral("The mailbox %1 cannot be used.").arg(folder).toStdString());
    return folder;
}

// One new file, readable by its owner alone, never one that exists.
void WriteMessage(const QString& exportName, const QString& to, const QString& subject,
                  const QString& message, int priority, const QStringList& arguments) {
    // The argument list is kept whole because some arguments, such as the agency, have no field of
    // their own.
    const QJsonObject mail{{QStringLiteral("kind"), exportName},
                           {QStringLiteral("from"), UserName()},
                           {QStringLiteral("to"), to},
                           {QStringLiteral("subject"), subject},
                           {QStringLiteral("message"), message},
                           {QStringLiteral("priority"), priority},
                           {QStringLiteral("arguments"), QJsonArray::fromStringList(arguments)}};
    // Names sort in sending order: UTC time first, which does not jump with summer time, then the
    // process, then a counter padded to six digits, so that 10 (000010) comes after 9 (000009)
    // within one millisecond. UnreadMessages relies on this order.
    const QString name =
        QStringLiteral("%1/%2-%3-%4.unread")
            .arg(Mailbox(),
                 QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmsszzz")))
            .arg(getpid())
            .arg(++Library().sent, 6, 10, QChar(u'0'));
    // O_CLOEXEC keeps the descriptor out of programs started meanwhile, such as xdg-email.
    const int fd = open(QFile::encodeName(name).constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) throw std::runtime_error("The message could not be stored.");
    const QByteArray bytes = QJsonDocument(mail).toJson();
    // A short write counts as a failure and is not continued. The outcome is only remembered here,
    // so that the descriptor is closed on either path.
    const bool written = write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) ==
                         static_cast<ssize_t>(bytes.size());
    // close stands first so that it runs even after a failed write; its own error counts too, as
    // some file systems report a failed write only then. The incomplete file is removed so that it
    // is not found as a message.
    if (close(fd) != 0 || !written) {
        unlink(QFile::encodeName(name).constData());
        throw std::runtime_error("The message could not be stored.");
    }
}

// A send: its arguments noted and kept with the message.
uint8_t Send(const char* exportName, const QString& to, const QString& subject,
             const QString& message, int priority, const QStringList& arguments) {
    // Noted outside Guard, so the call list shows the attempt even when storing fails and 0 is
    // returned.
    Note(exportName, arguments);
    return Guard<uint8_t>(0, [&] {
        WriteMessage(QLatin1String(exportName), to, subject, message, priority, arguments);
        return uint8_t{1};
    });
}

// A null text keeps its place as an empty one, so later arguments do not shift: "A", null, "B" is
// noted as A||B.
QStringList Texts(std::initializer_list<const char*> texts) {
    QStringList result;
    for (const char* text : texts)
        result << Utf8(text);
    return result;
}

// Keeps the path beside the content, because MailWindow has to rename the file after listing it.
struct Unread {
    QString file;
    QJsonObject mail;
};

QList<Unread> UnreadMessages() {
    QList<Unread> result;
    const QString user = UserName();
    // Without this, an unknown user would match messages whose address is empty or absent.
    if (user.isEmpty()) return result;
    const QDir folder(Mailbox());
    // The suffix alone marks a message as unread, and sorting by name puts the oldest first.
    for (const QString& name :
         folder.entryList({QStringLiteral("*.unread")}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        // A file that cannot be opened, for instance because it was renamed since the listing, is
        // passed over and does not fail the whole check.
        if (!file.open(QIODevice::ReadOnly)) continue;
        // Content that is not a JSON object yields an empty one, whose "to" reads as empty and so
        // cannot equal the user name.
        const QJsonObject mail = QJsonDocument::fromJson(file.readAll()).object();
        // The whole address must match, apart from case: user "desk1" gets mail sent to "DESK1",
        // but not mail sent to "desk1;desk2".
        if (mail.value(QStringLiteral("to")).toString().compare(user, Qt::CaseInsensitive) == 0)
            result.append({file.fileName(), mail});
    }
    return result;
}

// Whether the user has unread mail; the callbacks hear of it on this thread.
uint8_t Check(const char* exportName) {
    Note(exportName);
    return Guard<uint8_t>(0, [] {
        // Checking changes no file, so each check reports the same messages again until a mail
        // window has listed them.
        const bool unread = !UnreadMessages().isEmpty();
        State& library = Library();
        // If both callbacks are registered, both are called, this one first. Without unread mail
        // neither is called, and only the return value tells.
        if (unread && library.proc) library.proc(1);
        if (unread && library.objProc) library.objProc(library.context, 1);
        return static_cast<uint8_t>(unread);
    });
}

void StartComposer(const QStringList& arguments) {
    // Success means only that the process started; what becomes of it afterwards is not seen here.
    if (!QProcess::startDetached(QStringLiteral("xdg-email"), arguments))
        throw std::runtime_error("The desktop's mail program could not be started (xdg-email).");
}

// The user's unread messages, read from now on.
QDialog* MailWindow(QWidget* parent) {
    auto* window = new QDialog(parent);
    window->setObjectName(QStringLiteral("frmTervalaMail"));
    window->setWindowTitle(QStringLiteral("Mail"));
    auto* list = new QListWidget(window);
    list->setObjectName(QStringLiteral("lstMessages"));
    for (const Unread& unread : UnreadMessages()) {
        list->addItem(unread.mail.value(QStringLiteral("from")).toString() + QStringLiteral(": ") +
                      unread.mail.value(QStringLiteral("subject")).toString() +
                      QStringLiteral(" - ") + unread.mail.value(QStringLiteral("message")).toString());
        // Cuts the seven characters of ".unread" and adds ".read", so "x.unread" becomes "x.read"
        // and drops out of the filter in UnreadMessages. The count must follow the suffix that
        // WriteMessage uses. A message is marked when the list is built, not when the window
        // closes.
        QFile::rename(unread.file, unread.file.chopped(7) + QStringLiteral(".read"));
    }
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(list);
    return window;
}

}  // namespace

EXPORT int TvAttachHost(const TvLibraryHost* host) {
    return standin::AttachHost(host);
}

// Declaring the exports with the header's function types lets the compiler refuse a definition
// below whose parameters or result differ from them.
#define DECLARE __attribute__((visibility("default")))
extern "C" {
DECLARE TvMailInitialize InitializeTervalaMail;
DECLARE TvMailShutdown ShutdownTervalaMail;
DECLARE TvMailCheck Login;
DECLARE TvMailLoginSansAgent LoginSansAgent;
DECLARE TvMailRegisterCallback RegisterCallback;
DECLARE TvMailRegisterCallbackObj RegisterCallbackObj;
DECLARE TvMailCheck CheckMail;
DECLARE TvMailCheck UnreadMail;
DECLARE TvMailComposeEmpty ComposeEmpty;
DECLARE TvMailComposeLoaded ComposeLoaded;
DECLARE TvMailSendDesktop SendDesktop;
DECLARE TvMailSendDesktopByCallNo SendDesktopByCallNo;
DECLARE TvMailSendDesktop SendDesktopToGroup;
DECLARE TvMailSendINET SendINET;
DECLARE TvMailSendINET SendINETByAddr;
DECLARE TvMailSendINETByCallNo SendINETByCallNo;
DECLARE TvMailSendINET SendINETToGroup;
DECLARE TvMailSendMCT SendMCT;
DECLARE TvMailSendMCTByCallNo SendMCTByCallNo;
DECLARE TvMailSendMCT SendMCTToGroup;
DECLARE TvMailShowMain ShowMain;
DECLARE TvMailSendPage SendPage;
DECLARE TvMailSendPageByPerno SendPageByPerno;
DECLARE TvMailSendPage SendPageToGroup;
}

#ifndef TV_OMIT_InitializeTervalaMail
// Need not come first, since Library makes the state for whichever export is called earliest.
EXPORT void InitializeTervalaMail(uintptr_t mainWindow) {
    Library().mainWindow = mainWindow;
    Note("InitializeTervalaMail", {QString::number(mainWindow)});
}
#endif

EXPORT void ShutdownTervalaMail() {
    // Logged directly and not through Note, which would make a state just to delete it again.
    standin::LogCall("ShutdownTervalaMail");
    if (!state) return;
    // Must come before the state is deleted, as the pointer to the window lives there; deleting
    // the state alone would leave the window open.
    delete state->window.data();
    delete state;
    state = nullptr;
}

EXPORT uint8_t Login() {
    Note("Login");
    // Logging in means only that a user name is known, from LoginSansAgent or from the program.
    return Guard<uint8_t>(0, [] { return static_cast<uint8_t>(!UserName().isEmpty()); });
}

EXPORT uint8_t LoginSansAgent(const char* userName) {
    Note("LoginSansAgent", {Utf8(userName)});
    // A null or empty name returns 0 and also drops an earlier one, so UserName falls back to the
    // program's login.
    Library().userName = Utf8(userName);
    return Library().userName.isEmpty() ? 0 : 1;
}

EXPORT void RegisterCallback(TvMailNotificationProc proc) {
    Note("RegisterCallback");
    // Replaces an earlier callback; null turns it off, as Check tests the pointer before calling.
    Library().proc = proc;
}

EXPORT void RegisterCallbackObj(TvMailNotificationObjProc proc, void* context) {
    Note("RegisterCallbackObj");
    Library().objProc = proc;
    // Handed back unchanged at each call, so the caller must keep it usable while the callback is
    // registered.
    Library().context = context;
}

EXPORT uint8_t CheckMail() {
    return Check("CheckMail");
}

// Does the same as CheckMail, callbacks included; only the noted name differs.
EXPORT uint8_t UnreadMail() {
    return Check("UnreadMail");
}

EXPORT void ComposeEmpty() {
    Note("ComposeEmpty");
    // Guard passes on a result, so a body without one returns a 0 that is then dropped.
    Guard(0, [] {
        StartComposer({});
        return 0;
    });
}

EXPORT void ComposeLoaded(const char* mctTo, const char* desktopTo, const char* inetTo,
                          const char* subject, const char* message) {
    // All five texts are noted, but of the three address lists only inetTo is passed to the mail
    // program.
    Note("ComposeLoaded", Texts({mctTo, desktopTo, inetTo, subject, message}));
    Guard(0, [&] {
        QStringList arguments{QStringLiteral("--subject"), Utf8(subject), QStringLiteral("--body"),
                              Utf8(message)};
        // Each address becomes an argument of its own, and empty parts are skipped: "a;b;" gives
        // two. No shell is involved, so spaces and quotes in the subject or body need no escaping.
        arguments << Utf8(inetTo).split(u';', Qt::SkipEmptyParts);
        StartComposer(arguments);
        return 0;
    });
}

#ifndef TV_OMIT_SendDesktop
EXPORT uint8_t SendDesktop(const char* to, const char* subject, const char* message,
                           int32_t priority) {
    // The priority is stored twice: as a number in its own field and as text at the end of the
    // arguments.
    return Send("SendDesktop", Utf8(to), Utf8(subject), Utf8(message), priority,
                Texts({to, subject, message}) << QString::number(priority));
}
#endif

EXPORT uint8_t SendDesktopByCallNo(const char* callNo, const char* agency, const char* subject,
                                   const char* message, int32_t priority) {
    // The call number serves as the address; the agency is kept only among the arguments.
    return Send("SendDesktopByCallNo", Utf8(callNo), Utf8(subject), Utf8(message), priority,
                Texts({callNo, agency, subject, message}) << QString::number(priority));
}

EXPORT uint8_t SendDesktopToGroup(const char* group, const char* subject, const char* message,
                                  int32_t priority) {
    // The group is not resolved into members: one message is stored, addressed to the group's
    // name.
    return Send("SendDesktopToGroup", Utf8(group), Utf8(subject), Utf8(message), priority,
                Texts({group, subject, message}) << QString::number(priority));
}

EXPORT uint8_t SendINET(const char* to, const char* subject, const char* message) {
    // This kind takes no priority, so 0 is stored.
    return Send("SendINET", Utf8(to), Utf8(subject), Utf8(message), 0,
                Texts({to, subject, message}));
}

EXPORT uint8_t SendINETByAddr(const char* to, const char* subject, const char* message) {
    return Send("SendINETByAddr", Utf8(to), Utf8(subject), Utf8(message), 0,
                Texts({to, subject, message}));
}

EXPORT uint8_t SendINETByCallNo(const char* callNo, const char* agency, const char* subject,
                                const char* message) {
    return Send("SendINETByCallNo", Utf8(callNo), Utf8(subject), Utf8(message), 0,
                Texts({callNo, agency, subject, message}));
}

EXPORT uint8_t SendINETToGroup(const char* group, const char* subject, const char* message) {
    return Send("SendINETToGroup", Utf8(group), Utf8(subject), Utf8(message), 0,
                Texts({group, subject, message}));
}

EXPORT uint8_t SendMCT(const char* to, const char* message) {
    // Without a subject parameter, the field is stored empty.
    return Send("SendMCT", Utf8(to), QString(), Utf8(message), 0, Texts({to, message}));
}

EXPORT uint8_t SendMCTByCallNo(const char* callNo, const char* agency, const char* message) {
    return Send("SendMCTByCallNo", Utf8(callNo), QString(), Utf8(message), 0,
                Texts({callNo, agency, message}));
}

EXPORT uint8_t SendMCTToGroup(const char* group, const char* message) {
    return Send("SendMCTToGroup", Utf8(group), QString(), Utf8(message), 0,
                Texts({group, message}));
}

EXPORT void ShowMain(uint8_t modal) {
    Note("ShowMain", {QString::number(modal)});
    Guard(0, [modal] {
        State& library = Library();
        if (modal) {
            // Owned here, so the window is deleted when the modal run ends, also by an exception.
            std::unique_ptr<QDialog> window(MailWindow(standin::ModalParent()));
            standin::ShowModal(*window);
        } else {
            // Keeps at most one modeless window. The new one lists only what is still unread, so
            // messages shown in the old one do not return.
            delete library.window.data();
            library.window = MailWindow(standin::ParentWidget());
            library.window->show();
        }
        return 0;
    });
}

EXPORT uint8_t SendPage(const char* pageBy, const char* pageTo, const char* message,
                        const char* name, uint8_t show) {
    // The name is stored as the subject, while pageBy and the show flag are kept only among the
    // arguments; "from" is still the user's name.
    return Send("SendPage", Utf8(pageTo), Utf8(name), Utf8(message), 0,
                Texts({pageBy, pageTo, message, name}) << QString::number(show));
}

EXPORT uint8_t SendPageByPerno(const char* pageByPerNo, const char* pageToPerNo,
                               const char* message, uint8_t show) {
    return Send("SendPageByPerno", Utf8(pageToPerNo), QString(), Utf8(message), 0,
                Texts({pageByPerNo, pageToPerNo, message}) << QString::number(show));
}

EXPORT uint8_t SendPageToGroup(const char* pageBy, const char* pageTo, const char* message,
                               const char* name, uint8_t show) {
    // Stored just as SendPage does it; the kind field tells the two apart.
    return Send("SendPageToGroup", Utf8(pageTo), Utf8(name), Utf8(message), 0,
                Texts({pageBy, pageTo, message, name}) << QString::number(show));
}

// The calls since the library started, one a line: the export and its
// arguments in order, "SendMCT(00400|Hello)"; for the tests.
EXPORT const char* TvMailCallLog() {
    // Rebuilt at each call, so the returned pointer is valid only until the next call of this
    // export or the shutdown. Reading the list is not itself noted and leaves it unchanged.
    Library().callLog = Library().calls.join(u'\n').toUtf8();
    return Library().callLog.constData();
}
