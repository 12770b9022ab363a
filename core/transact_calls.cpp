/*
 * Turns the connection settings into positional values and call options; the values are all
 * strings, so the compiler cannot catch two in the wrong order.
 */
#include "core/transact_calls.h"

namespace kavron {

std::array<std::string, services::kPostXMLFields.size()> PostXMLValues(const ConnectionSettings& s,
                                                                       std::string_view document) {
  return {s.client_id, s.site_id, s.price_id, s.password, s.version, s.product, s.key, std::string(document)};
}

std::array<std::string, services::kCloseBatchFields.size()> CloseBatchValues(const ConnectionSettings& s,
                                                                             std::string_view batch_number) {
  // The password stands before the site id here, while in PostXMLValues it follows the price id.
  return {s.client_id, s.password, s.site_id, std::string(batch_number)};
}

CallOptions TransactCallOptions(const ConnectionSettings& s) {
  // use_httprio sets both the path and the address, so the two cannot disagree.
  return {.typed_path = s.use_httprio,
          .show_request_xml = s.show_request_xml,
          .log_result_xml = s.log_result_xml,
          .address = s.use_httprio ? std::string() : s.trans_url};
}

}  // namespace kavron
