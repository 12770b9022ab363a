#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "sandbox/transaction_request.h"

// How long the fields of a transaction request that the gateway keeps may be: a longer
// value is answered with an error, never stored.
namespace kavron::sandbox {

struct FieldLimit {
  std::string_view field;  // the request document's element
  std::size_t characters;  // at most, UTF-8 characters counted
};

inline constexpr std::array<FieldLimit, 9> kStoredFieldLimits = {{
    {"client_transref", 50},
    {"authcode", 10},
    {"first_name", 50},
    {"last_name", 50},
    {"city", 50},
    {"state", 50},
    {"zip", 20},
    {"email", 100},
    {"server", 50},
}};

// The first field of request, in the order of kStoredFieldLimits, that is longer than
// its limit; nullopt when every one fits.
std::optional<FieldLimit> FirstOverlongField(const TransactionRequest& request);

}  // namespace kavron::sandbox
