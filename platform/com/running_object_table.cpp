/*
 * Keeps a process-wide list of objects offered as running instances of their classes. A
 * registration adds an entry with a reference of its own and withdraws it by cookie when
 * destroyed. Lookups take the newest entry for a class and add a reference, which the caller must
 * release. Nothing here locks.
 */
#include "platform/com/running_object_table.h"

#include <algorithm>
#include <vector>

namespace kavron::com {
namespace {

struct RunningEntry {
  std::uint64_t cookie;
  CLSID clsid;
  ComPtr<IUnknown> object;
};

std::vector<RunningEntry>& Running() {
  static std::vector<RunningEntry> running;
  return running;
}

}  // namespace

ActiveObjectRegistration::ActiveObjectRegistration(const CLSID& clsid, IUnknown* object) {
  static std::uint64_t last = 0;
  cookie_ = ++last;
  Running().push_back({cookie_, clsid, ComPtr<IUnknown>(object)});
}

ActiveObjectRegistration::~ActiveObjectRegistration() {
  // Taken out of the table before the reference goes, in case releasing it runs code
  // that looks at the table.
  ComPtr<IUnknown> released;
  auto& running = Running();
  const auto entry =
      std::find_if(running.begin(), running.end(), [this](const RunningEntry& e) { return e.cookie == cookie_; });
  if (entry == running.end()) return;
  // The move leaves the entry's pointer null, so the erase releases nothing; the reference goes
  // when released is destroyed, after the table is whole again.
  released = std::move(entry->object);
  running.erase(entry);
}

HRESULT GetActiveObject(const CLSID& clsid, IUnknown** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const auto& running = Running();
  const auto entry =
      std::find_if(running.rbegin(), running.rend(), [&clsid](const RunningEntry& e) { return e.clsid == clsid; });
  if (entry == running.rend()) {
    SetErrorInfo(MK_E_UNAVAILABLE, "No running instance of class " + FormatGuid(clsid));
    return MK_E_UNAVAILABLE;
  }
  *object = entry->object.get();
  (*object)->AddRef();
  return S_OK;
}

}  // namespace kavron::com
