// main() of the GUI tests: a QApplication on the offscreen platform unless the
// caller chose another (gtest discovery runs the binary too, without a display).
#include <gtest/gtest.h>

#include <QApplication>

#include "offscreen_environment.h"
#include "ui/event_dispatcher.h"

int main(int argc, char** argv) {
  kavron::testing::PrepareOffscreenEnvironment();
  kavron::ui::UseQtEventDispatcher();  // as the program runs
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
