#include "services/soap_reply.h"

#include <pugixml.hpp>

#include "platform/error.h"
#include "services/soap_contract.h"
#include "services/xml_element_text.h"
#include "services/xml_nodes.h"

namespace kavron::services {

namespace {

// faultstring (SOAP 1.1) or Reason/Text (SOAP 1.2).
std::string FaultText(const pugi::xml_node& fault) {
  if (const pugi::xml_node faultstring = ChildByLocalName(fault, "faultstring")) {
    return faultstring.child_value();
  }
  return ChildByLocalName(ChildByLocalName(fault, "Reason"), "Text").child_value();
}

}  // namespace

std::string ReadSoapResult(std::string_view reply, std::string_view operation) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(reply.data(), reply.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) throw Error(std::string("The reply is not a SOAP envelope: ") + parsed.description());

  const pugi::xml_node body = ChildByLocalName(ChildByLocalName(document, "Envelope"), "Body");
  const pugi::xml_node response = FirstElement(body);
  if (LocalName(response) == "Fault") throw Error(FaultText(response));

  const std::string result_name = ResultElementName(operation);
  const pugi::xml_node result = ChildByLocalName(response, result_name);
  if (!result) throw Error("The reply holds no " + result_name + " element");
  // The content as it stands in the reply: the element's name starts just after its '<'.
  return std::string(ElementContent(reply, static_cast<std::size_t>(result.offset_debug()) - 1));
}

}  // namespace kavron::services
