#pragma once

#include "outside/TResult.h"

enum class TLoginResultType {
    rtError,
    ltSucceeded,
    ltInvalidCredentials,
    ltPasswordExpired,
    ltAccountLocked,
};

class ILoginResult : public virtual IResult {
public:
    virtual TLoginResultType SubType() const = 0;
    virtual const TStringDictionary& ExtendedData() const = 0;
};

// A login's outcome: the result's properties, then "SubType" and a copy of
// "ExtendedData", read once when made.
class TLoginResult : public TResult, public ILoginResult {
public:
    explicit TLoginResult(clr::Object AClrObject);

    TLoginResultType SubType() const override { return FSubType; }
    const TStringDictionary& ExtendedData() const override { return FExtendedData; }

private:
    TLoginResultType FSubType;
    TStringDictionary FExtendedData;
};

class ILogoutResult : public virtual IResult {};

class TLogoutResult : public TResult, public ILogoutResult {
public:
    using TResult::TResult;
};
