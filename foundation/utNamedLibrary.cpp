#include "foundation/utNamedLibrary.h"

#include "foundation/TvLibraryHost.h"
#include "foundation/utConfigInfo.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/os/Paths.h"

#include <QLibrary>

TNamedLibrary::TNamedLibrary(QString FileName, TLibraryErrors Errors, const TvLibraryHost* Host)
    : FFileName(std::move(FileName)), FErrors(Errors), FHost(Host) {}

// The library stays loaded: QLibrary's end does not unload it.
TNamedLibrary::~TNamedLibrary() = default;

QString TNamedLibrary::PlatformFileName() const {
    return FFileName.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)
               ? FFileName.chopped(4) + QStringLiteral(".so")
               : FFileName;
}

QString TNamedLibrary::Path() const {
    return GetLibFolder() + PlatformFileName();
}

void TNamedLibrary::Load() {
    if (FLibrary) return;
    const QString path = Path();
    const bool link = FErrors == TLibraryErrors::Link;
    if (link && !os::FileExists(path))
        throw Exception(Format(QStringLiteral("%s not found"), {path}));
    auto library = std::make_unique<QLibrary>(os::NativePath(path));
    if (!library->load())
        throw Exception(link ? Format(QStringLiteral("Error loading %s"), {path})
                             : library->errorString());
    FLibrary = std::move(library);
    AttachHost();
}

void TNamedLibrary::AttachHost() {
    if (!FHost) return;
    const auto attach = reinterpret_cast<TvAttachHostProc>(FLibrary->resolve("TvAttachHost"));
    if (!attach || attach(FHost) == 0) return;
    Unload();
    throw Exception(Format(QStringLiteral("Error loading %s"), {Path()}));
}

void TNamedLibrary::Unload() {
    if (!FLibrary) return;
    FLibrary->unload();
    FLibrary.reset();
}

QFunctionPointer TNamedLibrary::Resolve(const char* ProcName) const {
    if (!FLibrary) throw Exception(PlatformFileName() + QStringLiteral(" is not loaded"));
    if (const QFunctionPointer proc = FLibrary->resolve(ProcName)) return proc;
    // QLibrary gives no text of its own for a missing export.
    throw Exception(FErrors == TLibraryErrors::Link
                        ? Format(QStringLiteral("%s not found in %s"),
                                 {QLatin1String(ProcName), PlatformFileName()})
                        : QStringLiteral("Cannot resolve symbol \"%1\" in %2")
                              .arg(QLatin1String(ProcName), FLibrary->fileName()));
}
