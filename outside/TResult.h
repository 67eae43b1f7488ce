#pragma once

#include "outside/TFacade.h"

enum class TResultType {
    rtUnknown,
    rtSuccess,
    rtError,
    rtCertificateNotProvided,
    rtCertificateNotValid,
    rtCertificateNotVerified,
    rtCertificateRevoked,
    rtDataSourceError,
    rtDeserializationError,
    rtDataLogicError,
};

class IResult : public virtual IFacade {
public:
    virtual QString FullError() const = 0;
    virtual QString Message() const = 0;
    virtual TResultType ResultType() const = 0;
};

// The outcome of an operation, read once when made: "FullError", "Message"
// and "Type" (the enumeration's ordinal), in that order.
class TResult : public TFacade, public virtual IResult {
public:
    explicit TResult(clr::Object AClrObject);

    QString FullError() const override { return FFullError; }
    QString Message() const override { return FMessage; }
    TResultType ResultType() const override { return FResultType; }

private:
    QString FFullError;
    QString FMessage;
    TResultType FResultType;
};
