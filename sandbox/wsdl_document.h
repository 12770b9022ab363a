#pragma once

#include <span>
#include <string>
#include <string_view>

#include "services/operation_rows.h"

namespace kavron::sandbox {

// The WSDL 1.1 description of service and its operations (its port type's, in order),
// made from their rows: one schema element per request record (its fields in order,
// each required, typed xs:string, xs:int, xs:boolean or xs:dateTime) and per response
// (its one result element: xs:string, or a document typed by a complex type of the
// result element's own name whose content is mixed, any markup or text), the messages
// "<operation>SoapIn" and "<operation>SoapOut" (part "parameters"), the port type, a
// SOAP 1.1 binding (named as the port type) and a SOAP 1.2 binding (the port type's name
// + "12"), document style, literal bodies, each operation's SOAP action, and the service
// with a port for each binding at address.
std::string WsdlDocument(const services::SoapService& service,
                         std::span<const services::SoapOperation* const> operations, std::string_view address);

}  // namespace kavron::sandbox
