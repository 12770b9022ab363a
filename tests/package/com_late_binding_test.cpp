/*
 * Sends puts, gets and calls by name to a TestDispatch, which knows a fixed list of names and
 * records each call that reaches Invoke. The first tests use the free functions on the object
 * directly. The later ones go through a twin, which first has to obtain the interface by its id
 * and then holds a reference for as long as it lives.
 */
#include "platform/com/late_binding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/kavrontclib_tlb.h"
#include "platform/com/disp_interface.h"
#include "platform/error.h"
#include "tests/package/message_of.h"
#include "tests/package/test_dispatch.h"

// Members reached by name through IDispatch, and the dispatch twins built on it.
namespace kavron::com {
namespace {

using package_test::MessageOf;
using package_test::RecordedCall;
using package_test::TestDispatch;

TEST(LateBinding, PutSendsOnePropertyPutWithOneTextArgument) {
  TestDispatch<IDispatch> object(GUID_NULL, {"amount", "clientid"});
  DispatchPut(object, "clientid", "1001");
  ASSERT_EQ(object.dispatch.calls.size(), 1u);
  const RecordedCall& call = object.dispatch.calls[0];
  EXPECT_EQ(call.name, "clientid");
  EXPECT_EQ(call.flags, DISPATCH_PROPERTYPUT);
  ASSERT_EQ(call.args.size(), 1u);
  EXPECT_EQ(call.args[0].type(), VarType::Text);
  EXPECT_EQ(call.args[0].text(), "1001");
  // IDispatch requires the new value of a property put to be a named argument with this id.
  EXPECT_EQ(call.namedArgs, std::vector<DISPID>{DISPID_PROPERTYPUT});
}

TEST(LateBinding, GetAndCallUseTheirFlagsWithoutArguments) {
  TestDispatch<IDispatch> object(GUID_NULL, {"approved", "initialize"});
  // The recorder makes up this answer from the name, so it also shows which member was read.
  EXPECT_EQ(DispatchGet(object, "approved").text(), "value of approved");
  DispatchCall(object, "initialize");
  ASSERT_EQ(object.dispatch.calls.size(), 2u);
  EXPECT_EQ(object.dispatch.calls[0].flags, DISPATCH_PROPERTYGET);
  EXPECT_EQ(object.dispatch.calls[1].name, "initialize");
  EXPECT_EQ(object.dispatch.calls[1].flags, DISPATCH_METHOD);
  EXPECT_TRUE(object.dispatch.calls[1].args.empty());
}

TEST(LateBinding, FailuresCarryTheNameOrTheServersMessage) {
  TestDispatch<IDispatch> object(GUID_NULL, {"clientid"});
  EXPECT_EQ(MessageOf([&] { DispatchPut(object, "siteid", "7"); }), "Unknown name \"siteid\"");
  // The name lookup failed, so Invoke was not reached and nothing was recorded.
  EXPECT_TRUE(object.dispatch.calls.empty());

  // With this code the server supplies its own message. If that is empty, the system's text for
  // the code is raised instead.
  object.dispatch.failure = DISP_E_EXCEPTION;
  object.dispatch.failure_message = "client id must be numeric";
  EXPECT_EQ(MessageOf([&] { DispatchPut(object, "clientid", "x"); }), "client id must be numeric");
  object.dispatch.failure_message = "";
  EXPECT_EQ(MessageOf([&] { DispatchPut(object, "clientid", "x"); }), "Exception occurred");
}

TEST(DispInterface, TwinReachesTheObjectByNameUnderItsInterfaceId) {
  // The object must answer to the id of IVPOS, or Query below would refuse it.
  TestDispatch<IDispatch> object(KAVRONTCLib_TLB::IID_IVPOS, {"approved", "clientid", "initialize"});
  {
    const auto twin = KAVRONTCLib_TLB::IVPOSDisp::Query(&object);
    EXPECT_EQ(object.refs, 2u);
    twin.Put("clientid", "1001");
    EXPECT_EQ(twin.Get("approved").text(), "value of approved");
    twin.Call("initialize");
    // Put, Get and Call each made one Invoke, in that order.
    ASSERT_EQ(object.dispatch.calls.size(), 3u);
    EXPECT_EQ(object.dispatch.calls[0].args[0].text(), "1001");
  }
  EXPECT_EQ(object.refs, 1u);
  EXPECT_EQ(KAVRONTCLib_TLB::IVPOSDisp::iid, KAVRONTCLib_TLB::IID_IVPOS);
  EXPECT_EQ(KAVRONTCLib_TLB::_IhotelDisp::iid, KAVRONTCLib_TLB::IID__Ihotel);
}

TEST(DispInterface, ObjectWithoutTheInterfaceIsRefused) {
  // The object offers a different interface, so asking it for IVPOS fails.
  TestDispatch<IDispatch> object(KAVRONTCLib_TLB::IID__Ihotel, {});
  EXPECT_EQ(MessageOf([&] { KAVRONTCLib_TLB::IVPOSDisp::Query(&object); }), "Interface not supported");
  EXPECT_EQ(MessageOf([] { KAVRONTCLib_TLB::IVPOSDisp::Query(nullptr); }), "Invalid pointer");
  // The refused query must leave no reference behind.
  EXPECT_EQ(object.refs, 1u);
}

}  // namespace
}  // namespace kavron::com
