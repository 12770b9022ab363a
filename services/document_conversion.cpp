/*
 * Converts an XML document held as text by plain replacement, without parsing it.
 */
#include "services/document_conversion.h"

#include "platform/text.h"
#include "services/xml_text.h"

namespace kavron::services {

std::string ConvertForTypedPath(std::string_view document) {
  return text::ReplaceAll(text::ReplaceAll(document, "&lt;", "<"), "&gt;", ">");
}

std::string ConvertForRawPath(std::string_view document) {
  // The ampersand pass spares the references just made: "a<b & c" becomes "a&lt;b &amp; c".
  return EscapeStrayAmpersands(text::ReplaceAll(text::ReplaceAll(document, "<", "&lt;"), ">", "&gt;"));
}

}  // namespace kavron::services
