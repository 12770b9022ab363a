#pragma once

#include <string_view>

#include "sandbox/gateway.h"
#include "sandbox/soap_answer.h"

namespace kavron::sandbox {

// "/wswebservices/reports.asmx": the six reports in SOAP 1.1 or 1.2, told apart by the
// Body's element (never by the SOAPAction header). A request that cannot be served (not
// an envelope, an unknown operation, a field missing or not of its type) gets a SOAP
// fault saying why; bad input in a served one (a date, a search document, an unknown
// batch or transaction) gets an error answer in place of the report; otherwise the
// report document lies inside the result element.
class ReportsService {
 public:
  explicit ReportsService(const Gateway& gateway) : gateway_(&gateway) {}

  HttpAnswer Answer(std::string_view body);

 private:
  const Gateway* gateway_;
};

}  // namespace kavron::sandbox
