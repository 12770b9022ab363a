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

// Just past the "]]>" that ends the conditional section whose "<![" ends at from,
// sections nested in it skipped; the text's size when it does not end.
std::size_t ConditionalSectionEnd(std::string_view text, std::size_t from) {
  std::size_t depth = 0;
  for (std::size_t i = from; i < text.size(); ++i) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("<![")) {
      ++depth;
      i += 2;
    } else if (rest.starts_with("]]>")) {
      if (depth == 0) return i + 3;
      --depth;
      i += 2;
    }
  }
  return text.size();
}

// A declaration ("<!DOCTYPE ...>" and the like) from just after its "<!". Its ">" is the
// first outside quotes, comments, processing instructions, conditional sections
// ("<![ ... ]]>", nested) and the declarations of its internal subset ("<!ENTITY ...>").
// Any other '<' in it is not XML: the declaration is then taken as one that does not end.
Markup Declaration(std::string_view text, std::size_t from) {
  const Markup unended{MarkupKind::kDeclaration, text.size(), false, {}};
  std::size_t depth = 0;  // of the declarations inside it
  // Each step moves i past one character, or past a whole piece (its end is the text's
  // size when it does not end, which ends the loop).
  for (std::size_t i = from; i < text.size();) {
    const std::string_view rest = text.substr(i);
    std::size_t next = i + 1;
    if (rest.starts_with(kCommentStart)) {
      next = EndingAt(text, i + kCommentStart.size(), "-->", MarkupKind::kComment).end;
    } else if (rest.starts_with("<?")) {
      next = EndingAt(text, i + 2, "?>", MarkupKind::kProcessingInstruction).end;
    } else if (rest.starts_with("<![")) {
      next = ConditionalSectionEnd(text, i + 3);
    } else if (rest.starts_with("<!-")) {
      return unended;
    } else if (rest.starts_with("<!")) {
      ++depth;
      next = i + 2;
    } else if (rest.front() == '"' || rest.front() == '\'') {
      const std::size_t close = text.find(rest.front(), i + 1);
      next = close == std::string_view::npos ? text.size() : close + 1;
    } else if (rest.front() == '<') {
      return unended;
    } else if (rest.front() == '>') {
      if (depth == 0) return {MarkupKind::kDeclaration, i + 1, true, {}};
      --depth;
    }
    i = next;
  }
  return unended;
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

std::string_view NameAt(std::string_view text, std::size_t from) {
  std::size_t end = from;
  while (end < text.size() && IsNameChar(text[end])) ++end;
  return text.substr(from, end - from);
}

}  // namespace kavron::xml
