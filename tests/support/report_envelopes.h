#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/transact_wire.h"

// The reports service's requests in the client's two wire forms, built by hand: the
// typed path's SOAP 1.1 as its rewrite hook leaves it, and the raw path's templates
// (SOAP 1.1 for five reports, SOAP 1.2 for SearchTransactions).
namespace kavron::testing {

struct ReportField {
  std::string_view name;
  std::string value;
};

// <operation xmlns="reports namespace"> with the fields in the order given. The typed
// form escapes the values for XML, as its serialiser does; the raw form puts them in as
// they stand, as its template fill does.
std::string ReportEnvelope(WireForm form, std::string_view operation, const std::vector<ReportField>& fields);

// A search document as each path encodes it for SearchXML: the typed path turns "&lt;"
// and "&gt;" into "<" and ">" (its serialiser escapes the text), the raw path turns
// "<" and ">" into "&lt;" and "&gt;" and leaves "&amp;" as it is.
std::string EncodedSearchXml(WireForm form, std::string_view document);

}  // namespace kavron::testing
