/*
 * Sends a batch close to the gateway over the typed or the raw path and hands the reply on. The
 * settings are read once, so the path and the credentials belong to the same moment.
 */
#include "app/logic/batch_close.h"

#include "app/logic/gateway_exchange.h"
#include "app/logic/raw_envelopes.h"
#include "app/logic/typed_requests.h"
#include "services/transact_contract.h"
#include "services/transact_port.h"

namespace kavron {

void RequestBatchClose(GatewayHost& host) {
  const ConnectionSettings settings = host.Connection();
  const std::string batch_number;

  if (settings.use_httprio) {
    const services::CloseBatch request = TypedCloseBatch(settings, batch_number);
    services::TransactSoap port = services::ObtainTransactPort("", &host.TransHTT());
    const services::CloseBatchResponse response = port.CloseBatch(request);
    // Parsed on both paths, unlike a transaction, whose typed path follows show_reply.
    HandReplyOn(host, response.CloseBatchResult, true);
    return;
  }

  const std::string envelope =
      FillCloseBatchEnvelope(settings.client_id, settings.password, settings.site_id, batch_number);
  const std::string reply = PostRawEnvelope(host, settings, envelope, services::CloseBatchAction);
  HandReplyOn(host, reply, true);
}

}  // namespace kavron
