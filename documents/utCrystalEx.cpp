/*
 * Loads a report library, binds its exported functions to typed pointers and wraps each of them in
 * a method. A wrapper first asks Need for the entry, then turns its texts into UTF-8 arrays held
 * in locals, and calls the library through Run. Callbacks cross the boundary as a plain function,
 * Done or Reported, with the address of a std::function as context. An exception thrown in a
 * callback is caught there and handed to ReportLibraryError, so that it does not unwind through
 * the library.
 */
#include "documents/utCrystalEx.h"

#include "foundation/utConfigInfo.h"
#include "involvements/utLibraryHost.h"
#include "platform/core/DialogService.h"
#include "platform/core/Exceptions.h"
#include "platform/core/WinPath.h"
#include "platform/os/Paths.h"

#include <QDebug>
#include <QRegularExpression>
#include <QWidget>

namespace {

// The context must point to a TCallback that is still alive. The wrappers pass the address of
// their own parameter, so the library may use it only until the wrapper returns. An empty callback
// is skipped.
void Done(void* AContext) {
    const auto& proc = *static_cast<TTvCrystalEx::TCallback*>(AContext);
    try {
        if (proc) proc();
    } catch (const std::exception& e) {
        // The library's frames lie between: the error is raised after it returns.
        ReportLibraryError(QString::fromUtf8(e.what()));
    }
}

// Null texts from the library arrive as empty strings, and a nonzero ACritical counts as true.
void Reported(void* AContext, const char* AType, const char* AMessage, uint8_t ACritical) {
    const auto& proc = *static_cast<TTvCrystalEx::TReportCallback*>(AContext);
    try {
        if (proc)
            proc(QString::fromUtf8(AType ? AType : ""), QString::fromUtf8(AMessage ? AMessage : ""),
                 ACritical != 0);
    } catch (const std::exception& e) {
        ReportLibraryError(QString::fromUtf8(e.what()));
    }
}

// A report file as the library opens it: a path of this machine.
QByteArray FileArg(const QString& AFileName) {
    const QString native = os::NativePath(AFileName);
    // A name that has no native path is passed on as given, so that the library receives that name
    // rather than an empty one.
    return (native.isEmpty() ? AFileName : native).toUtf8();
}

// This is the address of the widget object, not the handle of a native window.
uintptr_t Window(QWidget* AParent) {
    return reinterpret_cast<uintptr_t>(AParent);
}

}  // namespace

TTvCrystalEx::TTvCrystalEx(const QString& ADLLFileName) {
    QString name = ADLLFileName.trimmed();
    if (name.isEmpty()) name = QStringLiteral("Crystal.dll");
    // Only a name without a folder gets the library folder in front. No separator is added, so
    // GetLibFolder has to end with one.
    FDLLFileName = ExtractFilePath(name).isEmpty() ? GetLibFolder() + name : name;
    // Held in a local until all entries are bound; the member stays empty if loading or binding
    // stops early.
    auto library =
        std::make_unique<TNamedLibrary>(FDLLFileName, TLibraryErrors::Link, ProgramLibraryHost());
    try {
        // The guard lives only inside the try block, so the hourglass is gone before the error box
        // opens.
        const core::HourglassGuard hourglass;
        library->Load();
    } catch (const std::exception&) {
        core::MessageDlg(FDLLFileName + QStringLiteral(" Could not be loaded."),
                         core::MsgDlgType::Error, {core::MsgDlgBtn::OK});
        // Leaves FDLLHandle empty, which makes DLLLoaded false and every later Need abort.
        return;
    }
    // Takes the function type from the pointer it fills. A missing optional entry stays null and
    // matters only when its method is called. A missing required one unloads the library before
    // raising, since the destructor does not run for an object whose constructor throws.
    const auto bind = [&](auto*& AEntry, const char* AName, bool ARequired) {
        using Function = std::remove_pointer_t<std::remove_reference_t<decltype(AEntry)>>;
        AEntry = library->Bind<Function>(AName);
        if (!AEntry && ARequired) {
            library->Unload();
            throw Exception(QStringLiteral("Procedure ") + QLatin1String(AName) +
                            QStringLiteral(" not found in ") + FDLLFileName + u'.');
        }
    };
    bind(xPassParametersAndShow, "PassParametersAndShow", true);
    bind(xPassParametersAndExport, "PassParametersAndExport", true);
    bind(xGetParametersAndShow, "GetParametersAndShow", true);
    bind(xShowReport, "ShowReport", true);
    bind(xDeleteReport, "DeleteReport", true);
    bind(xEditParameters, "EditParameters", true);
    bind(xSetShowSummary, "SetShowSummary", false);
    bind(xSetSelectPrinter, "SetSelectPrinter", false);
    bind(xSetConnectionString, "SetConnectionString", false);
    bind(xSetConnectionStringAllowDBOverride, "SetConnectionStringAllowDBOverride", false);
    bind(xPassParametersAndPrint, "PassParametersAndPrint", false);
    bind(xSetSubRptParams, "SetSubRptParams", true);
    bind(xCancelReport, "CancelReport", true);
    bind(xCancelViewer, "CancelViewer", true);
    bind(xResizeViewer, "ResizeViewer", true);
    bind(xRegisterReportCallback, "RegisterReportCallback", true);
    bind(xGetReportDescription, "GetReportDescription", false);
    FDLLHandle = std::move(library);
}

TTvCrystalEx::~TTvCrystalEx() {
    // The unload is tried here, before the members are destroyed, so FReportCallback still exists
    // while the library goes. A failure is only logged, because a destructor must not throw.
    if (!DLLLoaded()) return;
    if (!FDLLHandle->Unload())
        qWarning().noquote() << FDLLFileName + QStringLiteral(" could not be unloaded.");
}

// Gives back the entry it was handed, once the library is known to be loaded and the entry bound;
// AName serves only the error text.
template <typename Function>
Function* TTvCrystalEx::Need(Function* AEntry, const char* AName) const {
    // After the load failure's box, the print stops without a second message.
    if (!DLLLoaded()) Abort();
    if (!AEntry)
        throw Exception(QStringLiteral("Procedure ") + QLatin1String(AName) +
                        QStringLiteral(" not found in ") + FDLLFileName + u'.');
    return AEntry;
}

// Shows the hourglass for the length of the library call, including callbacks made during it. The
// lambdas passed in capture locals by reference, so nothing may keep ACall after Run returns.
template <typename Call>
void TTvCrystalEx::Run(Call ACall) {
    const core::HourglassGuard hourglass;
    CallLibrary(ACall);
}

// Pairs names and values by position: "A;B" with the list 1, x gives "A=1" and "B=x", each on its
// own line. Missing values become empty, so "A;B" with the single value 7 gives "A=7" and "B=";
// surplus values are ignored.
QString TTvCrystalEx::ParamText(const QString& AParamNames, const QVariant& AParamValues) {
    // Semicolons and white space both separate, and runs of them count as one, so a name cannot
    // contain a blank.
    const QStringList names =
        AParamNames.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
    const QVariantList values = AParamValues.typeId() == QMetaType::QVariantList
                                    ? AParamValues.toList()
                                    : QVariantList{AParamValues};
    QString text;
    for (int i = 0; i < names.size(); ++i) {
        // A single name takes the whole value. If that is a list, its first element is used below,
        // so "A" with the list 5, 6 gives "A=5".
        const QVariant value = names.size() == 1 ? AParamValues : values.value(i);
        const QString shown = value.typeId() == QMetaType::QVariantList
                                  ? value.toList().value(0).toString()
                                  : value.toString();
        // A line break would end the line early and let the rest of the value pass for another
        // parameter.
        if (shown.contains(u'\r') || shown.contains(u'\n'))
            throw Exception(QStringLiteral("Report parameter ") + names[i] +
                            QStringLiteral(" cannot contain a line break."));
        text += names[i] + u'=' + shown + QStringLiteral("\r\n");
    }
    return text;
}

void TTvCrystalEx::PassParams(TvReportPassParametersAndShow* AEntry, const char* AName,
                              QWidget* Parent, TCallback& AProc, const QString& AReportFile,
                              const QString& AParamNames, const QVariant& AParamValues) {
    // Asked for before the parameters are turned into text, so with no library loaded the call
    // aborts before ParamText can raise.
    auto* call = Need(AEntry, AName);
    // The arrays are named locals because the pointers from constData must stay valid throughout
    // the library call.
    const QByteArray file = FileArg(AReportFile),
                     text = ParamText(AParamNames, AParamValues).toUtf8();
    Run([&] { call(Window(Parent), Done, &AProc, file.constData(), text.constData()); });
}

void TTvCrystalEx::PassParamsAndOpen(QWidget* Parent, TCallback AProc,
                                     const QString& sReportName, const QString& AParamNames,
                                     const QVariant& AParamValues) {
    PassParams(xPassParametersAndShow, "PassParametersAndShow", Parent, AProc, sReportName,
               AParamNames, AParamValues);
}

void TTvCrystalEx::PassParamsAndExport(QWidget* Parent, TCallback AProc,
                                       const QString& sCrystalFilename,
                                       const QString& sExportFileName, TTvCrExportType ExportType,
                                       const QString& AParamNames, const QVariant& AParamValues) {
    auto* call = Need(xPassParametersAndExport, "PassParametersAndExport");
    const QString native = os::NativePath(sExportFileName);
    const QByteArray file = FileArg(sCrystalFilename),
                     target = (native.isEmpty() ? sExportFileName : native).toUtf8(),
                     text = ParamText(AParamNames, AParamValues).toUtf8();
    Run([&] {
        // The export type travels as the enumerator's position, AdobeAcrobatPDF as 0 and MSExcel
        // as 4, so the order of TTvCrExportType is part of the interface to the library.
        call(Window(Parent), Done, &AProc, file.constData(), target.constData(),
             static_cast<uint8_t>(ExportType), text.constData());
    });
}

void TTvCrystalEx::PassParamsAndPrint(QWidget* Parent, TCallback AProc,
                                      const QString& sCrystalFilename, const QString& AParamNames,
                                      const QVariant& AParamValues) {
    // This entry is bound as optional: a library without it still loads, and only this call
    // raises.
    PassParams(xPassParametersAndPrint, "PassParametersAndPrint", Parent, AProc,
               sCrystalFilename, AParamNames, AParamValues);
}

void TTvCrystalEx::GetParametersAndShow(QWidget* Parent, TCallback AProc, const QString& SName) {
    auto* call = Need(xGetParametersAndShow, "GetParametersAndShow");
    const QByteArray file = FileArg(SName);
    Run([&] { call(Window(Parent), Done, &AProc, file.constData()); });
}

void TTvCrystalEx::ShowReport(const QString& sName, TReportCallback AProc) {
    auto* call = Need(xShowReport, "ShowReport");
    const QByteArray file = FileArg(sName);
    Run([&] { call(file.constData(), Reported, &AProc); });
}

void TTvCrystalEx::DeleteReport(const QString& sName) {
    auto* call = Need(xDeleteReport, "DeleteReport");
    const QByteArray file = FileArg(sName);
    Run([&] { call(file.constData()); });
}

bool TTvCrystalEx::EditParameters(const QString& sName) {
    auto* call = Need(xEditParameters, "EditParameters");
    const QByteArray file = FileArg(sName);
    bool result = false;
    Run([&] { result = call(file.constData()) != 0; });
    return result;
}

void TTvCrystalEx::SetShowSummary(bool bShowSummary) {
    auto* call = Need(xSetShowSummary, "SetShowSummary");
    Run([&] { call(bShowSummary); });
}

void TTvCrystalEx::SetSelectPrinter(bool bSelectPrinter) {
    auto* call = Need(xSetSelectPrinter, "SetSelectPrinter");
    Run([&] { call(bSelectPrinter); });
}

void TTvCrystalEx::SetSubRptParams(bool bSetSubRptParams) {
    auto* call = Need(xSetSubRptParams, "SetSubRptParams");
    Run([&] { call(bSetSubRptParams); });
}

void TTvCrystalEx::SetConnectionString(const QString& AConnectionString) {
    auto* call = Need(xSetConnectionString, "SetConnectionString");
    const QByteArray text = AConnectionString.toUtf8();
    Run([&] { call(text.constData()); });
}

void TTvCrystalEx::SetConnectionStringAllowDBOverride(const QString& AConnectionString) {
    auto* call =
        Need(xSetConnectionStringAllowDBOverride, "SetConnectionStringAllowDBOverride");
    const QByteArray text = AConnectionString.toUtf8();
    Run([&] { call(text.constData()); });
}

void TTvCrystalEx::CancelReport() {
    auto* call = Need(xCancelReport, "CancelReport");
    Run([&] { call(); });
}

void TTvCrystalEx::CancelViewer() {
    auto* call = Need(xCancelViewer, "CancelViewer");
    Run([&] { call(); });
}

void TTvCrystalEx::ResizeViewer() {
    auto* call = Need(xResizeViewer, "ResizeViewer");
    Run([&] { call(); });
}

void TTvCrystalEx::RegisterReportCallback(TReportCallback AProc) {
    auto* call = Need(xRegisterReportCallback, "RegisterReportCallback");
    // Stored in a member because the library may call it long after this method returns, unlike
    // the callbacks passed for a single call. An empty AProc is registered too, and Reported then
    // does nothing.
    FReportCallback = std::make_unique<TReportCallback>(std::move(AProc));
    Run([&] { call(Reported, FReportCallback.get()); });
}

QString TTvCrystalEx::GetReportDescription(const QString& AReportFileName) {
    auto* call = Need(xGetReportDescription, "GetReportDescription");
    // One byte longer than the length told to the library, and zeroed, so a description that fills
    // the whole length still has its end mark.
    std::array<char, TV_REPORT_DESCRIPTION_LENGTH + 1> buffer{};
    const QByteArray file = FileArg(AReportFileName);
    Run([&] { call(file.constData(), buffer.data(), TV_REPORT_DESCRIPTION_LENGTH); });
    // Ends the text even if the library has written into that extra byte.
    buffer.back() = '\0';
    return QString::fromUtf8(buffer.data());
}
