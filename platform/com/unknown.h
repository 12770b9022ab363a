#pragma once

#include <cstdint>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace kavron::com {

inline constexpr IID IID_IUnknown = "{00000000-0000-0000-C000-000000000046}"_guid;

// The root of every COM interface. Its three members are vtable slots 0 to 2, in this
// order; interfaces derived from it add their members after them, in declaration
// order. There is no virtual destructor (it would take slots): an object ends itself
// when Release drops its last reference.
class IUnknown {
 public:
  // Gives another interface of the object, with a new reference, or E_NOINTERFACE.
  virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;  // slot 0
  virtual std::uint32_t AddRef() = 0;                                 // slot 1
  virtual std::uint32_t Release() = 0;                                // slot 2

 protected:
  IUnknown() = default;
  IUnknown(const IUnknown&) = default;
  IUnknown& operator=(const IUnknown&) = default;
  ~IUnknown() = default;
};

}  // namespace kavron::com
