/*
 * Parses the XMLData text with pugixml into a flat list of name and text pairs in document order,
 * which Get then searches.
 */
#include "sandbox/transaction_request.h"

#include <pugixml.hpp>

#include "platform/error.h"

namespace kavron::sandbox {

std::string TransactionRequest::Get(std::string_view name) const {
  // Repeated fields all stay in the list, but the first one wins here; names match by exact case.
  for (const auto& [field, value] : fields) {
    if (field == name) return value;
  }
  return {};
}

TransactionRequest ReadTransactionRequest(std::string_view xml) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) {
    throw Error(std::string("XMLData is not a request document: ") + parsed.description() + " at offset " +
                std::to_string(parsed.offset));
  }
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "request") {
    throw Error("XMLData is not a request document: its root element is '" + std::string(root.name()) +
                "', not 'request'");
  }
  TransactionRequest request;
  for (pugi::xml_node field = root.first_child(); field; field = field.next_sibling()) {
    // Non-element children are skipped. An empty element gives "", and text inside nested elements
    // is not gathered. The strings are copies, so they outlive the document.
    if (field.type() == pugi::node_element) request.fields.emplace_back(field.name(), field.text().get());
  }
  return request;
}

}  // namespace kavron::sandbox
