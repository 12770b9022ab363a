// Cancel clicked on a real X server while a batch record waits for a slow gateway: the
// click is held with the rest of the operator's input while the call waits, and must
// come out before the next record goes, so that the run stops after the record under
// way.
#include <gmock/gmock.h>

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <chrono>

#include "tests/gui/import_window_fixture.h"
#include "tests/gui/x11/xdotool.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;

class ImportCancelClick : public ImportWindowTest {};

TEST_F(ImportCancelClick, ClickedWhileTheFirstRecordWaitsTheRunStopsAfterIt) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb") << "run under an X server";
  TfrmccImport& w = OpenImportWindow();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  const auto file = WriteBatch(Records(6));
  ImportFile(w, file);
  for (int i = 0; i < 6; ++i) sandbox_.InjectFault({.delay = 600ms});
  dialogs_.AnswerYes();
  QTimer::singleShot(200, &w, [&] { ClickOnScreen(w.btnCancel->mapToGlobal(w.btnCancel->rect().center())); });

  Click(w.btnProcess);

  EXPECT_EQ(dialogs_.Asked(ScriptedDialogs::Kind::YesNo).size(), 1u) << "the click never reached Cancel";
  EXPECT_EQ(SentCards().size(), 1u);
  EXPECT_THAT(ListLines(w), ::testing::ElementsAre(Record(2), Record(3), Record(4), Record(5), Record(6)));
}

}  // namespace
}  // namespace kavron::testing
