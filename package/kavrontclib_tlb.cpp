/*
 * Creates VPOS objects, here or on a named machine, as IVPOS pointers, and registers TVPOS with
 * its factory function and bitmap.
 */
#include "package/kavrontclib_tlb.h"

#include "package/package_resources.h"
#include "package/tvpos.h"
#include "platform/com/create_object.h"
#include "platform/ole_server/palette.h"

namespace kavron::KAVRONTCLib_TLB {

// The temporary owning the new object lives until the full expression ends, so get() stays valid
// during the query.
com::ComPtr<IVPOS> CoVPOS::Create() { return com::QueryAs<IVPOS>(com::CreateComObject(CLASS_VPOS).get(), IID_IVPOS); }

com::ComPtr<IVPOS> CoVPOS::CreateRemote(std::string_view machineName) {
  return com::QueryAs<IVPOS>(com::CreateRemoteComObject(machineName, CLASS_VPOS).get(), IID_IVPOS);
}

namespace {

ole_server::TComponent* CreateTVPOS(ole_server::TComponent* owner) { return new TVPOS(owner); }

}  // namespace

void Register() { ole_server::RegisterComponents(dtlServerPage, {{"TVPOS", &CreateTVPOS, PackageResource("TVPOS")}}); }

}  // namespace kavron::KAVRONTCLib_TLB
