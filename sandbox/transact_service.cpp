#include "sandbox/transact_service.h"

#include <cstdint>
#include <optional>
#include <string>

#include "sandbox/soap_fields.h"
#include "sandbox/transaction_request.h"
#include "services/transact_contract.h"

namespace kavron::sandbox {

HttpAnswer TransactService::Answer(std::string_view body) {
  try {
    const SoapRequest request = ReadSoapRequest(body);
    const FieldReader fields(request);
    const bool ours = request.operation_namespace == services::kTransactNamespace;

    if (ours && request.operation == services::kPostXMLOperation) {
      const std::int32_t client_id = fields.Integer("clientid");
      const std::int32_t site_id = fields.Integer("siteid");
      fields.Integer("priceid");
      for (const char* name : {"password", "ver", "product", "key"}) fields.Text(name);
      const std::string& xml_data = fields.Text("XMLData");
      TransactionRequest transaction;
      try {
        transaction = ReadTransactionRequest(xml_data);
      } catch (const Error& error) {
        fields.Fail(error.what());
      }
      return ResultAnswer(request.version, services::kTransactNamespace, request.operation,
                          gateway_->PostTransaction(client_id, site_id, transaction));
    }

    if (ours && request.operation == services::kCloseBatchOperation) {
      fields.Integer("UserName");
      fields.Text("Password");
      const std::int32_t site_id = fields.Integer("SiteID");
      std::optional<int> batch_number;
      if (!fields.Text("BatchNumber").empty()) batch_number = fields.Integer("BatchNumber");
      return ResultAnswer(request.version, services::kTransactNamespace, request.operation,
                          gateway_->CloseBatch(site_id, batch_number));
    }

    std::string message = "Unknown operation '" + request.operation + "'";
    if (!ours) message += " in namespace '" + request.operation_namespace + "'";
    message +=
        "; this service serves PostXML and CloseBatch in namespace '" + std::string(services::kTransactNamespace) + "'";
    fields.Fail(message);
  } catch (const SoapRequestError& error) {
    return FaultAnswer(error.Version(), FaultSide::kClient, error.what());
  }
}

}  // namespace kavron::sandbox
