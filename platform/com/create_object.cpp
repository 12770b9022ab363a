/*
 * Wraps class creation so that a failure code becomes an exception. Each new object is asked for
 * as IUnknown, and its reference goes straight into the returned pointer.
 */
#include "platform/com/create_object.h"

#include "platform/com/class_registry.h"

namespace kavron::com {

ComPtr<IUnknown> CreateComObject(const CLSID& clsid) {
  ComPtr<IUnknown> object;
  OleCheck(CoCreateInstance(clsid, IID_IUnknown, reinterpret_cast<void**>(object.out())));
  return object;
}

ComPtr<IUnknown> CreateRemoteComObject(std::string_view machine, const CLSID& clsid) {
  ComPtr<IUnknown> object;
  OleCheck(CoCreateInstanceEx(clsid, machine, IID_IUnknown, reinterpret_cast<void**>(object.out())));
  return object;
}

}  // namespace kavron::com
