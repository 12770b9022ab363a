/*
 * Each operation turns its record into fields with SoapFields, passes them to Invoke with the
 * shared namespace and its own operation name, and wraps the result in the response record.
 */
#include "services/transact_port.h"

#include "services/transact_contract.h"
#include "services/transact_fields.h"

namespace kavron::services {

PostHTTPResponse TransactSoap::PostHTTP(const ::kavron::services::PostHTTP& parameters) {
  return {rio_->Invoke(kTransactNamespace, kPostHTTPOperation, SoapFields(parameters))};
}

PostXMLResponse TransactSoap::PostXML(const ::kavron::services::PostXML& parameters) {
  return {rio_->Invoke(kTransactNamespace, kPostXMLOperation, SoapFields(parameters))};
}

CloseBatchResponse TransactSoap::CloseBatch(const ::kavron::services::CloseBatch& parameters) {
  return {rio_->Invoke(kTransactNamespace, kCloseBatchOperation, SoapFields(parameters))};
}

// A component passed in must outlive the port, which keeps only a pointer to it, and loses
// whatever URL it had.
TransactSoap ObtainTransactPort(std::string_view addr, SoapClient* rio) {
  TransactSoap port = rio != nullptr ? TransactSoap(*rio) : TransactSoap(std::make_unique<SoapClient>());
  port.Client().SetURL(std::string(addr.empty() ? kTransactBuiltInAddress : addr));
  return port;
}

}  // namespace kavron::services
