// A password or key that the settings file holds protected but that cannot be
// unprotected (its key file missing, cut short, a folder, or holding another key): the
// main window asks for it again before anything is sent, naming the profile, the
// setting and why, and sends nothing when the operator cancels.
#include <gmock/gmock.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/settings.h"
#include "form1_fixture.h"
#include "platform/data_protection.h"
#include "sandbox/soap_request.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/spoiled_key_files.h"
#include "tests/support/temp_folder.h"
#include "ui/numeric_field.h"
#include "ui/radio_group.h"
#include "windows/main/secret_prompt.h"

namespace kavron::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = ScriptedDialogs::Kind;

class Form1UnreadableSecret : public Form1Test {
 protected:
  Form1UnreadableSecret() {
    DataProtection protection(environment_.key_folder);
    const std::string password = protection.Protect("stored password");
    const std::string key = protection.Protect("stored key");
    key_file_ = protection.KeyFile();
    key_bytes_ = ReadFileBytes(key_file_);
    WriteSettings("[KAVRON_Constants]\r\nTRANSURLSSL=" + sandbox_.HttpsTransactUrl() + "\r\nREPORTURLSSL=" +
                  sandbox_.HttpsReportsUrl() + "\r\nCABUNDLE=" + SandboxRunner::CaFile().native() +
                  "\r\n[Retail]\r\nPasswordID=" + password + "\r\nKeyID=" + key + "\r\n");
  }

  std::string Unreadable(const std::string& setting, const std::string& reason) const {
    return "The " + setting + " of the profile \"Retail\" cannot be unprotected with the key file " +
           key_file_.native() + ": " + reason + ".";
  }

  // The prompt's answer: typed, then OK; nothing typed: Cancel. What it showed goes to shown.
  void AnswerPrompt(const char* typed, std::vector<std::string>& shown) {
    dialogs_.AnswerDialog([typed, &shown](QDialog& dialog) {
      auto& prompt = static_cast<SecretPrompt&>(dialog);
      shown.push_back(prompt.windowTitle().toStdString() + ": " + prompt.lblReason->text().toStdString());
      EXPECT_EQ(prompt.edtSecret->echoMode(), QLineEdit::Password);
      QPushButton* ok = prompt.Buttons->button(QDialogButtonBox::Ok);
      EXPECT_FALSE(ok->isEnabled());
      if (typed[0] == '\0') {
        QTest::mouseClick(prompt.Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        return;
      }
      QTest::keyClicks(prompt.edtSecret, typed);
      QTest::mouseClick(ok, Qt::LeftButton);
    });
  }

  // The PostXML requests the sandbox received, oldest first.
  std::vector<sandbox::SoapRequest> Sent(const std::string& operation) const {
    std::vector<sandbox::SoapRequest> requests;
    for (const sandbox::ReceivedRequest& received : sandbox_.Received()) {
      sandbox::SoapRequest request = sandbox::ReadSoapRequest(received.body);
      if (request.operation == operation) requests.push_back(std::move(request));
    }
    return requests;
  }

  static constexpr const char* kTypeItAgain =
      "\n\nType it again to send the request with it. It is kept as \"Update\" keeps it, and saved protected when "
      "the window closes.";

  SandboxRunner sandbox_{SandboxRunner::Serve::kHttps};
  fs::path key_file_;
  std::string key_bytes_;
};

TEST_F(Form1UnreadableSecret, EachKindOfBadKeyIsAskedForAgainBeforeTheSaleGoesOut) {
  std::size_t prompts = 0;
  for (const KeyFileSpoil& c : kKeyFileSpoils) {
    SCOPED_TRACE(c.what);
    SpoilKeyFile(c, key_file_, key_bytes_);
    TForm1& f = Show();
    ASSERT_EQ(f.PasswordID->text(), "");
    f.CardNumber->setText("4111111111111111");
    f.SaleAmount->setText("1.00");
    const std::size_t sent = Sent("PostXML").size();
    std::vector<std::string> shown;
    AnswerPrompt("typed password", shown);
    AnswerPrompt("typed key", shown);
    QTest::mouseClick(f.btnSubmit, Qt::LeftButton);
    EXPECT_THAT(shown, ElementsAre("Password: " + Unreadable("PasswordID", c.reason) + kTypeItAgain,
                                   "KEY: " + Unreadable("KeyID", c.reason) + kTypeItAgain));
    ASSERT_EQ(Sent("PostXML").size(), sent + 1);
    EXPECT_EQ(*Sent("PostXML").back().Field("password"), "typed password");
    EXPECT_EQ(*Sent("PostXML").back().Field("key"), "typed key");
    EXPECT_EQ(f.PasswordID->text(), "typed password");
    EXPECT_EQ(f.ReportPassword->text(), "typed password");
    // Asked once: the profile holds what was typed now.
    QTest::mouseClick(f.btnSubmit, Qt::LeftButton);
    EXPECT_EQ(Sent("PostXML").size(), sent + 2);
    prompts += 2;
    EXPECT_EQ(dialogs_.Asked(Kind::Dialog).size(), prompts);
    EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
    EXPECT_THAT(Messages(dialogs_), IsEmpty());
  }
}

// Cancel sends nothing, and the box says why; a password typed again is saved at close,
// protected with the key file there is then.
TEST_F(Form1UnreadableSecret, CancelSendsNothingAndATypedPasswordIsSavedAtClose) {
  SpoilKeyFile(kKeyFileSpoils[0], key_file_, key_bytes_);  // the key file missing
  TForm1& f = Show();
  f.CardNumber->setText("4111111111111111");
  f.SaleAmount->setText("1.00");
  std::vector<std::string> shown;
  AnswerPrompt("", shown);
  QTest::mouseClick(f.btnSubmit, Qt::LeftButton);
  EXPECT_THAT(Messages(dialogs_),
              ElementsAre(Unreadable("PasswordID", "there is no key file") + "\r\n\r\nNothing was sent."));
  EXPECT_EQ(dialogs_.Asked(Kind::Message).at(0).icon, ui::Dialogs::Icon::Critical);
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
  EXPECT_TRUE(f.btnSubmit->isEnabled());

  // A batch close sends the password alone: only it is asked for.
  AnswerPrompt("typed password", shown);
  QTest::mouseClick(f.btnCloseBatch, Qt::LeftButton);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_THAT(shown.back(), ::testing::StartsWith("Password: "));
  ASSERT_EQ(Sent("CloseBatch").size(), 1u);
  EXPECT_EQ(*Sent("CloseBatch").back().Field("Password"), "typed password");

  ASSERT_TRUE(Close());
  DataProtection protection(environment_.key_folder);
  const Settings saved = LoadSettings(environment_.settings_file, protection);
  EXPECT_EQ(saved.profiles[0].Password.text, "typed password");
  EXPECT_TRUE(saved.profiles[0].KeyID.IsUnreadable()) << "the key not typed again stays as it was stored";
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
}

}  // namespace
}  // namespace kavron::testing
