/*
 * Fills the SOAP envelope templates of the raw path by replacing placeholders in a copy of the
 * template.
 */
#include "app/logic/raw_envelopes.h"

#include "platform/text.h"
#include "services/soap_serializer.h"
#include "services/transact_envelopes.h"

namespace kavron {

namespace {

// Escaping keeps markup characters in a value from being read as XML: "a&b" goes in as "a&amp;b".
void FillEscaped(std::string& envelope, std::string_view placeholder, std::string_view value) {
  envelope = text::ReplaceAll(envelope, placeholder, services::EscapeXmlText(value));
}

}  // namespace

std::string FillPostXmlEnvelope(const ConnectionSettings& s, std::string_view converted_document) {
  using namespace services;
  std::string envelope(PostXMLEnvelope);
  FillEscaped(envelope, kClientIdPlaceholder, s.client_id);
  FillEscaped(envelope, kSitePlaceholder, s.site_id);
  FillEscaped(envelope, kPricePlaceholder, s.price_id);
  FillEscaped(envelope, kPasswordPlaceholder, s.password);
  FillEscaped(envelope, kVerPlaceholder, s.version);
  FillEscaped(envelope, kProductPlaceholder, s.product);
  FillEscaped(envelope, kKeyPlaceholder, s.key);
  // Inserted without FillEscaped because the document is already converted; a second escaping
  // would turn "&lt;" into "&amp;lt;". Coming last, it is not searched for the other placeholders,
  // so text in it that looks like one stays untouched.
  return text::ReplaceAll(envelope, kRequestXmlPlaceholder, converted_document);
}

std::string FillCloseBatchEnvelope(std::string_view user, std::string_view password, std::string_view site,
                                   std::string_view batch_number) {
  using namespace services;
  std::string envelope(CloseBatchEnvelope);
  FillEscaped(envelope, kClientIdPlaceholder, user);
  FillEscaped(envelope, kPasswordPlaceholder, password);
  FillEscaped(envelope, kSitePlaceholder, site);
  FillEscaped(envelope, kBatchNumberPlaceholder, batch_number);
  return envelope;
}

}  // namespace kavron
