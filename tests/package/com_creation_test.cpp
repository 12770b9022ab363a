/*
 * Each test puts a counted Server on the stack, registers it for a limited scope and checks who is
 * handed out and what the reference counts are afterwards. A Server starts with one reference, the
 * test's own, so a final count of 1 shows that everything handed out came back. Registrations are
 * scoped objects over tables shared by the whole process. Their end must undo them, because the
 * tests here use the same class id and some expect to find nothing registered.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/create_object.h"
#include "platform/com/running_object_table.h"
#include "platform/error.h"
#include "tests/package/message_of.h"
#include "tests/package/test_dispatch.h"

// Object creation in this process: factories by class id, the remote activator, the
// running-object table, and the references they hand out.
namespace kavron::com {
namespace {

using package_test::MessageOf;
using package_test::TestDispatch;

// Both ids are arbitrary. The failure texts below spell out kClass, so a change here must be made
// there too.
constexpr CLSID kClass = "{11111111-2222-3333-4444-555555555555}"_guid;
constexpr IID kInterface = "{66666666-7777-8888-9999-AAAAAAAAAAAA}"_guid;

using Server = TestDispatch<IDispatch>;

// The factory keeps a reference to server, not a copy, so the server must outlive the
// registration. QueryInterface adds the reference that the caller has to release.
ClassFactory ServeFrom(Server& server) {
  return [&server](const IID& iid, void** object) { return server.QueryInterface(iid, object); };
}

TEST(ComPtr, CountsTheReferencesItHolds) {
  Server server(kInterface, {});
  {
    ComPtr<IDispatch> shared(&server);
    EXPECT_EQ(server.refs, 2u);
    ComPtr<IDispatch> copy = shared;
    EXPECT_EQ(server.refs, 3u);
    // A move passes the reference on without counting, so the total stays at 3.
    ComPtr<IDispatch> moved = std::move(copy);
    EXPECT_EQ(server.refs, 3u);
    moved.Reset();
    EXPECT_EQ(server.refs, 2u);
    // This loose reference belongs to nobody until Attach takes it over without adding another: 2
    // becomes 3 here and stays 3 on the next line.
    server.AddRef();
    ComPtr<IDispatch> adopted = ComPtr<IDispatch>::Attach(&server);
    EXPECT_EQ(server.refs, 3u);
    *adopted.out() = nullptr;  // an out parameter releases what was held first
    EXPECT_EQ(server.refs, 2u);
  }
  EXPECT_EQ(server.refs, 1u);
}

TEST(ClassRegistry, CreatesThroughTheNewestFactoryOfTheClass) {
  Server older(kInterface, {}), newer(kInterface, {});
  ClassRegistration first(kClass, ServeFrom(older));
  {
    ClassRegistration second(kClass, ServeFrom(newer));
    IDispatch* object = nullptr;
    ASSERT_EQ(CoCreateInstance(kClass, kInterface, reinterpret_cast<void**>(&object)), S_OK);
    EXPECT_EQ(object, &newer);
    // The raw pointer owns a reference. Without this Release, newer would end at 2.
    object->Release();
  }
  // Revoking the newer one brings the older back.
  EXPECT_EQ(CreateComObject(kClass).get(), &older);
  // The ComPtr above was a temporary, gone at the end of its statement, so only the tests' own
  // references are left.
  EXPECT_EQ(older.refs, 1u);
  EXPECT_EQ(newer.refs, 1u);
}

TEST(ClassRegistry, UnregisteredClassIsNamedInTheFailure) {
  // Starting from its own address, a non-null value, the pointer shows that the failing call
  // cleared it.
  void* object = &object;
  EXPECT_EQ(CoCreateInstance(kClass, kInterface, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(ComErrorMessage(REGDB_E_CLASSNOTREG), "Class not registered: {11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(MessageOf([] { CreateComObject(kClass); }), "Class not registered: {11111111-2222-3333-4444-555555555555}");
  EXPECT_EQ(CoCreateInstance(kClass, kInterface, nullptr), E_POINTER);
}

TEST(ClassRegistry, FactoryFailuresComeBackAsTheyAre) {
  // The factory sets no description, so the message is the system's text for its code.
  ClassRegistration refusing(kClass, [](const IID&, void**) { return E_NOINTERFACE; });
  EXPECT_EQ(MessageOf([] { CreateComObject(kClass); }), "Interface not supported");
}

TEST(RemoteCreation, WithoutAnActivatorTheServerIsNotAvailable) {
  Server server(kInterface, {});
  // The class is registered locally, yet naming a machine must not fall back to that factory.
  ClassRegistration local(kClass, ServeFrom(server));
  void* object = nullptr;
  EXPECT_EQ(CoCreateInstanceEx(kClass, "pos-host", kInterface, &object), RPC_E_SERVER_UNAVAILABLE);
  EXPECT_EQ(MessageOf([] { CreateRemoteComObject("pos-host", kClass); }),
            "Server not available on \"pos-host\": no remote activation is set up in this process");
  // No machine name: created here.
  EXPECT_EQ(CreateRemoteComObject("", kClass).get(), &server);
}

TEST(RemoteCreation, GoesThroughTheRegisteredActivatorWhileItLives) {
  Server server(kInterface, {});
  std::vector<std::string> machines;
  {
    RemoteActivatorRegistration activator(
        [&](std::string_view machine, const CLSID& clsid, const IID& iid, void** object) {
          machines.emplace_back(machine);
          EXPECT_EQ(clsid, kClass);
          return server.QueryInterface(iid, object);
        });
    EXPECT_EQ(CreateRemoteComObject("till-2", kClass).get(), &server);
  }
  // One entry, so the activator ran once and got the machine name unchanged.
  EXPECT_EQ(machines, std::vector<std::string>{"till-2"});
  EXPECT_EQ(MessageOf([] { CreateRemoteComObject("till-2", kClass); }),
            "Server not available on \"till-2\": no remote activation is set up in this process");
  EXPECT_EQ(server.refs, 1u);
}

TEST(RunningObjectTable, HoldsTheRunningInstanceWhileRegistered) {
  Server older(kInterface, {}), newer(kInterface, {});
  IUnknown* object = nullptr;
  EXPECT_EQ(GetActiveObject(kClass, &object), MK_E_UNAVAILABLE);
  EXPECT_EQ(ComErrorMessage(MK_E_UNAVAILABLE), "No running instance of class {11111111-2222-3333-4444-555555555555}");
  {
    ActiveObjectRegistration first(kClass, &older);
    {
      ActiveObjectRegistration second(kClass, &newer);
      // The registration holds a reference of its own, and GetActiveObject adds one for the
      // caller: 1, 2, then 3.
      EXPECT_EQ(newer.refs, 2u);
      ASSERT_EQ(GetActiveObject(kClass, &object), S_OK);
      EXPECT_EQ(object, &newer);
      EXPECT_EQ(newer.refs, 3u);
      object->Release();
    }
    EXPECT_EQ(newer.refs, 1u);
    ASSERT_EQ(GetActiveObject(kClass, &object), S_OK);
    EXPECT_EQ(object, &older);
    object->Release();
  }
  EXPECT_EQ(older.refs, 1u);
  EXPECT_EQ(GetActiveObject(kClass, &object), MK_E_UNAVAILABLE);
  // The failed lookup can leave its description on this thread, where a later failure might pick
  // it up.
  ClearErrorInfo();
}

}  // namespace
}  // namespace kavron::com
