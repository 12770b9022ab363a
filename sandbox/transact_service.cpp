/*
 * Turns the body of a SOAP request into a gateway call and the gateway's reply into an HTTP
 * answer. Answer reads the envelope, picks the operation by name and namespace, and hands a
 * FieldReader to the function for that operation, which takes out the fields and calls the
 * gateway. PostHTTP unpacks its form data first and then shares PostXML's path. A SoapRequestError
 * raised anywhere on the way ends up as a client fault.
 */
#include "sandbox/transact_service.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/xml_escape.h"
#include "sandbox/form_fields.h"
#include "sandbox/soap_fields.h"
#include "sandbox/transaction_request.h"
#include "services/transact_operations.h"

namespace kavron::sandbox {

namespace {

using services::kTransactNamespace;

// The reply document to a PostXML's fields (PostXML's own, or those PostHTTP carries).
std::string PostTransaction(const FieldReader& fields, Gateway& gateway) {
  const std::int32_t client_id = fields.Integer("clientid");
  const std::int32_t site_id = fields.Integer("siteid");
  // This value and the four texts below are read but not passed on; the gateway call takes just
  // the client, the site and the transaction.
  fields.Integer("priceid");
  for (const char* name : {"password", "ver", "product", "key"}) fields.Text(name);
  const std::string& xml_data = fields.Text("XMLData");
  TransactionRequest transaction;
  try {
    transaction = ReadTransactionRequest(xml_data);
  } catch (const Error& error) {
    // This relies on Fail not returning: otherwise the still empty transaction would go to the
    // gateway.
    fields.Fail(error.what());
  }
  return gateway.PostTransaction(client_id, site_id, transaction);
}

std::string CloseBatch(const FieldReader& fields, Gateway& gateway) {
  fields.Integer("UserName");
  fields.Text("Password");
  const std::int32_t site_id = fields.Integer("SiteID");
  std::optional<int> batch_number;
  // An empty BatchNumber leaves the optional unset, so the gateway can tell "none given" from a
  // number such as 0.
  if (!fields.Text("BatchNumber").empty()) batch_number = fields.Integer("BatchNumber");
  return gateway.CloseBatch(site_id, batch_number);
}

// PostHTTP's postdata: PostXML's fields as an HTML form's data.
std::string PostHttp(const FieldReader& fields, const SoapRequest& request, Gateway& gateway) {
  // The copy keeps the request's version, operation and namespace and swaps only the fields, so
  // PostTransaction reads form data as it reads a PostXML.
  SoapRequest form = request;
  form.fields = ReadFormFields(fields.Text("postdata"));
  return PostTransaction(FieldReader(form), gateway);
}

// Joins names for a message: three names give "a, b and c", two give "a and b", one stands alone.
std::string Served(const std::vector<std::string_view>& names) {
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

}  // namespace

HttpAnswer TransactService::Answer(std::string_view body) {
  try {
    const SoapRequest request = ReadSoapRequest(body);
    const FieldReader fields(request);
    const bool ours = request.operation_namespace == kTransactNamespace;

    if (ours && request.operation == services::kPostXMLOperation) {
      return ResultAnswer(request.version, kTransactNamespace, request.operation, PostTransaction(fields, *gateway_));
    }
    if (ours && request.operation == services::kCloseBatchOperation) {
      return ResultAnswer(request.version, kTransactNamespace, request.operation, CloseBatch(fields, *gateway_));
    }
    if (ours && request.operation == services::kPostHTTPOperation) {
      // A text result: the reply document escaped.
      return ResultAnswer(request.version, kTransactNamespace, request.operation,
                          xml::EscapeText(PostHttp(fields, request, *gateway_)));
    }

    std::vector<std::string_view> names;
    for (const services::SoapOperation* operation : services::kTransactOperations) names.push_back(operation->name);
    std::string message = "Unknown operation '" + request.operation + "'";
    if (!ours) message += " in namespace '" + request.operation_namespace + "'";
    message += "; this service serves " + Served(names) + " in namespace '" + std::string(kTransactNamespace) + "'";
    fields.Fail(message);
  } catch (const SoapRequestError& error) {
    // The version comes from the error because request is out of scope here, and may never have
    // been read.
    return FaultAnswer(error.Version(), FaultSide::kClient, error.what());
  }
}

}  // namespace kavron::sandbox
