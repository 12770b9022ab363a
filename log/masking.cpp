#include "log/log.h"

#include <algorithm>
#include <cctype>

#include "platform/text.h"

namespace kavron {

namespace {

constexpr std::string_view kMask = "********";

bool IsSecretName(std::string_view qualified_name) {
  const std::size_t colon = qualified_name.rfind(':');
  const std::string_view local = colon == std::string_view::npos ? qualified_name : qualified_name.substr(colon + 1);
  return text::EqualsIgnoringCase(local, "password") || text::EqualsIgnoringCase(local, "key");
}

bool IsNameEnd(char c) { return c == '>' || c == '/' || std::isspace(static_cast<unsigned char>(c)); }

}  // namespace

std::string MaskSecrets(std::string_view xml) {
  std::string out;
  out.reserve(xml.size());
  std::size_t at = 0;
  while (at < xml.size()) {
    const std::size_t open = xml.find('<', at);
    if (open == std::string_view::npos) break;
    const std::size_t close = xml.find('>', open);
    if (close == std::string_view::npos) break;
    out.append(xml, at, close + 1 - at);
    at = close + 1;

    const std::string_view tag = xml.substr(open + 1, close - open - 1);
    if (tag.empty() || tag.front() == '/' || tag.front() == '?' || tag.front() == '!' || tag.back() == '/') continue;
    const auto name_end = std::find_if(tag.begin(), tag.end(), IsNameEnd);
    if (!IsSecretName(tag.substr(0, static_cast<std::size_t>(name_end - tag.begin())))) continue;

    // The element's character data runs up to the next markup.
    std::size_t data_end = xml.find('<', at);
    if (data_end == std::string_view::npos) data_end = xml.size();
    if (data_end > at) out.append(kMask);
    at = data_end;
  }
  out.append(xml, at);
  return out;
}

}  // namespace kavron
