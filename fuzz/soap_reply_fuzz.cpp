// The SOAP reply reader against pugixml's view of the same reply. ReadSoapResult raises
// an error exactly when pugixml finds no PostXMLResult element (not XML, a fault, no
// such element); otherwise, when that element holds elements, it hands back text that,
// read on its own, holds the very nodes pugixml reads inside it (an empty element
// written short and one written open read alike), and when it holds none, the
// element's text and CDATA joined. ThrowIfSoapFault raises exactly when pugixml reads
// a Fault as the first element of the Body of the document's Envelope, with the text
// ReadSoapResult raises for it.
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

// The first element of the Body of the document's Envelope.
pugi::xml_node BodyElement(const pugi::xml_document& document) {
  return ChildElement(ChildElement(ChildElement(document, "Envelope"), "Body"), "");
}

// The response's result element; none for a fault.
pugi::xml_node ResultElement(const pugi::xml_document& document) {
  const pugi::xml_node response = BodyElement(document);
  if (LocalName(response) == "Fault") return {};
  return ChildElement(response, "PostXMLResult");
}

std::string TextOf(const pugi::xml_node& element) {
  std::string text;
  for (const pugi::xml_node& child : element.children()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  return text;
}

std::optional<std::string> ErrorOf(void (*read)(std::string_view), std::string_view reply) {
  try {
    read(reply);
  } catch (const kavron::Error& error) {
    return error.what();
  }
  return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view reply = kavron::fuzz::AsText(data, size);
  std::optional<std::string> content;
  std::optional<std::string> read_error;
  try {
    content = kavron::services::ReadSoapResult(reply, "PostXML");
  } catch (const kavron::Error& error) {
    read_error = error.what();
  }
  const std::optional<std::string> fault =
      ErrorOf([](std::string_view text) { kavron::services::ThrowIfSoapFault(text); }, reply);

  pugi::xml_document document;
  unsigned options = kavron::fuzz::kAllNodes;
  if (!document.load_buffer(reply.data(), reply.size(), options, pugi::encoding_utf8)) {
    options = pugi::parse_default | pugi::parse_ws_pcdata;
    if (!document.load_buffer(reply.data(), reply.size(), options, pugi::encoding_utf8)) {
      Require(!content, "a reply that is not XML raises an error", content.value_or(""));
      Require(!fault, "a reply that is not XML is no fault", fault.value_or(""));
      return 0;
    }
  }
  const bool is_fault =
      LocalName(document.document_element()) == "Envelope" && LocalName(BodyElement(document)) == "Fault";
  Require(fault.has_value() == is_fault, "a fault exactly when the Body of the Envelope holds one",
          fault.value_or("(none)"));
  if (fault) Require(fault == read_error, "the fault's text as the typed path raises it", *fault);

  const pugi::xml_node result = ResultElement(document);
  Require(content.has_value() == static_cast<bool>(result), "an error exactly when there is no result element",
          content.value_or("(error)"));
  if (!result) return 0;

  if (!ChildElement(result, "")) {
    Require(*content == TextOf(result), "a result of text comes back as its text", *content);
    return 0;
  }
  const std::string alone = "<w>" + *content + "</w>";
  pugi::xml_document wrapped;
  Require(static_cast<bool>(wrapped.load_buffer(alone.data(), alone.size(), options, pugi::encoding_utf8)),
          "the content reads as XML on its own", *content);
  Require(kavron::fuzz::SameChildren(result, wrapped.first_child()), "the content holds the result element's nodes",
          *content);
  return 0;
}
