#pragma once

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
// (GetLibFolder), named as the site names it: a ".dll" is read as ".so".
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
    void Unload();

    // An export of the loaded library; raises Exception when it has none.
    QFunctionPointer Resolve(const char* ProcName) const;
    template <typename Proc>
    Proc GetProc(const char* ProcName) const {
        return reinterpret_cast<Proc>(Resolve(ProcName));
    }

private:
    void AttachHost();

    QString fileName_;
    TLibraryErrors errors_;
    const TvLibraryHost* host_;
    std::unique_ptr<QLibrary> library_;  // null until loaded
};
