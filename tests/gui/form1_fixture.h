#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "tests/support/gui/scripted_dialogs.h"
#include "tests/support/scoped_env.h"
#include "windows/main/startup.h"

namespace kavron::testing {

// The three windows of the program in a folder of their own: the settings file, the
// protection key and the user's home with its documents folder, where the file dialogs
// start, with the clock at 15 March 2031. Show() shows the main window, which loads the
// settings.
class Form1Test : public ::testing::Test {
 protected:
  Form1Test() {
    std::filesystem::create_directories(Documents());
    environment_.settings_file = Path("kavron_client.INI");
    environment_.key_folder = Path("keys");
    environment_.journal_folder = Path("journals");
    environment_.now = [] { return QDateTime(QDate(2031, 3, 15), QTime(9, 30)); };
  }

  // Creates the windows (a second call: a restart with the same files) and shows
  // the main window.
  TForm1& Show() {
    windows_ = {};
    windows_ = CreateWindows(environment_);
    windows_.main->show();
    return *windows_.main;
  }

  TForm1& form() { return *windows_.main; }
  ProgramWindows& windows() { return windows_; }

  // Closes the main window (saving the settings); true when it closed.
  bool Close() { return windows_.main->close(); }

  std::filesystem::path Path(const char* name) const { return (folder_.path() + "/" + name).toStdString(); }
  std::filesystem::path Documents() const { return Path("home") / "Documents"; }

  void WriteSettings(const std::string& text) {
    QFile file(QString::fromStdString(environment_.settings_file.string()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
  }

  std::string SettingsText() const {
    QFile file(QString::fromStdString(environment_.settings_file.string()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
  }

  QTemporaryDir folder_;
  ScopedEnv home_{"HOME", Path("home").c_str()};
  ScopedEnv config_home_{"XDG_CONFIG_HOME", Path("config").c_str()};
  FormEnvironment environment_;
  ScriptedDialogs dialogs_;

 private:
  ProgramWindows windows_;
};

// The messages the program showed, as text.
inline std::vector<std::string> Messages(const ScriptedDialogs& dialogs) {
  std::vector<std::string> texts;
  for (const auto& question : dialogs.Asked(ScriptedDialogs::Kind::Message)) {
    texts.push_back(question.text.toStdString());
  }
  return texts;
}

}  // namespace kavron::testing
