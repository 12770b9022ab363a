#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Money amounts as whole cents.
namespace kavron::sandbox {

// "12", "12.3", "12.34", "12." or ".5", blanks around it ignored (a report's amount
// column pads on the left); at most nine digits before the point and two after it.
// nullopt for anything else, also for a sign.
std::optional<std::int64_t> ParseAmount(std::string_view text);

// "12.34"; "-3.00" for a negative amount.
std::string FormatAmount(std::int64_t cents);

// "12.3400", as the reports write amounts; "-3.0000" for a negative amount.
std::string FormatAmountFourDecimals(std::int64_t cents);

}  // namespace kavron::sandbox
