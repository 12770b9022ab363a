// Package_Kavron: the package's entry points, found by name by a host that loads it
// (their names and types are in platform/ole_server/package_entry.h).
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "package/kavrontclib_tlb.h"
#include "package/package_resources.h"
#include "platform/ole_server/package_entry.h"

extern "C" {

void KavronPackageRegister() { kavron::KAVRONTCLib_TLB::Register(); }

bool KavronPackageResource(const char* name, const std::uint8_t** data, std::size_t* size) {
  if (!name) return false;
  const auto bytes = kavron::KAVRONTCLib_TLB::PackageResource(name);
  if (bytes.empty()) return false;
  *data = bytes.data();
  *size = bytes.size();
  return true;
}

}  // extern "C"

static_assert(std::is_same_v<decltype(&KavronPackageRegister), kavron::ole_server::PackageRegisterProc>);
static_assert(std::is_same_v<decltype(&KavronPackageResource), kavron::ole_server::PackageResourceProc>);
