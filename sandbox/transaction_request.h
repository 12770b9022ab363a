#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The request document that PostXML carries in XMLData: "<request>" with one element
// per field (transtype, amount, cardnumber, ...).
namespace kavron::sandbox {

struct TransactionRequest {
  std::vector<std::pair<std::string, std::string>> fields;  // name, text

  // The text of the first field named name; "" when there is none (the client leaves
  // out empty optional fields, so absent and empty mean the same).
  std::string Get(std::string_view name) const;
};

// Throws kavron::Error "XMLData is not a request document: <why>" when xml is not XML
// or its root is not "request".
TransactionRequest ReadTransactionRequest(std::string_view xml);

}  // namespace kavron::sandbox
