#include "tests/support/transact_clients.h"

#include "app/logic/typed_requests.h"
#include "build_constants.h"
#include "platform/error.h"
#include "services/transact_hook.h"
#include "services/transact_port.h"

namespace kavron::testing {

namespace {

template <typename Call>
CallOutcome Outcome(Call call) {
  try {
    return {call(), ""};
  } catch (const Error& e) {
    return {"", e.what()};
  }
}

}  // namespace

ConnectionSettings TestClientSettings() {
  ConnectionSettings settings = TestConnectionSettings();
  settings.password = "pw&1";
  settings.key = "key-9";
  return settings;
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

void TransactClients::SetIdleReuseLimit(std::chrono::seconds limit) {
  trans_htt_.Http().SetIdleReuseLimit(limit);
  http_req_resp_.Http().SetIdleReuseLimit(limit);
}

CallOutcome TransactClients::PostXML(ClientPath path, const std::string& url, const std::string& document) {
  if (path == ClientPath::kTyped) {
    return Outcome([&] {
      services::TransactSoap port = services::ObtainTransactPort(url, &trans_htt_);
      return port.PostXML(TypedPostXML(TestClientSettings(), document)).PostXMLResult;
    });
  }
  return Outcome([&] {
    http_req_resp_.SetURL(url);
    http_req_resp_.SetUseUTF8(true);
    return http_req_resp_.Execute(PostXmlEnvelope(WireForm::kRaw, document, TestClientSettings()));
  });
}

CallOutcome TransactClients::CloseBatch(ClientPath path, const std::string& url) {
  if (path == ClientPath::kTyped) {
    return Outcome([&] {
      services::TransactSoap port = services::ObtainTransactPort(url, &trans_htt_);
      return port.CloseBatch(TypedCloseBatch(TestClientSettings(), "")).CloseBatchResult;
    });
  }
  return Outcome([&] {
    http_req_resp_.SetURL(url);
    http_req_resp_.SetUseUTF8(true);
    return http_req_resp_.Execute(CloseBatchEnvelope(WireForm::kRaw, TestClientSettings()));
  });
}

}  // namespace kavron::testing
