#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "package/kavrontclib_tlb.h"
#include "tests/package/test_dispatch.h"
#include "tests/package/vpos_slots.h"

namespace kavron::package_test {

// A VPOS server object that does not come from the IVPOS declaration: its vtable is a
// table of function pointers built here from vpos_slots.h, behind an IVPOS*. Every
// slot from 7 on records its own index when called and answers in a way that names
// the slot:
//   a text read gives "slot <index>", an integer read gives 1000 + index,
//   a method with an output variant sets the output to "output of slot <index>" and
//     returns 2000 + index,
//   a sub-object method gives the object set for its slot in sub_objects.
// Slots 0 to 6 count references and late-bind through a DispatchRecorder.
struct FakeVpos {
  explicit FakeVpos(std::vector<std::string> dispatch_names = {});
  FakeVpos(const FakeVpos&) = delete;
  FakeVpos& operator=(const FakeVpos&) = delete;

  KAVRONTCLib_TLB::IVPOS* get() { return reinterpret_cast<KAVRONTCLib_TLB::IVPOS*>(this); }
  // Records index; the failure when it is the failing slot.
  com::HRESULT Enter(int index);

  // Itanium ABI: an object starts with the address of its first vtable entry; the
  // offset to the top and the type information lie in the two words before it.
  struct Vtable {
    std::ptrdiff_t offset_to_top;
    const std::type_info* type;
    std::array<void (*)(), kVposSlotCount> slots;
  };
  static const Vtable& TheVtable();

  const void* vptr;                      // first: where a caller looks for the vtable
  std::uint32_t refs = 1;                // the test's own
  int ends = 0;                          // times the count fell to 0 (a real object would be gone)
  std::vector<int> slots_called;         // indexes of the slots from 7 on, in call order
  std::vector<bool> output_was_missing;  // per output-variant method call: was it the placeholder?
  std::map<int, com::IDispatch*> sub_objects;
  bool supports_ivpos = true;  // does QueryInterface give IID_IVPOS?
  int failing_slot = 0;        // a slot that fails with failure and failure_message
  com::HRESULT failure = com::E_FAIL;
  std::string failure_message;
  DispatchRecorder dispatch;
};

// Slot functions: called as member functions, with the object first.
struct FakeVposSlots {
  static com::HRESULT QueryInterface(FakeVpos* self, const com::IID& iid, void** object) {
    *object = nullptr;
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch ||
        (iid == KAVRONTCLib_TLB::IID_IVPOS && self->supports_ivpos)) {
      ++self->refs;
      *object = self;
      return com::S_OK;
    }
    return com::E_NOINTERFACE;
  }
  static std::uint32_t AddRef(FakeVpos* self) { return ++self->refs; }
  static std::uint32_t Release(FakeVpos* self) {
    if (--self->refs == 0) ++self->ends;
    return self->refs;
  }
  static com::HRESULT GetTypeInfoCount(FakeVpos*, std::uint32_t* count) {
    *count = 0;
    return com::S_OK;
  }
  static com::HRESULT GetTypeInfo(FakeVpos*, std::uint32_t, com::ITypeInfo**) { return com::E_NOTIMPL; }
  static com::HRESULT GetIDsOfNames(FakeVpos* self, const char* const* names, std::uint32_t count, com::DISPID* ids) {
    return self->dispatch.GetIDsOfNames(names, count, ids);
  }
  static com::HRESULT Invoke(FakeVpos* self, com::DISPID member, std::uint16_t flags, com::DispParams* params,
                             com::Variant* result) {
    return self->dispatch.Invoke(member, flags, params, result);
  }

  template <int Index>
  static com::HRESULT GetText(FakeVpos* self, com::BSTR* value) {
    if (const com::HRESULT hr = self->Enter(Index); com::Failed(hr)) return hr;
    *value = com::SysAllocString("slot " + std::to_string(Index));
    return com::S_OK;
  }
  template <int Index>
  static com::HRESULT GetInt32(FakeVpos* self, std::int32_t* value) {
    if (const com::HRESULT hr = self->Enter(Index); com::Failed(hr)) return hr;
    *value = 1000 + Index;
    return com::S_OK;
  }
  template <int Index>
  static com::HRESULT Put(FakeVpos* self, com::BSTR) {
    return self->Enter(Index);
  }
  template <int Index>
  static com::HRESULT MethodWithOutput(FakeVpos* self, com::Variant* output, std::int16_t* result) {
    if (const com::HRESULT hr = self->Enter(Index); com::Failed(hr)) return hr;
    self->output_was_missing.push_back(output->IsMissing());
    *output = com::Variant("output of slot " + std::to_string(Index));
    *result = static_cast<std::int16_t>(2000 + Index);
    return com::S_OK;
  }
  template <int Index>
  static com::HRESULT Method(FakeVpos* self) {
    return self->Enter(Index);
  }
  template <int Index>
  static com::HRESULT SubObject(FakeVpos* self, com::IDispatch** object) {
    if (const com::HRESULT hr = self->Enter(Index); com::Failed(hr)) return hr;
    *object = self->sub_objects.at(Index);
    (*object)->AddRef();
    return com::S_OK;
  }

  template <class Function>
  static void (*Entry(Function function))() {
    return reinterpret_cast<void (*)()>(function);
  }

  template <int Index>
  static void (*OwnSlot())() {
    constexpr SlotKind kind = SlotAt(Index).kind;
    if constexpr (kind == SlotKind::kGetText) return Entry(&GetText<Index>);
    if constexpr (kind == SlotKind::kGetInt32) return Entry(&GetInt32<Index>);
    if constexpr (kind == SlotKind::kPut) return Entry(&Put<Index>);
    if constexpr (kind == SlotKind::kMethodWithOutput) return Entry(&MethodWithOutput<Index>);
    if constexpr (kind == SlotKind::kMethod) return Entry(&Method<Index>);
    if constexpr (kind == SlotKind::kSubObject) return Entry(&SubObject<Index>);
  }

  template <int... Own>
  static std::array<void (*)(), kVposSlotCount> All(std::integer_sequence<int, Own...>) {
    return {Entry(&QueryInterface), Entry(&AddRef),        Entry(&Release), Entry(&GetTypeInfoCount),
            Entry(&GetTypeInfo),    Entry(&GetIDsOfNames), Entry(&Invoke),  OwnSlot<kFirstVposSlot + Own>()...};
  }
};

inline const FakeVpos::Vtable& FakeVpos::TheVtable() {
  static const Vtable vtable{0, &typeid(KAVRONTCLib_TLB::IVPOS),
                             FakeVposSlots::All(std::make_integer_sequence<int, kVposSlotCount - kFirstVposSlot>{})};
  return vtable;
}

inline FakeVpos::FakeVpos(std::vector<std::string> dispatch_names)
    : vptr(TheVtable().slots.data()), dispatch(std::move(dispatch_names)) {
  static_assert(offsetof(Vtable, slots) == 2 * sizeof(void*));
}

inline com::HRESULT FakeVpos::Enter(int index) {
  slots_called.push_back(index);
  if (index != failing_slot) return com::S_OK;
  com::SetErrorInfo(failure, failure_message);
  return failure;
}

}  // namespace kavron::package_test
