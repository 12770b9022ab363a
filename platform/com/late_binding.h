#pragma once

#include <string_view>

#include "platform/com/dispatch.h"
#include "platform/com/variant.h"

namespace kavron::com {

// Late binding by name through IDispatch: GetIDsOfNames for name, then one Invoke.
// Failures raise kavron::Error with the server's or the system's message; a name the
// object does not know gives that message followed by the quoted name.

// Puts the property name with one text argument (a property-put dispatch).
void DispatchPut(IDispatch& object, std::string_view name, std::string_view text);

// Reads the property name.
Variant DispatchGet(IDispatch& object, std::string_view name);

// Calls the method name without arguments.
Variant DispatchCall(IDispatch& object, std::string_view name);

}  // namespace kavron::com
