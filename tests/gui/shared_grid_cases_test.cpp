// The shared table of fixtures (tests/fixtures/grid_cases.txt) in the main window:
// each reply comes from a canned gateway to a click of Submit or Close Batch, and the
// response grid must be the one the table gives; each report to a click of Request,
// and the result grid must be the one the table gives. The command line's test holds
// kavron inspect reply and kavron inspect report to the same grids.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "build_constants.h"
#include "core/report_list.h"
#include "form1_fixture.h"
#include "gateway_form_fixture.h"
#include "services/report_operations.h"
#include "services/reports_contract.h"
#include "services/transact_contract.h"
#include "tests/support/grid_cases.h"
#include "tests/support/network/canned_gateway.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/temp_folder.h"
#include "ui/panel.h"
#include "ui/radio_group.h"
#include "ui/string_grid.h"

namespace kavron::testing {
namespace {

// A result text in the typed path's reply envelope (SOAP 1.1) of operation, in the
// service's namespace.
std::string TypedReplyEnvelope(std::string_view service_namespace, std::string_view operation,
                               const std::string& result) {
  const std::string op(operation);
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
         "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><" +
         op + "Response xmlns=\"" + std::string(service_namespace) + "\"><" + op + "Result>" + result + "</" + op +
         "Result></" + op + "Response></soap:Body></soap:Envelope>";
}

class SharedGridCases : public Form1Test, public ::testing::WithParamInterface<GridCase> {
 protected:
  void SetUp() override {
    TForm1& f = Show();
    f.TransUrl->setText(QString::fromStdString(canned_.Url(std::string(services::kTransactEndpointPath))));
    f.RequestUrl->setText(QString::fromStdString(canned_.Url(std::string(services::kReportsEndpointPath))));
    f.CaBundle->setText(QString::fromStdString(SandboxRunner::CaFile().string()));
    f.Gateway().RedirectConnections(std::string(build::kMainHost) + ":" + std::to_string(build::kHttpsPort),
                                    "127.0.0.1:" + std::to_string(canned_.Port()));
    f.cbkShowReqXML->setChecked(false);
    f.cbkLogRequestXML->setChecked(false);
    f.cbUseHTTPRIO->setChecked(GetParam().form == GridCase::Form::kTyped);
  }
  void TearDown() override { windows() = {}; }

  CannedGateway canned_;
};

TEST_P(SharedGridCases, TheGridIsTheExpectedOne) {
  const GridCase& c = GetParam();
  TForm1& f = form();
  if (c.page == GridCase::Page::kReports) {
    f.pcTransactions->setCurrentIndex(TForm1::kReportsPage);
    f.rgRequestReports->SetItemIndex(c.report);
    const std::string text = ReadFileBytes(c.replies.front());
    const std::string_view operation = services::kReportOperations.at(static_cast<std::size_t>(c.report))->name;
    canned_.Push(c.form == GridCase::Form::kTyped ? TypedReplyEnvelope(services::kReportsNamespace, operation, text)
                                                  : text);
    QTest::mouseClick(f.btnRequest, Qt::LeftButton);
    const std::vector<std::vector<std::string>> expected = ReadTsvGrid(c.expected);
    if (expected.empty()) {
      EXPECT_FALSE(f.ResultGrid->isVisible());
      EXPECT_EQ(f.Panel2->Caption().toStdString(), "No data found");
      EXPECT_EQ(f.Label45->text().toStdString(), "0");
    } else {
      EXPECT_TRUE(f.ResultGrid->isVisible());
      EXPECT_EQ(Cells(*f.ResultGrid), expected);
      EXPECT_EQ(f.Label45->text().toStdString(), std::to_string(expected.size() - 1));
    }
    return;
  }
  const bool close_batch = c.page == GridCase::Page::kCloseBatch;
  if (close_batch) f.pcTransactions->setCurrentIndex(TForm1::kCloseBatchPage);
  const std::string_view operation = close_batch ? services::kCloseBatchOperation : services::kPostXMLOperation;
  for (const std::filesystem::path& reply : c.replies) {
    const std::string text = ReadFileBytes(reply);
    canned_.Push(c.form == GridCase::Form::kTyped ? TypedReplyEnvelope(services::kTransactNamespace, operation, text)
                                                  : text);
    QTest::mouseClick(close_batch ? f.btnCloseBatch : f.btnSubmit, Qt::LeftButton);
  }
  EXPECT_TRUE(f.Panel1->isVisible());
  EXPECT_EQ(Cells(*f.ResponseGrid), ReadTsvGrid(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SharedGridCases, ::testing::ValuesIn(ReadGridCases()),
                         [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kavron::testing
