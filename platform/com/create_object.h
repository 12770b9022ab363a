#pragma once

#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"

namespace kavron::com {

// A new object of class clsid on this machine; kavron::Error with the failure's
// message (for example "Class not registered: {...}").
ComPtr<IUnknown> CreateComObject(const CLSID& clsid);

// A new object of class clsid on machine; kavron::Error with the failure's message
// (for example "Server not available on ...").
ComPtr<IUnknown> CreateRemoteComObject(std::string_view machine, const CLSID& clsid);

}  // namespace kavron::com
