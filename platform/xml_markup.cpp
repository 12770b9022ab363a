#include "platform/xml_markup.h"

namespace kavron::xml {

namespace {

constexpr std::string_view kCommentStart = "<!--";
constexpr std::string_view kCDataStart = "<![CDATA[";

// The characters of XML names, ASCII ones checked exactly; every byte of a multi-byte
// UTF-8 character counts as one.
bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

std::string_view NameAt(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && IsNameChar(text[end])) ++end;
  return text.substr(from, end - from);
}

// Markup of kind that ends just past the first end_marker found at or after from.
Markup EndingAt(std::string_view text, std::size_t from, std::string_view end_marker, MarkupKind kind) {
  const std::size_t found = text.find(end_marker, from);
  if (found == std::string_view::npos) return {kind, text.size(), false, {}};
  return {kind, found + end_marker.size(), true, {}};
}

// A tag from its name on: it ends at the first '>' outside quoted attribute values.
Markup Tag(std::string_view text, std::size_t name_start, MarkupKind kind) {
  const std::string_view name = NameAt(text, name_start);
  char quote = '\0';
  for (std::size_t i = name_start + name.size(); i < text.size(); ++i) {
    const char c = text[i];
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      if (kind == MarkupKind::kStartTag && text[i - 1] == '/') kind = MarkupKind::kEmptyElementTag;
      return {kind, i + 1, true, name};
    }
  }
  return {kind, text.size(), false, name};
}

// "<!DOCTYPE ...>" and the like from just after its "<!".
Markup Declaration(std::string_view text, std::size_t from) {
  char quote = '\0';
  std::size_t depth = 0;  // of the internal subset's brackets
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (text.substr(i).starts_with(kCommentStart)) {
      const Markup comment = EndingAt(text, i + kCommentStart.size(), "-->", MarkupKind::kComment);
      if (!comment.complete) break;
      i = comment.end - 1;
    } else if (c == '[') {
      ++depth;
    } else if (c == ']' && depth > 0) {
      --depth;
    } else if (c == '>' && depth == 0) {
      return {MarkupKind::kDeclaration, i + 1, true, {}};
    }
  }
  return {MarkupKind::kDeclaration, text.size(), false, {}};
}

}  // namespace

Markup ReadMarkup(std::string_view text, std::size_t at) {
  const std::string_view rest = text.substr(at);
  if (rest.starts_with(kCommentStart)) {
    return EndingAt(text, at + kCommentStart.size(), "-->", MarkupKind::kComment);
  }
  if (rest.starts_with(kCDataStart)) return EndingAt(text, at + kCDataStart.size(), "]]>", MarkupKind::kCData);
  if (rest.starts_with("<!")) return Declaration(text, at + 2);
  if (rest.starts_with("<?")) return EndingAt(text, at + 2, "?>", MarkupKind::kProcessingInstruction);
  if (rest.starts_with("</")) return Tag(text, at + 2, MarkupKind::kEndTag);
  return Tag(text, at + 1, MarkupKind::kStartTag);
}

}  // namespace kavron::xml
