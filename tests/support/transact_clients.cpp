/*
 * Drives both client paths through one gateway object and turns the result into a CallOutcome that
 * a test can compare. PostXML() and CloseBatch() fill in the operation and its values and leave
 * the rest to Call(). The transport setters each change one field of transport_ and hand the whole
 * of it to the gateway again.
 */
#include "tests/support/transact_clients.h"

#include "build_constants.h"
#include "core/transact_calls.h"
#include "platform/error.h"

namespace kavron::testing {

ConnectionSettings TestClientSettings() {
  ConnectionSettings settings = TestConnectionSettings();
  settings.password = "pw&1";
  settings.key = "key-9";
  return settings;
}

const char* PathName(ClientPath path) { return path == ClientPath::kTyped ? "typed" : "raw"; }

void TransactClients::TrustCa(const std::filesystem::path& ca_file) {
  // transport_ keeps what earlier setters stored, so they can be called in any order: a later
  // SetCallLimit() passes this CA on again.
  transport_.ca_bundle = ca_file.native();
  gateway_.ApplyTransport(transport_);
}

void TransactClients::SendBuiltInAddressTo(int https_port) {
  // Both sides are "host:port" text; the left one must match the built-in address, port included,
  // for the redirection to apply.
  gateway_.RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                               "127.0.0.1:" + std::to_string(https_port));
}

void TransactClients::SetReceiveTimeout(std::chrono::seconds timeout) {
  transport_.receive_timeout = timeout;
  gateway_.ApplyTransport(transport_);
}

void TransactClients::SetCallLimit(std::chrono::seconds limit) {
  transport_.call_limit = limit;
  gateway_.ApplyTransport(transport_);
}

void TransactClients::SetIdleReuseLimit(std::chrono::seconds limit) {
  transport_.idle_reuse_limit = limit;
  gateway_.ApplyTransport(transport_);
}

CallOutcome TransactClients::PostXML(ClientPath path, const std::string& url, const std::string& document) {
  return Call(services::kPostXML, PostXMLValues(TestClientSettings(), document), path, url);
}

CallOutcome TransactClients::CloseBatch(ClientPath path, const std::string& url) {
  // The empty string is the batch number.
  return Call(services::kCloseBatch, CloseBatchValues(TestClientSettings(), ""), path, url);
}

CallOutcome TransactClients::Call(const services::SoapOperation& operation, std::span<const std::string> values,
                                  ClientPath path, const std::string& url) {
  // An empty url goes on as an empty address, which for the typed path means the built-in one.
  const CallOptions options = {.typed_path = path == ClientPath::kTyped, .show_request_xml = true, .address = url};
  try {
    return {gateway_.Call(operation, values, options, log_), "", ""};
  } catch (const Error& e) {
    // Only Error becomes an outcome, with text left empty; another kind of exception goes through
    // to the test.
    return {"", e.what(), e.Details()};
  }
}

}  // namespace kavron::testing
