/*
 * Calls the exports of the master name and business index libraries and returns their short text
 * answers. The linking functions choose the library, the export and the order of the texts, and
 * CallLinkProc does the rest: it loads the library, tells it the parent window, converts the texts
 * and reads the result buffer. Each library has one state, made on first use, whose busy flag
 * turns away a call made while another is still running.
 */
#include "involvements/utMNILink.h"

#include "foundation/utNamedLibrary.h"
#include "involvements/utLibraryHost.h"
#include "platform/db/datasets/DataSet.h"

#include <QWidget>
#include <array>
#include <cstdint>

namespace {

// The unit's state of one link library.
struct TLinkLibrary {
    TNamedLibrary Handle;
    // Without it, an inner call that asks for unloading would remove the library while the outer
    // call is still running in it.
    bool Busy = false;
};

TLinkLibrary& MNILib() {
    static TLinkLibrary library{
        {QStringLiteral("MNILib.dll"), TLibraryErrors::Link, LibraryHost()}};
    return library;
}

TLinkLibrary& MBILib() {
    static TLinkLibrary library{
        {QStringLiteral("MBILib.dll"), TLibraryErrors::Link, LibraryHost()}};
    return library;
}

// Busy for the length of a call; afterwards idle again, and unloaded when
// the caller asked, whatever happened.
class TLinkCall {
public:
    TLinkCall(TLinkLibrary& Library, bool Unload) : library_(Library), unload_(Unload) {
        library_.Busy = true;
    }
    ~TLinkCall() {
        // Unloads while still busy, so that no new call starts on a handle that is going away.
        if (unload_) UnloadLinkLibrary(library_.Handle);
        library_.Busy = false;
    }
    TLinkCall(const TLinkCall&) = delete;
    TLinkCall& operator=(const TLinkCall&) = delete;

private:
    TLinkLibrary& library_;
    bool unload_;
};

// Every text argument goes as a null-terminated text of the locale's 8-bit
// encoding.
template <typename>
using AnsiText = const char*;

// Calls an export with the texts and a result buffer of 25 bytes, zero-filled
// first: its answer is read as at most 24 characters, whatever the library
// wrote.
template <typename... Texts>
QString CallLinkProc(TLinkLibrary& Library, const char* ProcName, bool Unload,
                     const Texts&... texts) {
    // The answer is then empty, which the caller cannot tell from an empty result, and a wish to
    // unload is passed over.
    if (Library.Busy) return {};
    // Made before loading, so that Busy is cleared even when the load or the search for the export
    // throws.
    const TLinkCall call(Library, Unload);
    LoadLinkLibrary(Library.Handle);
    std::array<char, 25> buffer{};
    // Set before each call, as the window in front may have changed since the last one.
    SetLinkAppHandle(Library.Handle);
    using TLinkProc = void (*)(AnsiText<Texts>..., char* Result);
    // The cast is not checked: the signature comes from the number of texts passed, so they have
    // to match the export in number and order. The converted texts are temporaries that live until
    // the call has returned, so the library must not keep their pointers.
    reinterpret_cast<TLinkProc>(GetLinkProc(Library.Handle, ProcName))(
        texts.toLocal8Bit().constData()..., buffer.data());
    buffer.back() = '\0';
    return QString::fromLocal8Bit(buffer.data());
}

QString FieldText(const db::DataSet& DataSet, const char* Name) {
    return DataSet.FieldByName(QLatin1String(Name)).AsString();
}

// For fields that a dataset may lack: a missing one goes as an empty text, so the export still
// gets its full number of arguments.
QString OptionalFieldText(const db::DataSet& DataSet, const char* Name) {
    const db::Field* field = DataSet.FindField(QLatin1String(Name));
    return field ? field->AsString() : QString();
}

}  // namespace

void LoadLinkLibrary(TNamedLibrary& Handle) {
    Handle.Load();
}

void UnloadLinkLibrary(TNamedLibrary& Handle) {
    Handle.Unload();
}

QFunctionPointer GetLinkProc(const TNamedLibrary& Handle, const char* ProcName) {
    return Handle.Resolve(ProcName);
}

void SetLinkAppHandle(const TNamedLibrary& Handle) {
    const QWidget* window = LibraryParentWindow();
    // With no window to belong to, the library gets 0 as the handle.
    reinterpret_cast<int (*)(std::intptr_t)>(GetLinkProc(Handle, "SetAppHandle"))(
        window ? static_cast<std::intptr_t>(window->winId()) : 0);
}

QString MasterNameIndexLink(const QString& IndexNo, const QString& UserName,
                            const QString& ProgramName, bool Unload) {
    return CallLinkProc(MNILib(), "MasterNameIndex_Linked", Unload, IndexNo, UserName, ProgramName);
}

QString MasterBusinessIndexLink(const QString& IndexNo, const QString& UserName,
                                const QString& ProgramName, bool Unload) {
    return CallLinkProc(MBILib(), "MasterBusinessIndex_Linked", Unload, IndexNo, UserName,
                        ProgramName);
}

// Reads the current row of BusinessData, so the caller has to place it on the wanted business
// first. LATITUDE, LONGITUDE and County may be missing; the other fields are fetched by
// FieldByName without a test.
QString LinkBusinessToMBI(const QString& UserName, const QString& ProgramName,
                          const QString& InfoText, const db::DataSet& BusinessData, bool Unload) {
    const auto text = [&](const char* name) { return FieldText(BusinessData, name); };
    return LinkBusinessFieldsToMBI(
        UserName, ProgramName, InfoText, text("BUSINESS"), text("CONTACT"), text("PHONE"),
        text("STREETNUM"), text("STREETDIR"), text("STREET"), text("APTLOT"), text("CITY"),
        text("STATE"), text("ZIP"), text("GEOAREA"), text("GEOSUB1"), text("GEOSUB2"),
        text("GEOSUB3"), OptionalFieldText(BusinessData, "LATITUDE"),
        OptionalFieldText(BusinessData, "LONGITUDE"), OptionalFieldText(BusinessData, "County"),
        Unload);
}

// The export gets 21 texts and then the result buffer. They are all of one type, so two swapped
// arguments would compile and pass wrong data to the library.
QString LinkBusinessFieldsToMBI(const QString& UserName, const QString& ProgramName,
                                const QString& InfoText, const QString& Business,
                                const QString& Contact, const QString& Phone,
                                const QString& StreetNum, const QString& StreetDir,
                                const QString& Street, const QString& AptLot, const QString& City,
                                const QString& State, const QString& Zip, const QString& GeoArea,
                                const QString& GeoSub1, const QString& GeoSub2,
                                const QString& GeoSub3, const QString& Latitude,
                                const QString& Longitude, const QString& County, bool Unload) {
    // The information text goes twice, as the library takes it.
    return CallLinkProc(MBILib(), "MasterBusinessLink", Unload, UserName, ProgramName, InfoText,
                        Business, Contact, Phone, StreetNum, StreetDir, Street, AptLot, City, State,
                        Zip, GeoArea, GeoSub1, GeoSub2, GeoSub3, InfoText, Latitude, Longitude,
                        County);
}
