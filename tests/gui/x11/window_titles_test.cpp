// The windows' titles as the desktop shows them (a real X server: the offscreen
// platform shows none). Qt appends an application's display name to every title that
// does not end with it; the program sets its name instead, so each title is the
// window's caption, once.
#include <xcb/xcb.h>

#include <gmock/gmock.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "windows/main/startup.h"

namespace kavron::testing {
namespace {

// The _NET_WM_NAME the desktop reads for window.
std::string DesktopTitle(WId window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  auto atom = [connection](std::string_view name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr);
    const xcb_atom_t found = reply == nullptr ? xcb_atom_t{XCB_ATOM_NONE} : reply->atom;
    std::free(reply);
    return found;
  };
  const xcb_get_property_cookie_t cookie = xcb_get_property(connection, 0, static_cast<xcb_window_t>(window),
                                                            atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, 1024);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
  std::string title;
  if (reply != nullptr) {
    title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                 static_cast<std::size_t>(xcb_get_property_value_length(reply)));
  }
  std::free(reply);
  xcb_disconnect(connection);
  return title;
}

TEST(WindowTitles, EachWindowShowsItsCaptionOnce) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under an X server";
  TempFolder folder;
  const std::string data = (folder / "data").string();
  const ScopedEnv data_home("XDG_DATA_HOME", data.c_str());
  ProgramWindows windows = StartUp(*qApp, folder / "kavron_client.INI", false);
  ASSERT_NE(windows.main, nullptr);
  windows.main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.main.get()));
  windows.main->ViewLog1->trigger();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.log_viewer.get()));

  EXPECT_EQ(DesktopTitle(windows.main->winId()), "KAVRON - Example client of the Kavron gateway by SOAP or HTTPRIO");
  EXPECT_EQ(DesktopTitle(windows.log_viewer->winId()), "Log Viewer");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Kavron") << "the error boxes' title";
}

}  // namespace
}  // namespace kavron::testing
