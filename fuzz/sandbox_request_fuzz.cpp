// The sandbox's transact service on any request body, twice on one gateway (the
// second request meets the state the first left): it always answers a SOAP envelope
// that reads as XML, with status 200 (a result) or 500 (a fault).
#include <pugixml.hpp>

#include "fuzz/fuzz_support.h"
#include "sandbox/gateway.h"
#include "sandbox/transact_service.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kavron::fuzz::Require;
  const std::string_view body = kavron::fuzz::AsText(data, size);
  kavron::sandbox::Gateway gateway;
  kavron::sandbox::TransactService service(gateway);
  for (int request = 0; request < 2; ++request) {
    const kavron::sandbox::HttpAnswer answer = service.Answer(body);
    Require(answer.status == 200 || answer.status == 500, "status 200 or 500", answer.body);
    pugi::xml_document document;
    Require(static_cast<bool>(document.load_buffer(answer.body.data(), answer.body.size())), "the answer reads as XML",
            answer.body);
  }
  return 0;
}
