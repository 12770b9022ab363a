#include "sandbox/gateway_replies.h"

#include "build_constants.h"
#include "sandbox/reply_document.h"

namespace kavron::sandbox {

namespace {

std::string ResultText(Outcome::Result result) {
  switch (result) {
    case Outcome::Result::kApproved:
      return "Approved";
    case Outcome::Result::kDeclined:
      return "Declined";
    case Outcome::Result::kError:
      return "Error";
  }
  return {};
}

// Where a receipt of the gateway would be shown; the client never follows it.
std::string ResponseUrl(std::string_view kind, std::string_view id) {
  std::string url = "http://";
  url += build::kNamespaceHost;
  url += kind;
  url += id;
  return url;
}

}  // namespace

std::string WriteTransactionReply(const TransactionReply& reply) {
  return WriteReply({
      {
          {"result", ResultText(reply.outcome.result)},
          {"responsecode", reply.outcome.code},
          {"description", reply.outcome.description},
          {"gateid", reply.gate_id},
          {"authcode", reply.auth_code},
          {"responseurl", ResponseUrl("/receipts/", reply.gate_id)},
      },
      {
          {"transtype", reply.transtype},
          {"amount", reply.amount},
          {"cardtype", reply.card_type},
          {"last4", reply.last4},
          {"client_transref", reply.reference},
          {"batchnumber", reply.batch_number},
      },
  });
}

std::string WriteCloseBatchReply(const CloseBatchReply& reply) {
  return WriteReply({
      {
          {"result", ResultText(reply.outcome.result)},
          {"responsecode", reply.outcome.code},
          {"description", reply.outcome.description},
          {"responseurl", ResponseUrl("/batches/", reply.batch_number)},
      },
      {
          {"batchnumber", reply.batch_number},
          {"transactioncount", reply.transaction_count},
          {"totalamount", reply.total_amount},
      },
  });
}

}  // namespace kavron::sandbox
