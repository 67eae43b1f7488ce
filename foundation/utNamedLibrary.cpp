/*
 * Loads shared libraries by name, hands them the host table and looks up their exports. A
 * TNamedLibrary turns its name into a path, loads it, attaches the host and only then serves
 * exports. Two process-wide values sit beside it: the program's host table, which
 * LoadLibraryExport passes on, and a single slot for an error reported during a library call.
 */
#include "foundation/utNamedLibrary.h"

#include "foundation/TvLibraryHost.h"
#include "foundation/utConfigInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"
#include "platform/os/System.h"

#include <QLibrary>
#include <utility>

TNamedLibrary::TNamedLibrary(QString FileName, TLibraryErrors Errors, const TvLibraryHost* Host)
    : fileName_(std::move(FileName)), errors_(Errors), host_(Host) {}

// The library stays loaded: QLibrary's end does not unload it.
TNamedLibrary::~TNamedLibrary() = default;

// The extension is matched in any case: "abc.DLL" becomes "abc.so", and a name without ".dll" is
// kept as it is.
QString TNamedLibrary::PlatformFileName() const {
    return fileName_.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)
               ? fileName_.chopped(4) + QStringLiteral(".so")
               : fileName_;
}

// The folder name is joined without adding a separator, so GetLibFolder has to end with one.
QString TNamedLibrary::Path() const {
    if (!ExtractFilePath(fileName_).isEmpty()) return os::ExpandFileName(PlatformFileName());
    return GetLibFolder() + PlatformFileName();
}

void TNamedLibrary::Load() {
    if (library_) return;
    const QString path = Path();
    const bool link = errors_ == TLibraryErrors::Link;
    if (link && !os::FileExists(path))
        throw Exception(Format(QStringLiteral("%s not found"), {path}));
    // Held locally until the load succeeds, so a failure leaves library_ null and Loaded() false.
    auto library = std::make_unique<QLibrary>(os::NativePath(path));
    if (!library->load())
        throw Exception(link ? Format(QStringLiteral("Error loading %s"), {path})
                             : library->errorString());
    // Must come before AttachHost, which resolves through library_ and may unload it.
    library_ = std::move(library);
    AttachHost();
}

// A library without the export is accepted. A nonzero answer means refusal: the library is
// unloaded first, so Loaded() is false when the exception leaves Load.
void TNamedLibrary::AttachHost() {
    if (!host_) return;
    const auto attach = reinterpret_cast<TvAttachHostProc>(library_->resolve("TvAttachHost"));
    if (!attach || attach(host_) == 0) return;
    Unload();
    throw Exception(Format(QStringLiteral("Error loading %s"), {Path()}));
}

// The object lets go of the library even when the system keeps it mapped, so a second call answers
// true. Pointers resolved earlier must not be used after an unload.
bool TNamedLibrary::Unload() {
    if (!library_) return true;
    const bool unloaded = library_->unload();
    library_.reset();
    return unloaded;
}

QFunctionPointer TNamedLibrary::TryResolve(const char* ProcName) const {
    return library_ ? library_->resolve(ProcName) : nullptr;
}

QFunctionPointer TNamedLibrary::Resolve(const char* ProcName) const {
    if (!library_) throw Exception(PlatformFileName() + QStringLiteral(" is not loaded"));
    if (const QFunctionPointer proc = library_->resolve(ProcName)) return proc;
    // QLibrary gives no text of its own for a missing export.
    throw Exception(errors_ == TLibraryErrors::Link
                        ? Format(QStringLiteral("%s not found in %s"),
                                 {QLatin1String(ProcName), PlatformFileName()})
                        : QStringLiteral("Cannot resolve symbol \"%1\" in %2")
                              .arg(QLatin1String(ProcName), library_->fileName()));
}

// Require ends here for a library that is not loaded too, since Bind gives null in both cases.
void TNamedLibrary::RaiseNotFound(const char* ProcName) const {
    throw Exception(QStringLiteral("Procedure '%1' not found in %2.")
                        .arg(QLatin1String(ProcName), Path()));
}

QString ProgramFolderLibrary(const QString& AFileName, const QString& ADefaultName) {
    const QString name = AFileName.isEmpty() ? ADefaultName : AFileName;
    return ExtractFilePath(name).isEmpty() ? ExtractFilePath(os::ProgramFileWinPath()) + name
                                           : name;
}

namespace {
const TvLibraryHost* programHost = nullptr;
}

// The local object ends on return, but the library stays loaded, which keeps the returned pointer
// valid.
QFunctionPointer LoadLibraryExport(const QString& APath, const char* AExportName) {
    TNamedLibrary library(APath, TLibraryErrors::Link, programHost);
    library.Load();
    return library.Resolve(AExportName);
}

const TvLibraryHost* ProgramLibraryHost() {
    return programHost;
}

// Only the pointer is kept, so the table must outlive its users. A TNamedLibrary already built
// keeps the host it was given.
void SetProgramLibraryHost(const TvLibraryHost* Host) {
    programHost = Host;
}

namespace {
QString pendingError;
// Kept apart from the text so that a report with an empty message still counts.
bool errorPending = false;
}  // namespace

void ReportLibraryError(const QString& AMessage) {
    if (errorPending) return;
    errorPending = true;
    pendingError = AMessage;
}

// AMessage is left untouched when nothing is pending. After reports "A" and "B", the first call
// gives "A" and the next answers false.
bool TakeLibraryError(QString& AMessage) {
    if (!errorPending) return false;
    errorPending = false;
    AMessage = std::exchange(pendingError, QString());
    return true;
}
