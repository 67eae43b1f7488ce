// The print libraries: one offense report printed, previewed or saved as
// PDF. One source for all five; TV_PRINT_LAYOUT picks the layout:
// 0 OffenseReportPrint (the detailed sections under its own title), 1
// OffPrintDetailed, 2 OffPrintComprehensive, 3 OffPrintDetailedLegacy, 4
// OffPrintComprehensiveLegacy. TV_OMIT_<export> leaves an export out (test
// variants). Everything the library makes is gone when an export returns or,
// for the previewer, when FreePreviewer or Uninitialize returns.
#include "foundation/TvPrintLibrary.h"
#include "libs/OffenseReportDocument.h"
#include "libs/ReportLayout.h"
#include "libs/ReportWindows.h"
#include "libs/StandInHost.h"

#include <QPrintPreviewWidget>
#include <QPrinter>
#include <map>
#include <memory>

#ifndef TV_PRINT_LAYOUT
// A build that sets no layout gets 0, which matches none of the numbered cases below and so ends
// up as the plain layout.
#define TV_PRINT_LAYOUT 0
#endif

#define EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The choice is made when the library is built, so a loaded library prints in one layout for its
// whole life. A number outside 1 to 4 is no error: 5, for example, falls through the chain to
// Plain.
constexpr print::Layout ThisLayout = TV_PRINT_LAYOUT == 1   ? print::Layout::Detailed
                                     : TV_PRINT_LAYOUT == 2 ? print::Layout::Comprehensive
                                     : TV_PRINT_LAYOUT == 3 ? print::Layout::DetailedLegacy
                                     : TV_PRINT_LAYOUT == 4 ? print::Layout::ComprehensiveLegacy
                                                            : print::Layout::Plain;

// What the library keeps between calls of its exports. The previewer's paint handler reads
// previewed later, after the export that filled it has returned, so the document must live here
// and not in that export.
struct State {
    std::map<QString, QString> params;
    QString reportId;
    std::unique_ptr<QPrintPreviewWidget> previewer;
    std::unique_ptr<QPrinter> previewPrinter;
    layout::Document previewed;
};
State* state = nullptr;

// Makes the state at first use, so an export works even before Initialize, and again after
// Uninitialize, when it starts with an empty parameter map.
State& Library() {
    if (!state) state = new State;
    return *state;
}

// Runs an export's body: no exception leaves the library.
template <typename Body>
void Guard(Body body) {
    // A failure ends as a message to the host, and the export then returns what its local held
    // before the body ran: 0 from CreatePreviewer, for example. Exports with a result therefore
    // set that local first.
    try {
        body();
    } catch (const std::exception& e) {
        standin::ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        standin::ReportError(QStringLiteral("Unknown error in the print library."));
    }
}

// Callers may pass null for a text; it counts as empty.
QString Utf8(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

bool ComposeOrReport(const char* number, const char* user, uint8_t isCopy,
                     layout::Document& doc) {
    // Looked up with find because operator[] would add a missing Title and so change what
    // GetParamCount and GetParamNames answer. Without a Title an empty text is passed on, and the
    // composer then uses its own heading.
    const auto title = Library().params.find(QStringLiteral("Title"));
    if (print::ComposeOffenseReport(ThisLayout, Utf8(number), Utf8(user), isCopy != 0,
                                    title == Library().params.end() ? QString() : title->second,
                                    doc))
        return true;
    // The message quotes the number as the caller gave it, with any trailing blanks that the
    // search ignored.
    standin::ReportError(QStringLiteral("Offense report '") + Utf8(number) +
                         QStringLiteral("' was not found."));
    return false;
}

// The library's modal windows, shown as the program shows its own.
layout::ModalHost Windows() {
    return {standin::ModalParent(), standin::ShowModal,
            [](const QString& message) { standin::ReportError(message); }};
}

// Shows the report in the embedded previewer when the caller asks for it and CreatePreviewer has
// made one; otherwise it opens the modal preview. When the report is not found, wasPrinted keeps
// the caller's value, so callers set it beforehand.
void Preview(const char* number, const char* user, uint8_t isCopy, bool usePreviewer,
             bool* wasPrinted) {
    layout::Document doc;
    if (!ComposeOrReport(number, user, isCopy, doc)) return;
    State& s = Library();
    if (usePreviewer && s.previewer) {
        // Stored before the update, since the repaint draws the stored document and doc is gone
        // when this function returns.
        s.previewed = doc;
        s.previewer->updatePreview();
        // Filling the embedded previewer prints nothing by itself, so the answer here is false.
        if (wasPrinted) *wasPrinted = false;
        return;
    }
    const bool printed = layout::PreviewModal(doc, Windows());
    if (wasPrinted) *wasPrinted = printed;
}

}  // namespace

EXPORT int TvAttachHost(const TvLibraryHost* host) {
    return standin::AttachHost(host);
}

#define DECLARE __attribute__((visibility("default")))
extern "C" {
// Declaring the exports through the header's function types makes the compiler reject a definition
// below whose parameters differ from what the header promises.
DECLARE TvPrintInitialize Initialize;
DECLARE TvPrintCreatePreviewer CreatePreviewer;
DECLARE TvPrintFreePreviewer FreePreviewer;
DECLARE TvPrintResetPreview ResetPreview;
DECLARE TvPrintReport PrintReport;
DECLARE TvPrintReport PreviewReport;
DECLARE TvPrintPreviewReport2 PreviewReport2;
DECLARE TvPrintPreviewReport3 PreviewReport3;
DECLARE TvPrintSaveReportToPDF SaveReportToPDF;
DECLARE TvPrintUninitialize Uninitialize;
DECLARE TvPrintSetReportID SetReportID;
DECLARE TvPrintGetParamNames GetParamNames;
DECLARE TvPrintGetParamValue GetParamValue;
DECLARE TvPrintSetParamValue SetParamValue;
DECLARE TvPrintGetParamCount GetParamCount;
}

EXPORT void Initialize(uintptr_t) {
    standin::LogCall("Initialize");
    // Resets the title and leaves other parameters alone. On a new state it makes Title the one
    // known parameter, so GetParamCount then answers 1.
    Guard([] { Library().params[QStringLiteral("Title")] = QString(); });
}

EXPORT uintptr_t CreatePreviewer() {
    standin::LogCall("CreatePreviewer");
    uintptr_t widget = 0;
    Guard([&] {
        State& s = Library();
        // A second call hands out the widget that already exists. The library keeps ownership, so
        // the host gives it back through FreePreviewer.
        if (!s.previewer) {
            // The widget works on this printer without owning it, so the printer is made and
            // prepared first.
            s.previewPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
            layout::PreparePrinter(*s.previewPrinter);
            s.previewer = std::make_unique<QPrintPreviewWidget>(s.previewPrinter.get());
            QObject::connect(s.previewer.get(), &QPrintPreviewWidget::paintRequested,
                             s.previewer.get(), [](QPrinter* printer) {
                                 // Qt can ask for a repaint at a time when no export is running,
                                 // so the handler needs a Guard of its own. It draws whatever
                                 // document is stored at that moment.
                                 Guard([&] { layout::Draw(Library().previewed, *printer); });
                             });
        }
        // Cast to QWidget first, so that the number is the address of the QWidget part and can be
        // turned back into a QWidget pointer.
        widget = reinterpret_cast<uintptr_t>(static_cast<QWidget*>(s.previewer.get()));
    });
    return widget;
}

EXPORT void FreePreviewer() {
    standin::LogCall("FreePreviewer");
    Guard([] {
        State& s = Library();
        // The widget goes before the printer it points to.
        s.previewer.reset();
        s.previewPrinter.reset();
        s.previewed = {};
    });
}

EXPORT void ResetPreview() {
    standin::LogCall("ResetPreview");
    Guard([] {
        State& s = Library();
        // Empties the stored document but keeps the widget, which can then show the next report.
        s.previewed = {};
        if (s.previewer) s.previewer->updatePreview();
    });
}

EXPORT void PrintReport(const char* number, const char* user, uint8_t isCopy, void*) {
    standin::LogCall("PrintReport");
    Guard([&] {
        layout::Document doc;
        if (ComposeOrReport(number, user, isCopy, doc)) layout::PrintWithDialog(doc, Windows());
    });
}

EXPORT void PreviewReport(const char* number, const char* user, uint8_t isCopy, void*) {
    standin::LogCall("PreviewReport");
    Guard([&] { Preview(number, user, isCopy, false, nullptr); });
}

#ifndef TV_OMIT_PreviewReport2
EXPORT void PreviewReport2(const char* number, const char* user, uint8_t isCopy, void*,
                           uint8_t usePreviewer) {
    standin::LogCall("PreviewReport2");
    Guard([&] { Preview(number, user, isCopy, usePreviewer != 0, nullptr); });
}
#endif

#ifndef TV_OMIT_PreviewReport3
EXPORT void PreviewReport3(const char* number, const char* user, uint8_t isCopy, void*,
                           uint8_t usePreviewer, uint8_t* wasPrinted) {
    standin::LogCall("PreviewReport3");
    Guard([&] {
        bool printed = false;
        Preview(number, user, isCopy, usePreviewer != 0, &printed);
        if (wasPrinted && !printed) *wasPrinted = 0;
    });
}
#endif

#ifndef TV_OMIT_SaveReportToPDF
EXPORT void SaveReportToPDF(const char* target, const char* number, const char* user,
                            uint8_t isCopy, void*) {
    standin::LogCall("SaveReportToPDF");
    Guard([&] {
        layout::Document doc;
        // The report is composed before the target is used, so an unknown number writes no file.
        if (ComposeOrReport(number, user, isCopy, doc)) layout::WritePdf(doc, Utf8(target));
    });
}
#endif

#ifndef TV_OMIT_Uninitialize
EXPORT void Uninitialize() {
    standin::LogCall("Uninitialize");
    Guard([] {
        delete state;
        // Cleared so that the next Library() call builds a new state and a second Uninitialize
        // deletes null, which does nothing.
        state = nullptr;
    });
}
#endif

EXPORT void SetReportID(const char* id) {
    standin::LogCall("SetReportID");
    Guard([&] { Library().reportId = Utf8(id); });
}

// Copies the names in the map's sorted order into the caller's buffers, each taken to hold
// maxLength. With the parameters Title and Copies and a count of 1, only Copies is returned.
// Buffers beyond the last parameter stay as they were.
EXPORT void GetParamNames(char** names, int32_t count, int32_t maxLength) {
    standin::LogCall("GetParamNames");
    Guard([&] {
        int i = 0;
        for (const auto& [name, value] : Library().params) {
            // Tested before names is indexed, so a count of 0 touches no buffer.
            if (i >= count) break;
            standin::CopyUtf8(name, names[i], maxLength);
            ++i;
        }
    });
}

EXPORT void GetParamValue(const char* name, char* value, int32_t maxLength) {
    standin::LogCall("GetParamValue");
    Guard([&] {
        // An unknown name gives an empty text, the same answer as for a parameter set to empty,
        // and is not added to the map.
        const auto found = Library().params.find(Utf8(name));
        standin::CopyUtf8(found == Library().params.end() ? QString() : found->second, value,
                          maxLength);
    });
}

EXPORT void SetParamValue(const char* name, const char* value) {
    standin::LogCall("SetParamValue");
    // An unknown name is added and raises GetParamCount. A Title set here becomes the heading of
    // reports composed afterwards.
    Guard([&] { Library().params[Utf8(name)] = Utf8(value); });
}

EXPORT int32_t GetParamCount() {
    standin::LogCall("GetParamCount");
    int32_t count = 0;
    Guard([&] { count = static_cast<int32_t>(Library().params.size()); });
    return count;
}
