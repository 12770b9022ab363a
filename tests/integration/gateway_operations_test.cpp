// The Qt-free transaction and batch close operations against the sandbox: the order of
// the log lines, when the reply is parsed, and what is sent (or not) on each path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/logic/gateway_client.h"
#include "build_constants.h"
#include "log/log.h"
#include "platform/error.h"
#include "services/transact_contract.h"
#include "tests/support/headless_host.h"
#include "tests/support/sandbox_runner.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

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

// The lines from first on joined: the pieces the parser logged, which make up the
// reply up to its last "><" cut.
std::string Joined(const std::vector<std::string>& lines, std::size_t first, std::size_t end) {
  std::string text;
  for (std::size_t i = first; i < end; ++i) text += lines[i];
  return text;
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

TEST_F(GatewayOperations, RawTransactionLogLinesInOrder) {
  window_.settings.show_request_xml = true;
  window_.settings.log_result_xml = true;
  ProcessTransaction(Sale());
  const std::vector<std::string>& lines = window_.Lines();
  ASSERT_GE(lines.size(), 8u);
  EXPECT_THAT(std::vector<std::string>(lines.begin(), lines.begin() + 6),
              ElementsAre("", "Start REQUEST XML", MaskSecrets(sandbox_.LastReceived().body), "End   REQUEST XML", "",
                          "Start: " + std::string(services::PostXMLAction)));
  const std::string& reply = lines.back();
  EXPECT_EQ(reply.rfind("<?xml", 0), 0u);  // the whole response envelope
  EXPECT_EQ(Joined(lines, 6, lines.size() - 1), reply.substr(0, reply.rfind("><") + 1));
  EXPECT_EQ(window_.reply_count, 1);
  EXPECT_EQ(window_.grid.Cell(0, 1), "Approved");
}

TEST_F(GatewayOperations, TypedTransactionLogLinesInOrder) {
  window_.settings.use_httprio = true;
  window_.settings.show_request_xml = true;
  window_.settings.log_result_xml = true;
  ProcessTransaction(Sale());
  const std::vector<std::string>& lines = window_.Lines();
  ASSERT_GE(lines.size(), 12u);
  EXPECT_EQ(lines[0], "Start REQUEST XML");
  EXPECT_EQ(lines[1], "PostXML");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "Start MODIFIED REQUEST XML");
  EXPECT_EQ(lines[7], MaskSecrets(sandbox_.LastReceived().body));
  EXPECT_EQ(lines[8], "End   MODIFIED REQUEST XML");
  EXPECT_EQ(lines[9], "");
  const std::string& reply = lines.back();
  EXPECT_EQ(reply.rfind("<reply>", 0), 0u);  // the result element's content
  EXPECT_EQ(Joined(lines, 10, lines.size() - 1), reply.substr(0, reply.rfind("><") + 1));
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
    EXPECT_STREQ(e.what(), "'site' is not a valid integer value");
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
