#pragma once

// KAVRONTCLib_TLB: the maker's COM type library KAVRONTCLib as the component package
// sees it: its identifiers, its seven dual interfaces with their dispatch twins, the
// class creator CoVPOS, and (tvpos.h) the component TVPOS.

#include <cstdint>
#include <string_view>

#include "package/ivpos_vtable.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/disp_interface.h"
#include "platform/com/dispatch.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/variant.h"

namespace kavron::KAVRONTCLib_TLB {

using com::operator""_guid;

inline constexpr com::GUID LIBID_KAVRONTCLib = "{AFD036E6-156C-465C-ABF7-150D64751DE7}"_guid;
inline constexpr com::CLSID CLASS_VPOS = "{EB0C813D-E4DE-462B-80C7-9FBF3AC9A8E2}"_guid;
inline constexpr com::IID IID_IVPOS = "{BC6B5CB7-6F9D-4660-BE49-0789979CC339}"_guid;
inline constexpr com::IID IID__Ihotel = "{BA982042-89E7-4606-82E3-B0C4BDD14E8F}"_guid;
inline constexpr com::IID IID__Iextracharges = "{2AC8F712-FF1A-4C44-9360-E9883AF2822C}"_guid;
inline constexpr com::IID IID__Iautorental = "{7C483EEB-E005-47C3-A8B4-5102253CE106}"_guid;
inline constexpr com::IID IID__Iextra_charges = "{80BB435E-998C-4F83-990D-2A4EED169949}"_guid;
inline constexpr com::IID IID__Iebt = "{011CAD9F-2D08-4041-8783-0E5B95FBCAF9}"_guid;
inline constexpr com::IID IID__Icheck = "{835948BC-1E98-43D1-8458-63EB858297A8}"_guid;

// The sub-object interfaces. The component hands them out but uses none of their
// members, so each declares its own vtable entries as numbered placeholders (slot 7
// on), answering E_NOTIMPL: enough for a vtable of the right size.
#define KAVRON_PLACEHOLDER_SLOT(index) \
  virtual com::HRESULT Slot##index() { return com::E_NOTIMPL; }
// clang-format off
#define KAVRON_PLACEHOLDER_SLOTS_11 \
  KAVRON_PLACEHOLDER_SLOT(7) KAVRON_PLACEHOLDER_SLOT(8) KAVRON_PLACEHOLDER_SLOT(9) \
  KAVRON_PLACEHOLDER_SLOT(10) KAVRON_PLACEHOLDER_SLOT(11) KAVRON_PLACEHOLDER_SLOT(12) \
  KAVRON_PLACEHOLDER_SLOT(13) KAVRON_PLACEHOLDER_SLOT(14) KAVRON_PLACEHOLDER_SLOT(15) \
  KAVRON_PLACEHOLDER_SLOT(16) KAVRON_PLACEHOLDER_SLOT(17)
#define KAVRON_PLACEHOLDER_SLOTS_13 \
  KAVRON_PLACEHOLDER_SLOTS_11 KAVRON_PLACEHOLDER_SLOT(18) KAVRON_PLACEHOLDER_SLOT(19)
#define KAVRON_PLACEHOLDER_SLOTS_23 \
  KAVRON_PLACEHOLDER_SLOTS_13 KAVRON_PLACEHOLDER_SLOT(20) KAVRON_PLACEHOLDER_SLOT(21) \
  KAVRON_PLACEHOLDER_SLOT(22) KAVRON_PLACEHOLDER_SLOT(23) KAVRON_PLACEHOLDER_SLOT(24) \
  KAVRON_PLACEHOLDER_SLOT(25) KAVRON_PLACEHOLDER_SLOT(26) KAVRON_PLACEHOLDER_SLOT(27) \
  KAVRON_PLACEHOLDER_SLOT(28) KAVRON_PLACEHOLDER_SLOT(29)
#define KAVRON_PLACEHOLDER_SLOTS_34 \
  KAVRON_PLACEHOLDER_SLOTS_23 KAVRON_PLACEHOLDER_SLOT(30) KAVRON_PLACEHOLDER_SLOT(31) \
  KAVRON_PLACEHOLDER_SLOT(32) KAVRON_PLACEHOLDER_SLOT(33) KAVRON_PLACEHOLDER_SLOT(34) \
  KAVRON_PLACEHOLDER_SLOT(35) KAVRON_PLACEHOLDER_SLOT(36) KAVRON_PLACEHOLDER_SLOT(37) \
  KAVRON_PLACEHOLDER_SLOT(38) KAVRON_PLACEHOLDER_SLOT(39) KAVRON_PLACEHOLDER_SLOT(40)

// clang-format on
#define KAVRON_SUBOBJECT_INTERFACE(name, slots) \
  class name : public com::IDispatch {          \
   public:                                      \
    slots protected : name() = default;         \
    name(const name&) = default;                \
    name& operator=(const name&) = default;     \
    ~name() = default;                          \
  };

KAVRON_SUBOBJECT_INTERFACE(_Ihotel, KAVRON_PLACEHOLDER_SLOTS_34)
KAVRON_SUBOBJECT_INTERFACE(_Iextracharges, KAVRON_PLACEHOLDER_SLOTS_13)
KAVRON_SUBOBJECT_INTERFACE(_Iautorental, KAVRON_PLACEHOLDER_SLOTS_34)
KAVRON_SUBOBJECT_INTERFACE(_Iextra_charges, KAVRON_PLACEHOLDER_SLOTS_11)
KAVRON_SUBOBJECT_INTERFACE(_Iebt, KAVRON_PLACEHOLDER_SLOTS_11)
KAVRON_SUBOBJECT_INTERFACE(_Icheck, KAVRON_PLACEHOLDER_SLOTS_23)

#undef KAVRON_SUBOBJECT_INTERFACE
#undef KAVRON_PLACEHOLDER_SLOTS_34
#undef KAVRON_PLACEHOLDER_SLOTS_23
#undef KAVRON_PLACEHOLDER_SLOTS_13
#undef KAVRON_PLACEHOLDER_SLOTS_11
#undef KAVRON_PLACEHOLDER_SLOT

// IVPOS, the default interface of VPOS: its 124 own members (ivpos_vtable.h), each
// returning the COM status code.
#define KAVRON_IVPOS_ENTRY_GetText(name) virtual com::HRESULT Get_##name(com::BSTR* value) = 0;
#define KAVRON_IVPOS_ENTRY_GetInt32(name) virtual com::HRESULT Get_##name(std::int32_t* value) = 0;
#define KAVRON_IVPOS_ENTRY_Put(name) virtual com::HRESULT Set_##name(com::BSTR value) = 0;
#define KAVRON_IVPOS_ENTRY_MethodWithOutput(name) \
  virtual com::HRESULT name(com::Variant* output, std::int16_t* result) = 0;
#define KAVRON_IVPOS_ENTRY_Method(name) virtual com::HRESULT name() = 0;
#define KAVRON_IVPOS_ENTRY_SubObject(name) virtual com::HRESULT name(_I##name** result) = 0;
#define KAVRON_IVPOS_ENTRY(kind, name) KAVRON_IVPOS_ENTRY_##kind(name)

class IVPOS : public com::IDispatch {
 public:
  KAVRON_IVPOS_VTABLE(KAVRON_IVPOS_ENTRY)

 protected:
  IVPOS() = default;
  IVPOS(const IVPOS&) = default;
  IVPOS& operator=(const IVPOS&) = default;
  ~IVPOS() = default;
};

#undef KAVRON_IVPOS_ENTRY
#undef KAVRON_IVPOS_ENTRY_SubObject
#undef KAVRON_IVPOS_ENTRY_Method
#undef KAVRON_IVPOS_ENTRY_MethodWithOutput
#undef KAVRON_IVPOS_ENTRY_Put
#undef KAVRON_IVPOS_ENTRY_GetInt32
#undef KAVRON_IVPOS_ENTRY_GetText

// The dispatch twins: the same interfaces (same GUIDs) reached by name through IDispatch.
using IVPOSDisp = com::DispInterface<IID_IVPOS>;
using _IhotelDisp = com::DispInterface<IID__Ihotel>;
using _IextrachargesDisp = com::DispInterface<IID__Iextracharges>;
using _IautorentalDisp = com::DispInterface<IID__Iautorental>;
using _Iextra_chargesDisp = com::DispInterface<IID__Iextra_charges>;
using _IebtDisp = com::DispInterface<IID__Iebt>;
using _IcheckDisp = com::DispInterface<IID__Icheck>;

// Creates VPOS objects outside any component. Failures raise kavron::Error with the
// system's message ("Class not registered: {...}", "Server not available on ...").
class CoVPOS {
 public:
  // A new VPOS on this machine.
  static com::ComPtr<IVPOS> Create();
  // A new VPOS on machineName.
  static com::ComPtr<IVPOS> CreateRemote(std::string_view machineName);
};

// Puts TVPOS on the palette page dtlServerPage ("Additional").
void Register();

}  // namespace kavron::KAVRONTCLib_TLB
