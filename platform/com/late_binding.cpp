/*
 * Reaches a member in two steps: its name is turned into an identifier, then one Invoke carries
 * that identifier with the flag for a put, a get or a call. Nothing is cached, so each use looks
 * the name up again.
 */
#include "platform/com/late_binding.h"

#include <string>

#include "platform/error.h"

namespace kavron::com {
namespace {

DISPID IdOfName(IDispatch& object, std::string_view name) {
  // A string_view need not end in NUL, which the C strings of GetIDsOfNames must.
  const std::string terminated(name);
  const char* names[] = {terminated.c_str()};
  DISPID id = 0;
  const HRESULT hr = object.GetIDsOfNames(names, 1, &id);
  if (Failed(hr)) throw Error(ComErrorMessage(hr) + " \"" + terminated + "\"");
  return id;
}

Variant Invoke(IDispatch& object, std::string_view name, std::uint16_t flags, DispParams& params) {
  const DISPID id = IdOfName(object, name);
  Variant result;
  OleCheck(object.Invoke(id, flags, &params, &result));
  return result;
}

}  // namespace

void DispatchPut(IDispatch& object, std::string_view name, std::string_view text) {
  Variant argument(text);
  DISPID named = DISPID_PROPERTYPUT;
  // One argument, which is also the one named argument: DISPID_PROPERTYPUT marks it as the new
  // value.
  DispParams params{&argument, &named, 1, 1};
  Invoke(object, name, DISPATCH_PROPERTYPUT, params);
}

Variant DispatchGet(IDispatch& object, std::string_view name) {
  DispParams params;
  return Invoke(object, name, DISPATCH_PROPERTYGET, params);
}

Variant DispatchCall(IDispatch& object, std::string_view name) {
  DispParams params;
  return Invoke(object, name, DISPATCH_METHOD, params);
}

}  // namespace kavron::com
