// A WSDL-driven SOAP client nobody here wrote (python3-zeep) against the sandbox: it
// loads each service's WSDL from the sandbox, calls every operation listed on the SOAP
// 1.1 and the SOAP 1.2 binding, reads each reply by the WSDL and checks it against the
// WSDL's schema (tests/soap_peers/zeep_client.py).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/soap_peers.h"

namespace kavron::testing {
namespace {

// Each call as zeep saw it, in the order of the WSDL's ports and operations: the reply
// document's result, response code and description, or the report's container and its
// records. PostHTTP's result is a string (its document escaped), the others' markup.
constexpr const char* kCalls =
    "transactSoap PostHTTP: text reply Approved 0 Approved\n"
    "transactSoap PostXML: markup reply Approved 0 Approved\n"
    "transactSoap CloseBatch: markup reply Approved 0 Batch Closed\n"
    "transactSoap12 PostHTTP: text reply Approved 0 Approved\n"
    "transactSoap12 PostXML: markup reply Approved 0 Approved\n"
    "transactSoap12 CloseBatch: markup reply Approved 0 Batch Closed\n"
    "reportsSoap GetTransactionDetails: markup Transactions, 1 record\n"
    "reportsSoap GetOpenAuths: markup Openauth_Report, 0 records\n"
    "reportsSoap GetOpenBatch: markup OpenBatchReport, 0 records\n"
    "reportsSoap GetBatchHistory: markup Batches, 2 records\n"
    "reportsSoap GetClosedBatchTransactions: markup Batches, 2 records\n"
    "reportsSoap SearchTransactions: markup Transactions, 4 records\n"
    "reportsSoap12 GetTransactionDetails: markup Transactions, 1 record\n"
    "reportsSoap12 GetOpenAuths: markup Openauth_Report, 0 records\n"
    "reportsSoap12 GetOpenBatch: markup OpenBatchReport, 0 records\n"
    "reportsSoap12 GetBatchHistory: markup Batches, 2 records\n"
    "reportsSoap12 GetClosedBatchTransactions: markup Batches, 2 records\n"
    "reportsSoap12 SearchTransactions: markup Transactions, 4 records\n";

TEST(ZeepAgainstTheSandbox, CallsEveryOperationOfBothServicesOnBothBindings) {
  for (const bool https : {false, true}) {
    SCOPED_TRACE(https ? "HTTPS" : "HTTP");
    SandboxRunner sandbox(https ? SandboxRunner::Serve::kHttps : SandboxRunner::Serve::kHttp);
    std::vector<std::string> arguments = {SoapPeerScript("zeep_client.py").native(),
                                          https ? sandbox.HttpsOrigin() : sandbox.HttpOrigin()};
    if (https) arguments.push_back(SandboxRunner::CaFile().native());
    ChildProcess zeep(kDebianPython, arguments);
    EXPECT_EQ(zeep.Wait(), 0) << zeep.Err();
    EXPECT_EQ(zeep.Out(), kCalls) << zeep.Err();

    // The SOAP 1.2 binding sent SOAP 1.2, with its action in the media type.
    std::size_t soap12 = 0;
    for (const sandbox::ReceivedRequest& request : sandbox.Received()) {
      const std::string type = request.Header("Content-Type").value_or("");
      if (type.starts_with("application/soap+xml")) {
        ++soap12;
        EXPECT_THAT(type, ::testing::HasSubstr("action="));
      }
    }
    EXPECT_EQ(soap12, 9u);
  }
}

}  // namespace
}  // namespace kavron::testing
