/* The exports of a print library: one report printed, previewed or saved as
   PDF by its number. Both sides include this header; a library declares each
   export through its function type and the program binds pointers of the
   same types, so the two cannot disagree.

   Texts are UTF-8, valid only during the call. Booleans are one byte (0 or
   1). A window is a QWidget* as uintptr_t, or 0. The parameters pointer is
   always NULL. Buffers the program hands over are zero-filled; a library
   writes at most the length it is given and cuts UTF-8 at a character
   boundary. No exception leaves an export: a failure goes to the host table's
   report_error, which the program raises once the export has returned.

   Each library also exports "TvAttachHost" (TvLibraryHost.h). */
#ifndef TERVALA_TV_PRINT_LIBRARY_H
#define TERVALA_TV_PRINT_LIBRARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void TvPrintInitialize(uintptr_t window);
/* A preview widget, owned by the library until FreePreviewer. */
typedef uintptr_t TvPrintCreatePreviewer(void);
typedef void TvPrintFreePreviewer(void);
typedef void TvPrintResetPreview(void);
/* PrintReport, PreviewReport, SetLabels and DesignReport. */
typedef void TvPrintReport(const char* number, const char* user, uint8_t isCopy, void* params);
typedef void TvPrintPreviewReport2(const char* number, const char* user, uint8_t isCopy,
                                   void* params, uint8_t usePreviewer);
typedef void TvPrintPreviewReport3(const char* number, const char* user, uint8_t isCopy,
                                   void* params, uint8_t usePreviewer, uint8_t* wasPrinted);
typedef void TvPrintSaveReportToPDF(const char* target, const char* number, const char* user,
                                    uint8_t isCopy, void* params);
typedef void TvPrintUninitialize(void);
typedef void TvPrintSetReportID(const char* id);
/* count buffers of maxLength + 1 bytes each. */
typedef void TvPrintGetParamNames(char** names, int32_t count, int32_t maxLength);
/* A buffer of maxLength + 1 bytes. */
typedef void TvPrintGetParamValue(const char* name, char* value, int32_t maxLength);
typedef void TvPrintSetParamValue(const char* name, const char* value);
typedef int32_t TvPrintGetParamCount(void);

#define TV_PRINT_PARAM_NAME_LENGTH 25
#define TV_PRINT_PARAM_VALUE_LENGTH 255
#define TV_PRINT_MAX_PARAMS 50

#ifdef __cplusplus
}
#endif

#endif
