/*
 * Offers queries with QString arguments over a library loaded at run time, hiding its C-style
 * entries and fixed text buffers. An object loads the library in its constructor and holds it
 * until Destroy or the destructor, and the entry pointers depend on that handle. Each query has a
 * Dialog method, which takes no data, and one or more methods that take texts and a show flag; all
 * return a query identifier. New responses are announced through a single handler, and GetResponse
 * fetches their content.
 */
#pragma once

#include "offense/utCICQueryClient.h"
#include "outside/TvCICQueryLibrary.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>

// A declaration is enough for the unique_ptr member because the constructor and destructor are
// defined in the .cpp, where the type must be complete.
class TNamedLibrary;

// The crime-information center's query library, loaded and initialised when
// made, uninitialised and unloaded by Destroy. Each query answers its
// identifier, empty when the library refused it (GetLastError says why).
class TTervalaCICEx : public ITervalaCIC {
public:
    using TCICNewResponseEvent =
        std::function<void(const QString& AUniqueKey, const QString& AQueryID)>;

    // ADLLFileName: "TervalaCIC.dll" in the program's folder when empty; a
    // name with a folder part as given. Raises when the library cannot be
    // loaded, lacks an export or refuses to start, leaving nothing loaded.
    explicit TTervalaCICEx(const QString& ADLLFileName = QString());
    ~TTervalaCICEx() override;
    // Deleting the copies also rules out moving, which matters because the library holds this
    // object's address while a handler is set.
    TTervalaCICEx(const TTervalaCICEx&) = delete;
    TTervalaCICEx& operator=(const TTervalaCICEx&) = delete;

    // Uninitialises and unloads once; raises when the library stays mapped.
    void Destroy();

    // The name given to the constructor, possibly empty; the resolved path is in FPath.
    const QString& DLLFileName() const { return FDLLFileName; }
    // False after Destroy even when Destroy raised because the library stayed mapped.
    bool DLLLoaded() const { return FDLLHandle != nullptr; }
    // Empty when the library returns no name.
    QString LoginName() const;
    bool Login();
    void Logout();
    // The library's return value, passed on unchanged.
    uintptr_t ShowMainForm(const QString& sKey);
    // AErrorMessage is overwritten on each call, with an empty string when the library supplies no
    // text.
    TTvDLLErrorCode GetLastError(QString& AErrorMessage) override;
    // False empties all four outputs instead of leaving their old contents.
    bool GetResponse(const QString& AUniqueKey, double ADateTime, QString& APerNo,
                     QString& AQueryID, QString& AHeader, QString& ABody);
    // Called on the thread the library calls back on.
    const TCICNewResponseEvent& OnNewResponse() const { return FOnNewResponse; }
    // One handler at a time: a new one replaces the old, and an empty one withdraws the
    // notification from the library. An Exception raised by the handler goes to
    // ReportLibraryError, not back into the library.
    void SetOnNewResponse(TCICNewResponseEvent AValue);

    // The interface's form has no show flag; this calls the overload below with AShow false.
    QString QNF1(const QString& ALastName, const QString& AFirstName, const QString& AMiddleName,
                 const QString& ASex, const QString& ARace, const QString& ADOB) override {
        return QNF1(ALastName, AFirstName, AMiddleName, ASex, ARace, ADOB, false);
    }
    QString QTAGDialog();
    // AShow reaches the library as 1 or 0. Like the other queries, this raises Exception when an
    // error is found after the call, so an empty result means a refusal without one.
    QString QTAG(const QString& AState, const QString& ATagNo, const QString& AYear,
                 const QString& AVehicleType, bool AShow);
    QString QTAG(const QString& AState, const QString& ATagNo, const QString& AYear,
                 const QString& AVehicleType, const QString& ALastName, const QString& AFirstName,
                 const QString& AMiddleName, bool AShow);
    QString QARTDialog();
    QString QART(const QString& AArticleType, const QString& ASerNo, bool AShow);
    QString QA_EXDialog();
    QString QA_EX(const QString& AArticleType, const QString& ASerNo, const QString& ANICNumber,
                  const QString& AIND, const QString& ARSH, bool AShow);
    // The additional text ahead of AShow selects this overload by argument count, and with it a
    // different export.
    QString QA_EX(const QString& AArticleType, const QString& ASerNo, const QString& ANICNumber,
                  const QString& AIND, const QString& ARSH, const QString& AStateIDNumber,
                  bool AShow);
    QString QBOT_EXDialog();
    QString QBOT_EX(const QString& ARegNo, const QString& AHIN, const QString& AName,
                    const QString& ADOB, const QString& AState, bool AShow);
    QString QBRNDialog();
    QString QBRN(const QString& AState, const QString& ARegNo, bool AShow);
    QString QDECDialog();
    QString QDEC(const QString& ADecalNo, const QString& AYear, bool AShow);
    QString QDRV_EXDialog();
    QString QDRV_EX(const QString& AState, const QString& ALastName, const QString& AFirstName,
                    const QString& AMiddleName, const QString& ADOB, const QString& AAge,
                    const QString& ASex, const QString& ARace, const QString& ACounty,
                    const QString& ACity, const QString& AAttention, const QString& ADriverHist,
                    const QString& APurCode, bool AShow);
    QString QMNILISTDialog();
    QString QMNILIST(const QString& ALastName, const QString& AFirstName, bool AShow);
    QString QGUNDialog();
    QString QGUN(const QString& ASerNo, bool AShow);
    QString QG_EXDialog();
    QString QG_EX(const QString& ANICNumber, const QString& ASerNo, const QString& ACaliber,
                  const QString& AMake, const QString& AModel, const QString& ARSH, bool AShow);
    QString QG_EX(const QString& ANICNumber, const QString& ASerNo, const QString& ACaliber,
                  const QString& AMake, const QString& AModel, const QString& ARSH,
                  const QString& AStateIDNumber, bool AShow);
    QString QNF1Dialog();
    QString QNF1(const QString& ALastName, const QString& AFirstName, const QString& AMiddleName,
                 const QString& ASex, const QString& ARace, const QString& ADOB, bool AShow);
    QString QOL1Dialog();
    QString QOL1(const QString& AState, const QString& ADLNo, bool AShow);
    QString QOL1(const QString& AState, const QString& ADLNo, const QString& ASSN, bool AShow);
    QString QW_EXDialog();
    QString QW_EX(const QString& ANICNumber, const QString& ALastName, const QString& AFirstName,
                  const QString& AMiddleName, const QString& ASex, const QString& ARace,
                  const QString& ADOB, const QString& AFBINumber, const QString& AMiscNumber,
                  const QString& ASSN, const QString& ADLNo, const QString& ALIC,
                  const QString& AState, const QString& AVIN, const QString& AVehicleMake,
                  const QString& AOCANumber, const QString& AIND, const QString& ARSH, bool AShow);
    QString QHINDialog();
    QString QHIN(const QString& AState, const QString& AHIN, bool AShow);
    QString QVINDialog();
    QString QVIN(const QString& AState, const QString& AVIN, bool AShow);
    QString QVEH_EXDialog();
    QString QVEH_EX(const QString& AState, const QString& ATagNo, const QString& AYear,
                    const QString& AVehicleType, const QString& AVIN, const QString& AVehicleMake,
                    const QString& AVehicleModel, const QString& AFirstName,
                    const QString& AMiddleName, const QString& ALastName, const QString& ADOB,
                    const QString& ABusiness, const QString& ACounty, const QString& ACity,
                    const QString& ATitleNumber, const QString& AHandicapPlacard,
                    const QString& ALien, bool AShow);

private:
    // Defined in the .cpp, which works because the calls to it are there too. ATexts must hold two
    // fewer entries than AEntry has parameters.
    template <typename... Args>
    QString Query(uint8_t (*AEntry)(Args...), std::initializer_list<QString> ATexts, bool AShow);
    // ACall receives the buffer to fill and returns non-zero when the query was posted. It runs
    // before Identifier returns, so it may capture locals by reference.
    QString Identifier(const std::function<uint8_t(char16_t*)>& ACall);
    // The library is given this function's address together with the object's, which comes back as
    // AData.
    static void NewResponse(void* AData, const char16_t* AUniqueKey, const char16_t* AQueryID);
    // The library's last error raised, after it was uninitialised and unloaded.
    [[noreturn]] void FailStart();

    // Kept as given, for DLLFileName only; messages use FPath.
    QString FDLLFileName;
    QString FPath;  // the file the loader resolved
    // Null once Destroy has run; the entry pointers below may be called only while it is set.
    std::unique_ptr<TNamedLibrary> FDLLHandle;
    TCICNewResponseEvent FOnNewResponse;
    // A finished object has all entries bound, since one missing export makes the constructor
    // throw; that is why no method tests them for null. A new entry needs a field here and a bind
    // line in the constructor.
    TvCICGetLastError* xGetLastError = nullptr;
    TvCICInitialize* xInitialize = nullptr;
    TvCICAction* xUninitialize = nullptr;
    TvCICLogin* xLogin = nullptr;
    TvCICAction* xLogout = nullptr;
    TvCICGetLoginName* xGetLoginName = nullptr;
    TvCICSetNewResponseNotification* xSetNewResponseNotification = nullptr;
    TvCICGetResponse* xGetResponse = nullptr;
    TvCICShowMainForm* xShowMainForm = nullptr;
    // All dialog entries share this type, so a mix-up between two of them would compile.
    TvCICQueryDialog* xQTAGDialog = nullptr;
    // The number in the type counts the texts; the identifier buffer and the show flag come on
    // top, so this entry takes six parameters.
    TvCICQuery4* xQTAG = nullptr;
    TvCICQuery7* xQTAG_WithFullName = nullptr;
    TvCICQueryDialog* xQARTDialog = nullptr;
    TvCICQuery2* xQART = nullptr;
    TvCICQueryDialog* xQA_EXDialog = nullptr;
    TvCICQuery5* xQA_EX = nullptr;
    TvCICQuery6* xQA_EX_WithStateIDNumber = nullptr;
    TvCICQueryDialog* xQBOT_EXDialog = nullptr;
    TvCICQuery5* xQBOT_EX = nullptr;
    TvCICQueryDialog* xQBRNDialog = nullptr;
    TvCICQuery2* xQBRN = nullptr;
    TvCICQueryDialog* xQDECDialog = nullptr;
    TvCICQuery2* xQDEC = nullptr;
    TvCICQueryDialog* xQDRV_EXDialog = nullptr;
    TvCICQuery13* xQDRV_EX = nullptr;
    TvCICQueryDialog* xQMNILISTDialog = nullptr;
    TvCICQuery2* xQMNILIST = nullptr;
    TvCICQueryDialog* xQGUNDialog = nullptr;
    TvCICQuery1* xQGUN = nullptr;
    TvCICQueryDialog* xQG_EXDialog = nullptr;
    TvCICQuery6* xQG_EX = nullptr;
    TvCICQuery7* xQG_EX_WithStateIDNumber = nullptr;
    TvCICQueryDialog* xQNF1Dialog = nullptr;
    TvCICQuery6* xQNF1 = nullptr;
    TvCICQueryDialog* xQOL1Dialog = nullptr;
    TvCICQuery2* xQOL1 = nullptr;
    TvCICQuery3* xQOL1_WithSSNumber = nullptr;
    TvCICQueryDialog* xQW_EXDialog = nullptr;
    // The longest entry: eighteen texts and twenty parameters.
    TvCICQuery18* xQW_EX = nullptr;
    TvCICQueryDialog* xQHINDialog = nullptr;
    TvCICQuery2* xQHIN = nullptr;
    TvCICQueryDialog* xQVINDialog = nullptr;
    TvCICQuery2* xQVIN = nullptr;
    TvCICQueryDialog* xQVEH_EXDialog = nullptr;
    TvCICQuery17* xQVEH_EX = nullptr;
};
