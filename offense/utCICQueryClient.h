#pragma once

#include <QString>

// The crime-information-center query client of the main window's query
// switch; the program makes none, so the switch stays off.
enum class TTvDLLErrorCode {
    errNone,
    errOtherException,
    errInvalidLogin,
    errInsufficientAccessLevel,
    errConfigError,
    errNoUserLoggedIn,
    errDatabaseError,
};
QString DLLErrorCodeName(TTvDLLErrorCode ACode);

class ITervalaCIC {
public:
    virtual ~ITervalaCIC() = default;
    // The person query; answers the query id, empty when it was refused.
    virtual QString QNF1(const QString& ALastName, const QString& AFirstName,
                         const QString& AMiddleName, const QString& ASex, const QString& ARace,
                         const QString& ADOB) = 0;
    virtual TTvDLLErrorCode GetLastError(QString& AErrorMessage) = 0;
};
