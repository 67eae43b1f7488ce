/*
 * Drives a print library loaded at run time. Enabling the bridge loads the library, binds its
 * exports and calls Initialize; disabling it calls Uninitialize and unloads. Printing, previewing
 * and parameter calls go through Run, which refuses them while the bridge is disabled. Report
 * number, user name and copy flag are kept in the object and passed with each print, preview or
 * save, so they must be set before. Optional exports stay null when the library lacks them, and
 * the methods that use them then throw, show a message or fall back to a simpler export.
 */
#include "documents/utReportOutput.h"

#include "foundation/utConfigInfo.h"
#include "involvements/utLibraryHost.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <array>

namespace {

// Swaps the four characters of a ".dll" ending in any case, so "Print.DLL" becomes "Print.so";
// other names pass unchanged.
QString PlatformName(const QString& AName) {
    return AName.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)
               ? AName.chopped(4) + QStringLiteral(".so")
               : AName;
}

}  // namespace

// The default name is resolved when a name is set: making a bridge reads no
// configuration.
TtvReportOutput::TtvReportOutput() : FLibraryFileName(QStringLiteral("OffenseReportPrint.so")) {}

TtvReportOutput::~TtvReportOutput() {
    if (!FEnabled) return;
    // An exception leaving a destructor would end the program, so a failed unload is just logged.
    try {
        Unload();
    } catch (const std::exception& e) {
        qWarning().noquote() << e.what();
    }
}

QString TtvReportOutput::LibraryFileName() const {
    // An empty answer means no native path was found; the stored name is then returned as it is.
    const QString native = os::NativePath(FLibraryFileName);
    return native.isEmpty() ? FLibraryFileName : native;
}

void TtvReportOutput::SetLibraryFileName(const QString& AValue) {
    const QString name = PlatformName(AValue);
    // A file that exists is taken where it is. Otherwise the given folder is dropped:
    // "C:\Site\Print.dll" becomes "Print.so" in the library folder. A library already loaded is
    // not exchanged; the new name counts from the next Load.
    FLibraryFileName = os::FileExists(name) ? os::ExpandFileName(name)
                                            : GetLibFolder() + ExtractFileName(name);
}

void TtvReportOutput::SetEnabled(bool AValue) {
    // Repeating the current state does nothing, so Initialize is not run twice on one library.
    if (AValue == FEnabled) return;
    const core::HourglassGuard hourglass;
    if (AValue) {
        Load();
    } else {
        Unload();
    }
}

void TtvReportOutput::NotFound(const char* AExport) const {
    throw Exception(QStringLiteral("Procedure ") + QLatin1String(AExport) +
                    QStringLiteral(" not found in ") + FLibraryFileName + u'.');
}

template <typename Call>
void TtvReportOutput::Run(Call ACall) {
    // Guards the required entry points, which the print and preview methods call without testing
    // them for null.
    if (!FEnabled) throw Exception(FLibraryFileName + QStringLiteral(" is not loaded."));
    CallLibrary(ACall);
}

void TtvReportOutput::Load() {
    // Held locally until all exports are bound; ReportDLLHandle stays empty if that fails.
    auto library = std::make_unique<TNamedLibrary>(FLibraryFileName, TLibraryErrors::Link,
                                                   ProgramLibraryHost());
    try {
        library->Load();
    } catch (const std::exception&) {
        // Replaces the loader's own message with one that names the file.
        throw Exception(FLibraryFileName + QStringLiteral(" could not be loaded."));
    }
    try {
        // Takes the function type from the pointer passed in, so an entry cannot be bound with a
        // signature other than its field's. A missing optional export leaves the pointer null, a
        // missing required one throws.
        const auto bind = [&](auto*& AEntry, const char* AName, bool ARequired) {
            using Function = std::remove_pointer_t<std::remove_reference_t<decltype(AEntry)>>;
            AEntry = library->Bind<Function>(AName);
            if (!AEntry && ARequired) NotFound(AName);
        };
        bind(DLLInitialize, "Initialize", true);
        bind(DLLCreatePreviewer, "CreatePreviewer", true);
        bind(DLLFreePreviewer, "FreePreviewer", true);
        bind(DLLResetPreview, "ResetPreview", true);
        bind(DLLPrintReport, "PrintReport", true);
        bind(DLLPreviewReport, "PreviewReport", true);
        bind(DLLPreviewReport2, "PreviewReport2", false);
        bind(DLLPreviewReport3, "PreviewReport3", false);
        bind(DLLSaveReportToPDF, "SaveReportToPDF", false);
        bind(DLLDesignReport, "DesignReport", false);
        bind(DLLSetLabels, "SetLabels", false);
        bind(DLLUninitialize, "Uninitialize", true);
        bind(DLLSetReportID, "SetReportID", false);
        bind(DLLGetParamNames, "GetParamNames", false);
        bind(DLLGetParamValue, "GetParamValue", false);
        bind(DLLSetParamValue, "SetParamValue", false);
        bind(DLLGetParamCount, "GetParamCount", false);
        // From here on the catch block knows by the handle that binding was complete.
        ReportDLLHandle = std::move(library);
        // Has to precede Initialize, because Run throws while FEnabled is false.
        FEnabled = true;
        QWidget* window = LibraryParentWindow();
        Run([&] { DLLInitialize(reinterpret_cast<uintptr_t>(window)); });
    } catch (...) {
        // Uninitialize is called if Initialize failed but not if binding did, as the handle is
        // then still empty. Its own error is taken and dropped, so that the first failure is the
        // one thrown on.
        if (ReportDLLHandle && DLLUninitialize) {
            QString ignored;
            DLLUninitialize();
            TakeLibraryError(ignored);
        }
        // The move leaves just one of the two pointers set, so the library is unloaded once
        // whichever step failed.
        if (ReportDLLHandle) ReportDLLHandle->Unload();
        if (library) library->Unload();
        ReportDLLHandle.reset();
        DLLInitialize = nullptr;
        DLLUninitialize = nullptr;
        FEnabled = false;
        throw;
    }
}

void TtvReportOutput::Unload() {
    if (ReportDLLHandle) {
        if (DLLUninitialize) {
            QString ignored;
            DLLUninitialize();
            TakeLibraryError(ignored);
        }
        // The result is kept and raised last, so that the bridge is already disabled and its
        // handle released when the exception leaves.
        const bool unloaded = ReportDLLHandle->Unload();
        ReportDLLHandle.reset();
        FEnabled = false;
        // The methods test these optional pointers directly, so they must not keep addresses from
        // an unloaded library. The required ones are reached through Run, which now refuses.
        DLLPreviewReport2 = nullptr;
        DLLPreviewReport3 = nullptr;
        DLLSaveReportToPDF = nullptr;
        DLLDesignReport = nullptr;
        DLLSetLabels = nullptr;
        DLLSetReportID = nullptr;
        DLLGetParamNames = nullptr;
        DLLGetParamValue = nullptr;
        DLLSetParamValue = nullptr;
        DLLGetParamCount = nullptr;
        if (!unloaded) throw Exception(FLibraryFileName + QStringLiteral(" could not be unloaded."));
    }
    FEnabled = false;
}

void TtvReportOutput::Print() {
    // The byte arrays are named locals because constData points into them and must stay valid for
    // the whole call.
    const QByteArray number = FReportNumber.toUtf8(), user = FUserName.toUtf8();
    Run([&] { DLLPrintReport(number.constData(), user.constData(), FIsCopy, nullptr); });
}

void TtvReportOutput::Preview() {
    const QByteArray number = FReportNumber.toUtf8(), user = FUserName.toUtf8();
    Run([&] {
        // Without PreviewReport2 the preview still opens, but FUsePreviewer cannot be passed on.
        if (DLLPreviewReport2)
            DLLPreviewReport2(number.constData(), user.constData(), FIsCopy, nullptr,
                              FUsePreviewer);
        else
            DLLPreviewReport(number.constData(), user.constData(), FIsCopy, nullptr);
    });
}

void TtvReportOutput::PreviewEx(bool& WasPrinted) {
    // PreviewReport3 alone can report that nothing was printed; with the older two calls the
    // answer stays true.
    WasPrinted = true;
    const QByteArray number = FReportNumber.toUtf8(), user = FUserName.toUtf8();
    Run([&] {
        if (DLLPreviewReport3) {
            // Starts at 1, so a library that leaves the value untouched counts as printed.
            uint8_t printed = 1;
            DLLPreviewReport3(number.constData(), user.constData(), FIsCopy, nullptr,
                              FUsePreviewer, &printed);
            WasPrinted = printed != 0;
        } else if (DLLPreviewReport2) {
            DLLPreviewReport2(number.constData(), user.constData(), FIsCopy, nullptr,
                              FUsePreviewer);
        } else {
            DLLPreviewReport(number.constData(), user.constData(), FIsCopy, nullptr);
        }
    });
}

void TtvReportOutput::SaveToPDF(const QString& AFileName) {
    // Tested before the old file is removed, so a library without PDF export does not cost the
    // user that file.
    if (!DLLSaveReportToPDF) NotFound("SaveReportToPDF");
    const QString native = os::NativePath(AFileName).isEmpty() ? AFileName
                                                                 : os::NativePath(AFileName);
    const QByteArray target = native.toUtf8(), number = FReportNumber.toUtf8(),
                     user = FUserName.toUtf8();
    // Removes an earlier file of that name, since the check below would otherwise take it for the
    // new one. It is gone even if the save then fails.
    QFile::remove(native);
    Run([&] {
        DLLSaveReportToPDF(target.constData(), number.constData(), user.constData(), FIsCopy,
                           nullptr);
    });
    // A library that reported nothing yet wrote nothing did not save.
    if (!QFileInfo::exists(native))
        throw Exception(QStringLiteral("Report ") + FReportNumber +
                        QStringLiteral(" could not be saved to file ") + AFileName);
}

void TtvReportOutput::RunOptional(TvPrintReport* AEntry, const QString& AMissing) {
    // Before the first load and after Unload the pointer is null too, so the message appears
    // instead of the exception from Run.
    if (!AEntry) {
        core::MessageDlg(AMissing, core::MsgDlgType::Information, {core::MsgDlgBtn::OK});
        return;
    }
    const QByteArray number = FReportNumber.toUtf8(), user = FUserName.toUtf8();
    Run([&] { AEntry(number.constData(), user.constData(), FIsCopy, nullptr); });
}

void TtvReportOutput::SetLabels() {
    RunOptional(DLLSetLabels, QStringLiteral("DLLSetLabels was not assigned."));
}

void TtvReportOutput::Design() {
    RunOptional(DLLDesignReport, QStringLiteral("This report does not support designing."));
}

void TtvReportOutput::SetReportID(const QString& sReportID) {
    if (!DLLSetReportID) NotFound("SetReportID");
    const QByteArray id = sReportID.toUtf8();
    Run([&] { DLLSetReportID(id.constData()); });
}

uintptr_t TtvReportOutput::CreatePreviewer() {
    uintptr_t previewer = 0;
    Run([&] { previewer = DLLCreatePreviewer(); });
    return previewer;
}

void TtvReportOutput::FreePreviewer() {
    Run([&] { DLLFreePreviewer(); });
}

void TtvReportOutput::ResetPreview() {
    Run([&] { DLLResetPreview(); });
}

int TtvReportOutput::ParamCount() {
    if (!DLLGetParamCount) NotFound("GetParamCount");
    int count = 0;
    Run([&] { count = DLLGetParamCount(); });
    return count;
}

void TtvReportOutput::GetParamNames(QStringList& AParamNames) {
    AParamNames.clear();
    if (!DLLGetParamNames) NotFound("GetParamNames");
    // The library's count is not used as it comes: -1 becomes 0, and a count above
    // TV_PRINT_MAX_PARAMS is cut to it, which bounds the buffers.
    const int count = std::clamp(ParamCount(), 0, TV_PRINT_MAX_PARAMS);
    // One byte more than the length told to the library, which leaves room for the terminator.
    constexpr int size = TV_PRINT_PARAM_NAME_LENGTH + 1;
    std::vector<std::array<char, size>> buffers(static_cast<std::size_t>(count));
    std::vector<char*> names;
    for (auto& buffer : buffers) {
        buffer.fill('\0');
        // Points into buffers, which already has its final size; growing it later would leave
        // these pointers dangling.
        names.push_back(buffer.data());
    }
    Run([&] { DLLGetParamNames(names.data(), count, TV_PRINT_PARAM_NAME_LENGTH); });
    for (auto& buffer : buffers) {
        // Ends the text even if the library filled the whole buffer without a terminator.
        buffer[size - 1] = '\0';
        const QString name = QString::fromUtf8(buffer.data());
        // Gives entries in name=value form with the value left empty: "City" becomes "City=".
        // Blank names are skipped, so the list can be shorter than ParamCount.
        if (!name.isEmpty()) AParamNames << name + u'=';
    }
}

QVariant TtvReportOutput::GetParamValue(const QString& AParamName) {
    if (!DLLGetParamValue) NotFound("GetParamValue");
    // Zeroed and one byte longer than the length passed, so a library that writes nothing yields
    // an empty string.
    std::array<char, TV_PRINT_PARAM_VALUE_LENGTH + 1> buffer{};
    const QByteArray name = AParamName.toUtf8();
    Run([&] { DLLGetParamValue(name.constData(), buffer.data(), TV_PRINT_PARAM_VALUE_LENGTH); });
    buffer.back() = '\0';
    return QString::fromUtf8(buffer.data());
}

void TtvReportOutput::SetParamValue(const QString& AParamName, const QVariant& AParamValue) {
    if (!DLLSetParamValue) NotFound("SetParamValue");
    const QByteArray name = AParamName.toUtf8();
    // A null value reaches the library as an empty string, not as a null pointer, because
    // constData of an empty QByteArray points to a terminator.
    const QByteArray value = AParamValue.isNull() ? QByteArray() : AParamValue.toString().toUtf8();
    Run([&] { DLLSetParamValue(name.constData(), value.constData()); });
}

bool TtvReportOutput::ParamsEditable() const {
    // Editing needs all four exports: count and names to list the parameters, get and set to
    // change them. With one missing, the method that needs it would throw.
    return FEnabled && DLLSetParamValue && DLLGetParamValue && DLLGetParamNames &&
           DLLGetParamCount;
}
