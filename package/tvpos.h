#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "package/ivpos_vtable.h"
#include "package/kavrontclib_tlb.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "platform/ole_server/ole_server.h"

namespace kavron::KAVRONTCLib_TLB {

// The component around one VPOS server object. Not connected after construction; it
// connects on Connect, on the first use of a property or method, or when loaded at
// run time with AutoConnect set. Reads and methods go through IVPOS's vtable; writes
// put the property by name through IDispatch. Failures raise kavron::Error with the
// server's or the system's message. Used on the thread that created it.
class TVPOS : public ole_server::TOleServer {
 public:
  explicit TVPOS(ole_server::TComponent* owner);
  // Releases the held interface (through the field).
  ~TVPOS() override;

  // Connects, when no interface is held, the way ConnectKind says, and holds the
  // server's IVPOS (none for ckAttachToInterface).
  void Connect() override;
  // Disconnects, then holds server (a reference of its own).
  void ConnectTo(IVPOS* server);
  // Releases the held interface, if any.
  void Disconnect() override;

  // The held interface (a new reference), connecting first when none is held.
  com::ComPtr<IVPOS> DefaultInterface() { return GetDefaultInterface(); }

  // The 101 properties: a read-only one has only the reading overload, a write-only
  // one only the writing one. Then the methods; those with an output variant come in
  // two forms, the one without an argument dropping the output.
#define KAVRON_TVPOS_PUBLIC_GetText(name) \
  std::string name() { return Get_##name(); }
#define KAVRON_TVPOS_PUBLIC_GetInt32(name) \
  std::int32_t name() { return Get_##name(); }
#define KAVRON_TVPOS_PUBLIC_Put(name) \
  void name(std::string_view value) { Set_##name(value); }
#define KAVRON_TVPOS_PUBLIC_MethodWithOutput(name) \
  std::int16_t name(com::Variant& output);         \
  std::int16_t name();
#define KAVRON_TVPOS_PUBLIC_Method(name) void name();
#define KAVRON_TVPOS_PUBLIC_SubObject(name) com::ComPtr<_I##name> name();
#define KAVRON_TVPOS_PUBLIC(kind, name) KAVRON_TVPOS_PUBLIC_##kind(name)
  KAVRON_IVPOS_VTABLE(KAVRON_TVPOS_PUBLIC)
#undef KAVRON_TVPOS_PUBLIC
#undef KAVRON_TVPOS_PUBLIC_SubObject
#undef KAVRON_TVPOS_PUBLIC_Method
#undef KAVRON_TVPOS_PUBLIC_MethodWithOutput
#undef KAVRON_TVPOS_PUBLIC_Put
#undef KAVRON_TVPOS_PUBLIC_GetInt32
#undef KAVRON_TVPOS_PUBLIC_GetText

 protected:
  // Class CLASS_VPOS, interface IID_IVPOS, no event interface.
  void InitServerData() override;

  // The property accessors: Get_<name> reads the vtable's "get" entry, Set_<name>
  // puts the property by its name through IDispatch.
#define KAVRON_TVPOS_ACCESSOR_GetText(name) std::string Get_##name();
#define KAVRON_TVPOS_ACCESSOR_GetInt32(name) std::int32_t Get_##name();
#define KAVRON_TVPOS_ACCESSOR_Put(name) void Set_##name(std::string_view value);
#define KAVRON_TVPOS_ACCESSOR_MethodWithOutput(name)
#define KAVRON_TVPOS_ACCESSOR_Method(name)
#define KAVRON_TVPOS_ACCESSOR_SubObject(name)
#define KAVRON_TVPOS_ACCESSOR(kind, name) KAVRON_TVPOS_ACCESSOR_##kind(name)
  KAVRON_IVPOS_VTABLE(KAVRON_TVPOS_ACCESSOR)
#undef KAVRON_TVPOS_ACCESSOR
#undef KAVRON_TVPOS_ACCESSOR_SubObject
#undef KAVRON_TVPOS_ACCESSOR_Method
#undef KAVRON_TVPOS_ACCESSOR_MethodWithOutput
#undef KAVRON_TVPOS_ACCESSOR_Put
#undef KAVRON_TVPOS_ACCESSOR_GetInt32
#undef KAVRON_TVPOS_ACCESSOR_GetText

 private:
  // The held interface, connecting first when none is held; the assertion message
  // when still none is held.
  com::ComPtr<IVPOS> GetDefaultInterface();

  com::ComPtr<IVPOS> FIntf;
};

}  // namespace kavron::KAVRONTCLib_TLB
