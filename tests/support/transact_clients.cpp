#include "tests/support/transact_clients.h"

#include "build_constants.h"
#include "platform/error.h"
#include "platform/text.h"
#include "services/soap_serializer.h"
#include "services/transact_envelopes.h"
#include "services/transact_hook.h"
#include "services/transact_port.h"

namespace kavron::testing {

namespace {

std::string FillCommon(std::string envelope) {
  using namespace services;
  envelope = text::ReplaceAll(envelope, kClientIdPlaceholder, "1032");
  envelope = text::ReplaceAll(envelope, kSitePlaceholder, "228226448");
  envelope = text::ReplaceAll(envelope, kPricePlaceholder, "74");
  envelope = text::ReplaceAll(envelope, kPasswordPlaceholder, "pw&amp;1");
  envelope = text::ReplaceAll(envelope, kVerPlaceholder, "1.0");
  envelope = text::ReplaceAll(envelope, kProductPlaceholder, "KAVRON_TEST");
  return text::ReplaceAll(envelope, kKeyPlaceholder, "key-9");
}

template <typename Call>
CallOutcome Outcome(Call call) {
  try {
    return {call(), ""};
  } catch (const Error& e) {
    return {"", e.what()};
  }
}

}  // namespace

services::PostXML TestPostXMLRecord(std::string_view document) {
  services::PostXML record;
  record.clientid = 1032;
  record.siteid = 228226448;
  record.priceid = 74;
  record.password = "pw&1";
  record.ver = "1.0";
  record.product = "KAVRON_TEST";
  record.key = "key-9";
  record.XMLData = document;
  return record;
}

std::string TestPostXMLEnvelope(std::string_view document) {
  return text::ReplaceAll(FillCommon(std::string(services::PostXMLEnvelope)), services::kRequestXmlPlaceholder,
                          services::EscapeXmlText(document));
}

const char* PathName(ClientPath path) { return path == ClientPath::kTyped ? "typed" : "raw"; }

TransactClients::TransactClients() {
  trans_htt_.SetOnBeforeExecute([this](std::string_view method_name, std::string& request) {
    services::TransHTTBeforeExecute(method_name, request, log_, true);
  });
}

void TransactClients::TrustCa(const std::filesystem::path& ca_file) {
  trans_htt_.Http().SetExtraCaBundle(ca_file.native());
  http_req_resp_.Http().SetExtraCaBundle(ca_file.native());
}

void TransactClients::SendBuiltInAddressTo(int https_port) {
  trans_htt_.Http().RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                                        "127.0.0.1:" + std::to_string(https_port));
}

void TransactClients::SetReceiveTimeout(std::chrono::seconds timeout) {
  trans_htt_.Http().SetReceiveTimeout(timeout);
  http_req_resp_.Http().SetReceiveTimeout(timeout);
}

CallOutcome TransactClients::PostXML(ClientPath path, const std::string& url, const std::string& document) {
  if (path == ClientPath::kTyped) {
    return Outcome([&] {
      return services::ObtainTransactPort(url, &trans_htt_).PostXML(TestPostXMLRecord(document)).PostXMLResult;
    });
  }
  return Outcome([&] {
    http_req_resp_.SetURL(url);
    http_req_resp_.SetUseUTF8(true);
    return http_req_resp_.Execute(TestPostXMLEnvelope(document));
  });
}

CallOutcome TransactClients::CloseBatch(ClientPath path, const std::string& url) {
  if (path == ClientPath::kTyped) {
    return Outcome([&] {
      services::CloseBatch record;
      record.UserName = "1032";
      record.Password = "pw&1";
      record.SiteID = 228226448;
      return services::ObtainTransactPort(url, &trans_htt_).CloseBatch(record).CloseBatchResult;
    });
  }
  return Outcome([&] {
    http_req_resp_.SetURL(url);
    http_req_resp_.SetUseUTF8(true);
    std::string envelope = FillCommon(std::string(services::CloseBatchEnvelope));
    return http_req_resp_.Execute(text::ReplaceAll(envelope, services::kBatchNumberPlaceholder, ""));
  });
}

}  // namespace kavron::testing
