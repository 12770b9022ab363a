/*
 * Implements TVPOS by expanding the IVPOS member table into forwarding definitions. Each forwarded
 * call obtains its interface from GetDefaultInterface, which connects on demand. FIntf is the
 * connection state kept here: Connect fills it, ConnectTo replaces it and Disconnect empties it.
 */
#include "package/tvpos.h"

#include <utility>

#include "platform/com/bstr.h"
#include "platform/com/hresult.h"
#include "platform/com/late_binding.h"
#include "platform/error.h"

namespace kavron::KAVRONTCLib_TLB {

using com::ComPtr;
using com::OleCheck;

TVPOS::TVPOS(ole_server::TComponent* owner) : TOleServer(owner) {}

TVPOS::~TVPOS() = default;

void TVPOS::InitServerData() { server_data = {CLASS_VPOS, IID_IVPOS, com::GUID_NULL}; }

void TVPOS::Connect() {
  // A second Connect keeps the held object instead of asking for another server.
  if (FIntf) return;
  const ComPtr<com::IUnknown> server = GetServer();
  FIntf = com::QueryAs<IVPOS>(server.get(), IID_IVPOS);
}

void TVPOS::ConnectTo(IVPOS* server) {
  // The new reference first: server may be the held interface, kept alive by it alone.
  ComPtr<IVPOS> given(server);
  Disconnect();
  FIntf = std::move(given);
}

void TVPOS::Disconnect() { FIntf.Reset(); }

ComPtr<IVPOS> TVPOS::GetDefaultInterface() {
  if (!FIntf) Connect();
  // Connect may return without an interface, so the field is tested again.
  if (!FIntf) {
    throw Error(
        "DefaultInterface is NULL. Component is not connected to Server. You must call 'Connect' or "
        "'ConnectTo' before this operation");
  }
  return FIntf;
}

// The temporary ComPtr from GetDefaultInterface keeps its reference until the call returns, even
// if FIntf is reset meanwhile.
#define KAVRON_TVPOS_DEFINE_GetText(name)                     \
  std::string TVPOS::Get_##name() {                           \
    com::BStr value;                                          \
    OleCheck(GetDefaultInterface()->Get_##name(value.out())); \
    return value.str();                                       \
  }
#define KAVRON_TVPOS_DEFINE_GetInt32(name)               \
  std::int32_t TVPOS::Get_##name() {                     \
    std::int32_t value = 0;                              \
    OleCheck(GetDefaultInterface()->Get_##name(&value)); \
    return value;                                        \
  }
// The table's spelling matters at run time here: #name turns the entry clientid into the text
// "clientid", by which the server looks the property up.
#define KAVRON_TVPOS_DEFINE_Put(name) \
  void TVPOS::Set_##name(std::string_view value) { com::DispatchPut(*GetDefaultInterface().get(), #name, value); }
// The form without an argument passes a Missing variant, COM's mark for an omitted optional
// argument, through the other form.
#define KAVRON_TVPOS_DEFINE_MethodWithOutput(name)           \
  std::int16_t TVPOS::name(com::Variant& output) {           \
    std::int16_t result = 0;                                 \
    OleCheck(GetDefaultInterface()->name(&output, &result)); \
    return result;                                           \
  }                                                          \
  std::int16_t TVPOS::name() {                               \
    com::Variant placeholder = com::Variant::Missing();      \
    return name(placeholder);                                \
  }
#define KAVRON_TVPOS_DEFINE_Method(name) \
  void TVPOS::name() { OleCheck(GetDefaultInterface()->name()); }
#define KAVRON_TVPOS_DEFINE_SubObject(name)              \
  ComPtr<_I##name> TVPOS::name() {                       \
    ComPtr<_I##name> result;                             \
    OleCheck(GetDefaultInterface()->name(result.out())); \
    return result;                                       \
  }
#define KAVRON_TVPOS_DEFINE(kind, name) KAVRON_TVPOS_DEFINE_##kind(name)

// For example, X(GetInt32, track1present) becomes the definition of TVPOS::Get_track1present. A
// new kind in the table needs its own macro above, and in each header that expands the table.
KAVRON_IVPOS_VTABLE(KAVRON_TVPOS_DEFINE)

}  // namespace kavron::KAVRONTCLib_TLB
