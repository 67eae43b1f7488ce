/*
 * Defines the query kinds that are sent to the service and the read-only view of a query that
 * comes back from it. TCICQuery copies the fields when constructed, so its getters work on stored
 * values and a later change in the object does not show.
 */
#pragma once

#include "outside/TFacade.h"

#include <cstdint>

// The ordinal is what crosses.
enum class TCICQueryType : uint8_t {
    // Numbering runs from 0 here to 39 at qtWantedPersonModify. Inserting or reordering entries
    // shifts the numbers after them and so changes what the other side receives.
    qtUnknown,
    qtQueryDLByName,
    qtQueryGunBySerial,
    qtQueryVehicleRegistrationByTag,
    qtQueryDLByOLN,
    qtQueryVehicleRegistrationByVIN,
    qtQueryStolenVehicleByVIN,
    qtQueryArticleBySerialNumber,
    qtQueryArticleByNCICNumber,
    qtQueryGunByNCICNumber,
    qtQueryVesselByHIN,
    qtQueryVesselByRegistrationNumber,
    qtQueryVesselByNCICNumber,
    qtQueryWantedPersonByOLN,
    qtQueryWantedPersonByNCICNumber,
    qtQueryWantedPersonByStateIDNumber,
    qtQueryWantedPersonByNameAndDOB,
    qtQueryWantedPersonByNameAndCaseNumber,
    qtQueryStolenVehicleByTag,
    qtQueryStolenVehicleByNCICNumber,
    qtStolenArticleCancel,
    qtStolenArticleClear,
    qtStolenArticleEntry,
    qtStolenArticleModify,
    qtStolenBoatCancel,
    qtStolenBoatClear,
    qtStolenBoatEntry,
    qtStolenBoatModify,
    qtStolenGunCancel,
    qtStolenGunClear,
    qtStolenGunEntry,
    qtStolenGunModify,
    qtStolenVehicleCancel,
    qtStolenVehicleClear,
    qtStolenVehicleEntry,
    qtStolenVehicleModify,
    qtWantedPersonCancel,
    qtWantedPersonClear,
    qtWantedPersonEntry,
    qtWantedPersonModify,
};

class ICICQuery : public virtual IFacade {
public:
    virtual QString MessageType() const = 0;
    virtual QString RequestID() const = 0;
    // Returned by reference, so it is valid no longer than the query itself; copy it to keep it.
    virtual const TStringDictionary& RequestValues() const = 0;
    virtual QString Subject() const = 0;
    // A date held as a double, in the form AsDateTime returns.
    virtual double Time() const = 0;
};

// A posted query, read once when made: "MessageType", "RequestId" (so
// spelled), a copy of "RequestValues", "Subject" and "Time".
class TCICQuery : public TFacade, public ICICQuery {
public:
    // A property that can't be read makes construction fail, so no half-filled query reaches a
    // caller.
    explicit TCICQuery(clr::Object AClrObject);

    QString MessageType() const override { return FMessageType; }
    QString RequestID() const override { return FRequestID; }
    const TStringDictionary& RequestValues() const override { return FRequestValues; }
    QString Subject() const override { return FSubject; }
    double Time() const override { return FTime; }

private:
    QString FMessageType;
    QString FRequestID;
    TStringDictionary FRequestValues;
    QString FSubject;
    double FTime = 0;
};
