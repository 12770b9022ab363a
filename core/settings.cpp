/*
 * Loads the program's settings from an INI file over built-in defaults and writes them back. Key
 * tables pair each plain key of the general section with a member, so loading and saving run over
 * the same lists; the business profiles each have a section of their own. Passwords and keys are
 * stored protected: ReadSecret unprotects them at load and StoredSecret protects them again at
 * save, and a secret that could not be read is carried through unchanged between the two.
 */
#include "core/settings.h"

#include <array>
#include <string_view>

#include "build_constants.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace kavron {

namespace {

constexpr std::string_view kGeneralSection = "KAVRON_Constants";

// The pointer to member lets one loop serve all the keys of a table. A new text setting needs an
// entry here and, since saving replaces an empty text with its default, a value in
// DefaultGeneralSettings.
struct TextKey {
  std::string_view key;
  std::string GeneralSettings::*member;
};

struct BoolKey {
  std::string_view key;
  bool GeneralSettings::*member;
};

// The general section's keys in the order they are read and written; CABUNDLE, which
// may be empty, comes last.
constexpr std::array<TextKey, 6> kTextKeys = {{
    {"SERVER_NAME", &GeneralSettings::ServerName},
    {"PRODUCT", &GeneralSettings::Product},
    {"VERSION", &GeneralSettings::Version},
    {"REPORTURLSSL", &GeneralSettings::ReportUrlSsl},
    {"REPORTURL", &GeneralSettings::ReportUrl},
    {"TRANSURLSSL", &GeneralSettings::TransUrlSsl},
}};

constexpr std::array<BoolKey, 5> kBoolKeys = {{
    {"ALLOWDUPLICATES", &GeneralSettings::AllowDuplicates},
    {"SHOWREQUESTXML", &GeneralSettings::ShowRequestXml},
    {"LOGREQUESTXML", &GeneralSettings::LogRequestXml},
    {"USEHTTPRIO", &GeneralSettings::UseHttpRio},
    {"USEKAVRONDLL", &GeneralSettings::UseKavronDll},
}};

constexpr std::string_view kCaBundleKey = "CABUNDLE";
constexpr std::string_view kReceiveTimeoutKey = "RECEIVETIMEOUT";

// RECEIVETIMEOUT as a number of seconds (an integer as the file's numbers are read):
// from a second to the call limit, which ends the call before a longer silence could;
// the default for any other value, and when it is absent.
std::chrono::seconds ReadReceiveTimeout(const IniFile& ini) {
  std::int32_t seconds = 0;
  const std::string text = ini.ReadString(kGeneralSection, kReceiveTimeoutKey, "");
  // The tests run in this order so that the number is compared only once it has been parsed. Both
  // limits are themselves accepted: "1" is taken, "0" and "abc" give the default.
  if (!text::TryStrToInt(text, seconds) || seconds < 1 || seconds > HttpClient::kDefaultCallLimit.count()) {
    return HttpClient::kDefaultReceiveTimeout;
  }
  return std::chrono::seconds(seconds);
}

// The result holds either the clear text alone, or the stored text together with a message for the
// operator. Keeping the stored text is what lets a later save write it back, so that a run with
// the wrong key file does not wipe out the password.
SecretText ReadSecret(const IniFile& ini, std::string_view section, std::string_view key, DataProtection& protection) {
  std::string stored = ini.ReadString(section, key, "");
  std::string problem;
  std::optional<std::string> clear = protection.Unprotect(stored, &problem);
  if (clear) return {std::move(*clear), {}, {}};
  return {{},
          std::move(stored),
          "cannot be unprotected with the key file " + protection.KeyFile().native() + ": " + problem};
}

// What a password or key is written as: its text protected; an empty one as ""; one
// that could not be unprotected at load (and was not replaced) as it was stored.
std::string StoredSecret(const SecretText& secret, DataProtection& protection) {
  // The text is tested first, so a newly entered password wins over a stored one that could not be
  // read. With both empty, the result is "".
  if (!secret.text.empty()) return protection.Protect(secret.text);
  return secret.unreadable;
}

}  // namespace

// Sets the text members only; the others keep the values GeneralSettings starts with. Besides
// filling in absent keys at load, these texts replace emptied ones at save.
GeneralSettings DefaultGeneralSettings() {
  const std::string main_https = build::kMainHttpsOrigin;
  GeneralSettings defaults;
  defaults.ServerName = build::kMainHost;
  defaults.Product = build::kProductLabel;
  defaults.Version = "V1.0";
  defaults.ReportUrlSsl = main_https + "/wswebservices/reports.asmx";
  defaults.ReportUrl = std::string(build::kSecondHttpOrigin) + "/wswebservices/reports.asmx";
  defaults.TransUrlSsl = main_https + "/wswebservices/transact.asmx";
  return defaults;
}

Settings DefaultSettings() { return {DefaultGeneralSettings(), DefaultProfiles(), {}}; }

std::filesystem::path SettingsFilePath(const std::filesystem::path& program_file) {
  // replace_extension changes the path it is called on, hence the copy. "kavron.exe" gives
  // "kavron.INI", and a name without an extension gets one added.
  return std::filesystem::path(program_file).replace_extension(".INI");
}

Settings LoadSettings(const std::filesystem::path& file, DataProtection& protection, IniFile::Missing missing) {
  const IniFile ini = IniFile::Load(file, missing);
  // Each key absent from the file keeps its default.
  Settings settings = DefaultSettings();
  GeneralSettings& general = settings.general;
  for (const TextKey& k : kTextKeys) {
    // The member still holds its default here and is passed as the fallback, so an absent key
    // leaves it unchanged.
    general.*k.member = ini.ReadString(kGeneralSection, k.key, general.*k.member);
  }
  for (const BoolKey& k : kBoolKeys) {
    general.*k.member = ini.ReadBool(kGeneralSection, k.key, general.*k.member);
  }
  general.CaBundle = ini.ReadString(kGeneralSection, kCaBundleKey, general.CaBundle);
  general.ReceiveTimeout = ReadReceiveTimeout(ini);

  for (std::size_t i = 0; i < kProfileCount; ++i) {
    // Section and profile are matched by position alone, so the default profiles must stand in the
    // same order as kBusinessTypes.
    const std::string_view section = kBusinessTypes[i];
    BusinessProfile& profile = settings.profiles[i];
    profile.IndType = ini.ReadString(section, "IndType", profile.IndType);
    profile.SiteID = ini.ReadString(section, "SiteID", profile.SiteID);
    profile.PriceID = ini.ReadString(section, "PriceID", profile.PriceID);
    profile.KeyID = ReadSecret(ini, section, kKeySetting, protection);
    profile.ClientID = ini.ReadString(section, "ClientID", profile.ClientID);
    profile.Password = ReadSecret(ini, section, kPasswordSetting, protection);
  }
  settings.layout = ReadWindowLayout(ini);
  return settings;
}

void SaveSettings(const std::filesystem::path& file, const Settings& settings, DataProtection& protection) {
  // The existing file is loaded first and the settings are written over its content, rather than
  // starting from an empty document.
  IniFile ini = IniFile::Load(file);
  const GeneralSettings defaults = DefaultGeneralSettings();
  const GeneralSettings& general = settings.general;
  for (const TextKey& k : kTextKeys) {
    const std::string& value = general.*k.member;
    // An emptied text is written as its default, so clearing a service address in the settings
    // brings back the built-in one at the next load.
    ini.WriteString(kGeneralSection, k.key, value.empty() ? defaults.*k.member : value);
  }
  for (const BoolKey& k : kBoolKeys) {
    ini.WriteBool(kGeneralSection, k.key, general.*k.member);
  }
  // Written as it stands, without the fallback used above: an empty value is a valid choice here
  // and must survive a save.
  ini.WriteString(kGeneralSection, kCaBundleKey, general.CaBundle);

  for (const BusinessProfile& profile : settings.profiles) {
    const std::string_view section = profile.IndType;
    ini.WriteString(section, "IndType", profile.IndType);
    ini.WriteString(section, "SiteID", profile.SiteID);
    ini.WriteString(section, "PriceID", profile.PriceID);
    ini.WriteString(section, kKeySetting, StoredSecret(profile.KeyID, protection));
    ini.WriteString(section, "ClientID", profile.ClientID);
    ini.WriteString(section, kPasswordSetting, StoredSecret(profile.Password, protection));
  }
  WriteWindowLayout(ini, settings.layout);
  // Comes after every value has been set; if protecting a secret throws above, this call is not
  // reached.
  ini.Save();
}

}  // namespace kavron
