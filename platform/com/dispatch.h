#pragma once

#include <cstdint>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace kavron::com {

inline constexpr IID IID_IDispatch = "{00020400-0000-0000-C000-000000000046}"_guid;

// A member identifier handed out by GetIDsOfNames.
using DISPID = std::int32_t;
// The named argument that carries the value of a property put.
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

// Invoke flags.
inline constexpr std::uint16_t DISPATCH_METHOD = 1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;

// The arguments of one Invoke, last argument first; named ones come first in args and
// are identified by namedArgs.
struct DispParams {
  Variant* args = nullptr;
  DISPID* namedArgs = nullptr;
  std::uint32_t argCount = 0;
  std::uint32_t namedArgCount = 0;
};

// Type information is never handed out by the objects of this stand-in; servers answer
// GetTypeInfo with E_NOTIMPL.
class ITypeInfo;

// Late binding: members reached by name through slots 3 to 6, after IUnknown's.
class IDispatch : public IUnknown {
 public:
  virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;              // slot 3
  virtual HRESULT GetTypeInfo(std::uint32_t index, ITypeInfo** info) = 0;  // slot 4
  // The member identifiers of count names (UTF-8); DISP_E_UNKNOWNNAME for a name the
  // object does not know.
  virtual HRESULT GetIDsOfNames(const char* const* names, std::uint32_t count, DISPID* ids) = 0;  // slot 5
  // Calls, reads or writes member (flags say which) with params; result may be null.
  virtual HRESULT Invoke(DISPID member, std::uint16_t flags, DispParams* params, Variant* result) = 0;  // slot 6

 protected:
  IDispatch() = default;
  IDispatch(const IDispatch&) = default;
  IDispatch& operator=(const IDispatch&) = default;
  ~IDispatch() = default;
};

}  // namespace kavron::com
