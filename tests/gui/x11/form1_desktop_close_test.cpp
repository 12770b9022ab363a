// The desktop's close request on a real X server (ctest runs this under Xvfb): asked
// while a request hangs, it waits with the operator's input until the call ends and
// then comes out under the error box, where Qt drops it. The window still closes, with
// its settings saved, once the operator has answered the box. Asked while a call waits
// that then succeeds, the window closes once the handler has ended, and only once.
#include <xcb/xcb.h>

#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "tests/support/gui/scripted_dialogs.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/network/silent_peer.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/temp_folder.h"
#include "windows/main/startup.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;

xcb_atom_t Atom(xcb_connection_t* connection, std::string_view name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
  const xcb_atom_t atom = reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
  std::free(reply);
  return atom;
}

// What a window manager sends on alt+F4: WM_DELETE_WINDOW, from a client of its own.
void SendDeleteWindow(WId window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = static_cast<xcb_window_t>(window);
  event.type = Atom(connection, "WM_PROTOCOLS");
  event.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
  event.data.data32[1] = XCB_CURRENT_TIME;
  // Checked, so that the server has handled the request before this client goes: a
  // busy server may drop what a client that has already disconnected still had queued.
  std::free(xcb_request_check(connection, xcb_send_event_checked(connection, 0, event.window, XCB_EVENT_MASK_NO_EVENT,
                                                                 reinterpret_cast<const char*>(&event))));
  xcb_disconnect(connection);
}

// The program's windows in a folder of their own, the main window shown on the server.
class Form1DesktopClose : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under an X server";
    environment.settings_file = folder / "kavron_client.INI";
    environment.key_folder = folder / "keys";
    windows = CreateWindows(environment);
    windows.main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.main.get()));
  }

  TempFolder folder;
  FormEnvironment environment;
  ProgramWindows windows;
};

TEST_F(Form1DesktopClose, AskedWhileARequestHangsItIsCarriedOutAfterTheErrorBox) {
  TForm1& f = *windows.main;
  f.Gateway().ApplyTransport({.ca_bundle = "", .call_limit = 1s});
  SilentPeer silent;
  f.TransUrl->setText(QString::fromStdString(silent.Url("/wswebservices/transact.asmx")));

  bool close_sent = false;
  QTimer::singleShot(300, &f, [&] {
    SendDeleteWindow(f.winId());
    close_sent = true;
  });
  // The error box is answered half a second after it shows and after the close request
  // went out: time enough for the request to reach the window under it.
  QString box_text;
  bool open_under_box = false;
  QTimer answer;
  std::chrono::steady_clock::time_point shown{};
  QObject::connect(&answer, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    const auto now = std::chrono::steady_clock::now();
    if (shown == std::chrono::steady_clock::time_point{}) shown = now;
    if (now - shown < 500ms || !close_sent) return;
    box_text = box->text();
    open_under_box = f.isVisible();
    answer.stop();
    box->accept();
  });
  answer.start(50);
  QTest::mouseClick(f.btnSubmit, Qt::LeftButton);

  EXPECT_EQ(box_text,
            "The call was ended after 1 second without a complete reply\n\nThe request had gone out when the "
            "connection failed: the gateway may have received it. Look for it in Open Batch before you send it again.");
  EXPECT_TRUE(open_under_box);
  EXPECT_FALSE(f.isVisible()) << "the close was lost";
  EXPECT_THAT(ReadFileBytes(environment.settings_file), HasSubstr("[KAVRON_Constants]"));
}

TEST_F(Form1DesktopClose, AskedWhileACallWaitsThatThenSucceedsTheWindowClosesOnceAfterIt) {
  ScriptedDialogs dialogs;
  TForm1& f = *windows.main;
  // Answers each request after 800 ms.
  const std::string reply = CannedHttpReply(200, "OK", "text/xml", "<reply><result>Approved</result></reply>");
  SocketPeer slow([&reply](int fd) {
    HttpRequestReader reader(fd);
    while (reader.Next()) {
      std::this_thread::sleep_for(800ms);
      if (!SendAll(fd, reply)) return;
    }
  });
  f.TransUrl->setText(QString::fromStdString(slow.Url("/wswebservices/transact.asmx")));

  QTimer::singleShot(300, &f, [&] { SendDeleteWindow(f.winId()); });
  QTest::mouseClick(f.btnSubmit, Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !f.isVisible(); }, 2000)) << "the close was lost";
  EXPECT_THAT(ReadFileBytes(environment.settings_file), HasSubstr("[KAVRON_Constants]"));
  // A second close would save the settings again.
  WriteFileBytes(environment.settings_file, "written by the test");
  QTest::qWait(500);
  EXPECT_EQ(ReadFileBytes(environment.settings_file), "written by the test") << "closed twice";
  EXPECT_THAT(dialogs.Asked(ScriptedDialogs::Kind::Message), ::testing::IsEmpty());
}

}  // namespace
}  // namespace kavron::testing
