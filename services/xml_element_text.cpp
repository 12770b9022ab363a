#include "services/xml_element_text.h"

#include "platform/xml_markup.h"

namespace kavron::services {

std::string_view ElementContent(std::string_view xml, std::size_t element_start) {
  using xml::MarkupKind;
  const xml::Markup start = xml::ReadMarkup(xml, element_start);
  if (start.kind != MarkupKind::kStartTag) return {};  // <name/>
  std::size_t depth = 1;
  for (std::size_t at = xml.find('<', start.end); at != std::string_view::npos; at = xml.find('<', at)) {
    const xml::Markup markup = xml::ReadMarkup(xml, at);
    if (markup.kind == MarkupKind::kStartTag) {
      ++depth;
    } else if (markup.kind == MarkupKind::kEndTag && --depth == 0) {
      return xml.substr(start.end, at - start.end);
    }
    at = markup.end;
  }
  return xml.substr(start.end);
}

}  // namespace kavron::services
