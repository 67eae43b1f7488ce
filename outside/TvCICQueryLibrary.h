/* The exports of the crime-information center's query library
   (TervalaCIC.so). Both sides include this header; the library declares each
   export through its type and the program binds pointers of the same types.

   Texts are UTF-16, null-terminated, valid only during the call. Booleans
   are one byte. A window is a QWidget* as uintptr_t, or 0. The callback is a
   function pointer and the data it is called with. A buffer is filled with
   at most the size given for it, its terminator included where it fits. No
   exception leaves an export: a failure answers false, and GetLastError
   gives its class and text. The library takes no host table.

   The exports, in the order the program binds them: GetLastError,
   Initialize, Uninitialize, Login, Logout, GetLoginName,
   SetNewResponseNotification, GetResponse, ShowMainForm, then the queries,
   each a Dialog variant (TvCICQueryDialog) beside most: QTAGDialog, QTAG (4),
   QTAG_WithFullName (7), QARTDialog, QART (2), QA_EXDialog, QA_EX (5),
   QA_EX_WithStateIDNumber (6), QBOT_EXDialog, QBOT_EX (5), QBRNDialog,
   QBRN (2), QDECDialog, QDEC (2), QDRV_EXDialog, QDRV_EX (13),
   QMNILISTDialog, QMNILIST (2), QGUNDialog, QGUN (1), QG_EXDialog, QG_EX (6),
   QG_EX_WithStateIDNumber (7), QNF1Dialog, QNF1 (6), QOL1Dialog, QOL1 (2),
   QOL1_WithSSNumber (3), QW_EXDialog, QW_EX (18), QHINDialog, QHIN (2),
   QVINDialog, QVIN (2), QVEH_EXDialog, QVEH_EX (17); the number is the count
   of text parameters, the type TvCICQuery<count>. */
#ifndef TERVALA_TV_CIC_QUERY_LIBRARY_H
#define TERVALA_TV_CIC_QUERY_LIBRARY_H

#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Buffer sizes in UTF-16 units. */
#define TV_CIC_QUERY_ID_LENGTH 23
#define TV_CIC_LOGIN_NAME_LENGTH 101
#define TV_CIC_ERROR_LENGTH 255
#define TV_CIC_PERNO_LENGTH 16
#define TV_CIC_HEADER_LENGTH 41
#define TV_CIC_BODY_LENGTH 10000

/* The classes of GetLastError, as TTvDLLErrorCode orders them. */
enum TvCICErrorCode {
    TV_CIC_ERR_NONE,
    TV_CIC_ERR_OTHER_EXCEPTION,
    TV_CIC_ERR_INVALID_LOGIN,
    TV_CIC_ERR_INSUFFICIENT_ACCESS_LEVEL,
    TV_CIC_ERR_CONFIG_ERROR,
    TV_CIC_ERR_NO_USER_LOGGED_IN,
    TV_CIC_ERR_DATABASE_ERROR
};

/* A new response: its unique key and the identifier of its query. */
typedef void (*TvCICNewResponseProc)(void* data, const char16_t* uniqueKey,
                                     const char16_t* queryID);

/* The TvCICErrorCode of the last failure; its text into message. */
typedef int32_t TvCICGetLastError(char16_t* message, int32_t size);
typedef uint8_t TvCICInitialize(uintptr_t mainWindow);
typedef void TvCICAction(void); /* Uninitialize, Logout */
typedef uint8_t TvCICLogin(void);
typedef uint8_t TvCICGetLoginName(char16_t* name); /* TV_CIC_LOGIN_NAME_LENGTH */
typedef void TvCICSetNewResponseNotification(TvCICNewResponseProc proc, void* data);
/* The response of a unique key: perNo, queryID and header of their lengths,
   the body of bodySize. */
typedef uint8_t TvCICGetResponse(const char16_t* uniqueKey, double dateTime, char16_t* perNo,
                                 char16_t* queryID, char16_t* header, char16_t* body,
                                 int32_t bodySize);
typedef uintptr_t TvCICShowMainForm(const char16_t* key);

/* A query: its texts, then the buffer its identifier goes into
   (TV_CIC_QUERY_ID_LENGTH), then whether the library shows the response. */
typedef uint8_t TvCICQueryDialog(char16_t* queryID);
#define TV_CIC_T const char16_t*
typedef uint8_t TvCICQuery1(TV_CIC_T, char16_t*, uint8_t);
typedef uint8_t TvCICQuery2(TV_CIC_T, TV_CIC_T, char16_t*, uint8_t);
typedef uint8_t TvCICQuery3(TV_CIC_T, TV_CIC_T, TV_CIC_T, char16_t*, uint8_t);
typedef uint8_t TvCICQuery4(TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, char16_t*, uint8_t);
typedef uint8_t TvCICQuery5(TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, char16_t*, uint8_t);
typedef uint8_t TvCICQuery6(TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, char16_t*,
                            uint8_t);
typedef uint8_t TvCICQuery7(TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T,
                            char16_t*, uint8_t);
typedef uint8_t TvCICQuery13(TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T,
                             TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, char16_t*,
                             uint8_t);
typedef uint8_t TvCICQuery17(TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T,
                             TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T,
                             TV_CIC_T, TV_CIC_T, TV_CIC_T, char16_t*, uint8_t);
typedef uint8_t TvCICQuery18(TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T,
                             TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T,
                             TV_CIC_T, TV_CIC_T, TV_CIC_T, TV_CIC_T, char16_t*, uint8_t);
#undef TV_CIC_T

#ifdef __cplusplus
}
#endif

#endif
