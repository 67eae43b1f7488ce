#pragma once

#include "platform/soap/Envelope.h"

namespace test {

// Text that needs every escape, and a letter beyond ASCII.
inline const QString awkward = QStringLiteral("<&>\"' M\u00dcLLER");

// A query with nil, nesting and texts an envelope must carry as they are:
// blanks at both ends, the awkward text and a character beyond the basic
// plane, and line breaks of both kinds.
inline soap::Element AwkwardQuery() {
    soap::Element parameters;
    parameters.name = QStringLiteral("Parameters");
    parameters.children = {
        soap::Element::Text(QStringLiteral("VIN"), QStringLiteral("  1HGCM82633A004352 ")),
        soap::Element::Text(QStringLiteral("Owner"), awkward + QStringLiteral(" \U0001F600")),
        soap::Element::Text(QStringLiteral("Remarks"), QStringLiteral("one\r\ntwo\tthree\n"))};
    soap::Element query;
    query.name = QStringLiteral("PostQuery");
    query.children = {soap::Element::Text(QStringLiteral("QueryType"), QStringLiteral("34")),
                      soap::Element::Nil(QStringLiteral("Subject")), parameters};
    return query;
}

}  // namespace test
