/*
 * Drives a TVPOS component against FakeVpos objects and checks which server it reaches, how many
 * references it holds and what message a failure gives. A server is supplied through ConnectTo, a
 * class registration, the active object table or a remote activator, and the component picks among
 * them by its connect kind. Reference counts start at 1 for the test itself, so anything above
 * that is a loan that must come back. Servers are declared before the components and registrations
 * that use them, because locals are destroyed in reverse order.
 */
#include "package/tvpos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/kavrontclib_tlb.h"
#include "platform/com/class_registry.h"
#include "platform/com/running_object_table.h"
#include "platform/error.h"
#include "platform/ole_server/component.h"
#include "tests/package/fake_vpos.h"
#include "tests/package/message_of.h"

// The component's life with its server: connecting, holding, releasing, failing.
namespace kavron::package_test {
namespace {

using KAVRONTCLib_TLB::CLASS_VPOS;
using KAVRONTCLib_TLB::CoVPOS;
using KAVRONTCLib_TLB::TVPOS;
using ole_server::TConnectKind;

// Compared as a whole string, so the two literals must join with the single space at the end of
// the first.
constexpr const char* kNotConnected =
    "DefaultInterface is NULL. Component is not connected to Server. You must call 'Connect' or 'ConnectTo' "
    "before this operation";

// Serves CLASS_VPOS from server for as long as it lives, counting the creations.
struct ServedFrom {
  // The factory captures this and server by reference, so the object must stay where it was built
  // and server must outlive it.
  explicit ServedFrom(FakeVpos& server)
      : registration(CLASS_VPOS, [this, &server](const com::IID& iid, void** object) {
          // Counted before the query, so an attempt that ends in a refused interface counts too.
          ++created;
          return FakeVposSlots::QueryInterface(&server, iid, object);
        }) {}
  // Declared before registration, so it is initialised before the factory can run and still exists
  // while the registration is being removed.
  int created = 0;
  com::ClassRegistration registration;
};

TEST(TVPOS, FirstReadConnectsOnDemandAndHoldsOneReference) {
  FakeVpos server;
  ServedFrom served(server);
  {
    TVPOS vpos(nullptr);
    EXPECT_EQ(served.created, 0);  // not connected after construction
    EXPECT_EQ(vpos.approved(), "slot 29");
    EXPECT_EQ(served.created, 1);
    // One reference is the test's own, the other the component's; the interface obtained while
    // connecting leaves no extra one behind.
    EXPECT_EQ(server.refs, 2u);
    EXPECT_EQ(vpos.approved(), "slot 29");
    vpos.Connect();  // connected already: nothing new
    EXPECT_EQ(served.created, 1);
    EXPECT_EQ(server.refs, 2u);
    // Both reads reached the server: the component keeps the connection, not the value.
    EXPECT_EQ(server.slots_called, (std::vector<int>{29, 29}));
  }
  EXPECT_EQ(server.refs, 1u);
}

TEST(TVPOS, FirstWriteAndFirstMethodConnectToo) {
  // The write looks its name up through IDispatch, so the fake has to know "clientid"; the method
  // call needs no name.
  FakeVpos server({"clientid"});
  ServedFrom served(server);
  TVPOS writer(nullptr);
  writer.clientid("1001");
  TVPOS caller(nullptr);
  EXPECT_EQ(caller.process_transaction(), 2007);
  EXPECT_EQ(served.created, 2);
  // Each component holds its own reference: the test's 1 plus writer and caller makes 3.
  EXPECT_EQ(server.refs, 3u);
}

TEST(TVPOS, ConnectToThenDisconnectReleasesExactlyTheHeldReference) {
  FakeVpos first, second;
  TVPOS vpos(nullptr);
  vpos.ConnectTo(first.get());
  EXPECT_EQ(first.refs, 2u);
  EXPECT_EQ(vpos.cardnumber(), "slot 13");
  EXPECT_EQ(first.slots_called, std::vector<int>{13});

  // ConnectTo lets the first go before it holds the second.
  vpos.ConnectTo(second.get());
  EXPECT_EQ(first.refs, 1u);
  EXPECT_EQ(second.refs, 2u);
  EXPECT_EQ(vpos.expmonth(), "slot 15");
  EXPECT_EQ(second.slots_called, std::vector<int>{15});
  EXPECT_EQ(first.slots_called, std::vector<int>{13});

  vpos.Disconnect();
  EXPECT_EQ(second.refs, 1u);
  vpos.Disconnect();  // nothing held: nothing released
  EXPECT_EQ(second.refs, 1u);
  EXPECT_EQ(first.refs, 1u);
}

TEST(TVPOS, ConnectToTheHeldInterfaceKeepsItAlive) {
  FakeVpos server;
  TVPOS vpos(nullptr);
  vpos.ConnectTo(server.get());
  server.get()->Release();  // the component's reference is now the only one
  // The count is 1 on entry, so dropping the old reference before securing the new one would take
  // it to 0 and end the server.
  vpos.ConnectTo(server.get());
  EXPECT_EQ(server.ends, 0);
  EXPECT_EQ(server.refs, 1u);
  EXPECT_EQ(vpos.approved(), "slot 29");
  // Restores the count to 2 before vpos is destroyed and releases its own, leaving the test's 1.
  server.get()->AddRef();  // the test's own again
}

TEST(TVPOS, DefaultInterfaceIsTheHeldInterfaceAsANewReference) {
  FakeVpos server;
  TVPOS vpos(nullptr);
  vpos.ConnectTo(server.get());
  {
    const com::ComPtr<KAVRONTCLib_TLB::IVPOS> held = vpos.DefaultInterface();
    EXPECT_EQ(held.get(), server.get());
    // Test, component and held make 3; when held goes out of scope the component must still have
    // its own.
    EXPECT_EQ(server.refs, 3u);
  }
  EXPECT_EQ(server.refs, 2u);
}

TEST(TVPOS, UseWithoutAnInterfaceEndsWithTheAssertionMessage) {
  TVPOS vpos(nullptr);
  vpos.ConnectKind(TConnectKind::ckAttachToInterface);  // Connect obtains nothing
  // Mixes property reads, a write and methods, since each must check for an interface before using
  // it.
  const std::vector<std::function<void()>> uses = {
      [&] { vpos.DefaultInterface(); },
      [&] { vpos.approved(); },
      [&] { vpos.track1present(); },
      [&] { vpos.clientid("1001"); },
      [&] { vpos.process_transaction(); },
      [&] { vpos.initialize(); },
      [&] { vpos.hotel(); },
  };
  for (std::size_t i = 0; i < uses.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(MessageOf(uses[i]), kNotConnected);
  }
  // After a Disconnect, too.
  FakeVpos server;
  vpos.ConnectTo(server.get());
  // The attach kind is still set, so the next read cannot quietly connect again and has to report
  // the missing interface.
  vpos.Disconnect();
  EXPECT_EQ(MessageOf([&] { vpos.approved(); }), kNotConnected);
}

TEST(TVPOS, CreationFailuresReachTheCallerWithTheirMessage) {
  struct Case {
    const char* what;
    TConnectKind kind;
    const char* machine;
    const char* message;
  } cases[] = {
      {"no class registered", TConnectKind::ckNewInstance, "",
       "Class not registered: {EB0C813D-E4DE-462B-80C7-9FBF3AC9A8E2}"},
      {"running or new, none registered", TConnectKind::ckRunningOrNew, "",
       "Class not registered: {EB0C813D-E4DE-462B-80C7-9FBF3AC9A8E2}"},
      {"nothing running", TConnectKind::ckRunningInstance, "",
       "No running instance of class {EB0C813D-E4DE-462B-80C7-9FBF3AC9A8E2}"},
      {"remote without transport", TConnectKind::ckRemote, "pos-host",
       "Server not available on \"pos-host\": no remote activation is set up in this process"},
  };
  // Every case runs twice over: first with no class registered, where the read must fail, then
  // with one served, where the same component must recover.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeVpos server;  // before the component, which may hold it to its end
    TVPOS vpos(nullptr);
    vpos.ConnectKind(c.kind);
    vpos.RemoteMachineName(c.machine);
    EXPECT_EQ(MessageOf([&] { vpos.approved(); }), c.message);
    // The component holds nothing for the failure: it connects once the class is there.
    ServedFrom served(server);
    // Registering a class factory does not make an object running, so this kind would still fail.
    if (c.kind == TConnectKind::ckRunningInstance) continue;
    // With an empty machine name the remote kind falls back to the local class registration, so
    // the read succeeds.
    if (c.kind == TConnectKind::ckRemote) vpos.RemoteMachineName("");
    EXPECT_EQ(vpos.approved(), "slot 29");
  }
}

TEST(TVPOS, AServersOwnCreationFailureAndARefusedInterfaceReachTheCaller) {
  // The factory sets error text along with its status; that text must win over the standard
  // wording for E_OUTOFMEMORY.
  com::ClassRegistration failing(CLASS_VPOS, [](const com::IID&, void**) {
    com::SetErrorInfo(com::E_OUTOFMEMORY, "transaction client: no licence for this terminal");
    return com::E_OUTOFMEMORY;
  });
  TVPOS vpos(nullptr);
  EXPECT_EQ(MessageOf([&] { vpos.Connect(); }), "transaction client: no licence for this terminal");

  FakeVpos server;
  server.supports_ivpos = false;
  // The failing registration is still alive here, so the expected message also shows that the
  // later registration for the class is the one used.
  ServedFrom served(server);
  EXPECT_EQ(MessageOf([&] { vpos.approved(); }), "Interface not supported");
  // A refused interface lends no reference, so the count stays at the test's own.
  EXPECT_EQ(server.refs, 1u);
}

TEST(TVPOS, FailureStatusOfAMemberReachesTheCallerWithTheServersMessage) {
  FakeVpos server({"clientid"});
  TVPOS vpos(nullptr);
  vpos.ConnectTo(server.get());
  // An empty server_message expects text made from the status instead: E_FAIL gives "Unspecified
  // error", while a code without known wording is printed in hex, as in "Error 0x80041001".
  struct Case {
    int slot;
    com::HRESULT failure;
    const char* server_message;
    const char* expected;
    std::function<void()> use;
  } cases[] = {
      {13, com::E_FAIL, "card reader offline", "card reader offline", [&] { vpos.cardnumber(); }},
      {13, com::E_FAIL, "", "Unspecified error", [&] { vpos.cardnumber(); }},
      {53, com::E_UNEXPECTED, "no card swiped", "no card swiped", [&] { vpos.track1present(); }},
      {7, com::MakeHresult(0x80041001), "", "Error 0x80041001", [&] { vpos.process_transaction(); }},
      {43, com::E_NOTIMPL, "", "Not implemented", [&] { vpos.initialize(); }},
      {86, com::E_FAIL, "no check reader", "no check reader", [&] { vpos.check(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    // All three settings are overwritten for each case, so no failure or text carries over from
    // the one before.
    server.failing_slot = c.slot;
    server.failure = c.failure;
    server.failure_message = c.server_message;
    EXPECT_EQ(MessageOf(c.use), c.expected);
  }
  // Writing clientid goes through Invoke, not a vtable slot, so the failure is set on the recorder
  // behind IDispatch.
  server.dispatch.failure = com::DISP_E_EXCEPTION;
  server.dispatch.failure_message = "client id refused";
  EXPECT_EQ(MessageOf([&] { vpos.clientid("x"); }), "client id refused");
}

TEST(TVPOS, WritingClientidNeedsOnlyAnIDispatchThatKnowsTheName) {
  FakeVpos server({"clientid"});
  server.failing_slot = 8;  // the vtable's "put clientid" would fail
  TVPOS vpos(nullptr);
  vpos.ConnectTo(server.get());
  vpos.clientid("1001");
  ASSERT_EQ(server.dispatch.calls.size(), 1u);
  const RecordedCall& call = server.dispatch.calls[0];
  EXPECT_EQ(call.name, "clientid");
  EXPECT_EQ(call.flags, com::DISPATCH_PROPERTYPUT);
  ASSERT_EQ(call.args.size(), 1u);
  EXPECT_EQ(call.args[0].text(), "1001");
  // A property put passes its new value as a named argument with this reserved ID, alongside the
  // single entry in args.
  EXPECT_EQ(call.namedArgs, std::vector<com::DISPID>{com::DISPID_PROPERTYPUT});
  EXPECT_TRUE(server.slots_called.empty());
  // A name the object does not know is the object's refusal, with the name.
  EXPECT_EQ(MessageOf([&] { vpos.siteid("7"); }), "Unknown name \"siteid\"");
}

TEST(TVPOS, ConnectKindChoosesTheServerObject) {
  FakeVpos running, fresh;
  ServedFrom served(fresh);
  com::ActiveObjectRegistration active(CLASS_VPOS, running.get());
  EXPECT_EQ(running.refs, 2u);  // the table's
  struct Case {
    TConnectKind kind;
    FakeVpos* expected;
  } cases[] = {
      {TConnectKind::ckRunningOrNew, &running},
      {TConnectKind::ckRunningInstance, &running},
      {TConnectKind::ckNewInstance, &fresh},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    TVPOS vpos(nullptr);
    vpos.ConnectKind(c.kind);
    vpos.Connect();
    // Both servers are available in every round, so the first case shows that a running object is
    // preferred to a new one.
    EXPECT_EQ(vpos.DefaultInterface().get(), c.expected->get());
  }
  // Only ckNewInstance may use the factory; a count of 2 or 3 would mean a running case created an
  // object as well.
  EXPECT_EQ(served.created, 1);
  // The test's reference and the table's remain; each round's component gave its own back.
  EXPECT_EQ(running.refs, 2u);
  EXPECT_EQ(fresh.refs, 1u);
}

TEST(TVPOS, RemoteConnectGoesThroughTheRegisteredActivator) {
  FakeVpos server;
  std::vector<std::string> machines;
  com::RemoteActivatorRegistration activator(
      [&](std::string_view machine, const com::CLSID& clsid, const com::IID& iid, void** object) {
        // Copied into a string because the view need not outlive the call.
        machines.emplace_back(machine);
        EXPECT_EQ(clsid, CLASS_VPOS);
        return FakeVposSlots::QueryInterface(&server, iid, object);
      });
  TVPOS vpos(nullptr);
  vpos.ConnectKind(TConnectKind::ckRemote);
  // No local class is registered in this test, so the read can succeed only through the activator.
  vpos.RemoteMachineName("pos-host");
  EXPECT_EQ(vpos.gateid(), "slot 46");
  EXPECT_EQ(machines, std::vector<std::string>{"pos-host"});

  // Goes straight to the activator without a component, so the machine name comes from the
  // argument, not from a property.
  const com::ComPtr<KAVRONTCLib_TLB::IVPOS> direct = CoVPOS::CreateRemote("till-2");
  EXPECT_EQ(direct.get(), server.get());
  EXPECT_EQ(machines, (std::vector<std::string>{"pos-host", "till-2"}));
}

TEST(TVPOS, LoadedConnectsOnlyWithAutoConnect) {
  FakeVpos server;
  ServedFrom served(server);
  TVPOS manual(nullptr);
  manual.Loaded();
  EXPECT_EQ(served.created, 0);
  TVPOS automatic(nullptr);
  automatic.AutoConnect(true);
  automatic.Loaded();
  EXPECT_EQ(served.created, 1);
  EXPECT_EQ(server.refs, 2u);
}

TEST(TVPOS, DestroyedWithItsOwnerReleasingItsServer) {
  FakeVpos server;
  {
    ole_server::TComponent form(nullptr);
    // Owned by form, whose destructor deletes it; deleting it here as well would be wrong.
    auto* vpos = new TVPOS(&form);
    vpos->ConnectTo(server.get());
    EXPECT_EQ(form.Components(), std::vector<ole_server::TComponent*>{vpos});
    EXPECT_EQ(server.refs, 2u);
  }
  EXPECT_EQ(server.refs, 1u);
}

TEST(CoVPOS, CreateGivesANewLocalObjectsIVPOS) {
  // Runs before the class is served below, so local creation must fail, and remote creation fails
  // for want of an activator.
  EXPECT_EQ(MessageOf([] { CoVPOS::Create(); }), "Class not registered: {EB0C813D-E4DE-462B-80C7-9FBF3AC9A8E2}");
  EXPECT_EQ(MessageOf([] { CoVPOS::CreateRemote("pos-host"); }),
            "Server not available on \"pos-host\": no remote activation is set up in this process");
  FakeVpos server;
  ServedFrom served(server);
  {
    const com::ComPtr<KAVRONTCLib_TLB::IVPOS> created = CoVPOS::Create();
    EXPECT_EQ(created.get(), server.get());
    EXPECT_EQ(server.refs, 2u);
  }
  EXPECT_EQ(server.refs, 1u);
  // The class stays registered, so creation now gets as far as the server's own refusal and the
  // message changes accordingly.
  server.supports_ivpos = false;
  EXPECT_EQ(MessageOf([] { CoVPOS::Create(); }), "Interface not supported");
  EXPECT_EQ(server.refs, 1u);
}

}  // namespace
}  // namespace kavron::package_test
