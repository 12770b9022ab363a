// The main window while a handler runs: against a gateway that hangs, trickles or
// fails, a call ends at the whole-call limit, the window repaints under a busy cursor
// while the call waits and keeps the operator's input for after it, and a close asked
// meanwhile (by the desktop or by close()) is carried out when the handler ends, with
// the settings saved as at any close.
#include <gmock/gmock.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <functional>

#include "gateway_form_fixture.h"
#include "tests/support/gui/queued_input.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/network/silent_peer.h"
#include "tests/support/network/trickling_peer.h"
#include "ui/guarded.h"
#include "ui/numeric_field.h"
#include "ui/panel.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kCallEnded =
    "The call was ended after 1 second without a complete reply\r\n\r\nThe request had gone out when the connection "
    "failed: the gateway may have received it. Look for it in Open Batch before you send it again.";

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

class Form1Waiting : public GatewayFormTest {
 protected:
  void SetUp() override {
    GatewayFormTest::SetUp();
    form().CardNumber->setText("4012000033330026");
    form().SaleAmount->setText("12.34");
    LimitCallsToOneSecond(form());
  }

  static void LimitCallsToOneSecond(TForm1& f) {
    f.Gateway().ApplyTransport({.ca_bundle = SandboxRunner::CaFile().string(), .call_limit = 1s});
  }

  // Submits to url on the raw path, with what runs at after_ms into the call.
  void SubmitTo(const std::string& url, int after_ms = 0, std::function<void()> during = {}) {
    form().TransUrl->setText(QString::fromStdString(url));
    if (during) QTimer::singleShot(after_ms, &form(), std::move(during));
    Click(form().btnSubmit);
  }

  SilentPeer silent_;
};

// --- The whole-call limit ------------------------------------------------------------

TEST_F(Form1Waiting, ATricklingReplyEndsAtTheCallLimitWithItsMessage) {
  // A good reply, 2 bytes every 250 ms: it would take half a minute.
  TricklingPeer trickling(CannedHttpReply(200, "OK", "text/xml", "<reply><result>Approved</result></reply>"), 2, 250ms);
  SubmitTo(trickling.Url("/wswebservices/transact.asmx"));
  EXPECT_THAT(Messages(dialogs_), ElementsAre(kCallEnded));
  EXPECT_TRUE(form().btnSubmit->isEnabled());
  EXPECT_FALSE(form().Panel1->isVisibleTo(&form()));
}

// --- While a call waits --------------------------------------------------------------

TEST_F(Form1Waiting, WhileACallWaitsTheWindowRepaintsUnderABusyCursorAndKeepsTheInputForLater) {
  TForm1& f = form();
  const bool card_present = f.cbCardPresent->isChecked();
  PaintCounter paints(f.Label2->parentWidget());
  bool busy = false;
  int paints_during_call = 0;
  bool clicked_during_call = true;
  QTimer::singleShot(200, &f, [&] {
    busy = QGuiApplication::overrideCursor() != nullptr && QGuiApplication::overrideCursor()->shape() == Qt::BusyCursor;
    paints.count = 0;
    f.Label2->parentWidget()->update();
    QueuedClick(*f.cbCardPresent);
  });
  QTimer::singleShot(600, &f, [&] {
    paints_during_call = paints.count;
    clicked_during_call = f.cbCardPresent->isChecked() != card_present;
  });
  SubmitTo(silent_.Url("/wswebservices/transact.asmx"));

  EXPECT_TRUE(busy);
  EXPECT_GT(paints_during_call, 0);
  EXPECT_FALSE(clicked_during_call) << "the click ran inside the call";
  EXPECT_THAT(Messages(dialogs_), ElementsAre(kCallEnded));
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The click kept for after the call reaches the box now.
  QCoreApplication::processEvents();
  EXPECT_NE(f.cbCardPresent->isChecked(), card_present);
}

// --- A close asked while a handler runs ----------------------------------------------
// The desktop's close request waits with the operator's input while a call waits; on
// X11 it then meets the error box (form1_desktop_close_test.cpp). Here a close is asked
// while the error box is up, and while a reply is being laid out.

TEST_F(Form1Waiting, ACloseAskedWhileTheErrorIsShownIsCarriedOutAfterIt) {
  bool still_open = false;
  ObservingDialogs observer([&] {
    form().close();
    still_open = form().isVisible();
  });
  SubmitTo(silent_.Url("/wswebservices/transact.asmx"));
  ASSERT_EQ(observer.Messages().size(), 1u);
  EXPECT_EQ(observer.Messages()[0].text, kCallEnded);
  EXPECT_TRUE(still_open) << "closed under its own error box";
  EXPECT_FALSE(form().isVisible()) << "the close was lost";
  EXPECT_THAT(SettingsText(), HasSubstr("[KAVRON_Constants]")) << "closed without saving";
}

TEST_F(Form1Waiting, ACloseAskedWhileABigReplyIsLaidOutWaitsForTheWholeReply) {
  std::string reply = "<reply>";
  for (int i = 0; i < 3000; ++i) reply += "<f" + std::to_string(i) + ">v</f" + std::to_string(i) + ">";
  reply += "</reply>";
  RecordingPeer peer(CannedHttpReply(200, "OK", "text/xml; charset=utf-8", reply));
  bool asked_in_handler = false;
  bool open_after_close = false;
  SubmitTo(peer.Url("/wswebservices/transact.asmx"), 0, [&] {
    asked_in_handler = ui::HandlerRunning();
    DesktopClose(form());
    QCoreApplication::processEvents();
    open_after_close = form().isVisible();
  });
  EXPECT_TRUE(asked_in_handler);
  EXPECT_TRUE(open_after_close) << "closed in the middle of the parse";
  EXPECT_THAT(Messages(dialogs_), IsEmpty());
  EXPECT_EQ(form().ResponseGrid->ColCount(), 3001) << "the parse was cut short";
  EXPECT_EQ(form().ResponseGrid->Cell(2999, 0), "f2999");
  EXPECT_FALSE(form().isVisible()) << "the close was lost";
  EXPECT_THAT(SettingsText(), HasSubstr("[KAVRON_Constants]"));
}

// The close waits for the handler, then follows the save-at-close rules: a settings
// file that cannot be written is reported and keeps the window open.
class Form1WaitingSave : public Form1Test {};

TEST_F(Form1WaitingSave, ACloseAskedDuringAHandlerWhoseSaveFailsKeepsTheWindowOpen) {
  environment_.settings_file = "/proc/kavron_client.INI";  // nobody can create a file there
  TForm1& f = Show();
  f.Gateway().ApplyTransport({.ca_bundle = "", .call_limit = 1s});
  SilentPeer silent;
  f.TransUrl->setText(QString::fromStdString(silent.Url("/wswebservices/transact.asmx")));
  bool in_first_box = false;
  bool second_under_first = false;
  ObservingDialogs observer([&] {
    if (observer.Messages().size() > 1) {
      second_under_first = in_first_box;
      return;
    }
    in_first_box = true;
    f.close();
    in_first_box = false;
  });
  QTest::mouseClick(f.btnSubmit, Qt::LeftButton);
  ASSERT_EQ(observer.Messages().size(), 2u);
  EXPECT_EQ(observer.Messages()[0].text, kCallEnded);
  EXPECT_EQ(observer.Messages()[1].text, "Unable to write to /proc/kavron_client.INI");
  EXPECT_FALSE(second_under_first) << "the save ran inside the handler";
  EXPECT_TRUE(f.isVisible());
}

}  // namespace
}  // namespace kavron::testing
