#pragma once

#include <string_view>

#include "sandbox/gateway.h"
#include "sandbox/soap_answer.h"

namespace kavron::sandbox {

// "/wswebservices/transact.asmx": PostXML and CloseBatch in SOAP 1.1 or 1.2, told apart
// by the Body's element (never by the SOAPAction header). A request that cannot be
// served gets a SOAP fault saying why; a served one gets the reply document inside the
// result element.
class TransactService {
 public:
  explicit TransactService(Gateway& gateway) : gateway_(&gateway) {}

  HttpAnswer Answer(std::string_view body);

 private:
  Gateway* gateway_;
};

}  // namespace kavron::sandbox
