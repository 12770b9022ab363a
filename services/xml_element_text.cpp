/*
 * Walks XML text from one '<' to the next with xml::ReadMarkup, building no tree. Each scan
 * resumes at the end of the markup just read.
 */
#include "services/xml_element_text.h"

#include "platform/xml_markup.h"

namespace kavron::services {

// The result is a view into xml, so it is valid only as long as that text is.
std::string_view ElementContent(std::string_view xml, std::size_t element_start) {
  using xml::MarkupKind;
  const xml::Markup start = xml::ReadMarkup(xml, element_start);
  if (start.kind != MarkupKind::kStartTag) return {};  // <name/>
  // Counts open elements whatever their names: in <a><b>x</b></a> depth goes 1, 2, 1, 0 and
  // <b>x</b> is returned.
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
  // With no matching end tag, everything after the start tag is returned.
  return xml.substr(start.end);
}

std::string WithEmptyElementsOpened(std::string_view markup) {
  std::string out;
  out.reserve(markup.size());
  std::size_t copied = 0;
  for (std::size_t at = markup.find('<'); at != std::string_view::npos; at = markup.find('<', at)) {
    const xml::Markup tag = xml::ReadMarkup(markup, at);
    if (tag.kind == xml::MarkupKind::kEmptyElementTag) {
      // For "<x a='1' />" the 11 characters become 9 here, and 8 once the trailing blank is
      // trimmed.
      std::string_view start = markup.substr(at, tag.end - at - 2);  // without its "/>"
      start = start.substr(0, start.find_last_not_of(" \t\r\n") + 1);
      out.append(markup.substr(copied, at - copied));
      out.append(start);
      out += "></";
      out.append(tag.name);
      out += '>';
      copied = tag.end;
    }
    at = tag.end;
  }
  out.append(markup.substr(copied));
  return out;
}

}  // namespace kavron::services
