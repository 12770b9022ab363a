// kavron_client [--settings FILE]: the desktop client of the Kavron gateway.
#include <QApplication>
#include <iostream>

#include "core/client_command_line.h"
#include "ui/event_dispatcher.h"
#include "windows/main/startup.h"
#include "windows/main/stop_signals.h"

int main(int argc, char** argv) {
  // The window system starts only when the window is to open, so that --help and
  // --version need no display.
  if (const kavron::ClientCommandLine early = kavron::ReadClientCommandLine(argc, argv); early.exit_code == 0) {
    std::cout << early.output;
    return 0;
  }
  kavron::ui::UseQtEventDispatcher();
  QApplication app(argc, argv);  // takes the window system's options out of argc and argv
  const kavron::ClientCommandLine line = kavron::ReadClientCommandLine(argc, argv);
  if (line.exit_code) {
    std::cout << line.output;
    std::cerr << line.errors;
    return *line.exit_code;
  }
  kavron::StopSignals stop_signals;
  // KAVRON_INSTALLED comes from the build: 1 for the package's copy.
  kavron::ProgramWindows windows = kavron::StartUp(app, line.settings_file, KAVRON_INSTALLED == 1);
  if (windows.main == nullptr) return 1;
  QObject::connect(&stop_signals, &kavron::StopSignals::received, windows.main.get(),
                   &kavron::TForm1::CloseForStopSignal);
  windows.main->show();
  return QApplication::exec();
}
