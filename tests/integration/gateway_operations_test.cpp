// The Qt-free transaction and batch close operations against the sandbox: the order of
// the log lines, when the reply is parsed, and what is sent (or not) on each path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "build_constants.h"
#include "core/gateway_client.h"
#include "log/log.h"
#include "platform/error.h"
#include "services/transact_contract.h"
#include "tests/support/headless_host.h"
#include "tests/support/log_echo.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

TransactionInputs Sale() {
  TransactionInputs in;
  in.transaction_type = "Sale";
  in.card_number = "4012000033330026";
  in.expiry_month = "12";
  in.expiry_year = "2099";
  in.amount = "5.00";
  in.allow_duplicates = true;
  return in;
}

// A headless front end against the sandbox over HTTPS: the raw path posts to its
// HTTPS URL, the typed path's built-in address is sent to its port.
class GatewayOperations : public ::testing::Test {
 protected:
  GatewayOperations() {
    window_.settings = TestConnectionSettings();
    window_.settings.trans_url = sandbox_.HttpsTransactUrl();
    gateway_.ApplyTransport({.ca_bundle = SandboxRunner::CaFile().string()});
    gateway_.RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                                 "127.0.0.1:" + std::to_string(sandbox_.HttpsPort()));
  }

  void ProcessTransaction(const TransactionInputs& inputs) { gateway_.ProcessTransaction(window_, inputs); }
  void RequestBatchClose() { gateway_.RequestBatchClose(window_); }

  SandboxRunner sandbox_{SandboxRunner::Serve::kHttps};
  GatewayClient gateway_;
  HeadlessHost window_;
};

// The request as the log must show it: TestConnectionSettings()'s password and key
// as eight asterisks.
std::string AsLogged(const std::string& request) { return WithSecretsMasked(request, {"test-password", "test-key"}); }

TEST_F(GatewayOperations, RawTransactionLogLinesInOrder) {
  window_.settings.show_request_xml = true;
  window_.settings.log_result_xml = true;
  ProcessTransaction(Sale());
  const std::string request = sandbox_.LastReceived().body;
  EXPECT_TRUE(EchoThenReply(window_.Lines(), RawRequestEcho(true, true, AsLogged(request), services::PostXMLAction)));
  EXPECT_THAT(window_.Lines().back(), StartsWith("<?xml"));  // the whole response envelope
  EXPECT_EQ(window_.reply_count, 1);
  EXPECT_EQ(window_.grid.Cell(0, 1), "Approved");
}

TEST_F(GatewayOperations, TypedTransactionLogLinesInOrder) {
  window_.settings.use_httprio = true;
  window_.settings.show_request_xml = true;
  window_.settings.log_result_xml = true;
  ProcessTransaction(Sale());
  const std::string request = sandbox_.LastReceived().body;
  EXPECT_TRUE(EchoThenReply(
      window_.Lines(),
      TypedRequestEcho("PostXML", SerialisedAsLogged("PostXML", {"test-password", "test-key"}), AsLogged(request))));
  EXPECT_THAT(window_.Lines().back(), StartsWith("<reply>"));  // the result element's content
}

TEST_F(GatewayOperations, TypedPathParsesOnlyWithTheShowReplyFlagRawPathAlways) {
  window_.settings.log_result_xml = true;
  TransactionInputs quiet = Sale();
  quiet.show_reply = false;

  window_.settings.use_httprio = true;
  ProcessTransaction(quiet);
  EXPECT_FALSE(window_.grid.Visible());
  ASSERT_EQ(window_.Lines().size(), 1u);  // the whole reply, not cut into pieces
  EXPECT_EQ(window_.Lines()[0].rfind("<reply>", 0), 0u);

  window_.settings.use_httprio = false;
  window_.reply_count = 0;  // a fresh series: the reply writes the header row
  ProcessTransaction(quiet);
  EXPECT_TRUE(window_.grid.Visible());
  EXPECT_EQ(window_.grid.Cell(0, 1), "Approved");
}

TEST_F(GatewayOperations, TypedPathConvertsTheIdentifiersInOrderBeforeSendingAnything) {
  window_.settings.use_httprio = true;
  window_.settings.show_request_xml = true;
  window_.settings.client_id = "1032";
  window_.settings.site_id = "site";
  window_.settings.price_id = "price";
  try {
    ProcessTransaction(Sale());
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Site ID: 'site' is not a valid integer value");
  }
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
  EXPECT_THAT(window_.Lines(), IsEmpty());
  EXPECT_EQ(window_.reply_count, 1);  // raised before anything else
}

TEST_F(GatewayOperations, SoapFaultEndsTheTransactionBeforeAnyReplyLine) {
  window_.settings.use_httprio = true;
  window_.settings.log_result_xml = true;
  sandbox_.InjectFault({.soap_fault = "Gateway busy"});
  EXPECT_THROW(ProcessTransaction(Sale()), Error);
  EXPECT_FALSE(window_.grid.Visible());
  EXPECT_THAT(window_.Lines(), IsEmpty());
}

// A failed call keeps the transport's message and tells, as its details, where it went,
// by which path and for which operation, then the system's reason when there is one.
TEST_F(GatewayOperations, AFailedCallsDetailsSayWhereItWentAndHow) {
  const int closed = ClosedLoopbackPort();
  const std::string refused_url = "http://127.0.0.1:" + std::to_string(closed) + "/wswebservices/transact.asmx";
  const std::string built_in = std::string(build::kMainHttpsOrigin) + "/wswebservices/transact.asmx";
  const struct {
    const char* name;
    bool typed;
    bool refused;  // else a SOAP fault on the typed path
    std::string details;
  } cases[] = {
      {"raw, refused", false, true,
       "URL: " + refused_url +
           "\nPath: raw (\"Use HTTPRIO\" clear), the SOAP envelope posted as text\nOperation: PostXML\n"
           "System error: Connection refused"},
      {"typed, refused", true, true,
       "URL: " + built_in +
           "\nPath: typed (\"Use HTTPRIO\" checked), to the service's built-in address\nOperation: PostXML\n"
           "System error: Connection refused"},
      {"typed, fault", true, false,
       "URL: " + built_in +
           "\nPath: typed (\"Use HTTPRIO\" checked), to the service's built-in address\nOperation: PostXML"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window_.settings.use_httprio = c.typed;
    window_.settings.trans_url = c.refused ? refused_url : sandbox_.HttpsTransactUrl();
    gateway_.RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                                 "127.0.0.1:" + std::to_string(c.refused ? closed : sandbox_.HttpsPort()));
    if (!c.refused) sandbox_.InjectFault({.soap_fault = "Gateway busy"});
    try {
      ProcessTransaction(Sale());
      ADD_FAILURE() << "no error";
    } catch (const Error& error) {
      EXPECT_THAT(error.what(), c.refused ? HasSubstr("Couldn't connect to server") : HasSubstr("Gateway busy"));
      EXPECT_EQ(error.Details(), c.details);
    }
  }
}

TEST_F(GatewayOperations, BatchCloseOnBothPaths) {
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    window_.settings.use_httprio = false;
    ProcessTransaction(Sale());
    window_.settings.use_httprio = typed;
    window_.settings.log_result_xml = true;
    window_.log().Clear();
    window_.reply_count = 1;
    RequestBatchClose();
    EXPECT_THAT(sandbox_.LastReceived().body, HasSubstr("<BatchNumber></BatchNumber>"));
    EXPECT_THAT(sandbox_.Site(228226448).open_batch, IsEmpty());
    ASSERT_FALSE(window_.Lines().empty());
    if (!typed) {
      EXPECT_EQ(window_.Lines()[1], "Start: " + std::string(services::CloseBatchAction));
    }
    EXPECT_THAT(window_.Lines().back(), HasSubstr("<description>Batch Closed</description>"));
    EXPECT_THAT(window_.error_answers, IsEmpty());
  }
}

TEST_F(GatewayOperations, RawBatchCloseWithBothBoxesOffLogsOneEmptyLine) {
  ProcessTransaction(Sale());
  window_.log().Clear();
  RequestBatchClose();
  EXPECT_THAT(window_.Lines(), ElementsAre(""));
}

}  // namespace
}  // namespace kavron::testing
