#pragma once

#include "foundation/TvMailLibrary.h"
#include "offense/utTervalaMailClient.h"

#include <QString>
#include <memory>

class TNamedLibrary;

// The mail library's bridge: loaded and started when made, shut down and
// unloaded when destroyed. Each operation looks its export up when called;
// a missing export or a failure the library reports reaches the caller.
class TTervalaMAILEx : public ITervalaMail {
public:
    using TNotificationCallback = TvMailNotificationProc;
    using TNotificationCallbackObj = TvMailNotificationObjProc;

    // ADLLFileName: "TervalaMAIL.dll" in the program's folder when empty. A
    // library that cannot be loaded or started is told in an information
    // box; the object is made all the same (DLLLoaded false when not loaded).
    explicit TTervalaMAILEx(const QString& ADLLFileName = QString());
    ~TTervalaMAILEx() override;
    // The main window's creator of its bridge.
    static std::unique_ptr<ITervalaMail> CreateBridge(const QString& ALibraryFile);
    TTervalaMAILEx(const TTervalaMAILEx&) = delete;
    TTervalaMAILEx& operator=(const TTervalaMAILEx&) = delete;

    bool DLLLoaded() const;
    const QString& DLLFilename() const { return FDLLFileName; }

    bool Login() override;
    bool LoginSansAgent(const QString& UserName);
    void RegisterCallback(TNotificationCallback callback);
    void RegisterCallbackObj(TNotificationCallbackObj callback, void* context);
    bool CheckMail();
    bool UnreadMail();
    void Compose();
    void Compose(const QString& sMCTTo, const QString& sDesktopTo, const QString& sINETTo,
                 const QString& sSubject, const QString& sMessage);
    bool SendDesktop(const QString& sTo, const QString& sSubject, const QString& sMessage,
                     int iPriority) override;
    bool SendDesktopByCallNo(const QString& sCallNo, const QString& sAgency,
                             const QString& sSubject, const QString& sMessage, int iPriority);
    bool SendDesktopToGroup(const QString& sGroup, const QString& sSubject,
                            const QString& sMessage, int iPriority);
    bool SendINET(const QString& sTo, const QString& sSubject, const QString& sMessage);
    bool SendINETByAddr(const QString& sTo, const QString& sSubject, const QString& sMessage);
    bool SendINETByCallNo(const QString& sCallNo, const QString& sAgency, const QString& sSubject,
                          const QString& sMessage);
    bool SendINETToGroup(const QString& sGroup, const QString& sSubject, const QString& sMessage);
    bool SendMCT(const QString& sTo, const QString& sMessage);
    bool SendMCTByCallNo(const QString& sCallNo, const QString& sAgency, const QString& sMessage);
    bool SendMCTToGroup(const QString& sGroup, const QString& sMessage);
    void ShowMain(bool Modal);
    bool SendPage(const QString& sPageBy, const QString& sPageTo, const QString& sPageMsg,
                  const QString& sName, bool bShow);
    bool SendPageByPerno(const QString& sPageByPerNo, const QString& sPageToPerNo,
                         const QString& sPageMsg, bool bShow);
    bool SendPageToGroup(const QString& sPageBy, const QString& sPageTo, const QString& sPageMsg,
                         const QString& sName, bool bShow);

private:
    // Calls the export by its contract's type with the arguments given.
    template <typename Function, typename... Args>
    auto Call(const char* AExport, Args... AArgs);

    QString FDLLFileName;
    std::unique_ptr<TNamedLibrary> FLibHandle;
};
