#pragma once

#include "common/CommonInterfaces.h"
#include "platform/core/DateTime.h"

#include <QString>
#include <memory>

namespace db {
class Database;
}

// One dispatch call as a new report needs it. The caller owns it.
class TtvCadIncident {
public:
    // Both addresses start as new, empty values; texts empty, times at 0.
    TtvCadIncident();

    QString OffenseNumber() const { return FOffenseNumber; }
    void SetOffenseNumber(const QString& value) { FOffenseNumber = value; }
    QString IncidentNumber() const { return FIncidentNumber; }
    void SetIncidentNumber(const QString& value) { FIncidentNumber = value; }
    QString UniqueKey() const { return FUniqueKey; }
    void SetUniqueKey(const QString& value) { FUniqueKey = value; }
    TDateTime ReceivedDateTime() const { return FReceivedDateTime; }
    void SetReceivedDateTime(TDateTime value) { FReceivedDateTime = value; }
    TDateTime ArrivedDateTime() const { return FArrivedDateTime; }
    void SetArrivedDateTime(TDateTime value) { FArrivedDateTime = value; }
    TDateTime CompletedDateTime() const { return FCompletedDateTime; }
    void SetCompletedDateTime(TDateTime value) { FCompletedDateTime = value; }
    QString Code1() const { return FCode1; }
    void SetCode1(const QString& value) { FCode1 = value; }
    QString Code2() const { return FCode2; }
    void SetCode2(const QString& value) { FCode2 = value; }
    QString Code3() const { return FCode3; }
    void SetCode3(const QString& value) { FCode3 = value; }
    QString Code4() const { return FCode4; }
    void SetCode4(const QString& value) { FCode4 = value; }
    std::shared_ptr<IAddress> DispatchAddress() const { return FDispatchAddress; }
    void SetDispatchAddress(std::shared_ptr<IAddress> value) {
        FDispatchAddress = std::move(value);
    }
    std::shared_ptr<IAddress> OccurAddress() const { return FOccurAddress; }
    void SetOccurAddress(std::shared_ptr<IAddress> value) { FOccurAddress = std::move(value); }
    QString OfficerUnit() const { return FOfficerUnit; }
    void SetOfficerUnit(const QString& value) { FOfficerUnit = value; }
    QString OfficerPerNo() const { return FOfficerPerNo; }
    void SetOfficerPerNo(const QString& value) { FOfficerPerNo = value; }

private:
    QString FOffenseNumber;
    QString FIncidentNumber;
    QString FUniqueKey;
    TDateTime FReceivedDateTime = 0;
    TDateTime FArrivedDateTime = 0;
    TDateTime FCompletedDateTime = 0;
    QString FCode1;
    QString FCode2;
    QString FCode3;
    QString FCode4;
    std::shared_ptr<IAddress> FDispatchAddress;
    std::shared_ptr<IAddress> FOccurAddress;
    QString FOfficerUnit;
    QString FOfficerPerNo;
};

// Fills the record from the dispatch call history with these numbers, read
// through any connection of the site (the statement names the dispatch
// database). False, leaving the record as it was, when there is no such call.
// The offense module and the call-history import both fill records here.
bool FillCadIncident(db::Database& ADatabase, const QString& AIncidentNumber,
                     const QString& AOffenseNumber, TtvCadIncident& ACadIncident);
