// Giving up a call that waits, on a real X server (ctest runs this under Xvfb): Escape
// typed and Stop clicked through the server while a Submit waits for a gateway that never
// answers end the call at once, though the server's input otherwise waits for the call's
// end.
#include <gmock/gmock.h>

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <chrono>

#include "tests/gui/gateway_form_fixture.h"
#include "tests/gui/x11/xdotool.h"
#include "ui/numeric_field.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;

class GiveUpWaitX11 : public GatewayFormTest {};

TEST_F(GiveUpWaitX11, EscapeTypedOrStopClickedWhileASubmitWaitsGivesItUp) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under an X server";
  TForm1& f = form();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  f.CardNumber->setText("4012000033330026");
  f.SaleAmount->setText("12.34");
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "Stop");
    sandbox_.InjectFault({.delay = std::chrono::minutes(10)});
    const std::size_t before = Messages(dialogs_).size();
    QTimer::singleShot(300, &f, [&] {
      if (escape) {
        KeyOnScreen(f.mapToGlobal(f.rect().center()), "Escape");
      } else {
        ClickOnScreen(f.btnStop->mapToGlobal(f.btnStop->rect().center()));
      }
    });
    Click(f.btnSubmit);
    const std::vector<std::string> all = Messages(dialogs_);
    EXPECT_THAT(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                ElementsAre("The call was given up before its reply came\r\n\r\nThe request had gone out when the "
                            "call was given up: the gateway may have received it. Look for it in Open Batch "
                            "before you send it again."));
  }
}

}  // namespace
}  // namespace kavron::testing
