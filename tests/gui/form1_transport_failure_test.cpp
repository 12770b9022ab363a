// A transaction whose call fails at the transport, from the main window on both paths:
// the error box says, after the transport's message, whether the gateway may have the
// request (it had gone out) or cannot (it had not), and its details give the reason of
// the step that failed.
#include <gmock/gmock.h>

#include <regex>

#include "gateway_form_fixture.h"
#include "tests/support/network/failing_peer.h"
#include "tests/support/network/socket_peer.h"
#include "ui/numeric_field.h"
#include "ui/panel.h"

namespace kavron::testing {
namespace {

using Kind = ScriptedDialogs::Kind;

constexpr const char* kMaybeReceived =
    "\r\n\r\nThe request had gone out when the connection failed: the gateway may have received it. Look for it in "
    "Open Batch before you send it again.";
constexpr const char* kNothingSent =
    "\r\n\r\nThe connection failed before the request went out: nothing was sent to the gateway.";

class Form1TransportFailure : public GatewayFormTest {
 protected:
  // The settings file's receive timeout, a second, ends a silence.
  void SetUp() override {
    WriteSettings("[KAVRON_Constants]\r\nRECEIVETIMEOUT=1\r\n");
    GatewayFormTest::SetUp();
    form().CardNumber->setText("4111111111111111");
    form().SaleAmount->setText("12.34");
  }

  // Both paths' calls go to 127.0.0.1:port over HTTPS, the typed path's under its
  // built-in address.
  void SendTo(int port) {
    form().TransUrl->setText(QString::fromStdString("https://127.0.0.1:" + std::to_string(port) + "/x"));
    form().Gateway().RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                                         "127.0.0.1:" + std::to_string(port));
  }

  // Milliseconds in a message as "N".
  static std::string Steady(const QString& text) {
    return std::regex_replace(text.toStdString(), std::regex("after [0-9]+ ms"), "after N ms");
  }
};

TEST_F(Form1TransportFailure, TheErrorBoxSaysWhetherTheGatewayMayHaveTheTransaction) {
  FailingPeer reset(FailingPeer::Scheme::kHttps, FailingPeer::After::kReset);
  FailingPeer silent(FailingPeer::Scheme::kHttps, FailingPeer::After::kSilence);
  const int closed = ClosedLoopbackPort();
  const struct {
    const char* name;
    int port;
    std::string text;
    std::string reason;  // the details' last line
  } cases[] = {
      {"a reset after the request", reset.Port(),
       std::string("Recv failure: Connection reset by peer") + kMaybeReceived,
       "System error: Connection reset by peer"},
      {"a timeout after the request", silent.Port(),
       std::string("Operation too slow. Less than 1 bytes/sec transferred the last 1 seconds") + kMaybeReceived,
       "Operation: PostXML"},
      {"a refused connection", closed,
       "Failed to connect to 127.0.0.1 port " + std::to_string(closed) + " after N ms: Couldn't connect to server" +
           kNothingSent,
       "System error: Connection refused"},
  };
  for (const bool typed : {false, true}) {
    UseTypedPath(typed);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(typed ? "typed: " : "raw: ") + c.name);
      SendTo(c.port);
      const std::size_t shown = dialogs_.Asked(Kind::Message).size();
      Click(form().btnSubmit);
      const std::vector<ScriptedDialogs::Question> messages = dialogs_.Asked(Kind::Message);
      ASSERT_EQ(messages.size(), shown + 1);
      EXPECT_EQ(messages.back().icon, ui::Dialogs::Icon::Critical);
      EXPECT_EQ(Steady(messages.back().text), c.text);
      const std::string details = messages.back().details.toStdString();
      EXPECT_EQ(details.substr(details.rfind('\n') + 1), c.reason) << details;
      EXPECT_TRUE(form().btnSubmit->isEnabled());
      EXPECT_FALSE(form().Panel1->isVisibleTo(&form()));
    }
  }
  EXPECT_EQ(reset.Requests(), 2);
  EXPECT_EQ(silent.Requests(), 2);
}

}  // namespace
}  // namespace kavron::testing
