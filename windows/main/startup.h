#pragma once

#include <filesystem>
#include <memory>

#include "windows/import/frm_cc_import.h"
#include "windows/log_viewer/frm_log_viewer.h"
#include "windows/main/form1.h"

class QApplication;

namespace kavron {

// The application's title, its taskbar text.
inline constexpr const char* kApplicationTitle = "Kavron";

// The name of the installed desktop entry and icon (dist/), by which the desktop finds
// the program's name and icon for its windows.
inline constexpr const char* kDesktopName = "test.kavron.Client";

// The program's three windows, created in this order; only the main window is
// shown, and closing it ends the program.
struct ProgramWindows {
  std::unique_ptr<TForm1> main;
  std::unique_ptr<TfrmccImport> import;
  std::unique_ptr<TfrmLogViewer> log_viewer;
};

// Creates the three windows in order and tells the main window of the other two.
ProgramWindows CreateWindows(FormEnvironment environment);

// Sets the application's title and creates the windows for the running program,
// with settings_file as its settings file (empty for the client's own, which depends on
// whether this is the package's installed copy). When the program's environment cannot
// be worked out (no home folder), shows the error and returns no main window.
ProgramWindows StartUp(QApplication& app, const std::filesystem::path& settings_file, bool installed);

}  // namespace kavron
