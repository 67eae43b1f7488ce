/* The exports of the mail library (TervalaMAIL.so): desktop, internet,
   mobile-terminal and pager messages, and the library's mail window. Both
   sides include this header; a library declares each export through its
   function type and the program binds pointers of the same types.

   Texts are UTF-8, valid only during the call. Booleans are one byte (0 or
   1). A priority is a 32-bit integer. A window is a QWidget* as uintptr_t, or
   0. A new-mail callback is a function pointer taking the Boolean, or one
   taking a context and the Boolean together with that context. No exception
   leaves an export: a failure goes to the host table's report_error, which
   the program raises once the export has returned.

   The library also exports "TvAttachHost" (TvLibraryHost.h). */
#ifndef TERVALA_TV_MAIL_LIBRARY_H
#define TERVALA_TV_MAIL_LIBRARY_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*TvMailNotificationProc)(uint8_t newMail);
typedef void (*TvMailNotificationObjProc)(void* context, uint8_t newMail);

typedef void TvMailInitialize(uintptr_t mainWindow);     /* InitializeTervalaMail */
typedef void TvMailShutdown(void);                       /* ShutdownTervalaMail */
typedef uint8_t TvMailCheck(void);                       /* Login, CheckMail, UnreadMail */
typedef uint8_t TvMailLoginSansAgent(const char* userName);
typedef void TvMailRegisterCallback(TvMailNotificationProc proc);
typedef void TvMailRegisterCallbackObj(TvMailNotificationObjProc proc, void* context);
typedef void TvMailComposeEmpty(void);
typedef void TvMailComposeLoaded(const char* mctTo, const char* desktopTo, const char* inetTo,
                                 const char* subject, const char* message);
/* SendDesktop, SendDesktopToGroup: recipient, subject, message, priority. */
typedef uint8_t TvMailSendDesktop(const char* to, const char* subject, const char* message,
                                  int32_t priority);
typedef uint8_t TvMailSendDesktopByCallNo(const char* callNo, const char* agency,
                                          const char* subject, const char* message,
                                          int32_t priority);
/* SendINET, SendINETByAddr, SendINETToGroup: recipient, subject, message. */
typedef uint8_t TvMailSendINET(const char* to, const char* subject, const char* message);
typedef uint8_t TvMailSendINETByCallNo(const char* callNo, const char* agency,
                                       const char* subject, const char* message);
/* SendMCT, SendMCTToGroup: recipient, message. */
typedef uint8_t TvMailSendMCT(const char* to, const char* message);
typedef uint8_t TvMailSendMCTByCallNo(const char* callNo, const char* agency,
                                      const char* message);
typedef void TvMailShowMain(uint8_t modal);
/* SendPage, SendPageToGroup: by, to, message, name, show. */
typedef uint8_t TvMailSendPage(const char* pageBy, const char* pageTo, const char* message,
                               const char* name, uint8_t show);
typedef uint8_t TvMailSendPageByPerno(const char* pageByPerNo, const char* pageToPerNo,
                                      const char* message, uint8_t show);

#ifdef __cplusplus
}
#endif

#endif
