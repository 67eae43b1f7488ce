#pragma once

// The SOAP contract between the crime-information center's assembly and the
// four services it talks to (switch, configuration, CIC, messaging), shared by
// the assembly's stand-in and the loopback services, so that both sides read
// one description. Answers are the operation's element named with "Response"
// appended, holding the elements listed below.

#include "platform/soap/Service.h"

#include <QString>
#include <array>

namespace cic {

inline const QString ServiceNamespace = QStringLiteral("urn:tervala:cic");

// The paths the loopback services answer on their one port.
inline constexpr char SwitchPath[] = "/switch";
inline constexpr char ConfigPath[] = "/config";
inline constexpr char CicPath[] = "/cic";
inline constexpr char MessagingPath[] = "/messaging";

// The login identifier every call after LogIn carries.
inline const QString LoginIdParameter = QStringLiteral("LoginId");

namespace detail {

inline soap::Operation MakeOperation(const char* name, std::initializer_list<const char*> names,
                                     const char* secret = nullptr) {
    soap::Operation operation{QLatin1String(name), QLatin1String(name), {}};
    for (const char* parameter : names)
        operation.parameters.push_back(
            {QLatin1String(parameter), QLatin1String(parameter),
             secret && QLatin1String(parameter) == QLatin1String(secret)});
    return operation;
}

}  // namespace detail

// LogIn(UserName, Password, StateCode) answers Type, SubType, Message,
// FullError, ExtendedData (one element per entry, named after its key) and
// LoginId, empty unless the login succeeded. LogOut(LoginId) answers Type,
// Message and FullError.
inline soap::Service SwitchService() {
    return {ServiceNamespace,
            {detail::MakeOperation("LogIn", {"UserName", "Password", "StateCode"}, "Password"),
             detail::MakeOperation("LogOut", {"LoginId"})},
            soap::Style::DocumentLiteral};
}

// GetQueryConfig(LoginId) answers one QueryType element per query type
// offered, its number.
inline soap::Service ConfigService() {
    return {ServiceNamespace,
            {detail::MakeOperation("GetQueryConfig", {"LoginId"})},
            soap::Style::DocumentLiteral};
}

// PostQuery(LoginId, QueryType, Subject, OverrideSSN, Parameters) answers
// RequestID. QueryType is the query type's number; Parameters holds one
// element per parameter, named after it.
inline soap::Service CicService() {
    return {ServiceNamespace,
            {detail::MakeOperation(
                "PostQuery", {"LoginId", "QueryType", "Subject", "OverrideSSN", "Parameters"})},
            soap::Style::DocumentLiteral};
}

// GetReply(LoginId, RequestID) answers nothing while the reply is pending,
// then RequestID, ResponseID, Data, RawMessage and Tags (one element per
// tag, named after it).
inline soap::Service MessagingService() {
    return {ServiceNamespace,
            {detail::MakeOperation("GetReply", {"LoginId", "RequestID"})},
            soap::Style::DocumentLiteral};
}

// The query types by number, as the center's assembly names them.
inline constexpr std::array<const char*, 40> QueryTypeNames = {
    "qtUnknown",
    "qtQueryDLByName",
    "qtQueryGunBySerial",
    "qtQueryVehicleRegistrationByTag",
    "qtQueryDLByOLN",
    "qtQueryVehicleRegistrationByVIN",
    "qtQueryStolenVehicleByVIN",
    "qtQueryArticleBySerialNumber",
    "qtQueryArticleByNCICNumber",
    "qtQueryGunByNCICNumber",
    "qtQueryVesselByHIN",
    "qtQueryVesselByRegistrationNumber",
    "qtQueryVesselByNCICNumber",
    "qtQueryWantedPersonByOLN",
    "qtQueryWantedPersonByNCICNumber",
    "qtQueryWantedPersonByStateIDNumber",
    "qtQueryWantedPersonByNameAndDOB",
    "qtQueryWantedPersonByNameAndCaseNumber",
    "qtQueryStolenVehicleByTag",
    "qtQueryStolenVehicleByNCICNumber",
    "qtStolenArticleCancel",
    "qtStolenArticleClear",
    "qtStolenArticleEntry",
    "qtStolenArticleModify",
    "qtStolenBoatCancel",
    "qtStolenBoatClear",
    "qtStolenBoatEntry",
    "qtStolenBoatModify",
    "qtStolenGunCancel",
    "qtStolenGunClear",
    "qtStolenGunEntry",
    "qtStolenGunModify",
    "qtStolenVehicleCancel",
    "qtStolenVehicleClear",
    "qtStolenVehicleEntry",
    "qtStolenVehicleModify",
    "qtWantedPersonCancel",
    "qtWantedPersonClear",
    "qtWantedPersonEntry",
    "qtWantedPersonModify",
};

// The name of a query type's number; "" for a number out of range.
inline QString QueryTypeName(int queryType) {
    return queryType >= 0 && queryType < static_cast<int>(QueryTypeNames.size())
               ? QLatin1String(QueryTypeNames[static_cast<size_t>(queryType)])
               : QString();
}

// The letter that begins a NIC number of the item an entry, modify, clear or
// cancel query files (article, boat, gun, vehicle, wanted person); none
// (u'\0') for the plain queries.
inline char16_t NicCategoryLetter(int queryType) {
    constexpr char16_t letters[] = u"ABGVW";
    return queryType >= 20 && queryType < 40 ? letters[(queryType - 20) / 4] : u'\0';
}

}  // namespace cic
