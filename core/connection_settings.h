#pragma once

#include <string>

namespace kavron {

// The Connection Configuration tab as requests read it: the edits' texts and the
// boxes' states at the moment they are read.
struct ConnectionSettings {
  std::string client_id;          // ClientID
  std::string site_id;            // SiteID
  std::string price_id;           // PriceID
  std::string password;           // PasswordID
  std::string version;            // VersionID
  std::string product;            // ProductID
  std::string key;                // KeyID
  std::string trans_url;          // TransUrl ("Trans URL SSL"), the raw path's address
  bool show_request_xml = false;  // "Show Request XML"
  bool log_result_xml = false;    // "Log Result XML"
  bool use_httprio = false;       // "Use HTTPRIO": the typed path
};

}  // namespace kavron
