#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kavron::services {

// The concatenation of constant texts as a constant text, made at compile time, so that
// texts built from build constants (namespace URIs, envelope templates) are constants
// like any literal: Join<kA, kB> is a std::string_view over static storage.
template <const std::string_view&... Parts>
struct StaticJoin {
  static constexpr auto kStorage = [] {
    std::array<char, (Parts.size() + ... + 0) + 1> joined{};
    std::size_t at = 0;
    for (const std::string_view part : {Parts...}) {
      for (const char c : part) joined[at++] = c;
    }
    return joined;
  }();
  static constexpr std::string_view kValue{kStorage.data(), kStorage.size() - 1};
};

template <const std::string_view&... Parts>
inline constexpr std::string_view Join = StaticJoin<Parts...>::kValue;

}  // namespace kavron::services
