#include "involvements/utMNILink.h"

#include "foundation/utConfigInfo.h"
#include "offense/fmOFF.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/os/Paths.h"

#include <QLibrary>
#include <array>
#include <cstdint>
#include <memory>

namespace {

// The unit's state of one link library.
struct TLinkLibrary {
    QString FileName;                  // as the site names it
    std::unique_ptr<QLibrary> Handle;  // null until loaded
    bool Busy = false;
};

TLinkLibrary& MNILib() {
    static TLinkLibrary library{QStringLiteral("MNILib.dll"), nullptr, false};
    return library;
}

// The libraries are named for Windows; here a ".dll" is a ".so".
QString PlatformFileName(const QString& FileName) {
    return FileName.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)
               ? FileName.chopped(4) + QStringLiteral(".so")
               : FileName;
}

void LoadLinkLibrary(TLinkLibrary& Library) {
    if (Library.Handle) return;
    const QString path = GetLibFolder() + PlatformFileName(Library.FileName);
    if (!os::FileExists(path)) throw Exception(Format(QStringLiteral("%s not found"), {path}));
    auto handle = std::make_unique<QLibrary>(os::NativePath(path));
    if (!handle->load()) throw Exception(Format(QStringLiteral("Error loading %s"), {path}));
    Library.Handle = std::move(handle);
}

void UnloadLinkLibrary(TLinkLibrary& Library) {
    if (!Library.Handle) return;
    Library.Handle->unload();
    Library.Handle.reset();
}

template <typename Proc>
Proc GetLinkProc(const TLinkLibrary& Library, const char* ProcName) {
    const QFunctionPointer proc = Library.Handle->resolve(ProcName);
    if (!proc)
        throw Exception(Format(QStringLiteral("%s not found in %s"),
                               {QLatin1String(ProcName), PlatformFileName(Library.FileName)}));
    return reinterpret_cast<Proc>(proc);
}

// The main window's handle once it exists; otherwise 0, as the program has
// no hidden application window to offer.
std::intptr_t AppWindowHandle() {
    return frmOFF && frmOFF->windowHandle() ? static_cast<std::intptr_t>(frmOFF->winId()) : 0;
}

void SetLinkAppHandle(const TLinkLibrary& Library) {
    GetLinkProc<int (*)(std::intptr_t)>(Library, "SetAppHandle")(AppWindowHandle());
}

// Busy for the length of a call; afterwards idle again, and unloaded when
// the caller asked, whatever happened.
class TLinkCall {
public:
    TLinkCall(TLinkLibrary& Library, bool Unload) : FLibrary(Library), FUnload(Unload) {
        FLibrary.Busy = true;
    }
    ~TLinkCall() {
        if (FUnload) UnloadLinkLibrary(FLibrary);
        FLibrary.Busy = false;
    }
    TLinkCall(const TLinkCall&) = delete;
    TLinkCall& operator=(const TLinkCall&) = delete;

private:
    TLinkLibrary& FLibrary;
    bool FUnload;
};

// The library's answer: a text of at most 24 characters in a buffer of 25,
// whatever the library wrote into it.
using TResultBuffer = std::array<char, 25>;
QString ResultText(TResultBuffer& Buffer) {
    Buffer.back() = '\0';
    return QString::fromLocal8Bit(Buffer.data());
}

}  // namespace

QString MasterNameIndexLink(const QString& IndexNo, const QString& UserName,
                            const QString& ProgramName, bool Unload) {
    TLinkLibrary& library = MNILib();
    if (library.Busy) return {};
    const TLinkCall call(library, Unload);
    LoadLinkLibrary(library);
    TResultBuffer buffer{};
    SetLinkAppHandle(library);
    using TMasterNameIndexLinked =
        void (*)(const char* IndexNo, const char* UserName, const char* ProgramName, char* Result);
    GetLinkProc<TMasterNameIndexLinked>(library, "MasterNameIndex_Linked")(
        IndexNo.toLocal8Bit().constData(), UserName.toLocal8Bit().constData(),
        ProgramName.toLocal8Bit().constData(), buffer.data());
    return ResultText(buffer);
}
