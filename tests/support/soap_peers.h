#pragma once

#include <filesystem>
#include <string_view>

namespace kavron::testing {

// A script of tests/soap_peers/: SOAP software nobody here wrote (python3-zeep,
// python3-spyne), run by /usr/bin/python3, which sees Debian's Python modules.
std::filesystem::path SoapPeerScript(std::string_view name);

inline constexpr const char* kDebianPython = "/usr/bin/python3";

}  // namespace kavron::testing
