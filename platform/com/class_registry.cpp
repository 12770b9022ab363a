/*
 * Keeps two process-wide lists, one of class factories and one of remote activators. Registration
 * objects add an entry when built and take it out by cookie when destroyed. Creation searches the
 * factories from the newest end; when a machine is named, the last activator is called instead.
 */
#include "platform/com/class_registry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kavron::com {
namespace {

// Registrations in order of registration; lookups take the newest match. The
// component model is used on one thread, so nothing here locks.
struct FactoryEntry {
  std::uint64_t cookie;
  CLSID clsid;
  ClassFactory factory;
};
struct ActivatorEntry {
  std::uint64_t cookie;
  RemoteActivator activator;
};

// The list is built on first use, so a registration that is itself a static object finds it ready.
// It is then complete before that registration's constructor ends, and so outlives it.
std::vector<FactoryEntry>& Factories() {
  static std::vector<FactoryEntry> factories;
  return factories;
}
std::vector<ActivatorEntry>& Activators() {
  static std::vector<ActivatorEntry> activators;
  return activators;
}
std::uint64_t NextCookie() {
  static std::uint64_t last = 0;
  return ++last;
}

// Goes by cookie, not position: registrations may end in any order, and each erasure shifts the
// entries after it. When the newest one for a class goes, the one before it serves again.
template <class Entry>
void Remove(std::vector<Entry>& entries, std::uint64_t cookie) {
  std::erase_if(entries, [cookie](const Entry& entry) { return entry.cookie == cookie; });
}

}  // namespace

ClassRegistration::ClassRegistration(const CLSID& clsid, ClassFactory factory) : cookie_(NextCookie()) {
  Factories().push_back({cookie_, clsid, std::move(factory)});
}

ClassRegistration::~ClassRegistration() { Remove(Factories(), cookie_); }

RemoteActivatorRegistration::RemoteActivatorRegistration(RemoteActivator activator) : cookie_(NextCookie()) {
  Activators().push_back({cookie_, std::move(activator)});
}

RemoteActivatorRegistration::~RemoteActivatorRegistration() { Remove(Activators(), cookie_); }

HRESULT CoCreateInstance(const CLSID& clsid, const IID& iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const auto& factories = Factories();
  const auto entry =
      std::find_if(factories.rbegin(), factories.rend(), [&clsid](const FactoryEntry& e) { return e.clsid == clsid; });
  if (entry == factories.rend()) {
    SetErrorInfo(REGDB_E_CLASSNOTREG, "Class not registered: " + FormatGuid(clsid));
    return REGDB_E_CLASSNOTREG;
  }
  // A copy: the factory may register or revoke classes while it runs.
  const ClassFactory factory = entry->factory;
  return factory(iid, object);
}

HRESULT CoCreateInstanceEx(const CLSID& clsid, std::string_view machine, const IID& iid, void** object) {
  if (machine.empty()) return CoCreateInstance(clsid, iid, object);
  if (!object) return E_POINTER;
  *object = nullptr;
  if (Activators().empty()) {
    SetErrorInfo(RPC_E_SERVER_UNAVAILABLE, "Server not available on \"" + std::string(machine) +
                                               "\": no remote activation is set up in this process");
    return RPC_E_SERVER_UNAVAILABLE;
  }
  // Copied out of the list, since the activator may add or end registrations while it runs, which
  // could move or destroy the stored function in mid-call.
  const RemoteActivator activator = Activators().back().activator;
  return activator(machine, clsid, iid, object);
}

}  // namespace kavron::com
