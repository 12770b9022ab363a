#pragma once

#include <cstdint>

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"

namespace kavron::com {

// Announces object as the running instance of class clsid for as long as the
// registration lives; the table holds a reference to it meanwhile. The newest
// registration of a class is the one handed out.
class ActiveObjectRegistration {
 public:
  ActiveObjectRegistration(const CLSID& clsid, IUnknown* object);
  ActiveObjectRegistration(const ActiveObjectRegistration&) = delete;
  ActiveObjectRegistration& operator=(const ActiveObjectRegistration&) = delete;
  ~ActiveObjectRegistration();

 private:
  std::uint64_t cookie_;
};

// The running instance of class clsid (a new reference in *object), or
// MK_E_UNAVAILABLE, described as "No running instance of class {...}".
HRESULT GetActiveObject(const CLSID& clsid, IUnknown** object);

}  // namespace kavron::com
