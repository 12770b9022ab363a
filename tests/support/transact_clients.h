#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "core/gateway_client.h"
#include "log/log.h"
#include "tests/support/transact_wire.h"

// The transaction service's two client paths over one gateway object, for tests that
// run them against the sandbox or a peer without a window: every call echoes its
// requests to TheLog() as with "Show Request XML", and the components are kept for the
// clients' lifetime so connections stay alive between calls.
namespace kavron::testing {

enum class ClientPath { kTyped, kRaw };

const char* PathName(ClientPath path);

// What one call ended with: the text handed back, or the error's message.
struct CallOutcome {
  std::string text;
  std::string error;    // "" when the call succeeded
  std::string details;  // the error's details
};

// The settings every call sends: TestConnectionSettings() with the password "pw&1"
// (escaped on the wire) and the key "key-9"; the batch number is always "".
ConnectionSettings TestClientSettings();

// The document PostXML sends unless told otherwise; "NS1:SOAP-ENV x" is rewritten by
// the typed path's hook.
inline constexpr const char* kSaleDocument =
    "<request><transtype>Sale</transtype><amount>1.00</amount><cardnumber>4111111111111111</cardnumber>"
    "<expmonth>12</expmonth><expyear>2099</expyear><last_name>NS1:SOAP-ENV x</last_name></request>";

class TransactClients {
 public:
  // Every component trusts this CA besides the system's.
  void TrustCa(const std::filesystem::path& ca_file);
  // Connections for the typed path's built-in address go to this loopback HTTPS port;
  // URL, Host header and certificate check stay the built-in address's.
  void SendBuiltInAddressTo(int https_port);
  void SetReceiveTimeout(std::chrono::seconds timeout);
  void SetCallLimit(std::chrono::seconds limit);
  void SetIdleReuseLimit(std::chrono::seconds limit);

  // One call of the path with TestClientSettings(). The typed path posts to url ("" for
  // the built-in address), the raw path posts the filled SOAP 1.2 template to url.
  CallOutcome PostXML(ClientPath path, const std::string& url, const std::string& document = kSaleDocument);
  CallOutcome CloseBatch(ClientPath path, const std::string& url);

  Log& TheLog() { return log_; }

 private:
  CallOutcome Call(const services::SoapOperation& operation, std::span<const std::string> values, ClientPath path,
                   const std::string& url);

  Log log_;
  TransportSettings transport_;
  GatewayClient gateway_;
};

}  // namespace kavron::testing
