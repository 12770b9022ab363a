#pragma once

#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/unknown.h"
#include "platform/ole_server/component.h"

namespace kavron::ole_server {

// How a server component obtains its server object.
enum class TConnectKind {
  ckRunningOrNew,       // the running instance, or a new one when none runs
  ckNewInstance,        // always a new instance
  ckRunningInstance,    // the running instance only
  ckRemote,             // a new instance on RemoteMachineName
  ckAttachToInterface,  // none: the interface is given through ConnectTo
};

// What a server component serves: its class, its default interface, its event
// interface (GUID_NULL for none).
struct TServerData {
  com::CLSID ClassID;
  com::IID IntfIID;
  com::IID EventIID;
};

// A component that holds a COM server object: the base of the generated server
// components. Derived classes fill the server data and hold the interface.
class TOleServer : public TComponent {
 public:
  explicit TOleServer(TComponent* owner);

  // Connects to the server when not connected.
  virtual void Connect() = 0;
  // Releases the server interface, if one is held.
  virtual void Disconnect() = 0;

  // Connect when loaded at run time.
  bool AutoConnect() const { return auto_connect_; }
  void AutoConnect(bool value) { auto_connect_ = value; }
  TConnectKind ConnectKind() const { return connect_kind_; }
  void ConnectKind(TConnectKind value) { connect_kind_ = value; }
  // The machine of ckRemote.
  const std::string& RemoteMachineName() const { return remote_machine_name_; }
  void RemoteMachineName(std::string_view value) { remote_machine_name_ = value; }

  // The server data, filled by InitServerData on first use.
  const TServerData& ServerData();

  // Connects when AutoConnect is set and the component is not being designed.
  void Loaded() override;

 protected:
  // Fills server_data with the class and interfaces of the server.
  virtual void InitServerData() = 0;

  // The server object the way ConnectKind says; empty for ckAttachToInterface.
  // kavron::Error with the failure's message when it cannot be obtained.
  com::ComPtr<com::IUnknown> GetServer();

  TServerData server_data{};

 private:
  bool auto_connect_ = false;
  TConnectKind connect_kind_ = TConnectKind::ckRunningOrNew;
  std::string remote_machine_name_;
  bool server_data_ready_ = false;
};

}  // namespace kavron::ole_server
