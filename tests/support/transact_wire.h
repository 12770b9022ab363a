#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "core/connection_settings.h"

// Requests in the client's two wire forms, built from the client's own operation
// records (serialiser, hook, templates, path conversions), for tests that talk to the
// sandbox without a window.
namespace kavron::testing {

enum class WireForm {
  kTyped,  // SOAP 1.1 as the typed path sends it, after the rewrite hook
  kRaw,    // the template as the raw path fills it (SOAP 1.2; 1.1 for five of the reports)
};

// Names the form in test output ("typed", "raw").
inline void PrintTo(WireForm form, std::ostream* out) { *out << (form == WireForm::kTyped ? "typed" : "raw"); }

// The User-Agent every request of the client carries: "kavron/" + this build's version +
// " libcurl/" + the version of the libcurl it runs with.
std::string ClientUserAgent();

// Connection settings with the Retail identifiers (client 1032, site 228226448, price
// 74) and test values for password, version, product and key.
ConnectionSettings TestConnectionSettings();

// "<request><name>value</name>...</request>", values as given (not escaped).
std::string RequestDocument(std::initializer_list<std::pair<std::string_view, std::string_view>> fields);

// A sale document of card, amount and expiry 12/2099, allow_duplicates no.
std::string SaleDocument(std::string_view card_number, std::string_view amount);

// A PostXML envelope carrying document (converted for the path as the client does).
std::string PostXmlEnvelope(WireForm form, std::string_view document,
                            const ConnectionSettings& settings = TestConnectionSettings());

// A CloseBatch envelope with the given batch number (the client always sends "").
std::string CloseBatchEnvelope(WireForm form, const ConnectionSettings& settings = TestConnectionSettings(),
                               std::string_view batch_number = "");

// The text of the first element named name in xml ("" when there is none): what lies
// between "<name>" and the next "</name>".
std::string ElementText(std::string_view xml, std::string_view name);

}  // namespace kavron::testing
