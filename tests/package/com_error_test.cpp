/*
 * Raises result codes through OleCheck and compares the text of the resulting exception. That text
 * comes from a description kept per thread by SetErrorInfo if it fits the code, otherwise from the
 * system's text. Since a raise uses up the description, the order of the calls within a test
 * matters.
 */
#include "platform/com/hresult.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/package/message_of.h"

namespace kavron::com {
namespace {

// MessageOf gives "(no error)" when nothing is thrown, which is how success codes show.
std::string RaisedBy(HRESULT hr) {
  return package_test::MessageOf([hr] { OleCheck(hr); });
}

TEST(Hresult, SuccessAndFailureCodes) {
  for (HRESULT hr : {S_OK, S_FALSE}) {
    EXPECT_TRUE(Succeeded(hr));
    EXPECT_EQ(RaisedBy(hr), "(no error)");
  }
  for (HRESULT hr : {E_FAIL, E_NOINTERFACE, REGDB_E_CLASSNOTREG, DISP_E_UNKNOWNNAME}) {
    EXPECT_TRUE(Failed(hr));
  }
}

TEST(Hresult, FailureWithoutDescriptionRaisesTheSystemsText) {
  // The last row has no system text, so its message is the code itself in hex.
  struct Case {
    HRESULT hr;
    const char* message;
  } cases[] = {
      {E_FAIL, "Unspecified error"},
      {E_NOINTERFACE, "Interface not supported"},
      {REGDB_E_CLASSNOTREG, "Class not registered"},
      {RPC_E_SERVER_UNAVAILABLE, "Server not available"},
      {DISP_E_UNKNOWNNAME, "Unknown name"},
      {MakeHresult(0x8004D00A), "Error 0x8004D00A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(RaisedBy(c.hr), c.message);
  }
}

TEST(Hresult, TheServersDescriptionServesTheFailureItWasSetForOnce) {
  SetErrorInfo(E_FAIL, "printer out of paper");
  EXPECT_EQ(RaisedBy(E_FAIL), "printer out of paper");
  EXPECT_EQ(RaisedBy(E_FAIL), "Unspecified error");  // taken by the first

  // A description left behind by another failure does not describe this one, and goes.
  SetErrorInfo(E_NOTIMPL, "stale");
  EXPECT_EQ(RaisedBy(E_FAIL), "Unspecified error");
  // Had the raise before only ignored "stale", it would turn up here, as the codes now match.
  EXPECT_EQ(RaisedBy(E_NOTIMPL), "Not implemented");

  SetErrorInfo(E_FAIL, "dropped");
  ClearErrorInfo();
  EXPECT_EQ(RaisedBy(E_FAIL), "Unspecified error");

  // An empty description falls back to the system's text.
  SetErrorInfo(E_FAIL, "");
  EXPECT_EQ(RaisedBy(E_FAIL), "Unspecified error");
}

TEST(Hresult, ErrorInformationBelongsToItsThread) {
  // The join makes sure the description was set before this thread raises.
  std::thread([] { SetErrorInfo(E_FAIL, "on another thread"); }).join();
  EXPECT_EQ(RaisedBy(E_FAIL), "Unspecified error");
}

}  // namespace
}  // namespace kavron::com
