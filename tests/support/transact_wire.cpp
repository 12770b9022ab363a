/*
 * Builds the requests and documents that tests expect of the transaction client, and picks single
 * elements out of XML text. PostXmlEnvelope() and CloseBatchEnvelope() turn settings into an
 * operation's values, and Envelope() puts these into the wire form asked for. It calls the
 * services' own serialiser, rewrite hook and templates, so a change in those changes the expected
 * text as well.
 */
#include "tests/support/transact_wire.h"

#include <curl/curl.h>

#include "build_constants.h"
#include "core/transact_calls.h"
#include "log/log.h"
#include "services/soap_rewrite.h"
#include "services/soap_serializer.h"

namespace kavron::testing {

std::string ClientUserAgent() {
  // The libcurl version is asked for at run time, so the text follows the library in use and not
  // the headers.
  return std::string("kavron/") + build::kVersion + " libcurl/" + curl_version_info(CURLVERSION_NOW)->version;
}

namespace {

std::string Envelope(WireForm form, const services::SoapOperation& operation, std::span<const std::string> values) {
  // The raw form is the filled template as it stands; the rewrite below belongs to the typed form
  // alone.
  if (form == WireForm::kRaw) return services::FilledEnvelope(operation, values);
  std::string request = services::SerializeSoapRequest(operation, services::TypedFields(operation, values));
  // The rewrite wants a log; this one ends with the call, so its content is dropped.
  Log log;
  services::RewriteSoapRequest(operation.name, request, log, false);
  return request;
}

}  // namespace

std::string RequestDocument(std::initializer_list<std::pair<std::string_view, std::string_view>> fields) {
  std::string document = "<request>";
  for (const auto& [name, value] : fields) {
    // Names and values go in unescaped, so a value with "&" or "<" must come escaped already.
    // Fields keep the order given, and a name given twice appears twice.
    document += '<' + std::string(name) + '>' + std::string(value) + "</" + std::string(name) + '>';
  }
  return document + "</request>";
}

std::string SaleDocument(std::string_view card_number, std::string_view amount) {
  return RequestDocument({{"transtype", "Sale"},
                          {"amount", amount},
                          {"cardnumber", card_number},
                          {"expmonth", "12"},
                          {"expyear", "2099"},
                          {"cardpresent", "no"},
                          {"corporatecard", "no"},
                          {"allow_duplicates", "no"}});
}

// No value here holds a character that XML needs escaped; TestClientSettings() replaces the
// password to cover that case.
ConnectionSettings TestConnectionSettings() {
  ConnectionSettings settings;
  settings.client_id = "1032";
  settings.site_id = "228226448";
  settings.price_id = "74";
  settings.password = "test-password";
  settings.version = "1.0";
  settings.product = "KAVRON_TEST";
  settings.key = "test-key";
  return settings;
}

std::string PostXmlEnvelope(WireForm form, std::string_view document, const ConnectionSettings& settings) {
  return Envelope(form, services::kPostXML, PostXMLValues(settings, document));
}

std::string CloseBatchEnvelope(WireForm form, const ConnectionSettings& settings, std::string_view batch_number) {
  return Envelope(form, services::kCloseBatch, CloseBatchValues(settings, batch_number));
}

// Finds the first start tag written exactly with this name, without attributes or a prefix, and
// returns the text up to the next matching end tag, entities left undecoded. A missing element, an
// unclosed one and an empty one all give "".
std::string ElementText(std::string_view xml, std::string_view name) {
  const std::string start = "<" + std::string(name) + ">";
  const std::string end = "</" + std::string(name) + ">";
  const std::size_t from = xml.find(start);
  if (from == std::string_view::npos) return {};
  // Searching from behind the start tag passes over an end tag that stands earlier in the text.
  const std::size_t to = xml.find(end, from + start.size());
  if (to == std::string_view::npos) return {};
  // For the name "id" the start tag is 4 long; found at 10, with the end tag at 16, it leaves 16 -
  // 10 - 4 = 2 characters from position 14.
  return std::string(xml.substr(from + start.size(), to - from - start.size()));
}

}  // namespace kavron::testing
