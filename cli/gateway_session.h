#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "cli/common_options.h"
#include "core/connection_settings.h"
#include "core/gateway_client.h"
#include "core/settings.h"
#include "core/settings_location.h"

namespace kavron::cli {

// One run's side of the gateway: the settings file read, the profile chosen, and a
// gateway object set up with the settings' CA bundle and the --connect-to redirect.
class GatewaySession {
 public:
  // Reads the settings file: the one --settings names, which must exist, else the
  // client's own (DefaultSettingsFile of copy), a missing one giving the defaults.
  // "Show Request XML" and "Log Result XML" are checked when log_everything is set
  // (--log) and clear otherwise, whatever the file says: without a log file there is
  // no log to fill. With the settings' CA Bundle empty, the sandbox's own CA in the
  // user's data folder is trusted for the loopback addresses. Throws UsageError when
  // the settings file cannot be read.
  GatewaySession(const GatewayOptions& options, bool log_everything, const ProgramCopy& copy);

  const Settings& settings() const { return settings_; }
  const BusinessProfile& Profile() const;
  // The Connection Configuration tab as it stands with the chosen profile shown: the
  // profile's identifiers and secrets, the general texts, the log boxes and the path
  // (--typed or --raw, else USEHTTPRIO).
  const ConnectionSettings& Connection() const { return connection_; }
  GatewayClient& gateway() { return gateway_; }

  // On the typed path, the conversion that operation's fields go through before
  // anything is sent: a value that fails it is the caller's to mend (UsageError with
  // the conversion's message), not a failure of the exchange.
  void CheckTypedValues(const services::SoapOperation& operation, std::span<const std::string> values) const;

  // The chosen profile's password, and its key when key_sent, readable: a value the
  // settings file holds protected that cannot be unprotected would go out empty.
  // Throws UsageError naming each such setting and the key file, before anything is sent.
  void RequireReadableSecrets(bool key_sent) const;

 private:
  Settings settings_;
  std::size_t profile_index_ = 0;
  ConnectionSettings connection_;
  GatewayClient gateway_;
};

}  // namespace kavron::cli
