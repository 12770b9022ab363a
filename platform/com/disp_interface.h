#pragma once

#include <string_view>
#include <utility>

#include "platform/com/com_ptr.h"
#include "platform/com/dispatch.h"
#include "platform/com/late_binding.h"
#include "platform/com/variant.h"
#include "platform/error.h"

namespace kavron::com {

// A dispatch interface: the interface Iid of an object, reached only by name through
// its IDispatch (the dispatch-only twin of a dual interface).
template <const IID& Iid>
class DispInterface {
 public:
  static constexpr const IID& iid = Iid;

  // Asks object for Iid; kavron::Error when object is empty or refuses it.
  static DispInterface Query(IUnknown* object) {
    if (!object) throw Error(SystemMessage(E_POINTER));
    return DispInterface(QueryAs<IDispatch>(object, Iid));
  }

  Variant Get(std::string_view name) const { return DispatchGet(*object_.get(), name); }
  void Put(std::string_view name, std::string_view text) const { DispatchPut(*object_.get(), name, text); }
  Variant Call(std::string_view name) const { return DispatchCall(*object_.get(), name); }

 private:
  explicit DispInterface(ComPtr<IDispatch> object) : object_(std::move(object)) {}

  ComPtr<IDispatch> object_;
};

}  // namespace kavron::com
