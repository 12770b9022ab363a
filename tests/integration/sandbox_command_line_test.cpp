// The sandbox program: its command line, its "listening on" lines, its certificate
// folder, and its exit on SIGTERM or SIGINT.
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/http_client.h"
#include "tests/support/child_process.h"
#include "tests/support/network/idle_probe.h"
#include "tests/support/temp_folder.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

const std::vector<HttpHeader> kHeaders = {{"Content-Type", "text/xml; charset=\"utf-8\""}, {"SOAPAction", ""}};

// The program running with arguments and its data folder in data_home.
class SandboxProcess : public ChildProcess {
 public:
  // The data folder is redirected so that a run without --cert-dir keeps its certificates below
  // data_home and not in the data folder of the user running the tests.
  SandboxProcess(const std::vector<std::string>& arguments, const std::string& data_home)
      : ChildProcess(KAVRON_SANDBOX_PROGRAM, arguments, {"XDG_DATA_HOME=" + data_home}) {}

  // The next line of standard output; "" when the output ends.
  std::string ReadLine() { return OutLine(lines_read_++); }

 private:
  // Index of the line that ReadLine asks for next. It moves on with every call, so the order of
  // the calls must follow the order in which the program prints.
  std::size_t lines_read_ = 0;
};

// The origin of a "listening on <origin>" line; "" for any other line.
std::string ListeningOn(const std::string& line) {
  constexpr std::string_view kPrefix = "listening on ";
  return line.starts_with(kPrefix) ? line.substr(kPrefix.size()) : std::string();
}

// The card is the same in every call, so the amount alone decides whether a sale counts as new.
// Repeating an amount on one running sandbox gives "Duplicate Transaction".
std::string Sale(HttpClient& http, const std::string& origin, const char* amount) {
  const HttpResponse response =
      http.Post(origin + "/wswebservices/transact.asmx",
                PostXmlEnvelope(WireForm::kRaw, SaleDocument("4111111111111111", amount)), kHeaders);
  return ElementText(response.body, "description");
}

TEST(SandboxCommandLine, ServesHttpAndHttpsWithOneStateUntilSigterm) {
  // Declared before the process, so it is destroyed after it: the folder outlives the program that
  // uses it.
  TempFolder home;
  const std::filesystem::path certs = home / "certs";
  // Port 0 lets the system choose a free port. The port really used is then read from the
  // "listening on" lines, which come in the order HTTP, HTTPS.
  SandboxProcess sandbox({"--http", "127.0.0.1:0", "--https", "127.0.0.1:0", "--cert-dir", certs.native()},
                         home.Path().native());
  const std::string http = ListeningOn(sandbox.ReadLine());
  const std::string https = ListeningOn(sandbox.ReadLine());
  ASSERT_TRUE(http.starts_with("http://127.0.0.1:")) << http;
  ASSERT_TRUE(https.starts_with("https://127.0.0.1:")) << https;
  EXPECT_NE(http.substr(17), "0");

  struct stat key {};
  ASSERT_EQ(::stat((certs / "server.key").c_str(), &key), 0);
  // The private key may be read and written by its owner only. The mask leaves out the file type
  // bits of st_mode.
  EXPECT_EQ(key.st_mode & 0777, 0600u);
  EXPECT_TRUE(std::filesystem::exists(certs / "server.pem"));

  HttpClient client;
  // Without the generated CA the client would reject the certificate on the HTTPS call below.
  client.SetExtraCaBundle((certs / "ca.pem").native());
  EXPECT_EQ(Sale(client, http, "10.00"), "Approved");
  EXPECT_EQ(Sale(client, https, "10.00"), "Duplicate Transaction");  // one state behind both

  sandbox.Signal(SIGTERM);
  EXPECT_EQ(sandbox.Wait(), 0);
  // Standard error is compared whole, once the process has ended, so anything printed besides this
  // one message fails the test.
  EXPECT_EQ(sandbox.Err(),
            "generated a CA and a server certificate; clients trust " + (certs / "ca.pem").native() + "\n");
}

TEST(SandboxCommandLine, KeepsTheCertificatesOfItsDataFolderAndStopsOnSigint) {
  TempFolder home;
  const std::filesystem::path certs = home / "kavron" / "sandbox";
  std::string first_ca;
  // Both runs share one data folder. The first generates the certificates and the second has to
  // find and reuse them.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    SandboxProcess sandbox({"--https", "localhost:0"}, home.Path().native());
    const std::string https = ListeningOn(sandbox.ReadLine());
    ASSERT_TRUE(https.starts_with("https://localhost:")) << https;
    // In the first run the comparison below is with the same file. It gains its meaning in the
    // second, where a newly generated CA would differ.
    if (run == 0) first_ca = ReadFileBytes(certs / "ca.pem");
    EXPECT_EQ(ReadFileBytes(certs / "ca.pem"), first_ca);
    // Makes sure that the two equal contents are a PEM certificate and not two empty reads.
    EXPECT_TRUE(first_ca.starts_with("-----BEGIN CERTIFICATE-----"));

    HttpClient client;
    client.SetExtraCaBundle((certs / "ca.pem").native());
    EXPECT_EQ(Sale(client, https, "10.00"), "Approved");  // a new process, a new state
    sandbox.Signal(SIGINT);
    EXPECT_EQ(sandbox.Wait(), 0);
  }
}

TEST(SandboxCommandLine, RefusesWhatItCannotServe) {
  TempFolder home;
  std::filesystem::create_directories(home / "half");
  // A certificate without its key, for the last case: the program must refuse such a folder and
  // not complete it by itself.
  WriteFileBytes(home / "half" / "server.pem", "x");
  struct Case {
    // Each list needs at least two entries, since the loop names the case by arguments.at(1).
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--http", "0.0.0.0:0"},
       "kavron_sandbox: Invalid listen address '0.0.0.0:0': the sandbox listens on loopback hosts only "
       "(127.0.0.0/8, ::1, localhost)\n"},
      {{"--https", "192.168.1.10:8443"},
       "kavron_sandbox: Invalid listen address '192.168.1.10:8443': the sandbox listens on loopback hosts only "
       "(127.0.0.0/8, ::1, localhost)\n"},
      {{"--http", "127.0.0.1"}, "kavron_sandbox: Invalid listen address '127.0.0.1': expected HOST:PORT\n"},
      {{"--http", "127.0.0.1:70000"},
       "kavron_sandbox: Invalid listen address '127.0.0.1:70000': the port must be a number from 0 to 65535\n"},
      {{"--https", "127.0.0.1:0", "--cert-dir", (home / "half").native()},
       "kavron_sandbox: Found only " + (home / "half" / "server.pem").native() +
           "; give both server.pem and server.key, or neither\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.at(1));
    SandboxProcess sandbox(c.arguments, home.Path().native());
    // An empty line here means that the output ended without any "listening on" line, so no
    // listener was announced before the refusal.
    EXPECT_EQ(sandbox.ReadLine(), "");
    EXPECT_EQ(sandbox.Wait(), 1);
    EXPECT_EQ(sandbox.Err(), c.message);
  }

  SandboxProcess unknown({"--bogus"}, home.Path().native());
  // An unknown option is turned down by the command line parser with a text of its own. Here the
  // test asks just for a non-zero code and a part of the message, where the refusals above require
  // exactly 1 and the whole text.
  EXPECT_NE(unknown.Wait(), 0);
  EXPECT_NE(unknown.Err().find("The following argument was not expected: --bogus"), std::string::npos);
}

TEST(SandboxCommandLine, ClosesIdleConnectionsAfterTheIdleTimeoutGiven) {
  TempFolder home;
  SandboxProcess sandbox({"--http", "127.0.0.1:0", "--idle-timeout", "1"}, home.Path().native());
  const std::string origin = ListeningOn(sandbox.ReadLine());
  ASSERT_TRUE(origin.starts_with("http://127.0.0.1:")) << origin;
  // The port is what follows the last colon of the origin. The wait of four seconds is longer than
  // the upper limit checked below, so a late close is still measured.
  const IdleClose close = AwaitIdleClose(std::stoi(origin.substr(origin.rfind(':') + 1)), "", std::chrono::seconds(4));
  EXPECT_TRUE(close.ended);
  // For a timeout of one second the close may come from 0.9 up to 3 seconds after the start: a
  // little tolerance below, more above for a slow machine.
  EXPECT_GE(close.after, std::chrono::milliseconds(900));
  EXPECT_LT(close.after, std::chrono::seconds(3));
  sandbox.Signal(SIGTERM);
  EXPECT_EQ(sandbox.Wait(), 0);

  SandboxProcess zero({"--http", "127.0.0.1:0", "--idle-timeout", "0"}, home.Path().native());
  EXPECT_NE(zero.Wait(), 0);
  EXPECT_NE(zero.Err().find("--idle-timeout: Value 0 not in range 1 to 3600"), std::string::npos);
}

TEST(SandboxCommandLine, TwoListenersCannotShareAPort) {
  TempFolder home;
  SandboxProcess first({"--http", "127.0.0.1:0"}, home.Path().native());
  const std::string origin = ListeningOn(first.ReadLine());
  const std::string port = origin.substr(origin.rfind(':') + 1);
  // The first process still runs and holds the port, so the second one's request for that same
  // number has to fail.
  SandboxProcess second({"--http", "127.0.0.1:" + port}, home.Path().native());
  EXPECT_EQ(second.Wait(), 1);
  EXPECT_EQ(second.Err(),
            "kavron_sandbox: Cannot listen on http://127.0.0.1:" + port + ": the address is in use or not available\n");
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(), 0);
}

}  // namespace
}  // namespace kavron::testing
