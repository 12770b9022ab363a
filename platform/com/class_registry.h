#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/com/guid.h"
#include "platform/com/hresult.h"

namespace kavron::com {

// Makes a new object of one class and gives its interface iid (with a reference the
// caller owns) in *object, or a failure code.
using ClassFactory = std::function<HRESULT(const IID& iid, void** object)>;

// Makes a new object of a class on another machine. There is no remote transport in
// this process: a host that can reach other machines registers one.
using RemoteActivator =
    std::function<HRESULT(std::string_view machine, const CLSID& clsid, const IID& iid, void** object)>;

// A server's factory for one class, registered in this process for as long as the
// registration lives. The newest registration for a class id serves its creations.
class ClassRegistration {
 public:
  ClassRegistration(const CLSID& clsid, ClassFactory factory);
  ClassRegistration(const ClassRegistration&) = delete;
  ClassRegistration& operator=(const ClassRegistration&) = delete;
  ~ClassRegistration();

 private:
  std::uint64_t cookie_;
};

// The remote activator of this process for as long as the registration lives (the
// newest one serves).
class RemoteActivatorRegistration {
 public:
  explicit RemoteActivatorRegistration(RemoteActivator activator);
  RemoteActivatorRegistration(const RemoteActivatorRegistration&) = delete;
  RemoteActivatorRegistration& operator=(const RemoteActivatorRegistration&) = delete;
  ~RemoteActivatorRegistration();

 private:
  std::uint64_t cookie_;
};

// Local creation: a new object of class clsid asked for interface iid.
// REGDB_E_CLASSNOTREG (with a description naming the class) when no factory is registered.
HRESULT CoCreateInstance(const CLSID& clsid, const IID& iid, void** object);

// Creation on machine (local creation when it is empty) through the remote activator;
// RPC_E_SERVER_UNAVAILABLE, described as "Server not available on ..." when none is registered.
HRESULT CoCreateInstanceEx(const CLSID& clsid, std::string_view machine, const IID& iid, void** object);

}  // namespace kavron::com
