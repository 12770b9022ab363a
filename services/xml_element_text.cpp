#include "services/xml_element_text.h"

namespace kavron::services {

namespace {

// The position just past the '>' of the tag starting at at ('<'), skipping quoted
// attribute values; xml.size() when the tag does not end.
std::size_t TagEnd(std::string_view xml, std::size_t at) {
  char quote = '\0';
  for (std::size_t i = at + 1; i < xml.size(); ++i) {
    const char c = xml[i];
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return xml.size();
}

// The position just past the first end_marker at or after from; xml.size() when absent.
std::size_t PastMarker(std::string_view xml, std::size_t from, std::string_view end_marker) {
  const std::size_t found = xml.find(end_marker, from);
  return found == std::string_view::npos ? xml.size() : found + end_marker.size();
}

}  // namespace

std::string_view ElementContent(std::string_view xml, std::size_t element_start) {
  const std::size_t content_start = TagEnd(xml, element_start);
  if (content_start >= 2 && xml[content_start - 2] == '/') return {};  // <name/>
  std::size_t depth = 1;
  std::size_t at = content_start;
  while (at < xml.size()) {
    const std::size_t open = xml.find('<', at);
    if (open == std::string_view::npos) break;
    const std::string_view rest = xml.substr(open);
    if (rest.starts_with("<!--")) {
      at = PastMarker(xml, open, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      at = PastMarker(xml, open, "]]>");
    } else if (rest.starts_with("<?")) {
      at = PastMarker(xml, open, "?>");
    } else if (rest.starts_with("</")) {
      if (--depth == 0) return xml.substr(content_start, open - content_start);
      at = PastMarker(xml, open, ">");
    } else {
      at = TagEnd(xml, open);
      if (xml[at - 1] == '>' && xml[at - 2] != '/') ++depth;
    }
  }
  return xml.substr(content_start);
}

}  // namespace kavron::services
