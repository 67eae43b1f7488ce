/*
 * Puts C++ methods in front of the exports of a mail library loaded at run time. The constructor
 * loads the library and starts it with the main window's handle; the destructor shuts it down and
 * unloads it. In between, each operation turns its texts into UTF-8 and its flags into single
 * bytes, then goes through Call, which finds the export by name in FLibHandle and runs it inside
 * CallLibrary.
 */
#include "outside/TervalaMAILEx.h"

#include "foundation/utNamedLibrary.h"
#include "offense/utStartup.h"
#include "platform/core/DialogService.h"

#include <QDebug>
#include <QWidget>
#include <type_traits>

namespace {

// The bytes are returned by value, so a caller passing constData() relies on the temporary living
// to the end of the full expression, after Call has returned. Keeping that pointer for a later
// statement would leave it dangling.
QByteArray Text(const QString& AText) {
    return AText.toUtf8();
}

uint8_t Boolean(bool AValue) {
    return AValue ? 1 : 0;
}

}  // namespace

// The compiler checks the arguments against Function, but not that the name in AExport belongs to
// that type. The auto return type is deduced from this body, so the template has to stand ahead of
// the methods that use it.
template <typename Function, typename... Args>
auto TTervalaMAILEx::Call(const char* AExport, Args... AArgs) {
    Function* entry = FLibHandle->Require<Function>(AExport);
    if constexpr (std::is_void_v<std::invoke_result_t<Function*, Args...>>) {
        CallLibrary([&] { entry(AArgs...); });
    } else {
        // The lambda hands its answer out through this captured variable. Any non-zero answer
        // counts as true, so 1 and 2 give the same result.
        bool result = false;
        CallLibrary([&] { result = entry(AArgs...) != 0; });
        return result;
    }
}

// FLibHandle is built from FDLLFileName, so the name must stay declared before the handle in the
// class: members are initialized in declaration order.
TTervalaMAILEx::TTervalaMAILEx(const QString& ADLLFileName)
    : FDLLFileName(ProgramFolderLibrary(ADLLFileName, QStringLiteral("TervalaMAIL.dll"))),
      FLibHandle(std::make_unique<TNamedLibrary>(FDLLFileName, TLibraryErrors::Link,
                                                 ProgramLibraryHost())) {
    try {
        // The inner try swaps the loader's own message for a fixed one. Its throw lands in the
        // outer catch, so the start-up call is skipped when loading failed.
        try {
            FLibHandle->Load();
        } catch (const Exception&) {
            throw Exception(QStringLiteral("Error loading TervalaMAIL library"));
        }
        // If this call fails, nothing here unloads the library: DLLLoaded still answers true and
        // the destructor still calls the shutdown export.
        Call<TvMailInitialize>("InitializeTervalaMail",
                               reinterpret_cast<uintptr_t>(OffenseMainWindow()));
    } catch (const Exception& e) {
        // Not rethrowing lets the constructor complete, and a destructor runs only for an object
        // whose constructor completed.
        core::MessageDlg(e.Message(), core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
    }
}

// A destructor never raises: a library that is not loaded is not shut down,
// and one that will not shut down or unload is only logged.
TTervalaMAILEx::~TTervalaMAILEx() {
    if (!FLibHandle->Loaded()) return;
    try {
        // Shutdown comes before Unload because the export has to be looked up in a loaded library.
        // Its exception is caught on its own so that the unload below is still tried.
        Call<TvMailShutdown>("ShutdownTervalaMail");
    } catch (const Exception& e) {
        qWarning().noquote() << e.Message();
    }
    if (!FLibHandle->Unload())
        qWarning().noquote() << FLibHandle->Path() + QStringLiteral(" could not be unloaded.");
}

std::unique_ptr<ITervalaMail> TTervalaMAILEx::CreateBridge(const QString& ALibraryFile) {
    return std::make_unique<TTervalaMAILEx>(ALibraryFile);
}

bool TTervalaMAILEx::DLLLoaded() const {
    return FLibHandle->Loaded();
}

bool TTervalaMAILEx::Login() {
    return Call<TvMailCheck>("Login");
}

bool TTervalaMAILEx::LoginSansAgent(const QString& UserName) {
    return Call<TvMailLoginSansAgent>("LoginSansAgent", Text(UserName).constData());
}

void TTervalaMAILEx::RegisterCallback(TNotificationCallback callback) {
    Call<TvMailRegisterCallback>("RegisterCallback", callback);
}

// The context pointer is passed on as it is. This class neither keeps nor frees it, so its
// lifetime stays with the caller.
void TTervalaMAILEx::RegisterCallbackObj(TNotificationCallbackObj callback, void* context) {
    Call<TvMailRegisterCallbackObj>("RegisterCallbackObj", callback, context);
}

bool TTervalaMAILEx::CheckMail() {
    return Call<TvMailCheck>("CheckMail");
}

bool TTervalaMAILEx::UnreadMail() {
    return Call<TvMailCheck>("UnreadMail");
}

void TTervalaMAILEx::Compose() {
    Call<TvMailComposeEmpty>("ComposeEmpty");
}

// All five texts reach the export as plain char pointers, so the compiler would not notice two of
// them swapped; keep the order MCT, desktop, INET, subject, message.
void TTervalaMAILEx::Compose(const QString& sMCTTo, const QString& sDesktopTo,
                             const QString& sINETTo, const QString& sSubject,
                             const QString& sMessage) {
    Call<TvMailComposeLoaded>("ComposeLoaded", Text(sMCTTo).constData(),
                              Text(sDesktopTo).constData(), Text(sINETTo).constData(),
                              Text(sSubject).constData(), Text(sMessage).constData());
}

// The braces in int32_t{iPriority} refuse a narrowing conversion, so a platform with a wider int
// would fail to compile rather than cut the value.
bool TTervalaMAILEx::SendDesktop(const QString& sTo, const QString& sSubject,
                                 const QString& sMessage, int iPriority) {
    return Call<TvMailSendDesktop>("SendDesktop", Text(sTo).constData(),
                                   Text(sSubject).constData(), Text(sMessage).constData(),
                                   int32_t{iPriority});
}

bool TTervalaMAILEx::SendDesktopByCallNo(const QString& sCallNo, const QString& sAgency,
                                         const QString& sSubject, const QString& sMessage,
                                         int iPriority) {
    return Call<TvMailSendDesktopByCallNo>(
        "SendDesktopByCallNo", Text(sCallNo).constData(), Text(sAgency).constData(),
        Text(sSubject).constData(), Text(sMessage).constData(), int32_t{iPriority});
}

bool TTervalaMAILEx::SendDesktopToGroup(const QString& sGroup, const QString& sSubject,
                                        const QString& sMessage, int iPriority) {
    return Call<TvMailSendDesktop>("SendDesktopToGroup", Text(sGroup).constData(),
                                   Text(sSubject).constData(), Text(sMessage).constData(),
                                   int32_t{iPriority});
}

bool TTervalaMAILEx::SendINET(const QString& sTo, const QString& sSubject,
                              const QString& sMessage) {
    return Call<TvMailSendINET>("SendINET", Text(sTo).constData(), Text(sSubject).constData(),
                                Text(sMessage).constData());
}

bool TTervalaMAILEx::SendINETByAddr(const QString& sTo, const QString& sSubject,
                                    const QString& sMessage) {
    return Call<TvMailSendINET>("SendINETByAddr", Text(sTo).constData(),
                                Text(sSubject).constData(), Text(sMessage).constData());
}

bool TTervalaMAILEx::SendINETByCallNo(const QString& sCallNo, const QString& sAgency,
                                      const QString& sSubject, const QString& sMessage) {
    return Call<TvMailSendINETByCallNo>("SendINETByCallNo", Text(sCallNo).constData(),
                                        Text(sAgency).constData(), Text(sSubject).constData(),
                                        Text(sMessage).constData());
}

// Shares its function type with SendINET and SendINETByAddr, so a wrong export name among the
// three would still compile and reach another operation.
bool TTervalaMAILEx::SendINETToGroup(const QString& sGroup, const QString& sSubject,
                                     const QString& sMessage) {
    return Call<TvMailSendINET>("SendINETToGroup", Text(sGroup).constData(),
                                Text(sSubject).constData(), Text(sMessage).constData());
}

bool TTervalaMAILEx::SendMCT(const QString& sTo, const QString& sMessage) {
    return Call<TvMailSendMCT>("SendMCT", Text(sTo).constData(), Text(sMessage).constData());
}

bool TTervalaMAILEx::SendMCTByCallNo(const QString& sCallNo, const QString& sAgency,
                                     const QString& sMessage) {
    return Call<TvMailSendMCTByCallNo>("SendMCTByCallNo", Text(sCallNo).constData(),
                                       Text(sAgency).constData(), Text(sMessage).constData());
}

bool TTervalaMAILEx::SendMCTToGroup(const QString& sGroup, const QString& sMessage) {
    return Call<TvMailSendMCT>("SendMCTToGroup", Text(sGroup).constData(),
                               Text(sMessage).constData());
}

void TTervalaMAILEx::ShowMain(bool Modal) {
    Call<TvMailShowMain>("ShowMain", Boolean(Modal));
}

bool TTervalaMAILEx::SendPage(const QString& sPageBy, const QString& sPageTo,
                              const QString& sPageMsg, const QString& sName, bool bShow) {
    return Call<TvMailSendPage>("SendPage", Text(sPageBy).constData(), Text(sPageTo).constData(),
                                Text(sPageMsg).constData(), Text(sName).constData(),
                                Boolean(bShow));
}

bool TTervalaMAILEx::SendPageByPerno(const QString& sPageByPerNo, const QString& sPageToPerNo,
                                     const QString& sPageMsg, bool bShow) {
    return Call<TvMailSendPageByPerno>("SendPageByPerno", Text(sPageByPerNo).constData(),
                                       Text(sPageToPerNo).constData(), Text(sPageMsg).constData(),
                                       Boolean(bShow));
}

// Takes the same five values in the same order as SendPage; the export name is the difference.
bool TTervalaMAILEx::SendPageToGroup(const QString& sPageBy, const QString& sPageTo,
                                     const QString& sPageMsg, const QString& sName, bool bShow) {
    return Call<TvMailSendPage>("SendPageToGroup", Text(sPageBy).constData(),
                                Text(sPageTo).constData(), Text(sPageMsg).constData(),
                                Text(sName).constData(), Boolean(bShow));
}
