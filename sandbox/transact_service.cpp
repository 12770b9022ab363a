#include "sandbox/transact_service.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

#include "sandbox/transaction_request.h"
#include "services/transact_contract.h"

namespace kavron::sandbox {

namespace {

// Reads the fields of one operation; each failure throws SoapRequestError.
class FieldReader {
 public:
  explicit FieldReader(const SoapRequest& request) : request_(&request) {}

  const std::string& Text(std::string_view name) const {
    const std::string* value = request_->Field(name);
    if (value == nullptr) Fail(request_->operation + ": the field '" + std::string(name) + "' is missing");
    return *value;
  }

  // A 32-bit integer in decimal; white space around it is allowed, as in xs:int.
  std::int32_t Integer(std::string_view name) const {
    const std::string& text = Text(name);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    std::int32_t value = 0;
    if (first != std::string::npos) {
      const char* begin = text.data() + first;
      const char* end = text.data() + last + 1;
      const auto [stop, error] = std::from_chars(begin, end, value);
      if (error == std::errc() && stop == end) return value;
    }
    Fail(request_->operation + ": the field '" + std::string(name) + "' must be a whole number, not '" + text + "'");
  }

  [[noreturn]] void Fail(const std::string& message) const { throw SoapRequestError(request_->version, message); }

 private:
  const SoapRequest* request_;
};

}  // namespace

HttpAnswer TransactService::Answer(std::string_view body) {
  try {
    const SoapRequest request = ReadSoapRequest(body);
    const FieldReader fields(request);
    const bool ours = request.operation_namespace == services::kTransactNamespace;

    if (ours && request.operation == services::kPostXMLOperation) {
      fields.Integer("clientid");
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
                          gateway_->PostTransaction(site_id, transaction));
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
