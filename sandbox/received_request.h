#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kavron::sandbox {

// One HTTP request as a server received it.
struct ReceivedRequest {
  std::string request_line;                                  // "POST /wswebservices/transact.asmx HTTP/1.1"
  std::vector<std::pair<std::string, std::string>> headers;  // name, value
  std::string body;
  bool tls = false;  // arrived over HTTPS

  // The value of the first header named name (ASCII case ignored); nullopt when there
  // is none. An empty header gives "".
  std::optional<std::string> Header(std::string_view name) const;
};

}  // namespace kavron::sandbox
