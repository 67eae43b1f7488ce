// The crime-information center's query library: logins and queries kept in
// memory. Each query answers a new identifier and queues a response that
// lists the export and its texts, announced through the callback before the
// query returns. No windows, no host table.
#include "outside/TvCICQueryLibrary.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <algorithm>
#include <initializer_list>

#include <pwd.h>
#include <unistd.h>

// Gives an export its plain C name and makes it visible outside the library. Before a function
// type and a name it declares the function, and the definition below takes over that linkage only
// if its parameters match the type exactly. With other parameters it would be a separate C++
// overload, and the declared export would have no body.
#define TV_CIC_EXPORT extern "C" Q_DECL_EXPORT

namespace {

// A queued answer. It is stored under a key of its own, so queryID identifies the query but does
// not find the response.
struct Response {
    QString queryID;
    QString header;
    QString body;
};

// Everything the library remembers between calls. Initialize and Uninitialize replace it whole, so
// the login, the callback and the responses all end together.
struct State {
    // The last error recorded. Later successes do not clear it; it stays until the state is
    // replaced, so it says something only after a call that answered 0.
    int errorCode = TV_CIC_ERR_NONE;
    QString errorText;
    QString loginName;
    uintptr_t mainWindow = 0;
    TvCICNewResponseProc proc = nullptr;
    void* data = nullptr;
    // Responses by key. Reading one does not remove it, so they add up until the state is
    // replaced.
    QHash<QString, Response> responses;
};

// The state is built at the first call and lives until the program ends, so exports may be called
// in any order, even before Initialize.
State& Library() {
    static State state;
    return state;
}

// At most size units, the terminator only where it fits.
void Fill(char16_t* buffer, int32_t size, const QString& text) {
    // Both counts are in UTF-16 units. "ABC" into a size of 5 copies three units and puts the 0 at
    // index 3; into a size of 3 it fills the buffer and leaves no terminator. A size of 0 writes
    // nothing.
    const int32_t count = std::min<int32_t>(size, static_cast<int32_t>(text.size()));
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), count, buffer);
    if (count < size) buffer[count] = 0;
}

// 22 characters, as the center's identifiers are.
QString NewIdentifier() {
    // The 16 bytes of a UUID make 24 Base64 characters, of which the last two are padding; leaving
    // those out gives the 22. The URL alphabet uses - and _ in place of + and /.
    return QString::fromLatin1(QUuid::createUuid().toRfc4122().toBase64(
        QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The common body of the query exports. It needs a login: without one it records the error,
// answers 0 and touches neither queryID nor the responses. The body is the export's name and then
// its texts, one to a line and without labels, so their order is the only sign of which is which.
// QTAG with FL, ABC123, 2020 and PC gives five lines, "QTAG" first.
uint8_t Query(const char* exportName, std::initializer_list<const char16_t*> texts,
              char16_t* queryID) {
    State& library = Library();
    if (library.loginName.isEmpty()) {
        library.errorCode = TV_CIC_ERR_NO_USER_LOGGED_IN;
        library.errorText = QStringLiteral("No user is logged in.");
        return 0;
    }
    QStringList lines{QLatin1String(exportName)};
    // An empty text still takes its line, which keeps the later ones in their places.
    for (const char16_t* text : texts)
        lines << QString::fromUtf16(text);
    const QString key = NewIdentifier();
    // A local object with its own strings, so it stays usable below even if the callback replaces
    // the library's state.
    const Response response{NewIdentifier(), QLatin1String(exportName),
                            lines.join(QStringLiteral("\r\n"))};
    // Stored before the announcement, so the callback can already fetch it with GetResponse.
    // queryID is filled by then as well.
    library.responses.insert(key, response);
    Fill(queryID, TV_CIC_QUERY_ID_LENGTH, response.queryID);
    // The key leaves the library only through this call. Both strings are temporaries that end
    // with it, so a callback that needs them later must copy them.
    if (library.proc)
        library.proc(library.data, key.toStdU16String().c_str(),
                     response.queryID.toStdU16String().c_str());
    return 1;
}

}  // namespace

TV_CIC_EXPORT TvCICGetLastError GetLastError;
// Fills the message and returns the code without clearing either, so asking twice gives the same
// answer. With no error recorded the message is empty.
int32_t GetLastError(char16_t* message, int32_t size) {
    Fill(message, size, Library().errorText);
    return Library().errorCode;
}

TV_CIC_EXPORT TvCICInitialize Initialize;
// Starts from an empty state, so a login or a callback set earlier is lost; both have to follow
// this call.
uint8_t Initialize(uintptr_t mainWindow) {
    Library() = State();
    Library().mainWindow = mainWindow;
#ifdef TV_REFUSE_INITIALIZE
    // In a build with TV_REFUSE_INITIALIZE the start fails, with a code and message for
    // GetLastError. The window is kept even so.
    Library().errorCode = TV_CIC_ERR_CONFIG_ERROR;
    Library().errorText = QStringLiteral("The query configuration is missing.");
    return 0;
#else
    return 1;
#endif
}

TV_CIC_EXPORT TvCICAction Uninitialize;
// Also drops the recorded error and the window. Keys given out before find nothing afterwards.
void Uninitialize() {
    Library() = State();
}

// The window the library was started with, for the tests.
TV_CIC_EXPORT uintptr_t TvInitializedWindow() {
    return Library().mainWindow;
}

TV_CIC_EXPORT TvCICLogin Login;
// Takes the name of the account the process runs under, or "user" when the system has no entry for
// it, and asks for no password. It always succeeds.
uint8_t Login() {
    const passwd* account = getpwuid(getuid());
    Library().loginName = QString::fromLocal8Bit(account ? account->pw_name : "user");
    return 1;
}

TV_CIC_EXPORT TvCICAction Logout;
// Only the name goes, which is enough to make queries fail. The callback and the queued responses
// stay, and GetResponse still finds them.
void Logout() {
    Library().loginName.clear();
}

TV_CIC_EXPORT TvCICGetLoginName GetLoginName;
// Answers 0 and leaves name untouched when nobody is logged in. The buffer must hold
// TV_CIC_LOGIN_NAME_LENGTH units, and a name that fills it has no terminator.
uint8_t GetLoginName(char16_t* name) {
    if (Library().loginName.isEmpty()) return 0;
    Fill(name, TV_CIC_LOGIN_NAME_LENGTH, Library().loginName);
    return 1;
}

TV_CIC_EXPORT TvCICSetNewResponseNotification SetNewResponseNotification;
// There is one callback at a time: a new one replaces the old, and null stops the announcements.
// Responses already queued are not announced again. data is handed back as it came and must stay
// valid while the callback is set.
void SetNewResponseNotification(TvCICNewResponseProc proc, void* data) {
    Library().proc = proc;
    Library().data = data;
}

TV_CIC_EXPORT TvCICGetResponse GetResponse;
// Finds a response by the key the callback received and answers 0, with the buffers untouched,
// when there is none. The number after the key is not used. A body longer than bodySize units is
// cut off there, without a terminator.
uint8_t GetResponse(const char16_t* uniqueKey, double, char16_t* perNo, char16_t* queryID,
                    char16_t* header, char16_t* body, int32_t bodySize) {
    const auto found = Library().responses.constFind(QString::fromUtf16(uniqueKey));
    if (found == Library().responses.constEnd()) return 0;
    // The login at the time of reading, not the one that made the query; after Logout it is an
    // empty text.
    Fill(perNo, TV_CIC_PERNO_LENGTH, Library().loginName);
    Fill(queryID, TV_CIC_QUERY_ID_LENGTH, found->queryID);
    Fill(header, TV_CIC_HEADER_LENGTH, found->header);
    Fill(body, bodySize, found->body);
    return 1;
}

TV_CIC_EXPORT TvCICShowMainForm ShowMainForm;
// Opens nothing and answers 0 for whatever text it is given.
uintptr_t ShowMainForm(const char16_t*) {
    return 0;
}

TV_CIC_EXPORT TvCICQueryDialog QTAGDialog;
// Like the other exports ending in Dialog, it asks the user nothing: it queues a response whose
// body is the export's name alone.
uint8_t QTAGDialog(char16_t* queryID) {
    return Query("QTAGDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery4 QTAG;
// The unnamed last argument is ignored, here and in the other queries that take texts.
uint8_t QTAG(const char16_t* state, const char16_t* tagNo, const char16_t* year,
             const char16_t* vehicleType, char16_t* queryID, uint8_t) {
    return Query("QTAG", {state, tagNo, year, vehicleType}, queryID);
}

TV_CIC_EXPORT TvCICQuery7 QTAG_WithFullName;
// The four texts of QTAG followed by the name, last name first.
uint8_t QTAG_WithFullName(const char16_t* state, const char16_t* tagNo, const char16_t* year,
                          const char16_t* vehicleType, const char16_t* lastName,
                          const char16_t* firstName, const char16_t* middleName, char16_t* queryID,
                          uint8_t) {
    return Query("QTAG_WithFullName",
                 {state, tagNo, year, vehicleType, lastName, firstName, middleName}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QARTDialog;
uint8_t QARTDialog(char16_t* queryID) {
    return Query("QARTDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery2 QART;
uint8_t QART(const char16_t* articleType, const char16_t* serNo, char16_t* queryID, uint8_t) {
    return Query("QART", {articleType, serNo}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QA_EXDialog;
uint8_t QA_EXDialog(char16_t* queryID) {
    return Query("QA_EXDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery5 QA_EX;
// The NIC number is third here but first in QG_EX, a difference that shows only in the order of
// the body's lines.
uint8_t QA_EX(const char16_t* articleType, const char16_t* serNo, const char16_t* nICNumber,
              const char16_t* iND, const char16_t* rSH, char16_t* queryID, uint8_t) {
    return Query("QA_EX", {articleType, serNo, nICNumber, iND, rSH}, queryID);
}

TV_CIC_EXPORT TvCICQuery6 QA_EX_WithStateIDNumber;
// Takes the texts of QA_EX in the same order and adds the state ID number at the end.
uint8_t QA_EX_WithStateIDNumber(const char16_t* articleType, const char16_t* serNo,
                                const char16_t* nICNumber, const char16_t* iND, const char16_t* rSH,
                                const char16_t* stateIDNumber, char16_t* queryID, uint8_t) {
    return Query("QA_EX_WithStateIDNumber",
                 {articleType, serNo, nICNumber, iND, rSH, stateIDNumber}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QBOT_EXDialog;
uint8_t QBOT_EXDialog(char16_t* queryID) {
    return Query("QBOT_EXDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery5 QBOT_EX;
// The state comes last, while QBRN takes it first.
uint8_t QBOT_EX(const char16_t* regNo, const char16_t* hIN, const char16_t* name,
                const char16_t* dOB, const char16_t* state, char16_t* queryID, uint8_t) {
    return Query("QBOT_EX", {regNo, hIN, name, dOB, state}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QBRNDialog;
uint8_t QBRNDialog(char16_t* queryID) {
    return Query("QBRNDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery2 QBRN;
uint8_t QBRN(const char16_t* state, const char16_t* regNo, char16_t* queryID, uint8_t) {
    return Query("QBRN", {state, regNo}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QDECDialog;
uint8_t QDECDialog(char16_t* queryID) {
    return Query("QDECDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery2 QDEC;
uint8_t QDEC(const char16_t* decalNo, const char16_t* year, char16_t* queryID, uint8_t) {
    return Query("QDEC", {decalNo, year}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QDRV_EXDialog;
uint8_t QDRV_EXDialog(char16_t* queryID) {
    return Query("QDRV_EXDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery13 QDRV_EX;
// The name runs last, first, middle, the reverse of starting with the first name as QVEH_EX does.
uint8_t QDRV_EX(const char16_t* state, const char16_t* lastName, const char16_t* firstName,
                const char16_t* middleName, const char16_t* dOB, const char16_t* age,
                const char16_t* sex, const char16_t* race, const char16_t* county,
                const char16_t* city, const char16_t* attention, const char16_t* driverHist,
                const char16_t* purCode, char16_t* queryID, uint8_t) {
    return Query("QDRV_EX",
                 {state, lastName, firstName, middleName, dOB, age, sex, race, county, city,
                  attention, driverHist, purCode},
                 queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QMNILISTDialog;
uint8_t QMNILISTDialog(char16_t* queryID) {
    return Query("QMNILISTDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery2 QMNILIST;
uint8_t QMNILIST(const char16_t* lastName, const char16_t* firstName, char16_t* queryID, uint8_t) {
    return Query("QMNILIST", {lastName, firstName}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QGUNDialog;
uint8_t QGUNDialog(char16_t* queryID) {
    return Query("QGUNDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery1 QGUN;
uint8_t QGUN(const char16_t* serNo, char16_t* queryID, uint8_t) {
    return Query("QGUN", {serNo}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QG_EXDialog;
uint8_t QG_EXDialog(char16_t* queryID) {
    return Query("QG_EXDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery6 QG_EX;
uint8_t QG_EX(const char16_t* nICNumber, const char16_t* serNo, const char16_t* caliber,
              const char16_t* make, const char16_t* model, const char16_t* rSH, char16_t* queryID,
              uint8_t) {
    return Query("QG_EX", {nICNumber, serNo, caliber, make, model, rSH}, queryID);
}

TV_CIC_EXPORT TvCICQuery7 QG_EX_WithStateIDNumber;
// QG_EX with the state ID number added at the end; the first six texts keep their order.
uint8_t QG_EX_WithStateIDNumber(const char16_t* nICNumber, const char16_t* serNo,
                                const char16_t* caliber, const char16_t* make,
                                const char16_t* model, const char16_t* rSH,
                                const char16_t* stateIDNumber, char16_t* queryID, uint8_t) {
    return Query("QG_EX_WithStateIDNumber",
                 {nICNumber, serNo, caliber, make, model, rSH, stateIDNumber}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QNF1Dialog;
uint8_t QNF1Dialog(char16_t* queryID) {
    return Query("QNF1Dialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery6 QNF1;
uint8_t QNF1(const char16_t* lastName, const char16_t* firstName, const char16_t* middleName,
             const char16_t* sex, const char16_t* race, const char16_t* dOB, char16_t* queryID,
             uint8_t) {
    return Query("QNF1", {lastName, firstName, middleName, sex, race, dOB}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QOL1Dialog;
uint8_t QOL1Dialog(char16_t* queryID) {
    return Query("QOL1Dialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery2 QOL1;
uint8_t QOL1(const char16_t* state, const char16_t* dLNo, char16_t* queryID, uint8_t) {
    return Query("QOL1", {state, dLNo}, queryID);
}

TV_CIC_EXPORT TvCICQuery3 QOL1_WithSSNumber;
// Differs from QOL1 by a third text and by the export's name in the header and on the first line
// of the body.
uint8_t QOL1_WithSSNumber(const char16_t* state, const char16_t* dLNo, const char16_t* sSN,
                          char16_t* queryID, uint8_t) {
    return Query("QOL1_WithSSNumber", {state, dLNo, sSN}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QW_EXDialog;
uint8_t QW_EXDialog(char16_t* queryID) {
    return Query("QW_EXDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery18 QW_EX;
// With 18 texts this is the longest list here, giving a body of 19 lines. They are all of one
// type, so the compiler does not notice two that are swapped; the order in the call below must
// follow the parameters.
uint8_t QW_EX(const char16_t* nICNumber, const char16_t* lastName, const char16_t* firstName,
              const char16_t* middleName, const char16_t* sex, const char16_t* race,
              const char16_t* dOB, const char16_t* fBINumber, const char16_t* miscNumber,
              const char16_t* sSN, const char16_t* dLNo, const char16_t* lIC, const char16_t* state,
              const char16_t* vIN, const char16_t* vehicleMake, const char16_t* oCANumber,
              const char16_t* iND, const char16_t* rSH, char16_t* queryID, uint8_t) {
    return Query("QW_EX",
                 {nICNumber, lastName, firstName, middleName, sex, race, dOB, fBINumber, miscNumber,
                  sSN, dLNo, lIC, state, vIN, vehicleMake, oCANumber, iND, rSH},
                 queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QHINDialog;
uint8_t QHINDialog(char16_t* queryID) {
    return Query("QHINDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery2 QHIN;
uint8_t QHIN(const char16_t* state, const char16_t* hIN, char16_t* queryID, uint8_t) {
    return Query("QHIN", {state, hIN}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QVINDialog;
uint8_t QVINDialog(char16_t* queryID) {
    return Query("QVINDialog", {}, queryID);
}

TV_CIC_EXPORT TvCICQuery2 QVIN;
uint8_t QVIN(const char16_t* state, const char16_t* vIN, char16_t* queryID, uint8_t) {
    return Query("QVIN", {state, vIN}, queryID);
}

TV_CIC_EXPORT TvCICQueryDialog QVEH_EXDialog;
uint8_t QVEH_EXDialog(char16_t* queryID) {
    return Query("QVEH_EXDialog", {}, queryID);
}

#ifndef TV_OMIT_QVEH_EX
// A build with TV_OMIT_QVEH_EX lacks this export but keeps QVEH_EXDialog, so a program that looks
// the exports up by name finds the one and not the other.
TV_CIC_EXPORT TvCICQuery17 QVEH_EX;
// The first name comes before the middle and last names here, unlike in QTAG_WithFullName,
// QDRV_EX, QNF1 and QW_EX.
uint8_t QVEH_EX(const char16_t* state, const char16_t* tagNo, const char16_t* year,
                const char16_t* vehicleType, const char16_t* vIN, const char16_t* vehicleMake,
                const char16_t* vehicleModel, const char16_t* firstName, const char16_t* middleName,
                const char16_t* lastName, const char16_t* dOB, const char16_t* business,
                const char16_t* county, const char16_t* city, const char16_t* titleNumber,
                const char16_t* handicapPlacard, const char16_t* lien, char16_t* queryID, uint8_t) {
    return Query(
        "QVEH_EX",
        {state, tagNo, year, vehicleType, vIN, vehicleMake, vehicleModel, firstName, middleName,
         lastName, dOB, business, county, city, titleNumber, handicapPlacard, lien},
        queryID);
}
#endif
