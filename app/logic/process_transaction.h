#pragma once

#include "app/logic/gateway_host.h"
#include "app/logic/transaction_inputs.h"

namespace kavron {

// What a transaction needs of the main window besides the gateway: its reply counter.
class TransactionHost : public GatewayHost {
 public:
  virtual void RaiseReplyCount() = 0;
};

// One transaction: raises ReplyCount, builds the request document, and posts it on the
// path "Use HTTPRIO" selects. Typed path: ClientID, SiteID and PriceID converted to
// integers in that order (kavron::Error "'<text>' is not a valid integer value", nothing
// sent), PostXML to the built-in address through TransHTT, the result parsed when
// show_reply is set. Raw path: the filled PostXML envelope posted to TransUrl, the reply
// envelope always parsed. The reply is then logged while "Log Result XML" is checked.
// Transport failures and SOAP faults throw kavron::Error; nothing is parsed or logged
// after them. Enabling "&Submit" afterwards is the window's.
void ProcessTransaction(TransactionHost& host, const TransactionInputs& inputs);

}  // namespace kavron
