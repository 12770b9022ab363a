#include "log/log.h"

#include "platform/text.h"
#include "platform/xml_markup.h"

namespace kavron {

namespace {

using xml::MarkupKind;

constexpr std::string_view kMask = "********";

bool IsSecretName(std::string_view qualified_name) {
  const std::size_t colon = qualified_name.rfind(':');
  const std::string_view local = colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
  return text::EqualsIgnoringCase(local, "password") || text::EqualsIgnoringCase(local, "key");
}

// Where the content of the element whose start tag ends at from ends: at the '<' of
// the end tag that matches it among the tags of the same name (comments, CDATA and
// the like skipped); the end of the text when there is none.
std::size_t ContentEnd(std::string_view xml, std::size_t from, std::string_view name) {
  std::size_t depth = 1;
  for (std::size_t at = xml.find('<', from); at != std::string_view::npos; at = xml.find('<', at)) {
    const xml::Markup markup = xml::ReadMarkup(xml, at);
    if (markup.name == name) {
      if (markup.kind == MarkupKind::kStartTag) ++depth;
      if (markup.kind == MarkupKind::kEndTag && --depth == 0) return at;
    }
    at = markup.end;
  }
  return xml.size();
}

}  // namespace

// Everything between a secret element's start and end tags goes, whatever it holds
// (text, CDATA, comments, child elements), so no part of the value can pass; markup
// elsewhere is skipped as a whole, so a "<password>" inside a comment, CDATA or an
// attribute value is no element. A start tag that never ends hides the rest of the text.
std::string MaskSecrets(std::string_view xml) {
  std::string out;
  out.reserve(xml.size());
  std::size_t copied = 0;  // xml up to here is in out
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
    const xml::Markup tag = xml::ReadMarkup(xml, at);
    const std::size_t tag_start = at;
    at = tag.end;
    if (tag.kind != MarkupKind::kStartTag || !IsSecretName(tag.name)) continue;

    const std::size_t content_start = tag.complete ? tag.end : tag_start + 1 + tag.name.size();
    const std::size_t content_end = tag.complete ? ContentEnd(xml, tag.end, tag.name) : xml.size();
    out.append(xml, copied, content_start - copied);
    if (content_end > content_start) out.append(kMask);
    copied = at = content_end;
  }
  out.append(xml, copied);
  return out;
}

}  // namespace kavron
