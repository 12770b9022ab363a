// HTTPS from the main window to a sandbox on loopback with nothing typed: while CA
// Bundle is empty the sandbox's own CA (in the user's data folder) is trusted for the
// loopback names; a CA Bundle that names a file takes its place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

#include "form1_fixture.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/network/test_certificates.h"
#include "ui/numeric_field.h"
#include "ui/string_grid.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Form1SandboxCa : public Form1Test {};

TEST_F(Form1SandboxCa, AnEmptyCaBundleTrustsTheSandboxsOwnCaOnLoopback) {
  const std::string untrusted =
      "SSL certificate problem: unable to get local issuer certificate\r\n\r\nThe connection failed before the "
      "request went out: nothing was sent to the gateway.";
  const struct {
    const char* name;
    std::filesystem::path sandbox_ca;
    std::string ca_bundle;
    const char* amount;
    std::string error;  // "" for an approved sale
  } cases[] = {
      {"the sandbox's CA", SandboxRunner::CaFile(), "", "12.50", ""},
      {"no sandbox CA made yet", Path("data/kavron/sandbox/ca.pem"), "", "12.51", untrusted},
      {"a CA Bundle of another CA", SandboxRunner::CaFile(), SharedTestCertificates().UntrustedCaFile().native(),
       "12.52", untrusted},
  };
  SandboxRunner sandbox(SandboxRunner::Serve::kHttps);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    environment_.sandbox_ca_file = c.sandbox_ca;
    ScriptedDialogs dialogs;
    TForm1& f = Show();
    f.TransUrl->setText(QString::fromStdString(sandbox.HttpsTransactUrl()));
    f.CaBundle->setText(QString::fromStdString(c.ca_bundle));
    QTest::keyClicks(f.CardNumber, "4111111111111111");
    QTest::keyClicks(f.SaleAmount, c.amount);
    QTest::mouseClick(f.btnSubmit, Qt::LeftButton);

    if (c.error.empty()) {
      EXPECT_THAT(Messages(dialogs), IsEmpty());
      EXPECT_EQ(f.ResponseGrid->Cell(0, 1), "Approved");
      EXPECT_EQ(f.ResponseGrid->Cell(6, 1), c.amount);
    } else {
      EXPECT_THAT(Messages(dialogs), ElementsAre(c.error));
    }
  }
}

}  // namespace
}  // namespace kavron::testing
