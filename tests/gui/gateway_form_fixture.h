#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "build_constants.h"
#include "form1_fixture.h"
#include "log/log.h"
#include "sandbox/soap_request.h"
#include "tests/support/grid_cells.h"
#include "tests/support/log_echo.h"
#include "tests/support/network/sandbox_runner.h"
#include "ui/dialogs.h"
#include "ui/string_grid.h"

namespace kavron::testing {

// The main window against the sandbox in-process (HTTP and HTTPS on free ports): the
// raw path posts to the sandbox's HTTPS URL, the typed path's built-in address
// (https://<main host>:<HTTPS port>) is redirected to the sandbox's HTTPS port the way
// the services' tests do it, and the CA bundle edit names the sandbox's CA. The Retail
// profile's identifiers, a password and a key in the edits, both log boxes off.
class GatewayFormTest : public Form1Test {
 protected:
  static constexpr std::int32_t kRetailSite = 228226448;

  void SetUp() override {
    Show();
    TForm1& f = form();
    f.TransUrl->setText(QString::fromStdString(sandbox_.HttpsTransactUrl()));
    f.CaBundle->setText(QString::fromStdString(SandboxRunner::CaFile().string()));
    f.Gateway().RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                                    "127.0.0.1:" + std::to_string(sandbox_.HttpsPort()));
    f.PasswordID->setText(kPassword);
    f.KeyID->setText(kKey);
    f.cbkShowReqXML->setChecked(false);
    f.cbkLogRequestXML->setChecked(false);
    f.cbUseHTTPRIO->setChecked(false);
  }

  // The windows go first: their kept-alive connections close, so the sandbox stops at once.
  void TearDown() override { windows() = {}; }

  void UseTypedPath(bool typed) { form().cbUseHTTPRIO->setChecked(typed); }
  void LogBoxes(bool show_request, bool log_result) {
    form().cbkShowReqXML->setChecked(show_request);
    form().cbkLogRequestXML->setChecked(log_result);
  }
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  const std::vector<std::string>& LogLines() { return form().log().Lines(); }

  // A request the sandbox received as the log must show it: the fixture's password and
  // key as eight asterisks.
  static std::string AsLogged(const std::string& request) { return WithSecretsMasked(request, {kPassword, kKey}); }

  // The typed path's request before its rewrite, as the log shows it.
  static LineMatcher SerialisedAsLogged(std::string_view operation) {
    return ::kavron::testing::SerialisedAsLogged(operation, {kPassword, kKey});
  }

  static constexpr const char* kPassword = "pass-word";
  static constexpr const char* kKey = "the-key";

  // The operation and fields of the latest request the sandbox received.
  sandbox::SoapRequest LastRequest() const { return sandbox::ReadSoapRequest(sandbox_.LastReceived().body); }

  SandboxRunner sandbox_{SandboxRunner::Serve::kHttpAndHttps};
};

// Field names of a request, in order.
inline std::vector<std::string> FieldNames(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::vector<std::string> names;
  for (const auto& field : fields) names.push_back(field.first);
  return names;
}

// Dialogs that run a check at every message box, for a look at the window while a box
// is up; installed for its lifetime over the dialogs installed before.
class ObservingDialogs final : public ui::Dialogs {
 public:
  explicit ObservingDialogs(std::function<void()> at_message)
      : previous_(Dialogs::Current()), at_message_(std::move(at_message)) {
    Install(this);
  }
  ~ObservingDialogs() override { Install(&previous_); }
  ObservingDialogs(const ObservingDialogs&) = delete;
  ObservingDialogs& operator=(const ObservingDialogs&) = delete;

  struct Shown {
    Icon icon;
    std::string text;
  };
  const std::vector<Shown>& Messages() const { return messages_; }

  void Message(QWidget*, Icon icon, const QString&, const QString& text) override {
    messages_.push_back({icon, text.toStdString()});
    at_message_();
  }
  bool YesNo(QWidget*, Icon, const QString&, const QString&, Default) override { return false; }
  int Choice(QWidget*, Icon, const QString&, const QString&, const QStringList&, int, int escape) override {
    return escape;
  }
  std::optional<QString> SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&,
                                      const QString&) override {
    return std::nullopt;
  }
  std::optional<QString> OpenFileName(QWidget*, const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<QFont> ChooseFont(QWidget*, const QFont&) override { return std::nullopt; }
  bool Print(QWidget*, QPrinter&) override { return false; }

 private:
  Dialogs& previous_;
  std::function<void()> at_message_;
  std::vector<Shown> messages_;
};

}  // namespace kavron::testing
