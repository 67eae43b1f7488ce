/* The exports of the report library (Crystal.so): table reports from report
   definitions, shown, printed or exported with parameters passed as text.
   Both sides include this header; a library declares each export through
   its function type and the program binds pointers of the same types.

   Texts are UTF-8, valid only during the call. Booleans are one byte. A
   window is a QWidget* as uintptr_t, or 0. A callback is a function pointer
   and the context it is called with. Parameter text is one "name=value" line
   per parameter, each ended by CR LF; a line splits at its first "=". No
   exception leaves an export: a failure goes to the host table's
   report_error, which the program raises once the export has returned.

   The library also exports "TvAttachHost" (TvLibraryHost.h). */
#ifndef TERVALA_TV_REPORT_LIBRARY_H
#define TERVALA_TV_REPORT_LIBRARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Runs after a shown report's viewer closed. */
typedef void (*TvReportDoneProc)(void* context);
/* Errors and notes of the library: their kind, the text, whether critical. */
typedef void (*TvReportCallbackProc)(void* context, const char* reportType, const char* message,
                                     uint8_t critical);

/* The export types; only TV_EXPORT_PDF is written. */
enum { TV_EXPORT_PDF = 0 };

typedef void TvReportPassParametersAndShow(uintptr_t parent, TvReportDoneProc proc, void* context,
                                           const char* reportFile, const char* paramText);
typedef void TvReportPassParametersAndExport(uintptr_t parent, TvReportDoneProc proc,
                                             void* context, const char* reportFile,
                                             const char* exportFile, uint8_t exportType,
                                             const char* paramText);
typedef void TvReportPassParametersAndPrint(uintptr_t parent, TvReportDoneProc proc, void* context,
                                            const char* reportFile, const char* paramText);
typedef void TvReportGetParametersAndShow(uintptr_t parent, TvReportDoneProc proc, void* context,
                                          const char* reportFile);
typedef void TvReportShowReport(const char* reportFile, TvReportCallbackProc proc, void* context);
typedef void TvReportDeleteReport(const char* reportFile);
typedef uint8_t TvReportEditParameters(const char* reportFile);
typedef void TvReportSetFlag(uint8_t value); /* SetShowSummary, SetSelectPrinter, SetSubRptParams */
typedef void TvReportSetConnectionString(const char* connectionString);
typedef void TvReportAction(void); /* CancelReport, CancelViewer, ResizeViewer */
typedef void TvReportRegisterReportCallback(TvReportCallbackProc proc, void* context);
/* A buffer of maxLength + 1 bytes. */
typedef void TvReportGetReportDescription(const char* reportFile, char* description,
                                          int32_t maxLength);

#define TV_REPORT_DESCRIPTION_LENGTH 512

#ifdef __cplusplus
}
#endif

#endif
