#include "services/transact_port.h"

#include <array>

#include "services/transact_contract.h"

namespace kavron::services {

PostHTTPResponse TransactSoap::PostHTTP(const ::kavron::services::PostHTTP& parameters) {
  const std::array fields = {SoapField{"postdata", parameters.postdata}};
  return {rio_->Invoke(kTransactNamespace, kPostHTTPOperation, fields)};
}

PostXMLResponse TransactSoap::PostXML(const ::kavron::services::PostXML& parameters) {
  const std::array fields = {
      SoapField{"clientid", std::to_string(parameters.clientid)},
      SoapField{"siteid", std::to_string(parameters.siteid)},
      SoapField{"priceid", std::to_string(parameters.priceid)},
      SoapField{"password", parameters.password},
      SoapField{"ver", parameters.ver},
      SoapField{"product", parameters.product},
      SoapField{"key", parameters.key},
      SoapField{"XMLData", parameters.XMLData},
  };
  return {rio_->Invoke(kTransactNamespace, kPostXMLOperation, fields)};
}

CloseBatchResponse TransactSoap::CloseBatch(const ::kavron::services::CloseBatch& parameters) {
  const std::array fields = {
      SoapField{"UserName", parameters.UserName},
      SoapField{"Password", parameters.Password},
      SoapField{"SiteID", std::to_string(parameters.SiteID)},
      SoapField{"BatchNumber", parameters.BatchNumber},
  };
  return {rio_->Invoke(kTransactNamespace, kCloseBatchOperation, fields)};
}

TransactSoap ObtainTransactPort(std::string_view addr, SoapClient* rio) {
  TransactSoap port = rio != nullptr ? TransactSoap(*rio) : TransactSoap(std::make_unique<SoapClient>());
  port.Client().SetURL(std::string(addr.empty() ? kTransactBuiltInAddress : addr));
  return port;
}

}  // namespace kavron::services
