#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/dispatch.h"
#include "platform/com/hresult.h"
#include "platform/com/variant.h"

// Server objects for the tests. They count references but never delete themselves:
// the test owns them and checks, at the end, that every reference it lent came back.
namespace kavron::package_test {

// One Invoke as the server saw it.
struct RecordedCall {
  std::string name;
  std::uint16_t flags;
  std::vector<com::Variant> args;
  std::vector<com::DISPID> namedArgs;
};

// The IDispatch side of a test server: knows a list of names, records each Invoke,
// answers a get with the text "value of <name>".
class DispatchRecorder {
 public:
  explicit DispatchRecorder(std::vector<std::string> names) : names_(std::move(names)) {}

  com::HRESULT GetIDsOfNames(const char* const* names, std::uint32_t count, com::DISPID* ids) {
    for (std::uint32_t i = 0; i < count; ++i) {
      ids[i] = -1;
      for (std::size_t known = 0; known < names_.size(); ++known) {
        if (names_[known] == names[i]) ids[i] = static_cast<com::DISPID>(known + 1);
      }
      if (ids[i] < 0) return com::DISP_E_UNKNOWNNAME;
    }
    return com::S_OK;
  }

  com::HRESULT Invoke(com::DISPID member, std::uint16_t flags, com::DispParams* params, com::Variant* result) {
    if (member < 1 || static_cast<std::size_t>(member) > names_.size()) return com::DISP_E_MEMBERNOTFOUND;
    const std::string& name = names_[static_cast<std::size_t>(member) - 1];
    calls.push_back({name,
                     flags,
                     {params->args, params->args + params->argCount},
                     {params->namedArgs, params->namedArgs + params->namedArgCount}});
    if (failure != com::S_OK) {
      com::SetErrorInfo(failure, failure_message);
      return failure;
    }
    if (result && flags == com::DISPATCH_PROPERTYGET) *result = com::Variant("value of " + name);
    return com::S_OK;
  }

  std::vector<RecordedCall> calls;
  com::HRESULT failure = com::S_OK;  // returned by every Invoke when set
  std::string failure_message;

 private:
  std::vector<std::string> names_;
};

// A test server object implementing Interface (IDispatch or one derived from it whose
// own members have bodies) with a DispatchRecorder behind its IDispatch.
template <class Interface>
class TestDispatch : public Interface {
 public:
  TestDispatch(const com::IID& iid, std::vector<std::string> names) : dispatch(std::move(names)), iid_(iid) {}

  com::HRESULT QueryInterface(const com::IID& iid, void** object) override {
    if (iid == com::IID_IUnknown || iid == com::IID_IDispatch || iid == iid_) {
      AddRef();
      *object = static_cast<Interface*>(this);
      return com::S_OK;
    }
    *object = nullptr;
    return com::E_NOINTERFACE;
  }
  std::uint32_t AddRef() override { return ++refs; }
  std::uint32_t Release() override { return --refs; }
  com::HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    *count = 0;
    return com::S_OK;
  }
  com::HRESULT GetTypeInfo(std::uint32_t, com::ITypeInfo**) override { return com::E_NOTIMPL; }
  com::HRESULT GetIDsOfNames(const char* const* names, std::uint32_t count, com::DISPID* ids) override {
    return dispatch.GetIDsOfNames(names, count, ids);
  }
  com::HRESULT Invoke(com::DISPID member, std::uint16_t flags, com::DispParams* params, com::Variant* result) override {
    return dispatch.Invoke(member, flags, params, result);
  }

  std::uint32_t refs = 1;  // the test's own
  DispatchRecorder dispatch;

 private:
  com::IID iid_;
};

}  // namespace kavron::package_test
