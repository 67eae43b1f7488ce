#pragma once

#include "platform/soap/Client.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace soap {

// The WSDL of a service described by ours: its types, messages, port type,
// document/literal binding and one port of one service at the location.
QByteArray WriteWsdl(const Service& service, const QString& serviceName, const QString& portName,
                     const QString& location);

// The soap:address location of that port of that service in a WSDL; raises
// Exception when it has none.
QUrl ServiceAddressInWsdl(const QByteArray& wsdl, const QString& serviceName,
                          const QString& portName);

// Reads the WSDL at the address (blocking, as Client::Call does, within the
// connect and receive time-outs) and answers that port's location; raises
// ECallError naming the address when it cannot be read.
QUrl ReadServiceAddress(const QUrl& wsdlAddress, const QString& serviceName,
                        const QString& portName, Timeouts timeouts = {});

}  // namespace soap
