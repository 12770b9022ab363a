#pragma once

#include <chrono>
#include <filesystem>
#include <string>

#include "core/business_profiles.h"
#include "core/window_layout.h"
#include "platform/data_protection.h"
#include "platform/http_client.h"
#include "platform/ini_file.h"

namespace kavron {

// The general section "KAVRON_Constants", one member per key, in the order the keys
// are read and written (RECEIVETIMEOUT is only read).
struct GeneralSettings {
  std::string ServerName;        // SERVER_NAME
  std::string Product;           // PRODUCT
  std::string Version;           // VERSION
  std::string ReportUrlSsl;      // REPORTURLSSL
  std::string ReportUrl;         // REPORTURL
  std::string TransUrlSsl;       // TRANSURLSSL
  bool AllowDuplicates = false;  // ALLOWDUPLICATES
  bool ShowRequestXml = false;   // SHOWREQUESTXML
  bool LogRequestXml = false;    // LOGREQUESTXML
  bool UseHttpRio = false;       // USEHTTPRIO
  bool UseKavronDll = false;     // USEKAVRONDLL
  std::string CaBundle;          // CABUNDLE: an extra CA bundle file trusted for HTTPS; "" for none
  // RECEIVETIMEOUT: how long a call may hear nothing once its request has begun to go out
  // (HttpClient::SetReceiveTimeout), whole seconds from 1 to the call limit; another value
  // or none gives the default.
  std::chrono::seconds ReceiveTimeout = HttpClient::kDefaultReceiveTimeout;

  bool operator==(const GeneralSettings&) const = default;
};

// What the settings file holds. The main window fills its controls from it after
// LoadSettings and fills one from its controls (the profiles from its
// BusinessProfiles table) for SaveSettings.
struct Settings {
  GeneralSettings general;
  BusinessProfiles profiles;
  WindowLayout layout;  // only the main window fills it: a save without it leaves the section

  bool operator==(const Settings&) const = default;
};

// The general section's defaults: SERVER_NAME the gateway's main host, PRODUCT this
// client's label, VERSION "V1.0", the reports URLs on the main host (HTTPS) and the
// second host (HTTP), the transaction URL on the main host (HTTPS), every box clear,
// no CA bundle, the HTTP client's receive timeout.
GeneralSettings DefaultGeneralSettings();

// What the window holds when the file holds nothing: the general defaults and the six
// default profiles.
Settings DefaultSettings();

// The settings file beside a program: its path with the extension replaced by ".INI".
std::filesystem::path SettingsFilePath(const std::filesystem::path& program_file);

// Reads the settings file (a missing file, section or key gives the defaults; a key
// present with an empty value gives ""). Profile i is read from the section named
// kBusinessTypes[i]. KeyID and PasswordID are unprotected; a value stored in the clear
// is taken as it is, one that cannot be unprotected is kept as SecretText::unreadable.
// Throws kavron::Error when the file exists but cannot be read, and with
// IniFile::Missing::kError when it does not exist (IniFile::Load).
Settings LoadSettings(const std::filesystem::path& file, DataProtection& protection,
                      IniFile::Missing missing = IniFile::Missing::kEmpty);

// Writes the settings into the file (read afresh, so that content the program does
// not know stays as it is), general section first, then each profile under the
// section named by its IndType, then the values the window layout holds; RECEIVETIMEOUT
// is not written, so the file keeps what it holds (nothing edits it but the file). Empty
// SERVER_NAME, PRODUCT, VERSION and URL values are written as their defaults. KeyID
// and PasswordID are written protected; an empty one as "", an unreadable one as it
// was stored. Throws kavron::Error "Unable to write to <full path>" when the file
// cannot be written (the file is then unchanged), or the error of IniFile::Load or
// DataProtection::Protect.
void SaveSettings(const std::filesystem::path& file, const Settings& settings, DataProtection& protection);

}  // namespace kavron
