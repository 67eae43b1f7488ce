#pragma once

// The state crime-statistics uploader service: its SOAP interface UploaderSoap
// and the client routine of it.

#include "platform/soap/Service.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace soap {
class Client;
}

// Host of the service's default address and of its XML namespace: a
// reserved name that never resolves, so that only a configured address is
// ever reached.
inline const QString UploaderHost = QStringLiteral("https://ultra-uploader.invalid");
// The XML namespace of the messages; an operation's SOAP action is this,
// "/" and its name.
inline const QString UploaderSoapNamespace = UploaderHost + QStringLiteral("/ultra/Uploader.asmx");
inline const QString UploaderServiceName = QStringLiteral("Uploader");
inline const QString UploaderPortName = QStringLiteral("UploaderSoap");
inline const QString UploaderPath = QStringLiteral("/uploader.asmx");

// The interface: eight operations, document/literal; the program calls only
// UploadXMLReport(xml, UID, PWD), which answers an ArrayOfString.
soap::Service UploaderSoapDescription();

// Registers the interface with the program's SOAP layer, once at start.
void RegisterUploaderSoap();
// The registered interface; raises naming it before RegisterUploaderSoap.
const soap::Service& UploaderSoapInterface();

// The service through a client of it.
class UploaderSoap {
public:
    UploaderSoap(soap::Client& client, std::unique_ptr<soap::Client> owned);
    ~UploaderSoap();
    UploaderSoap(const UploaderSoap&) = delete;
    UploaderSoap& operator=(const UploaderSoap&) = delete;

    // The answer's strings in order; raises soap::ECallError when the call
    // fails, its text never holding the password.
    QStringList UploadXMLReport(const QString& xml, const QString& UID, const QString& PWD);
    soap::Client& Client() { return client_; }

private:
    soap::Client& client_;
    std::unique_ptr<soap::Client> owned_;
};

// The service at the address (empty: the default address, "?wsdl" appended
// when AUseWSDL) through AHTTPRIO, or through a client of its own with
// 50000 ms for each time-out when AHTTPRIO is null. With AUseWSDL the
// address is the WSDL's, and the client posts to the location it names for
// service "Uploader", port "UploaderSoap".
std::unique_ptr<UploaderSoap> GetUploaderSoap(bool AUseWSDL, const QString& AAddress,
                                              soap::Client* AHTTPRIO);
