#pragma once

#include <cstddef>
#include <cstdint>

// What a host finds by name in a component package it loads (dlopen, dlsym):
// the registration procedure, which puts the package's components on the palette
// (palette.h), and the package's resources by name.
namespace kavron::ole_server {

inline constexpr const char* kPackageRegisterSymbol = "KavronPackageRegister";
inline constexpr const char* kPackageResourceSymbol = "KavronPackageResource";

extern "C" {
using PackageRegisterProc = void (*)();
// Gives the bytes of the resource name and true, or false when there is none.
using PackageResourceProc = bool (*)(const char* name, const std::uint8_t** data, std::size_t* size);
}

}  // namespace kavron::ole_server
