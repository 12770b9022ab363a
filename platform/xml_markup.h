#pragma once

#include <cstddef>
#include <string_view>

// Reading XML text one piece of markup at a time, as an XML reader delimits it, without
// building a tree: what the SOAP reply reader and the log masking cut text by.
namespace kavron::xml {

enum class MarkupKind {
  kStartTag,               // <name attr="v">
  kEmptyElementTag,        // <name attr="v"/>
  kEndTag,                 // </name>
  kComment,                // <!-- ... -->
  kCData,                  // <![CDATA[ ... ]]>
  kProcessingInstruction,  // <? ... ?>, the XML declaration included
  kDeclaration,            // <!DOCTYPE ...> (internal subset included) and any other <!...>
};

struct Markup {
  MarkupKind kind = MarkupKind::kStartTag;
  std::size_t end = 0;    // just past its last character; the text's size when it does not end
  bool complete = false;  // false when the text ends before the markup does
  std::string_view name;  // a tag's element name (name characters only); empty for other markup
};

// The markup that starts at text[at], which must be '<'. A comment ends at the first
// "-->" after its "<!--", CDATA at the first "]]>" after its "<![CDATA[", a processing
// instruction at the first "?>" after its "<?"; a tag at the first ">" outside quoted
// attribute values; a declaration at the first ">" outside quotes, comments and its
// bracketed internal subset. Linear in the markup's length.
Markup ReadMarkup(std::string_view text, std::size_t at);

// The XML name that starts at text[from]: the name characters there (ASCII letters,
// digits, "_", ":", "-", ".", and every byte of a multi-byte UTF-8 character); empty
// when there are none.
std::string_view NameAt(std::string_view text, std::size_t from);

}  // namespace kavron::xml
