// The window and kavron keep one settings file: what the operator set in the window and
// saved at close, kavron run from the same build folder uses, the protected password
// included.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "core/settings_location.h"
#include "form1_fixture.h"
#include "sandbox/soap_request.h"
#include "tests/support/child_process.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {
namespace {

using ::testing::HasSubstr;

class SettingsSharedWithKavron : public Form1Test {};

TEST_F(SettingsSharedWithKavron, ASaleOfKavronGoesWhereTheWindowWasSetUp) {
  namespace fs = std::filesystem;
  SandboxRunner sandbox(SandboxRunner::Serve::kHttps);
  // The build folder: the client in app/, kavron in cli/, the user's key in data/.
  fs::create_directories(Path("app"));
  fs::create_directories(Path("cli"));
  fs::copy_file(KAVRON_PROGRAM, Path("cli") / "kavron");
  environment_.settings_file =
      ClientSettingsFile({.installed = false, .client_program = Path("app") / "kavron_client"});
  environment_.key_folder = Path("data") / "kavron";

  TForm1& f = Show();
  f.TransUrl->setText(QString::fromStdString(sandbox.HttpsTransactUrl()));
  f.CaBundle->setText(QString::fromStdString(SandboxRunner::CaFile().native()));
  f.PasswordID->setText("typed in the window");
  QTest::mouseClick(f.btnUpdate, Qt::LeftButton);
  ASSERT_TRUE(Close());
  ASSERT_THAT(ReadFileBytes(Path("app") / "kavron_client.INI"), HasSubstr("PasswordID=kvp1:"));

  ChildProcess kavron((Path("cli") / "kavron").native(),
                      {"transaction", "--raw", "--card", "4111111111111111", "--amount", "3.00"},
                      {"XDG_DATA_HOME=" + Path("data").native()});
  EXPECT_EQ(kavron.Wait(), 0) << kavron.Err();
  EXPECT_THAT(kavron.Out(), HasSubstr("\nApproved\t0\tApproved\t"));
  ASSERT_EQ(sandbox.Received().size(), 1u);
  const sandbox::SoapRequest request = sandbox::ReadSoapRequest(sandbox.LastReceived().body);
  ASSERT_NE(request.Field("password"), nullptr);
  EXPECT_EQ(*request.Field("password"), "typed in the window");
}

}  // namespace
}  // namespace kavron::testing
