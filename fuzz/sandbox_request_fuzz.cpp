// The sandbox's services on any request bodies, one after the other on one gateway
// (a later request meets the state the earlier ones left): the transaction service and
// the reports service each answer every body with a SOAP envelope that reads as XML,
// with status 200 (a result) or 500 (a fault).
//
// Input: the request bodies, NUL between them; without a NUL the one body goes twice.
#include <pugixml.hpp>

#include <vector>

#include "fuzz/fuzz_support.h"
#include "sandbox/gateway.h"
#include "sandbox/reports_service.h"
#include "sandbox/transact_service.h"

namespace {

void RequireAnEnvelope(const kavron::sandbox::HttpAnswer& answer) {
  using kavron::fuzz::Require;
  Require(answer.status == 200 || answer.status == 500, "status 200 or 500", answer.body);
  pugi::xml_document document;
  Require(static_cast<bool>(document.load_buffer(answer.body.data(), answer.body.size())), "the answer reads as XML",
          answer.body);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = kavron::fuzz::AsText(data, size);
  std::vector<std::string_view> bodies = kavron::fuzz::SplitAtNul(input);
  if (bodies.size() == 1) bodies.push_back(bodies.front());

  kavron::sandbox::Gateway gateway;
  kavron::sandbox::TransactService transact(gateway);
  kavron::sandbox::ReportsService reports(gateway);
  for (const std::string_view body : bodies) {
    RequireAnEnvelope(transact.Answer(body));
    RequireAnEnvelope(reports.Answer(body));
  }
  return 0;
}
