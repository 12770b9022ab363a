#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "services/soap_client.h"
#include "services/transact_records.h"

namespace kavron::services {

// The transactSoap port: the service's operations over a SOAP client component.
// Each call blocks until the reply has arrived.
class TransactSoap {
 public:
  explicit TransactSoap(SoapClient& rio) : rio_(&rio) {}
  explicit TransactSoap(std::unique_ptr<SoapClient> owned) : owned_(std::move(owned)), rio_(owned_.get()) {}

  // The component the calls go through (its URL, its HTTP settings).
  SoapClient& Client() { return *rio_; }

  ::kavron::services::PostHTTPResponse PostHTTP(const ::kavron::services::PostHTTP& parameters);
  ::kavron::services::PostXMLResponse PostXML(const ::kavron::services::PostXML& parameters);
  ::kavron::services::CloseBatchResponse CloseBatch(const ::kavron::services::CloseBatch& parameters);

 private:
  std::unique_ptr<SoapClient> owned_;
  SoapClient* rio_;
};

// Sets the component's URL to addr, or to kTransactBuiltInAddress when addr is empty,
// and returns the port over it. Without a component the port owns a new one.
TransactSoap ObtainTransactPort(std::string_view addr, SoapClient* rio = nullptr);

}  // namespace kavron::services
