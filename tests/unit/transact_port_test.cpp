/*
 * Checks which address ObtainTransactPort puts on the component and whose component the port uses:
 * the caller's when one is passed, otherwise one the port owns.
 */
#include "services/transact_port.h"

#include <gtest/gtest.h>

#include "services/transact_contract.h"

namespace kavron::services {
namespace {

TEST(ObtainTransactPort, AnEmptyAddressMeansTheBuiltInOne) {
  SoapClient rio;
  rio.SetURL("https://elsewhere.test/x");
  TransactSoap port = ObtainTransactPort("", &rio);
  EXPECT_EQ(&port.Client(), &rio);  // a component passed in stays the caller's
  EXPECT_EQ(rio.URL(), "https://127.0.0.1:18443/wswebservices/transact.asmx");
}

TEST(ObtainTransactPort, AGivenAddressIsUsedAsItIs) {
  SoapClient rio;
  ObtainTransactPort("http://localhost:1/t.asmx", &rio);
  EXPECT_EQ(rio.URL(), "http://localhost:1/t.asmx");
}

TEST(ObtainTransactPort, WithoutAComponentThePortOwnsANewOne) {
  TransactSoap port = ObtainTransactPort("");
  EXPECT_EQ(port.Client().URL(), kTransactBuiltInAddress);
  // The owned component has to move along with the port, so its address is read again through the
  // new one.
  TransactSoap moved = std::move(port);
  EXPECT_EQ(moved.Client().URL(), kTransactBuiltInAddress);
}

}  // namespace
}  // namespace kavron::services
