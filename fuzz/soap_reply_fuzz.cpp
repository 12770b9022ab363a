// The SOAP reply reader against pugixml's view of the same reply: it raises an error
// exactly when pugixml finds no PostXMLResult element (not XML, a fault, no such
// element), and otherwise hands back text that, read on its own, holds the very nodes
// pugixml reads inside that element.
#include <pugixml.hpp>

#include <optional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "fuzz/xml_tree.h"
#include "platform/error.h"
#include "services/soap_reply.h"

namespace {

using kavron::fuzz::Require;

std::string_view LocalName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  return name.substr(name.find(':') + 1);  // npos + 1 is 0: the whole name
}

pugi::xml_node ChildElement(const pugi::xml_node& parent, std::string_view local_name) {
  for (const pugi::xml_node& child : parent.children()) {
    if (child.type() == pugi::node_element && (local_name.empty() || LocalName(child) == local_name)) return child;
  }
  return {};
}

// Envelope, Body, the response (a fault is none), its result element.
pugi::xml_node ResultElement(const pugi::xml_document& document) {
  const pugi::xml_node response = ChildElement(ChildElement(ChildElement(document, "Envelope"), "Body"), "");
  if (LocalName(response) == "Fault") return {};
  return ChildElement(response, "PostXMLResult");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply = kavron::fuzz::AsText(data, size);
  std::optional<std::string> content;
  try {
    content = kavron::services::ReadSoapResult(reply, "PostXML");
  } catch (const kavron::Error&) {
  }

  pugi::xml_document document;
  unsigned options = kavron::fuzz::kAllNodes;
  if (!document.load_buffer(reply.data(), reply.size(), options, pugi::encoding_utf8)) {
    options = pugi::parse_default;
    if (!document.load_buffer(reply.data(), reply.size(), options, pugi::encoding_utf8)) {
      Require(!content, "a reply that is not XML raises an error", content.value_or(""));
      return 0;
    }
  }
  const pugi::xml_node result = ResultElement(document);
  Require(content.has_value() == static_cast<bool>(result), "an error exactly when there is no result element",
          content.value_or("(error)"));
  if (!result) return 0;

  const std::string alone = "<w>" + *content + "</w>";
  pugi::xml_document wrapped;
  Require(static_cast<bool>(wrapped.load_buffer(alone.data(), alone.size(), options, pugi::encoding_utf8)),
          "the content reads as XML on its own", *content);
  Require(kavron::fuzz::SameChildren(result, wrapped.first_child()), "the content holds the result element's nodes",
          *content);
  return 0;
}
