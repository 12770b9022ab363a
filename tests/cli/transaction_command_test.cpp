// kavron transaction and kavron close-batch against the sandbox on both paths: the
// grid in each format, the counts and messages, the exit status, and what is sent.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "sandbox/soap_request.h"
#include "tests/cli/cli_runner.h"
#include "tests/cli/sandbox_settings.h"
#include "tests/support/network/failing_peer.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Sends sales and batch closes to a sandbox and checks the exit status, both output streams and
// the request the sandbox recorded. The fixture runs each of its tests once per Path: Run puts the
// options of that path between the command and the test's arguments, and Sale builds on Run with a
// card, an amount and an expiry date far ahead. SaleTo aims a sale at another port, where the
// connection fails. Status 0 is success, 1 a decline, 2 an error the gateway answered, 3 a failed
// exchange and 64 a value refused before sending.
constexpr const char* kMaybeReceived =
    "\nkavron:\nkavron: The request had gone out when the connection failed: the gateway may have received it. Look "
    "for it in Open Batch before you send it again.";
// Both texts are appended to the transport's own message, so they begin with the newline that ends
// it. Neither has a newline at its end; the tests add it.
constexpr const char* kNothingSent =
    "\nkavron:\nkavron: The connection failed before the request went out: nothing was sent to the gateway.";

// The grid's last column has no name, so the header, like each row below it, ends in a tab before
// the newline.
constexpr const char* kSaleHeader =
    "result\tresponsecode\tdescription\tgateid\tauthcode\ttranstype\tamount\tcardtype\tlast4\tclient_transref\t"
    "batchnumber\t\n";

// Google Test builds a new fixture for each test and path, so a test starts with a sandbox of its
// own: its first sale gets gateid 100001 and batch number 1, whatever ran before. Expected numbers
// depend on the order of calls within one test only.
class GatewayCommands : public ::testing::TestWithParam<Path> {
 protected:
  // kavron command --settings ... <path options> args...
  CliRun Run(const std::string& command, std::vector<std::string> args, bool terminal = false) {
    std::vector<std::string> line = {command};
    for (const std::string& option : settings_.PathOptions(GetParam(), sandbox_)) line.push_back(option);
    line.insert(line.end(), args.begin(), args.end());
    return RunCli(line, terminal);
  }
  CliRun Sale(const std::string& card, const std::string& amount, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"--card", card, "--amount", amount, "--exp-month", "12", "--exp-year", "2099"};
    args.insert(args.end(), more.begin(), more.end());
    return Run("transaction", args);
  }
  // The request document of the latest PostXML the sandbox received.
  std::string LastDocument() const { return *sandbox::ReadSoapRequest(sandbox_.LastReceived().body).Field("XMLData"); }

  // kavron transaction, a sale, to a gateway on 127.0.0.1:port over HTTPS on the test's
  // path (the typed path's built-in address sent there).
  CliRun SaleTo(int port, const std::string& extra_general = "") {
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/wswebservices/transact.asmx";
    // The URL goes in ahead of the sandbox's TRANSURLSSL, and the first of two equal keys counts,
    // so the raw path posts to this port. The object has to live until RunCli returns, since the
    // settings file lies in its folder.
    SandboxSettings there(sandbox_, extra_general + "TRANSURLSSL=" + url + "\r\n");
    std::vector<std::string> line = {"transaction", "--settings", there.File(), "--amount", "1.00"};
    if (GetParam() == Path::kRaw) {
      line.push_back("--raw");
    } else {
      line.insert(line.end(), {"--typed", "--connect-to",
                               std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort) +
                                   ":127.0.0.1:" + std::to_string(port)});
    }
    return RunCli(line);
  }

  // Declared before settings_, which reads the sandbox's URLs while it is constructed: members are
  // initialized in the order of declaration.
  SandboxRunner sandbox_{SandboxRunner::Serve::kHttpAndHttps};
  SandboxSettings settings_{sandbox_};
};

// PathName supplies the suffix, so a test can be picked by name, for example
// Paths/GatewayCommands.OutputFormats/Raw.
INSTANTIATE_TEST_SUITE_P(Paths, GatewayCommands, ::testing::Values(Path::kTyped, Path::kRaw), PathName);

TEST_P(GatewayCommands, AnApprovedSalePrintsTheResponseGrid) {
  const CliRun run = Sale("4111111111111111", "10.00");
  EXPECT_EQ(run.exit_code, 0);
  // The two tabs after 1111 enclose the empty client_transref; the 1 after them is the batch
  // number, and the final tab belongs to the column without a name.
  EXPECT_EQ(run.out,
            std::string(kSaleHeader) + "Approved\t0\tApproved\t100001\t907919\tSale\t10.00\tVISA\t1111\t\t1\t\n");
  EXPECT_EQ(run.err, "Accepted: 1\nDeclined/Error: 0\n");
}

TEST_P(GatewayCommands, ExitStatusSaysHowTheGatewayAnswered) {
  // A decline is still a row of the grid, with an empty authcode, and is counted; only the status
  // and the counts set it apart from an approval.
  const CliRun declined = Sale("5555555555554444", "10.05");
  EXPECT_EQ(declined.exit_code, 1);
  EXPECT_EQ(declined.out,
            std::string(kSaleHeader) + "Declined\t05\tDo Not Honor\t100001\t\tSale\t10.05\tMC\t4444\t\t1\t\n");
  EXPECT_EQ(declined.err, "Accepted: 0\nDeclined/Error: 1\n");

  const CliRun error = Sale("4111111111111112", "10.00");
  EXPECT_EQ(error.exit_code, 2);
  // An error answer makes no row, so not even the header is printed.
  EXPECT_EQ(error.out, "");
  EXPECT_EQ(error.err, "kavron: Transaction Error: 12 response: Invalid Card\n");  // nothing to count
}

// Both paths raise the fault's text and fail the exchange.
TEST_P(GatewayCommands, ASoapFaultFailsTheExchange) {
  sandbox_.InjectFault({.soap_fault = "Gateway busy"});
  const CliRun run = Sale("4111111111111111", "10.00");
  // The fault arrives over a working connection but holds no transaction result, so the status is
  // 3 and not the 2 of an answered error. Neither note about what the gateway received follows it.
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "kavron: Gateway busy\n");
}

// A transaction whose call fails at the transport fails the exchange; the message says,
// after the transport's own, whether the gateway may have the transaction (the request
// had gone out) or cannot (it had not).
TEST_P(GatewayCommands, ATransportFailureSaysWhetherTheGatewayMayHaveTheTransaction) {
  FailingPeer reset(FailingPeer::Scheme::kHttps, FailingPeer::After::kReset);
  const int closed = ClosedLoopbackPort();
  const struct {
    const char* name;
    int port;
    std::string err;
  } cases[] = {
      {"a reset after the request", reset.Port(),
       std::string("kavron: Recv failure: Connection reset by peer") + kMaybeReceived + "\n"},
      {"a refused connection", closed,
       "kavron: Failed to connect to 127.0.0.1 port " + std::to_string(closed) +
           " after N ms: Couldn't connect to server" + kNothingSent + "\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = SaleTo(c.port);
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.out, "");
    // The time taken to fail differs from run to run, so "after 0 ms" and "after 3 ms" both become
    // "after N ms" before the comparison.
    EXPECT_EQ(std::regex_replace(run.err, std::regex("after [0-9]+ ms"), "after N ms"), c.err);
  }
  // One request for one sale: a command that sent it again after the reset could charge the card
  // twice.
  EXPECT_EQ(reset.Requests(), 1);
  // Shows that the sales really went to the other ports: the fixture's sandbox, whose URL also
  // stands in the settings file, got nothing.
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
}

// The settings file's receive timeout, a second, ends the silence.
TEST_P(GatewayCommands, ATimeoutAfterTheRequestSaysTheGatewayMayHaveTheTransaction) {
  FailingPeer silent(FailingPeer::Scheme::kHttps, FailingPeer::After::kSilence);
  // The line end is needed, because SaleTo joins TRANSURLSSL directly to this text; without it
  // both keys would run together on one line.
  const CliRun run = SaleTo(silent.Port(), "RECEIVETIMEOUT=1\r\n");
  EXPECT_EQ(run.exit_code, 3);
  EXPECT_EQ(run.err, std::string("kavron: Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds") +
                         kMaybeReceived + "\n");
  // The timeout does not lead to a second attempt either.
  EXPECT_EQ(silent.Requests(), 1);
}

// Every input of the submission has its option, and goes where the request document
// puts it; the list items are cut to their codes as the Submit button cuts them.
TEST_P(GatewayCommands, EveryInputReachesTheRequestDocument) {
  Run("transaction", {"--payment-method",
                      "Gift Card",
                      "--type",
                      "Credit",
                      "--gate-id",
                      "100077",
                      "--amount",
                      "3.50",
                      "--card",
                      "4111111111111111",
                      "--cvv2",
                      "123",
                      "--exp-month",
                      "04",
                      "--exp-year",
                      "2031",
                      "--reference",
                      "INV-9",
                      "--auth-code",
                      "A1",
                      "--first-name",
                      "Ann",
                      "--last-name",
                      "Lee",
                      "--address",
                      "1 Road",
                      "--city",
                      "Ottawa",
                      "--state",
                      "ON>Ontario",
                      "--zip",
                      "K1A",
                      "--country",
                      "CA>Canada",
                      "--phone",
                      "555",
                      "--email",
                      "a@b.test",
                      "--stay-duration",
                      "3",
                      "--card-present",
                      "--business-card",
                      "--allow-duplicates",
                      "--cvv2-illegible"});
  // The whole document is compared, so the order of the elements counts, and so does what has no
  // element in it: the payment method and the two cvv2 options. "ON>Ontario" arrives as ON and
  // "CA>Canada" as CA, the part before the sign.
  EXPECT_EQ(LastDocument(),
            "<request><transtype>Credit</transtype><amount>3.50</amount><cardnumber>4111111111111111</cardnumber>"
            "<expmonth>04</expmonth><expyear>2031</expyear><cardpresent>yes</cardpresent>"
            "<corporatecard>yes</corporatecard><gateid>100077</gateid><allow_duplicates>yes</allow_duplicates>"
            "<client_transref>INV-9</client_transref><authcode>A1</authcode><first_name>Ann</first_name>"
            "<last_name>Lee</last_name><address>1 Road</address><city>Ottawa</city><state>ON</state><zip>K1A</zip>"
            "<country>CA</country><phone>555</phone><email>a@b.test</email><stayduration>3</stayduration>"
            "</request>");

  // Track data takes the place of the card: the number given beside it is dropped and no expiry is
  // written. The empty country leaves out its element, while the type falls back to Sale and the
  // three yes/no elements are written as no.
  Run("transaction",
      {"--track-data", ";4111111111111111=2912?", "--card", "5555555555554444", "--amount", "2.00", "--country", ""});
  EXPECT_EQ(LastDocument(),
            "<request><transtype>Sale</transtype><amount>2.00</amount><trackdata>;4111111111111111=2912?</trackdata>"
            "<cardpresent>no</cardpresent><corporatecard>no</corporatecard><allow_duplicates>no</allow_duplicates>"
            "</request>");
}

TEST_P(GatewayCommands, AllowDuplicatesFollowsTheSettingsUnlessAnOptionSays) {
  SandboxSettings allowing(sandbox_, "ALLOWDUPLICATES=1\r\n");
  const auto allow_duplicates = [&](std::vector<std::string> more) {
    // This helper takes the raw path whatever the parameter is. It posts to the fixture's sandbox,
    // so LastDocument sees its request.
    std::vector<std::string> line = {"transaction", "--settings", allowing.File(), "--raw", "--amount", "1.00"};
    line.insert(line.end(), more.begin(), more.end());
    RunCli(line);
    return ElementText(LastDocument(), "allow_duplicates");
  };
  EXPECT_EQ(allow_duplicates({}), "yes");
  EXPECT_EQ(allow_duplicates({"--no-allow-duplicates"}), "no");
  // The other direction, on the path under test: settings_ has no ALLOWDUPLICATES, for which a
  // sale says no, and the option turns it to yes.
  EXPECT_EQ(Sale("4111111111111111", "1.00", {"--allow-duplicates"}).exit_code, 0);
  EXPECT_EQ(ElementText(LastDocument(), "allow_duplicates"), "yes");
}

TEST_P(GatewayCommands, TheProfileChoosesTheCredentials) {
  // A profile is found by name without regard to case, here "hotel" for Hotel, or by its number: 0
  // further down is Retail.
  Sale("4111111111111111", "1.00", {"--profile", "hotel"});
  const sandbox::SoapRequest hotel = sandbox::ReadSoapRequest(sandbox_.LastReceived().body);
  EXPECT_EQ(*hotel.Field("clientid"), "1036");
  EXPECT_EQ(*hotel.Field("siteid"), "500664807");
  EXPECT_EQ(*hotel.Field("priceid"), "78");

  Sale("4111111111111111", "1.00", {"--profile", "0"});
  const sandbox::SoapRequest retail = sandbox::ReadSoapRequest(sandbox_.LastReceived().body);
  EXPECT_EQ(*retail.Field("siteid"), "228226448");
  // An ampersand has to be escaped in XML, so reading the password back unchanged shows that it
  // was escaped on the way out.
  EXPECT_EQ(*retail.Field("password"), "pw&1");
  EXPECT_EQ(*retail.Field("key"), "key-9");
}

// On the typed path a Site ID that is no whole number stops the call before anything
// is sent, with the conversion's message; the raw path sends it as text.
TEST_P(GatewayCommands, ASiteIdThatIsNoNumber) {
  // The section is added after the sandbox's own keys, so only the Hotel profile has the odd Site
  // ID, and --profile Hotel below is what brings it into use.
  SandboxSettings bad_site(sandbox_, "", "[Hotel]\r\nSiteID=12ab\r\n");
  std::vector<std::string> line = bad_site.PathOptions(GetParam(), sandbox_);
  line.insert(line.begin(), "transaction");
  line.insert(line.end(), {"--profile", "Hotel", "--card", "4111111111111111", "--amount", "1.00"});
  const CliRun run = RunCli(line);
  if (GetParam() == Path::kTyped) {
    EXPECT_EQ(run.exit_code, 64);
    EXPECT_EQ(run.err, "kavron: Site ID: '12ab' is not a valid integer value\n");
    EXPECT_THAT(sandbox_.Received(), IsEmpty());
  } else {
    EXPECT_EQ(run.exit_code, 3);  // the sandbox answers a SOAP fault
    EXPECT_EQ(*sandbox::ReadSoapRequest(sandbox_.LastReceived().body).Field("siteid"), "12ab");
  }
}

TEST_P(GatewayCommands, CloseBatchShowsTheDataBlockAsOneColumn) {
  // The sale opens the batch; without it the first close would be answered like the second one
  // below.
  ASSERT_EQ(Sale("4111111111111111", "10.00").exit_code, 0);
  const CliRun closed = Run("close-batch", {});
  EXPECT_EQ(closed.exit_code, 0);
  // The data block is not split into columns as a sale's is: its one cell holds the opening tag
  // and the text, without the closing tag.
  EXPECT_EQ(closed.out,
            "result\tresponsecode\tdescription\tdatablock\t\n"
            "Approved\t0\tBatch Closed\t<batchnumber>1\t\n");
  // The field is present but empty: the command names no batch number.
  EXPECT_EQ(*sandbox::ReadSoapRequest(sandbox_.LastReceived().body).Field("BatchNumber"), "");
  EXPECT_EQ(sandbox_.LastReceived().Header("User-Agent"), ClientUserAgent());

  const CliRun empty = Run("close-batch", {});
  EXPECT_EQ(empty.exit_code, 2);
  EXPECT_EQ(empty.err, "kavron: Transaction Error: 30 response: No Open Batch\n");
}

TEST_P(GatewayCommands, OutputFormats) {
  // The comma and the quotation marks in the reference are there for the CSV row below, where the
  // field is quoted and its inner marks doubled.
  ASSERT_EQ(Sale("4111111111111111", "10.00", {"--reference", "a,\"b\""}).exit_code, 0);
  // The same card, amount and reference again without --allow-duplicates, so the sandbox declines
  // it with 94. The declined sale still uses up a number, 100002.
  const CliRun csv = Sale("4111111111111111", "10.00", {"--reference", "a,\"b\"", "--format", "csv"});
  // Without the grid's last column, empty in every row, as Export CSV writes it.
  EXPECT_EQ(csv.out,
            "result,responsecode,description,gateid,authcode,transtype,amount,cardtype,last4,client_transref,"
            "batchnumber\r\n"
            "Declined,94,Duplicate Transaction,100002,,Sale,10.00,VISA,1111,\"a,\"\"b\"\"\",1\r\n");

  // An empty cell gets no key: this sale has no reference, so client_transref is missing from the
  // object.
  const CliRun json = Sale("5555555555554444", "10.00", {"--format", "json"});
  EXPECT_EQ(json.out,
            "{\"rows\":[{\"result\":\"Approved\",\"responsecode\":\"0\",\"description\":\"Approved\",\"gateid\":"
            "\"100003\",\"authcode\":\"923757\",\"transtype\":\"Sale\",\"amount\":\"10.00\",\"cardtype\":\"MC\","
            "\"last4\":\"4444\",\"batchnumber\":\"1\"}],\"accepted\":1,\"declined\":0,\"errors\":[]}\n");
  // The counts are in the JSON object, so standard error stays empty.
  EXPECT_EQ(json.err, "");

  // The error moves into the errors array, without the "kavron: " prefix. It uses up no gateid:
  // the sale before it got 100003 and the one after it gets 100004.
  const CliRun error = Sale("4111111111111112", "10.00", {"--format", "json"});
  EXPECT_EQ(error.out,
            "{\"rows\":[],\"accepted\":0,\"declined\":0,\"errors\":[\"Transaction Error: 12 response: Invalid "
            "Card\"]}\n");

  const CliRun table =
      Run("transaction", {"--card", "378282246310005", "--amount", "7.25", "--exp-month", "12", "--exp-year", "2099"},
          true);
  // On a terminal the grid is aligned with blanks. A column is as wide as its longest entry,
  // header included, with two blanks between columns: result is 8 wide for "Approved". After 0005
  // come 1 + 2 + 15 + 2 = 20 blanks, 15 of them for the empty client_transref. The column without
  // a name is left out.
  EXPECT_EQ(
      table.out,
      "result    responsecode  description  gateid  authcode  transtype  amount  cardtype  last4  "
      "client_transref  batchnumber\n"
      "--------  ------------  -----------  ------  --------  ---------  ------  --------  -----  "
      "---------------  -----------\n"
      "Approved  0             Approved     100004  931676    Sale       7.25    AMEX      0005                    "
      "1\n");
}

// With CABUNDLE empty, the sandbox's own CA in the user's data folder is trusted for the
// loopback address the settings name, on both paths.
TEST(KavronSandboxCa, AnEmptyCaBundleTrustsTheSandboxsOwnCaOnLoopback) {
  SandboxRunner sandbox(SandboxRunner::Serve::kHttps);
  for (const bool made : {true, false}) {
    for (const Path path : {Path::kRaw, Path::kTyped}) {
      SCOPED_TRACE(std::string(made ? "CA made" : "no CA") + (path == Path::kRaw ? ", raw" : ", typed"));
      // New settings in each round mean a new data folder, so a CA copied in an earlier round
      // cannot help the rounds without one.
      SandboxSettings settings(sandbox, "CABUNDLE=\r\n");  // the first of two equal keys counts
      if (made) {
        // SandboxSettings points XDG_DATA_HOME at the data folder under its own, which makes this
        // the user's data folder for the run.
        const std::filesystem::path folder = settings.Folder() / "data" / "kavron" / "sandbox";
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(SandboxRunner::CaFile(), folder / "ca.pem");
      }
      // All rounds share one sandbox, and a second sale equal to the first could be declined as a
      // duplicate with status 1; the differing amounts keep the two approved sales apart.
      std::vector<std::string> line = {"transaction", "--card", "4111111111111111", "--amount",
                                       path == Path::kRaw ? "4.00" : "4.01"};
      for (const std::string& option : settings.PathOptions(path, sandbox)) line.push_back(option);
      const CliRun run = RunCli(line);
      if (made) {
        EXPECT_EQ(run.exit_code, 0) << run.err;
        EXPECT_EQ(run.err, "Accepted: 1\nDeclined/Error: 0\n");
      } else {
        // The certificate is refused before the request is sent, so this counts as a failed
        // exchange.
        EXPECT_EQ(run.exit_code, 3);
        EXPECT_THAT(run.err, HasSubstr("SSL certificate problem: unable to get local issuer certificate\n"));
      }
    }
  }
}

}  // namespace
}  // namespace kavron::testing
