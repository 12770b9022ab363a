// A SOAP fault in answer to the main window's calls, on both paths: the fault's text in
// the error box, nothing shown as a reply or a report.
#include <gmock/gmock.h>

#include "report_form_fixture.h"
#include "ui/numeric_field.h"
#include "ui/panel.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;

class Form1SoapFault : public ReportFormTest {};

TEST_F(Form1SoapFault, EachCallShowsTheFaultsTextInItsErrorBox) {
  TForm1& f = form();
  f.CardNumber->setText("4111111111111111");
  f.SaleAmount->setText("12.34");
  struct Case {
    const char* name;
    int page;
    QPushButton* button;
  } cases[] = {
      {"Submit", TForm1::kTransactionsPage, f.btnSubmit},
      {"Close Batch", TForm1::kCloseBatchPage, f.btnCloseBatch},
      {"Request", TForm1::kReportsPage, f.btnRequest},
  };
  for (const bool typed : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (typed ? ", typed" : ", raw"));
      UseTypedPath(typed);
      f.pcTransactions->setCurrentIndex(c.page);
      // A fault with status 200 is a fault all the same.
      sandbox_.InjectFault({.status = typed ? 500 : 200, .soap_fault = "Gateway busy, try later"});
      Click(c.button);
      EXPECT_THAT(NewMessages(), ElementsAre("Gateway busy, try later"));
      EXPECT_EQ(dialogs_.Asked(ScriptedDialogs::Kind::Message).back().icon, ui::Dialogs::Icon::Critical);
      EXPECT_THAT(dialogs_.Asked(ScriptedDialogs::Kind::Message).back().details.toStdString(),
                  ::testing::HasSubstr(typed ? "\nPath: typed" : "\nPath: raw"));
      EXPECT_TRUE(c.button->isEnabled());
      if (c.page == TForm1::kReportsPage) {
        EXPECT_FALSE(f.ResultGrid->Visible());
        EXPECT_EQ(Status(), "No data found");
      } else {
        EXPECT_FALSE(f.Panel1->isVisibleTo(&f)) << "no reply shown";
      }
    }
  }
  EXPECT_TRUE(sandbox_.Site(kRetailSite).open_batch.empty());
}

}  // namespace
}  // namespace kavron::testing
