#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The resources of the package Package_Kavron, compiled into it.
namespace kavron::KAVRONTCLib_TLB {

// The palette page names of the package's string table.
inline constexpr std::string_view dtlServerPage = "Additional";
inline constexpr std::string_view dtlOcxPage = "Additional";

// The bytes of a resource by name: "TVPOS", the 24 by 24, 16-colour palette bitmap (a
// BMP file), and "MAINICON", the package's icon (an ICO file). Empty for other names.
std::span<const std::uint8_t> PackageResource(std::string_view name);

}  // namespace kavron::KAVRONTCLib_TLB
