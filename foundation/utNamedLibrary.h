#pragma once

#include "platform/core/Exceptions.h"

#include <QFunctionPointer>
#include <QString>
#include <memory>

class QLibrary;
struct TvLibraryHost;

// How a library that cannot be loaded or lacks an export is reported.
enum class TLibraryErrors {
    // The operating system's text, as QLibrary gives it: the file and the reason.
    System,
    // "<path> not found", "Error loading <path>", "<export> not found in <file>".
    Link,
};

// A library the program loads by file name from the site's library folder
// (GetLibFolder), named as the site names it: a ".dll" is read as ".so". A
// name with a folder part is loaded from there instead.
// Loaded on the first Load, it stays loaded until a caller unloads it, this
// object's end included: what the library made stays valid. A failed load
// keeps nothing, so the next Load tries again. After each load, when the
// library exports "TvAttachHost", it is called once with the host table.
class TNamedLibrary {
public:
    // host: handed to the library after each load; none when null.
    TNamedLibrary(QString FileName, TLibraryErrors Errors, const TvLibraryHost* Host = nullptr);
    ~TNamedLibrary();
    TNamedLibrary(const TNamedLibrary&) = delete;
    TNamedLibrary& operator=(const TNamedLibrary&) = delete;

    const QString& FileName() const { return fileName_; }
    // The file name on this platform.
    QString PlatformFileName() const;
    // The library folder and the file name on this platform.
    QString Path() const;

    bool Loaded() const { return library_ != nullptr; }
    // Nothing when loaded; raises Exception as the errors say.
    void Load();
    // False when the system kept the library mapped.
    bool Unload();

    // An export of the loaded library; raises Exception when it has none.
    QFunctionPointer Resolve(const char* ProcName) const;
    template <typename Proc>
    Proc GetProc(const char* ProcName) const {
        return reinterpret_cast<Proc>(Resolve(ProcName));
    }
    // The export, or null when the library is not loaded or has none.
    QFunctionPointer TryResolve(const char* ProcName) const;
    // Binds an export by the type its contract declares: null when missing.
    template <typename Function>
    Function* Bind(const char* ProcName) const {
        return reinterpret_cast<Function*>(TryResolve(ProcName));
    }
    // The same, raising "Procedure 'X' not found in <Path()>." when missing.
    template <typename Function>
    Function* Require(const char* ProcName) const {
        if (Function* proc = Bind<Function>(ProcName)) return proc;
        RaiseNotFound(ProcName);
    }

private:
    void AttachHost();
    [[noreturn]] void RaiseNotFound(const char* ProcName) const;

    QString fileName_;
    TLibraryErrors errors_;
    const TvLibraryHost* host_;
    std::unique_ptr<QLibrary> library_;  // null until loaded
};

// The file of an outside library: ADefaultName when no name is given, in the
// program's folder when the name has no folder part.
QString ProgramFolderLibrary(const QString& AFileName, const QString& ADefaultName);

// Loads the library at a path as the program loads its libraries (the host
// table handed over, the library kept loaded) and answers its export of that
// name; raises the loader's texts with the full path. The object layer's
// assemblies load through it.
QFunctionPointer LoadLibraryExport(const QString& APath, const char* AExportName);

// The host table the program lends the libraries it loads (set once at
// start); null until set.
const TvLibraryHost* ProgramLibraryHost();
void SetProgramLibraryHost(const TvLibraryHost* Host);

// What a library reported through the host table during an export; the
// first report of a call wins. Bridges raise it once the export returned:
// TakeLibraryError answers true once, with the text, then clears it.
void ReportLibraryError(const QString& AMessage);
bool TakeLibraryError(QString& AMessage);

// Calls into a library: an error left over from an earlier call is dropped,
// the one reported during this call raised once it returned.
template <typename Call>
void CallLibrary(Call ACall) {
    QString error;
    TakeLibraryError(error);
    ACall();
    if (TakeLibraryError(error)) throw Exception(error);
}
