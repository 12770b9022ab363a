/*
 * Searches the embedded table front to back for an exact, case-sensitive name; the first match
 * wins.
 */
#include "package/package_resources.h"

#include "package/embedded_resources.h"

namespace kavron::KAVRONTCLib_TLB {

std::span<const std::uint8_t> PackageResource(std::string_view name) {
  for (const EmbeddedResource& resource : kEmbeddedResources) {
    if (resource.name == name) return resource.bytes;
  }
  return {};
}

}  // namespace kavron::KAVRONTCLib_TLB
