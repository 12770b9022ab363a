#include "windows/main/startup.h"

#include <QApplication>
#include <QIcon>

#include "ui/guarded.h"

namespace kavron {

ProgramWindows CreateWindows(FormEnvironment environment) {
  ProgramWindows windows;
  windows.main = std::make_unique<TForm1>(std::move(environment));
  windows.import = std::make_unique<TfrmccImport>(windows.main->ImportHost());
  // Held here, so it does not destroy itself; the menu opens import windows of their own.
  windows.import->setAttribute(Qt::WA_DeleteOnClose, false);
  windows.log_viewer = std::make_unique<TfrmLogViewer>();
  // Only the main window keeps the program running.
  windows.log_viewer->setAttribute(Qt::WA_QuitOnClose, false);
  windows.main->SetImportWindow(windows.import.get());
  windows.main->SetLogViewer(windows.log_viewer.get());
  return windows;
}

ProgramWindows StartUp(QApplication& app, const std::filesystem::path& settings_file, bool installed) {
  // The application's name, not a display name: Qt appends a display name to every
  // window title that does not already end with it, so the main window's caption would
  // carry the name twice.
  app.setApplicationName(kApplicationTitle);
  QGuiApplication::setDesktopFileName(kDesktopName);
  QApplication::setWindowIcon(QIcon::fromTheme(kDesktopName));
  ProgramWindows windows;
  ui::RunGuarded(nullptr, [&] { windows = CreateWindows(FormEnvironment::ForProgram(settings_file, installed)); });
  return windows;
}

}  // namespace kavron
