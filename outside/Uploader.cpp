/*
 * Describes a SOAP upload service, keeps one registered copy of that description and calls one of
 * its operations. RegisterUploaderSoap has to run before UploaderSoapInterface is asked for, which
 * GetUploaderSoap does when it must make its own client. GetUploaderSoap settles the address and
 * sets it on the client; UploadXMLReport then posts the text with the credentials and unpacks the
 * answer into strings.
 */
#include "outside/Uploader.h"

#include "platform/soap/Client.h"
#include "platform/soap/Wsdl.h"

#include <optional>

namespace {

std::optional<soap::Service>& Registered() {
    // A local static is built on first use, so registration does not depend on the order in which
    // source files initialize their globals.
    static std::optional<soap::Service> registered;
    return registered;
}

soap::Operation Operation(const char* name, std::vector<soap::Parameter> parameters,
                          const char* resultType = "string") {
    // The credentials go last in each operation, and only PWD has the third field set:
    // RemoveLocalOrdinance, given CodeId, ends up with CodeId, UID, PWD.
    for (const char* credential : {"UID", "PWD"})
        parameters.emplace_back(QLatin1String(credential), QLatin1String(credential),
                                QLatin1String(credential) == QLatin1String("PWD"));
    return {QLatin1String(name), QLatin1String(name), std::move(parameters),
            QLatin1String(resultType)};
}

soap::Parameter Text(const char* name) {
    return {QLatin1String(name), QLatin1String(name)};
}

soap::Parameter Typed(const char* name, const char* type) {
    return {QLatin1String(name), QLatin1String(name), false, QLatin1String(type)};
}

// "Type" is a reserved word where the interface was first declared.
soap::Parameter OrdinanceType() {
    return {QStringLiteral("Type_"), QStringLiteral("Type")};
}

}  // namespace

// UploadXMLReport passes its values without names, so the order here, xml and then UID and PWD,
// has to match the order there.
soap::Service UploaderSoapDescription() {
    const auto file = [] { return Typed("f", "base64Binary"); };
    return {UploaderSoapNamespace,
            {Operation("UploadXMLReport", {Text("xml")}, "ArrayOfString"),
             Operation("UploadReport", {file(), Text("sFileName"), Text("sOri"),
                                        Text("sCaseNumber"), Text("sSfx")}),
             Operation("UploadAttachment", {file(), Text("fileName"), Text("sOri"),
                                            Text("sCaseNumber"), Text("sSfx")}),
             Operation("UploadLocalOrdinance",
                       {Typed("codes", "codes"), Text("AgencyOri"), Text("userName")}),
             Operation("UpdateLocalOrdinance",
                       {Typed("CodeId", "guid"), OrdinanceType(), Text("LocalCode"),
                        Text("Description"), Text("AgencyOri"), Text("userName")}),
             Operation("RemoveLocalOrdinance", {Typed("CodeId", "guid")}),
             Operation("AddLocalOrdinance", {OrdinanceType(), Text("LocalCode"),
                                             Text("Description"), Text("AgencyORI"),
                                             Text("userName")}),
             Operation("UploadExternalReport",
                       {file(), Text("sFileName"), Text("sOri"), Text("sCaseNumber")})},
            soap::Style::DocumentLiteral,
            {{QStringLiteral("ArrayOfString"), QStringLiteral("string"),
              QStringLiteral("string"), {}},
             {QStringLiteral("codes"), QStringLiteral("string"), QStringLiteral("string"), {}},
             {QStringLiteral("guid"),
              {},
              {},
              QStringLiteral("[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-"
                             "[0-9a-fA-F]{12}")}}};
}

void RegisterUploaderSoap() {
    Registered() = UploaderSoapDescription();
}

const soap::Service& UploaderSoapInterface() {
    if (!Registered())
        throw Exception(QStringLiteral("The SOAP interface UploaderSoap is not registered."));
    return *Registered();
}

// client_ refers either to the caller's client, which must outlive this object, or to the one in
// owned_. Moving the pointer does not move the client, so the reference stays good.
UploaderSoap::UploaderSoap(soap::Client& client, std::unique_ptr<soap::Client> owned)
    : client_(client), owned_(std::move(owned)) {}

// Defined here because destroying owned_ needs soap::Client as a complete type, and the header
// only forward-declares it.
UploaderSoap::~UploaderSoap() = default;

QStringList UploaderSoap::UploadXMLReport(const QString& xml, const QString& UID,
                                          const QString& PWD) {
    const QString operation = QStringLiteral("UploadXMLReport");
    const soap::Element answer =
        client_.Call(operation, {soap::Element::Text({}, xml), soap::Element::Text({}, UID),
                                 soap::Element::Text({}, PWD)});
    QStringList strings;
    // An answer without this element gives an empty list rather than an error;
    // TdtmULTRAUcrSubmission::Submit raises on an empty list.
    if (const soap::Element* result = answer.Child(u"UploadXMLReportResult"))
        for (const soap::Element& string : result->children)
            strings << string.text;
    return strings;
}

std::unique_ptr<UploaderSoap> GetUploaderSoap(bool AUseWSDL, const QString& AAddress,
                                              soap::Client* AHTTPRIO) {
    QString address = AAddress;
    // Only a truly empty address is replaced; one made of blanks goes on as given.
    if (address.isEmpty())
        address = UploaderHost + UploaderPath + (AUseWSDL ? QStringLiteral("?wsdl") : QString());
    std::unique_ptr<soap::Client> owned;
    if (!AHTTPRIO) {
        owned = std::make_unique<soap::Client>(UploaderSoapInterface(), QUrl(),
                                               soap::Timeouts{50000, 50000, 50000});
        AHTTPRIO = owned.get();
    }
    // The address is written into the client itself, so a client passed in by the caller keeps it
    // after this call.
    AHTTPRIO->SetAddress(AUseWSDL ? soap::ReadServiceAddress(QUrl(address), UploaderServiceName,
                                                             UploaderPortName)
                                  : QUrl(address));
    return std::make_unique<UploaderSoap>(*AHTTPRIO, std::move(owned));
}
