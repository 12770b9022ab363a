#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace kavron::KAVRONTCLib_TLB {

struct EmbeddedResource {
  std::string_view name;
  std::span<const std::uint8_t> bytes;
};

// Generated at build time from the files in package/resources/ (embed_resources.cmake).
extern const std::span<const EmbeddedResource> kEmbeddedResources;

}  // namespace kavron::KAVRONTCLib_TLB
