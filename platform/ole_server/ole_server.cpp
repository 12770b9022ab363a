/*
 * Obtains the COM object of a server component by the chosen connect kind, and connects on loading
 * where that is asked for. The class id comes from the derived class through ServerData, which
 * GetServer calls first.
 */
#include "platform/ole_server/ole_server.h"

#include "platform/com/create_object.h"
#include "platform/com/running_object_table.h"

namespace kavron::ole_server {

using com::ComPtr;
using com::IUnknown;

TOleServer::TOleServer(TComponent* owner) : TComponent(owner) {}

const TServerData& TOleServer::ServerData() {
  // Not from the constructor: a derived class's override cannot run there.
  if (!server_data_ready_) {
    InitServerData();
    // Set only after the fill returns, so an InitServerData that throws is run again on the next
    // call.
    server_data_ready_ = true;
  }
  return server_data;
}

void TOleServer::Loaded() {
  TComponent::Loaded();
  if (auto_connect_ && !Designing()) Connect();
}

ComPtr<IUnknown> TOleServer::GetServer() {
  const com::CLSID& clsid = ServerData().ClassID;
  ComPtr<IUnknown> server;
  switch (connect_kind_) {
    case TConnectKind::ckRunningOrNew:
      if (com::Succeeded(com::GetActiveObject(clsid, server.out()))) return server;
      // Finding no running instance is no error here, so its error information is dropped before a
      // new one is created.
      com::ClearErrorInfo();
      return com::CreateComObject(clsid);
    case TConnectKind::ckNewInstance:
      return com::CreateComObject(clsid);
    case TConnectKind::ckRunningInstance:
      com::OleCheck(com::GetActiveObject(clsid, server.out()));
      return server;
    case TConnectKind::ckRemote:
      return com::CreateRemoteComObject(remote_machine_name_, clsid);
    case TConnectKind::ckAttachToInterface:
      break;
  }
  return server;
}

}  // namespace kavron::ole_server
