#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <cstdlib>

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

}  // namespace kavron::testing
