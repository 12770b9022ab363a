#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kavron::testing {

// Before the QApplication exists: the offscreen platform unless the caller chose
// another, and a private runtime folder when none is set (gtest discovery and the
// benchmarks run without a desktop session).
inline void PrepareOffscreenEnvironment() {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (std::getenv("XDG_RUNTIME_DIR") == nullptr) {
    const QString runtime = QDir::temp().filePath("kavron-gui-tests-runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
  }
}

// The offscreen platform with the screens that config_file (the platform's JSON
// configuration) describes, unless the caller chose another platform (a plain
// "offscreen", as scripts/test sets for every test, gets the screens too). Called
// before main(), from a global's initialiser of the test: PrepareOffscreenEnvironment
// then keeps it.
inline bool UseOffscreenDesktop(const char* config_file) {
  const char* chosen = std::getenv("QT_QPA_PLATFORM");
  if (chosen == nullptr || std::string_view(chosen) == "offscreen")
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + std::string(config_file)).c_str(), 1);
  return true;
}

}  // namespace kavron::testing
