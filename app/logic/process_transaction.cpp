/*
 * Carries one transaction from its inputs to the parsed reply: count, document, settings, then the
 * typed or the raw exchange.
 */
#include "app/logic/process_transaction.h"

#include "app/logic/gateway_exchange.h"
#include "app/logic/raw_envelopes.h"
#include "app/logic/request_document.h"
#include "app/logic/typed_requests.h"
#include "services/transact_contract.h"
#include "services/transact_port.h"

namespace kavron {

void ProcessTransaction(TransactionHost& host, const TransactionInputs& inputs) {
  // Raised before the reply is parsed, because the parser takes a count of 1 as the first reply
  // and writes the grid's header from it. A transaction that fails later has still been counted.
  host.RaiseReplyCount();
  const std::string document = BuildRequestDocument(inputs);
  const ConnectionSettings settings = host.Connection();

  if (settings.use_httprio) {
    const services::PostXML request = TypedPostXML(settings, document);
    services::TransactSoap port = services::ObtainTransactPort("", &host.TransHTT());
    const services::PostXMLResponse response = port.PostXML(request);
    HandReplyOn(host, response.PostXMLResult, inputs.show_reply);
    return;
  }

  const std::string envelope = FillPostXmlEnvelope(settings, ConvertForRawPath(document));
  const std::string reply = PostRawEnvelope(host, settings, envelope, services::PostXMLAction);
  HandReplyOn(host, reply, true);
}

}  // namespace kavron
