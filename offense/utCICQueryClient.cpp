/*
 * Turns the error codes of the query client into their names as text.
 */
#include "offense/utCICQueryClient.h"

QString DLLErrorCodeName(TTvDLLErrorCode ACode) {
    // There is no default case, so a compiler that checks enum switches can report a new code
    // without a name here.
    switch (ACode) {
        case TTvDLLErrorCode::errNone:
            return QStringLiteral("errNone");
        case TTvDLLErrorCode::errOtherException:
            return QStringLiteral("errOtherException");
        case TTvDLLErrorCode::errInvalidLogin:
            return QStringLiteral("errInvalidLogin");
        case TTvDLLErrorCode::errInsufficientAccessLevel:
            return QStringLiteral("errInsufficientAccessLevel");
        case TTvDLLErrorCode::errConfigError:
            return QStringLiteral("errConfigError");
        case TTvDLLErrorCode::errNoUserLoggedIn:
            return QStringLiteral("errNoUserLoggedIn");
        case TTvDLLErrorCode::errDatabaseError:
            return QStringLiteral("errDatabaseError");
    }
    // Reached only by a value outside the enumerators, which gives an empty text.
    return {};
}
