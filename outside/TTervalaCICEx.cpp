/*
 * Drives a query library through function pointers taken from its exports. The constructor loads
 * the file, binds the exports and initialises the library; Destroy uninitialises and unloads it.
 * Text goes out as null-terminated UTF-16 and comes back through fixed buffers. A query with texts
 * goes through Query, which builds the call, to Identifier, which runs it and checks for errors;
 * the dialog methods go to Identifier directly. New responses are announced by callback, and
 * GetResponse fetches one by key and time.
 */
#include "outside/TTervalaCICEx.h"

#include "foundation/utNamedLibrary.h"
#include "offense/utStartup.h"

#include <QDebug>
#include <QWidget>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// A buffer one unit longer than the library is told, that unit kept 0, so at
// most the told size is read back.
template <size_t Size>
struct TextBuffer {
    // The braces zero the whole array, so a buffer the library never writes reads back as an empty
    // string. With Size 4, the text "ABCD" fills units 0 to 3 and the zero in unit 4 ends it for
    // fromUtf16.
    std::array<char16_t, Size + 1> units{};
    char16_t* data() { return units.data(); }
    QString Text() const { return QString::fromUtf16(units.data()); }
};

// Turns a run-time vector into separate arguments: the index sequence expands to one c_str() per
// text, followed by the identifier buffer and the show flag. For four texts the call becomes
// AEntry(t0, t1, t2, t3, AQueryID, AShow). The pointers belong to ATexts, which has to outlive the
// call and hold at least as many texts as there are indexes.
template <typename Function, size_t... I>
uint8_t CallWithTexts(Function* AEntry, const std::vector<std::u16string>& ATexts,
                      char16_t* AQueryID, uint8_t AShow, std::index_sequence<I...>) {
    return AEntry(ATexts[I].c_str()..., AQueryID, AShow);
}

uintptr_t MainWindow() {
    return reinterpret_cast<uintptr_t>(OffenseMainWindow());
}

}  // namespace

// A local pointer owns the library until all exports are bound, so a throw on the way leaves
// FDLLHandle null.
TTervalaCICEx::TTervalaCICEx(const QString& ADLLFileName) : FDLLFileName(ADLLFileName) {
    auto library = std::make_unique<TNamedLibrary>(
        ProgramFolderLibrary(ADLLFileName, QStringLiteral("TervalaCIC.dll")), TLibraryErrors::Link);
    // Kept apart from the handle because Destroy names the path after the handle is gone.
    FPath = library->Path();
    try {
        library->Load();
    } catch (const Exception&) {
        // Replaces the loader's own message with one that names the path tried.
        throw Exception(FPath + QStringLiteral(" could not be loaded."));
    }
    // All or nothing: the first missing export unloads the library again.
    const auto bind = [&](auto*& AEntry, const char* AName) {
        using Function = std::remove_pointer_t<std::remove_reference_t<decltype(AEntry)>>;
        try {
            // The signature comes from the field's declared type, not from the library: xQTAG is
            // fetched as TvCICQuery4, so field and export name have to be paired correctly by
            // hand.
            AEntry = library->Require<Function>(AName);
        } catch (const Exception&) {
            library->Unload();
            throw;
        }
    };
    // The first failure ends the list, so the order decides only which missing export is reported.
    bind(xGetLastError, "GetLastError");
    bind(xInitialize, "Initialize");
    bind(xUninitialize, "Uninitialize");
    bind(xLogin, "Login");
    bind(xLogout, "Logout");
    bind(xGetLoginName, "GetLoginName");
    bind(xSetNewResponseNotification, "SetNewResponseNotification");
    bind(xGetResponse, "GetResponse");
    bind(xShowMainForm, "ShowMainForm");
    bind(xQTAGDialog, "QTAGDialog");
    bind(xQTAG, "QTAG");
    bind(xQTAG_WithFullName, "QTAG_WithFullName");
    bind(xQARTDialog, "QARTDialog");
    bind(xQART, "QART");
    bind(xQA_EXDialog, "QA_EXDialog");
    bind(xQA_EX, "QA_EX");
    bind(xQA_EX_WithStateIDNumber, "QA_EX_WithStateIDNumber");
    bind(xQBOT_EXDialog, "QBOT_EXDialog");
    bind(xQBOT_EX, "QBOT_EX");
    bind(xQBRNDialog, "QBRNDialog");
    bind(xQBRN, "QBRN");
    bind(xQDECDialog, "QDECDialog");
    bind(xQDEC, "QDEC");
    bind(xQDRV_EXDialog, "QDRV_EXDialog");
    bind(xQDRV_EX, "QDRV_EX");
    bind(xQMNILISTDialog, "QMNILISTDialog");
    bind(xQMNILIST, "QMNILIST");
    bind(xQGUNDialog, "QGUNDialog");
    bind(xQGUN, "QGUN");
    bind(xQG_EXDialog, "QG_EXDialog");
    bind(xQG_EX, "QG_EX");
    bind(xQG_EX_WithStateIDNumber, "QG_EX_WithStateIDNumber");
    bind(xQNF1Dialog, "QNF1Dialog");
    bind(xQNF1, "QNF1");
    bind(xQOL1Dialog, "QOL1Dialog");
    bind(xQOL1, "QOL1");
    bind(xQOL1_WithSSNumber, "QOL1_WithSSNumber");
    bind(xQW_EXDialog, "QW_EXDialog");
    bind(xQW_EX, "QW_EX");
    bind(xQHINDialog, "QHINDialog");
    bind(xQHIN, "QHIN");
    bind(xQVINDialog, "QVINDialog");
    bind(xQVIN, "QVIN");
    bind(xQVEH_EXDialog, "QVEH_EXDialog");
    bind(xQVEH_EX, "QVEH_EX");
    // Ownership moves before xInitialize is called, because FailStart unloads through FDLLHandle.
    FDLLHandle = std::move(library);
    // A throw from a constructor means the destructor never runs, so FailStart does the whole
    // cleanup before it throws.
    if (!xInitialize(MainWindow())) FailStart();
}

// Destroy can throw, and an exception leaving a destructor ends the program, so the failure is
// only logged. After an explicit Destroy there is nothing left to do here.
TTervalaCICEx::~TTervalaCICEx() {
    try {
        Destroy();
    } catch (const Exception& e) {
        qWarning().noquote() << e.Message();
    }
}

void TTervalaCICEx::FailStart() {
    QString message;
    // Fetched first, since reading the message calls into the library, which must still be loaded
    // and not yet uninitialised.
    GetLastError(message);
    xUninitialize();
    FDLLHandle->Unload();
    FDLLHandle.reset();
    throw Exception(message);
}

void TTervalaCICEx::Destroy() {
    // A null handle marks the work as done, so a second call returns at once.
    if (!FDLLHandle) return;
    xUninitialize();
    const bool unloaded = FDLLHandle->Unload();
    // Dropped before the possible throw, so a failed unload is not tried again by the destructor.
    FDLLHandle.reset();
    if (!unloaded) throw Exception(FPath + QStringLiteral(" could not be unloaded."));
}

QString TTervalaCICEx::LoginName() const {
    TextBuffer<TV_CIC_LOGIN_NAME_LENGTH> name;
    // The buffer counts only when the library returns non-zero.
    return xGetLoginName(name.data()) ? name.Text() : QString();
}

bool TTervalaCICEx::Login() {
    return xLogin() != 0;
}

void TTervalaCICEx::Logout() {
    xLogout();
}

uintptr_t TTervalaCICEx::ShowMainForm(const QString& sKey) {
    // The temporary UTF-16 string lives until the end of this statement, so the pointer holds for
    // the call and no longer.
    return xShowMainForm(sKey.toStdU16String().c_str());
}

TTvDLLErrorCode TTervalaCICEx::GetLastError(QString& AErrorMessage) {
    TextBuffer<TV_CIC_ERROR_LENGTH> message;
    // The length passed is one unit less than the buffer holds. Code and text come from the same
    // call, so they belong together.
    const int32_t code = xGetLastError(message.data(), TV_CIC_ERROR_LENGTH);
    AErrorMessage = message.Text();
    return static_cast<TTvDLLErrorCode>(code);
}

bool TTervalaCICEx::GetResponse(const QString& AUniqueKey, double ADateTime, QString& APerNo,
                                QString& AQueryID, QString& AHeader, QString& ABody) {
    TextBuffer<TV_CIC_PERNO_LENGTH> perNo;
    TextBuffer<TV_CIC_QUERY_ID_LENGTH> queryID;
    TextBuffer<TV_CIC_HEADER_LENGTH> header;
    // The body buffer is on the heap, so its size does not count against the calling thread's
    // stack.
    auto body = std::make_unique<TextBuffer<TV_CIC_BODY_LENGTH>>();
    // Only the body's length is passed; the other three buffers are sized by the shared TV_CIC
    // constants, which have to match what the library writes.
    const bool found =
        xGetResponse(AUniqueKey.toStdU16String().c_str(), ADateTime, perNo.data(), queryID.data(),
                     header.data(), body->data(), TV_CIC_BODY_LENGTH) != 0;
    // All four outputs are assigned on both outcomes, so nothing from an earlier call survives a
    // miss.
    APerNo = found ? perNo.Text() : QString();
    AQueryID = found ? queryID.Text() : QString();
    AHeader = found ? header.Text() : QString();
    ABody = found ? body->Text() : QString();
    return found;
}

void TTervalaCICEx::SetOnNewResponse(TCICNewResponseEvent AValue) {
    // Stored before the library is told, so that a callback arriving during registration already
    // finds the handler.
    FOnNewResponse = std::move(AValue);
    if (FOnNewResponse)
        xSetNewResponseNotification(&TTervalaCICEx::NewResponse, this);
    else
        xSetNewResponseNotification(nullptr, nullptr);
}

// Static, because a plain function pointer carries no object; AData is the pointer that
// SetOnNewResponse registered. Both texts are copied into QString first, so the handler may keep
// them.
void TTervalaCICEx::NewResponse(void* AData, const char16_t* AUniqueKey, const char16_t* AQueryID) {
    auto* self = static_cast<TTervalaCICEx*>(AData);
    if (!self->FOnNewResponse) return;
    // The library's frames lie between: nothing may unwind through them.
    try {
        self->FOnNewResponse(QString::fromUtf16(AUniqueKey), QString::fromUtf16(AQueryID));
    } catch (const Exception& e) {
        ReportLibraryError(e.Message());
    }
}

// Runs one query call with a fresh buffer and sorts its outcome three ways: an exception for a
// reported error, the identifier for a non-zero return, an empty string for zero.
QString TTervalaCICEx::Identifier(const std::function<uint8_t(char16_t*)>& ACall) {
    TextBuffer<TV_CIC_QUERY_ID_LENGTH> queryID;
    QString error;
    // The result of this first take is ignored: only an error found after the call is thrown.
    TakeLibraryError(error);
    const bool posted = ACall(queryID.data()) != 0;
    // Tested before posted, so an error wins even when the library returned an identifier.
    if (TakeLibraryError(error)) throw Exception(error);
    return posted ? queryID.Text() : QString();
}

// Args is deduced from the entry's signature, whose last two parameters are the identifier buffer
// and the show flag, hence the minus 2: six parameters give the indexes 0 to 3. ATexts must hold
// exactly that many texts, and the compiler does not check it. A shorter list would make
// CallWithTexts read past the vector's end, and a longer one would lose its last texts.
template <typename... Args>
QString TTervalaCICEx::Query(uint8_t (*AEntry)(Args...), std::initializer_list<QString> ATexts,
                             bool AShow) {
    // These copies stay alive until Identifier has returned, since the library gets bare pointers
    // into them.
    std::vector<std::u16string> texts;
    for (const QString& text : ATexts)
        texts.push_back(text.toStdU16String());
    return Identifier([&](char16_t* AQueryID) {
        return CallWithTexts(AEntry, texts, AQueryID, AShow ? 1 : 0,
                             std::make_index_sequence<sizeof...(Args) - 2>());
    });
}

// A dialog entry takes no texts, only the buffer for the identifier, so Query is not involved. The
// other dialog methods work the same way.
QString TTervalaCICEx::QTAGDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQTAGDialog(AQueryID); });
}

QString TTervalaCICEx::QTAG(const QString& AState, const QString& ATagNo, const QString& AYear,
                            const QString& AVehicleType, bool AShow) {
    // The order in the braces is the order of the entry's parameters. All have the same type, so a
    // swap would compile and put values into the wrong fields.
    return Query(xQTAG, {AState, ATagNo, AYear, AVehicleType}, AShow);
}

QString TTervalaCICEx::QTAG(const QString& AState, const QString& ATagNo, const QString& AYear,
                            const QString& AVehicleType, const QString& ALastName,
                            const QString& AFirstName, const QString& AMiddleName, bool AShow) {
    // The name parts go to a separate export with seven texts, not to xQTAG with extra arguments.
    return Query(xQTAG_WithFullName,
                 {AState, ATagNo, AYear, AVehicleType, ALastName, AFirstName, AMiddleName}, AShow);
}

QString TTervalaCICEx::QARTDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQARTDialog(AQueryID); });
}

QString TTervalaCICEx::QART(const QString& AArticleType, const QString& ASerNo, bool AShow) {
    return Query(xQART, {AArticleType, ASerNo}, AShow);
}

QString TTervalaCICEx::QA_EXDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQA_EXDialog(AQueryID); });
}

QString TTervalaCICEx::QA_EX(const QString& AArticleType, const QString& ASerNo,
                             const QString& ANICNumber, const QString& AIND, const QString& ARSH,
                             bool AShow) {
    return Query(xQA_EX, {AArticleType, ASerNo, ANICNumber, AIND, ARSH}, AShow);
}

QString TTervalaCICEx::QA_EX(const QString& AArticleType, const QString& ASerNo,
                             const QString& ANICNumber, const QString& AIND, const QString& ARSH,
                             const QString& AStateIDNumber, bool AShow) {
    // An empty AStateIDNumber still goes to this export, as an empty string; nothing falls back to
    // xQA_EX.
    return Query(xQA_EX_WithStateIDNumber,
                 {AArticleType, ASerNo, ANICNumber, AIND, ARSH, AStateIDNumber}, AShow);
}

QString TTervalaCICEx::QBOT_EXDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQBOT_EXDialog(AQueryID); });
}

QString TTervalaCICEx::QBOT_EX(const QString& ARegNo, const QString& AHIN, const QString& AName,
                               const QString& ADOB, const QString& AState, bool AShow) {
    // xQBOT_EX and xQA_EX share the type TvCICQuery5, so naming the wrong one here would compile.
    return Query(xQBOT_EX, {ARegNo, AHIN, AName, ADOB, AState}, AShow);
}

QString TTervalaCICEx::QBRNDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQBRNDialog(AQueryID); });
}

QString TTervalaCICEx::QBRN(const QString& AState, const QString& ARegNo, bool AShow) {
    return Query(xQBRN, {AState, ARegNo}, AShow);
}

QString TTervalaCICEx::QDECDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQDECDialog(AQueryID); });
}

QString TTervalaCICEx::QDEC(const QString& ADecalNo, const QString& AYear, bool AShow) {
    return Query(xQDEC, {ADecalNo, AYear}, AShow);
}

QString TTervalaCICEx::QDRV_EXDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQDRV_EXDialog(AQueryID); });
}

QString TTervalaCICEx::QDRV_EX(const QString& AState, const QString& ALastName,
                               const QString& AFirstName, const QString& AMiddleName,
                               const QString& ADOB, const QString& AAge, const QString& ASex,
                               const QString& ARace, const QString& ACounty, const QString& ACity,
                               const QString& AAttention, const QString& ADriverHist,
                               const QString& APurCode, bool AShow) {
    // Thirteen texts. Birth date and age travel as given, with no parsing or range check on this
    // side.
    return Query(xQDRV_EX,
                 {AState, ALastName, AFirstName, AMiddleName, ADOB, AAge, ASex, ARace, ACounty,
                  ACity, AAttention, ADriverHist, APurCode},
                 AShow);
}

QString TTervalaCICEx::QMNILISTDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQMNILISTDialog(AQueryID); });
}

QString TTervalaCICEx::QMNILIST(const QString& ALastName, const QString& AFirstName, bool AShow) {
    return Query(xQMNILIST, {ALastName, AFirstName}, AShow);
}

QString TTervalaCICEx::QGUNDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQGUNDialog(AQueryID); });
}

QString TTervalaCICEx::QGUN(const QString& ASerNo, bool AShow) {
    // The smallest case: one text, so the index sequence holds only 0.
    return Query(xQGUN, {ASerNo}, AShow);
}

QString TTervalaCICEx::QG_EXDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQG_EXDialog(AQueryID); });
}

QString TTervalaCICEx::QG_EX(const QString& ANICNumber, const QString& ASerNo,
                             const QString& ACaliber, const QString& AMake, const QString& AModel,
                             const QString& ARSH, bool AShow) {
    // ANICNumber comes before ASerNo here, while QA_EX takes ASerNo first; keep this in mind when
    // copying a call from one to the other.
    return Query(xQG_EX, {ANICNumber, ASerNo, ACaliber, AMake, AModel, ARSH}, AShow);
}

QString TTervalaCICEx::QG_EX(const QString& ANICNumber, const QString& ASerNo,
                             const QString& ACaliber, const QString& AMake, const QString& AModel,
                             const QString& ARSH, const QString& AStateIDNumber, bool AShow) {
    return Query(xQG_EX_WithStateIDNumber,
                 {ANICNumber, ASerNo, ACaliber, AMake, AModel, ARSH, AStateIDNumber}, AShow);
}

QString TTervalaCICEx::QNF1Dialog() {
    return Identifier([&](char16_t* AQueryID) { return xQNF1Dialog(AQueryID); });
}

QString TTervalaCICEx::QNF1(const QString& ALastName, const QString& AFirstName,
                            const QString& AMiddleName, const QString& ASex, const QString& ARace,
                            const QString& ADOB, bool AShow) {
    // ADOB comes last here, but ahead of age, sex and race in QDRV_EX.
    return Query(xQNF1, {ALastName, AFirstName, AMiddleName, ASex, ARace, ADOB}, AShow);
}

QString TTervalaCICEx::QOL1Dialog() {
    return Identifier([&](char16_t* AQueryID) { return xQOL1Dialog(AQueryID); });
}

QString TTervalaCICEx::QOL1(const QString& AState, const QString& ADLNo, bool AShow) {
    return Query(xQOL1, {AState, ADLNo}, AShow);
}

QString TTervalaCICEx::QOL1(const QString& AState, const QString& ADLNo, const QString& ASSN,
                            bool AShow) {
    // The overload alone picks the export: an empty ASSN is sent as such and does not lead back to
    // xQOL1.
    return Query(xQOL1_WithSSNumber, {AState, ADLNo, ASSN}, AShow);
}

QString TTervalaCICEx::QW_EXDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQW_EXDialog(AQueryID); });
}

QString TTervalaCICEx::QW_EX(const QString& ANICNumber, const QString& ALastName,
                             const QString& AFirstName, const QString& AMiddleName,
                             const QString& ASex, const QString& ARace, const QString& ADOB,
                             const QString& AFBINumber, const QString& AMiscNumber,
                             const QString& ASSN, const QString& ADLNo, const QString& ALIC,
                             const QString& AState, const QString& AVIN,
                             const QString& AVehicleMake, const QString& AOCANumber,
                             const QString& AIND, const QString& ARSH, bool AShow) {
    // Eighteen texts, so the indexes run from 0 to 17. A field the caller leaves empty reaches the
    // library as a pointer to an empty string, not as null, and keeps its place in the list.
    return Query(
        xQW_EX,
        {ANICNumber, ALastName, AFirstName, AMiddleName, ASex, ARace, ADOB, AFBINumber, AMiscNumber,
         ASSN, ADLNo, ALIC, AState, AVIN, AVehicleMake, AOCANumber, AIND, ARSH},
        AShow);
}

QString TTervalaCICEx::QHINDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQHINDialog(AQueryID); });
}

QString TTervalaCICEx::QHIN(const QString& AState, const QString& AHIN, bool AShow) {
    return Query(xQHIN, {AState, AHIN}, AShow);
}

QString TTervalaCICEx::QVINDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQVINDialog(AQueryID); });
}

QString TTervalaCICEx::QVIN(const QString& AState, const QString& AVIN, bool AShow) {
    return Query(xQVIN, {AState, AVIN}, AShow);
}

QString TTervalaCICEx::QVEH_EXDialog() {
    return Identifier([&](char16_t* AQueryID) { return xQVEH_EXDialog(AQueryID); });
}

QString TTervalaCICEx::QVEH_EX(const QString& AState, const QString& ATagNo, const QString& AYear,
                               const QString& AVehicleType, const QString& AVIN,
                               const QString& AVehicleMake, const QString& AVehicleModel,
                               const QString& AFirstName, const QString& AMiddleName,
                               const QString& ALastName, const QString& ADOB,
                               const QString& ABusiness, const QString& ACounty,
                               const QString& ACity, const QString& ATitleNumber,
                               const QString& AHandicapPlacard, const QString& ALien, bool AShow) {
    // Seventeen texts. The first name leads and the last name closes the name group here, whereas
    // the other queries that take a name put the last name first.
    return Query(xQVEH_EX,
                 {AState, ATagNo, AYear, AVehicleType, AVIN, AVehicleMake, AVehicleModel,
                  AFirstName, AMiddleName, ALastName, ADOB, ABusiness, ACounty, ACity, ATitleNumber,
                  AHandicapPlacard, ALien},
                 AShow);
}
