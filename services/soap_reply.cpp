#include "services/soap_reply.h"

#include <pugixml.hpp>

#include "platform/error.h"
#include "platform/xml_markup.h"
#include "platform/xml_nodes.h"
#include "services/soap_contract.h"
#include "services/xml_element_text.h"

namespace kavron::services {

namespace {

using xml::ChildByLocalName;
using xml::FirstElement;
using xml::LocalName;

// White-space text is kept: a result of blanks is a text like any other.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

pugi::xml_node BodyElement(const pugi::xml_document& document) {
  return FirstElement(ChildByLocalName(ChildByLocalName(document, "Envelope"), "Body"));
}

// faultstring (SOAP 1.1) or Reason/Text (SOAP 1.2).
std::string FaultText(const pugi::xml_node& fault) {
  if (const pugi::xml_node faultstring = ChildByLocalName(fault, "faultstring")) {
    return faultstring.child_value();
  }
  return ChildByLocalName(ChildByLocalName(fault, "Reason"), "Text").child_value();
}

bool HoldsElements(const pugi::xml_node& node) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) return true;
  }
  return false;
}

// The text of every text and CDATA child, in order.
std::string CharacterData(const pugi::xml_node& node) {
  std::string text;
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) text += child.value();
  }
  return text;
}

std::string_view TagLocalName(std::string_view name) { return name.substr(name.find(':') + 1); }

// Where the first element inside the Body of the envelope that text starts with begins,
// read one piece of markup at a time; npos when text is no envelope or its Body holds no
// element. The Header, if any, is skipped whole.
std::size_t FirstBodyElement(std::string_view text) {
  using xml::MarkupKind;
  int depth = 0;  // of the element the scan is in: 1 in Envelope, 2 in Body or Header
  bool in_body = false;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at)) {
    const xml::Markup markup = xml::ReadMarkup(text, at);
    if (!markup.complete) return std::string_view::npos;
    if (markup.kind == MarkupKind::kStartTag || markup.kind == MarkupKind::kEmptyElementTag) {
      const std::string_view name = TagLocalName(markup.name);
      if (depth == 0 && name != "Envelope") return std::string_view::npos;
      if (in_body) return at;
      if (depth == 1 && name == "Body") {
        if (markup.kind == MarkupKind::kEmptyElementTag) return std::string_view::npos;
        in_body = true;
      }
      if (markup.kind == MarkupKind::kStartTag) ++depth;
    } else if (markup.kind == MarkupKind::kEndTag) {
      if (in_body || --depth <= 0) return std::string_view::npos;
    }
    at = markup.end;
  }
  return std::string_view::npos;
}

}  // namespace

std::string ReadSoapResult(std::string_view reply, std::string_view operation) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(reply.data(), reply.size(), kParseOptions, pugi::encoding_utf8);
  if (!parsed) throw Error(std::string("The reply is not a SOAP envelope: ") + parsed.description());

  const pugi::xml_node response = BodyElement(document);
  if (LocalName(response) == "Fault") throw Error(FaultText(response));

  const std::string result_name = ResultElementName(operation);
  const pugi::xml_node result = ChildByLocalName(response, result_name);
  if (!result) throw Error("The reply holds no " + result_name + " element");
  if (!HoldsElements(result)) return CharacterData(result);
  // The markup as it stands in the reply: the element's name starts just after its '<'.
  return WithEmptyElementsOpened(ElementContent(reply, static_cast<std::size_t>(result.offset_debug()) - 1));
}

void ThrowIfSoapFault(std::string_view reply) {
  const std::size_t first = FirstBodyElement(reply);
  if (first == std::string_view::npos || TagLocalName(xml::ReadMarkup(reply, first).name) != "Fault") return;
  pugi::xml_document document;
  if (!document.load_buffer(reply.data(), reply.size(), kParseOptions, pugi::encoding_utf8)) return;
  const pugi::xml_node fault = BodyElement(document);
  if (LocalName(fault) == "Fault") throw Error(FaultText(fault));
}

}  // namespace kavron::services
