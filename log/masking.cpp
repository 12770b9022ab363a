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

// Just past the name of the first secret start tag at or after from; the text's size
// when there is none. Reads names only, so it stays linear in text that is not XML.
std::size_t FirstSecretNameEnd(std::string_view xml, std::size_t from) {
  for (std::size_t at = xml.find('<', from); at != std::string_view::npos; at = xml.find('<', at + 1)) {
    const std::string_view name = xml::NameAt(xml, at + 1);
    if (IsSecretName(name)) return at + 1 + name.size();
  }
  return xml.size();
}

}  // namespace

// Everything between a secret element's start and end tags goes, whatever it holds
// (text, CDATA, comments, child elements), so no part of the value can pass; markup
// elsewhere is skipped as a whole, so a "<password>" inside a comment, CDATA or an
// attribute value is no element. Markup that does not end (text that is not well
// formed) runs to the end of the text: from the first secret start tag in it on, all of
// the rest is hidden.
std::string MaskSecrets(std::string_view xml) {
  std::string out;
  out.reserve(xml.size());
  std::size_t copied = 0;  // xml up to here is in out
  for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at)) {
    const xml::Markup markup = xml::ReadMarkup(xml, at);
    std::size_t content_start = 0;
    std::size_t content_end = 0;
    if (!markup.complete) {
      content_start = FirstSecretNameEnd(xml, at);
      content_end = xml.size();
    } else if (markup.kind == MarkupKind::kStartTag && IsSecretName(markup.name)) {
      content_start = markup.end;
      content_end = ContentEnd(xml, markup.end, markup.name);
    } else {
      at = markup.end;
      continue;
    }
    out.append(xml, copied, content_start - copied);
    if (content_end > content_start) out.append(kMask);
    copied = at = content_end;
  }
  out.append(xml, copied);
  return out;
}

}  // namespace kavron
