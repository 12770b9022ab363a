/*
 * Builds what one command needs to talk to the gateway: the settings are read, the chosen
 * profile's values copied into a ConnectionSettings, and the client given its transport. The two
 * checks send nothing themselves, so a command has to call them before its request, as close-batch
 * does. Errors from reading the settings or converting values leave as UsageError, which counts as
 * bad usage and not as a failed exchange.
 */
#include "cli/gateway_session.h"

#include <tuple>

#include "cli/usage_error.h"
#include "core/settings_location.h"
#include "core/typed_fields.h"
#include "platform/data_protection.h"
#include "platform/error.h"
#include "platform/user_folders.h"
#include "services/soap_operation.h"

namespace kavron::cli {

namespace {

// The file --settings names must be there; the client's own gives the defaults until the
// client has written it.
Settings ReadSettings(const GatewayOptions& options, const ProgramCopy& copy) {
  try {
    const bool named = !options.settings_file.empty();
    const std::filesystem::path file = named ? std::filesystem::path(options.settings_file) : DefaultSettingsFile(copy);
    DataProtection protection(UserDataFolder());
    return LoadSettings(file, protection, named ? IniFile::Missing::kError : IniFile::Missing::kEmpty);
  } catch (const Error& error) {
    throw UsageError(error.what());
  }
}

// The sandbox's CA in the user's data folder; "" when there is no such folder.
std::string SandboxCaFile() {
  try {
    // An Error here does not stop the session, which goes on with an empty loopback CA path.
    return (SandboxCertificateFolder() / kSandboxCaFileName).native();
  } catch (const Error&) {
    return {};
  }
}

}  // namespace

// settings_ and profile_index_ are set before the body runs, and Profile() needs both. The index
// falls back to 0 for a profile text that ProfileIndex does not know.
GatewaySession::GatewaySession(const GatewayOptions& options, bool log_everything, const ProgramCopy& copy)
    : settings_(ReadSettings(options, copy)), profile_index_(ProfileIndex(options.profile).value_or(0)) {
  const GeneralSettings& general = settings_.general;
  const BusinessProfile& profile = Profile();
  connection_.client_id = profile.ClientID;
  connection_.site_id = profile.SiteID;
  connection_.price_id = profile.PriceID;
  connection_.password = profile.Password.text;
  connection_.version = general.Version;
  connection_.product = general.Product;
  connection_.key = profile.KeyID.text;
  connection_.trans_url = general.TransUrlSsl;
  connection_.show_request_xml = log_everything;
  connection_.log_result_xml = log_everything;
  // --typed gives true and --raw false, whatever UseHttpRio says; without either flag its value is
  // used.
  connection_.use_httprio = options.typed || (general.UseHttpRio && !options.raw);

  gateway_.ApplyTransport({.ca_bundle = general.CaBundle,
                           .loopback_ca_bundle = SandboxCaFile(),
                           .receive_timeout = general.ReceiveTimeout});
  // An option left out is "", which does not parse, so no redirect is set.
  if (const std::optional<ConnectTo> connect_to = ParseConnectTo(options.connect_to)) {
    gateway_.RedirectConnections(connect_to->host_port, connect_to->to_host_port);
  }
}

const BusinessProfile& GatewaySession::Profile() const { return settings_.profiles.at(profile_index_); }

void GatewaySession::CheckTypedValues(const services::SoapOperation& operation,
                                      std::span<const std::string> values) const {
  if (!connection_.use_httprio) return;
  try {
    // The converted fields are dropped; the call is made for the Error it throws on a bad value.
    TypedFieldsNamingTheField(operation, values);
  } catch (const Error& error) {
    throw UsageError(error.what());
  }
}

void GatewaySession::RequireReadableSecrets(bool key_sent) const {
  const BusinessProfile& profile = Profile();
  std::string message;
  for (const auto& [setting, secret, sent] :
       {std::tuple{kPasswordSetting, &profile.Password, true}, std::tuple{kKeySetting, &profile.KeyID, key_sent}}) {
    // Messages are gathered, not thrown one at a time, so an unreadable password and key are
    // reported together. The key counts only when key_sent is set; close-batch passes false.
    if (sent && secret->IsUnreadable()) message += UnreadableSecretMessage(profile_index_, setting, *secret) + "\n";
  }
  if (message.empty()) return;
  throw UsageError(message +
                   "Nothing was sent. Type it again in the desktop client (Connection Configuration, then "
                   "\"Update\"), which stores it protected with this key file.");
}

}  // namespace kavron::cli
