// The search criteria of the Search Transactions report: the editor, and the search
// document the request sends on both paths.
#include <gmock/gmock.h>

#include <QApplication>
#include <QListWidget>
#include <QSignalSpy>

#include "report_form_fixture.h"
#include "ui/combo_box.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Form1Search : public ReportFormTest {
 protected:
  void SetUp() override {
    ReportFormTest::SetUp();
    form().rgRequestReports->SetItemIndex(kSearchTransactions);
  }

  void AddCriterion(const char* field, const char* value) {
    form().cbSearchFields->setEditText(field);
    form().edtSearchData->setText(value);
    Click(form().btnAddSearchXML);
  }

  std::vector<std::string> Criteria() {
    std::vector<std::string> lines;
    for (int i = 0; i < form().lbSearchXML->count(); ++i) {
      lines.push_back(form().lbSearchXML->item(i)->text().toStdString());
    }
    return lines;
  }
};

TEST_F(Form1Search, AddBuildsACriterionAndEmptiesTheValue) {
  AddCriterion("cardnumber", "4111");
  AddCriterion("firstname", "A&B");
  AddCriterion("lastname", "");  // nothing to add
  AddCriterion("clienttransref", "A&amp;B");
  AddCriterion("colour", "red");  // a name typed by hand
  EXPECT_THAT(Criteria(), ElementsAre("<cardnumber>4111</cardnumber>", "<firstname>A&amp;B</firstname>",
                                      "<clienttransref>A&amp;amp;B</clienttransref>", "<colour>red</colour>"));
  EXPECT_EQ(form().edtSearchData->text(), "");
  Click(form().btnClear);
  EXPECT_THAT(Criteria(), IsEmpty());
}

// The criteria, in list order, and the type reach the gateway as one search document on
// either path; it lists only what meets them.
TEST_F(Form1Search, SearchDocumentReachesTheGatewayOnBothPaths) {
  TForm1& f = form();
  TransactionInputs named = Inputs("Sale", "4111111111111111", "10.00");
  named.first_name = "A&B";
  f.process_Transaction(named);                   // 100001
  Transact("Sale", "5555555555554444", "11.00");  // 100002
  Transact("Auth", "4111111111111111", "12.00");  // 100003
  AddCriterion("cardpart", "1111");
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);
    f.cbTranType->setEditText("SALE");
    Click(f.btnRequest);
    EXPECT_EQ(*LastRequest().Field("SearchXML"),
              "<search><cardpart>1111</cardpart><transtype>SALE</transtype></search>");
    EXPECT_THAT(Cells(*f.ResultGrid).size(), 2u);
    EXPECT_EQ(f.ResultGrid->Cell(0, 1), "100001");

    f.cbTranType->setEditText("all");  // not "ALL": sent as a type (the gateway takes any case)
    Click(f.btnRequest);
    EXPECT_EQ(*LastRequest().Field("SearchXML"),
              "<search><cardpart>1111</cardpart><transtype>all</transtype></search>");
    EXPECT_EQ(Listed(), "2");
  }
  Click(f.btnClear);
  AddCriterion("firstname", "A&B");
  f.cbTranType->SetItemIndex(0);  // "ALL"
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "typed" : "raw");
    UseTypedPath(typed);
    Click(f.btnRequest);
    // The raw path escapes the brackets and leaves "&amp;" as it is, so the gateway reads
    // a bare "&" there; the typed path's serialiser escapes the whole text.
    EXPECT_EQ(*LastRequest().Field("SearchXML"), typed ? "<search><firstname>A&amp;B</firstname></search>"
                                                       : "<search><firstname>A&B</firstname></search>");
    EXPECT_EQ(Listed(), "1");
    EXPECT_EQ(f.ResultGrid->Cell(0, 1), "100001");
  }
  EXPECT_THAT(Messages(dialogs_), IsEmpty());
}

// Alt+A and Alt+C press the search editor's buttons.
TEST_F(Form1Search, MnemonicsAddAndClear) {
  TForm1& f = form();
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.edtSearchData->setFocus();
  QTest::keyClicks(f.edtSearchData, "4111");
  QSignalSpy added(f.btnAddSearchXML, &QPushButton::clicked);
  QTest::keyClick(&f, Qt::Key_A, Qt::AltModifier);  // a mnemonic's click comes a moment later
  ASSERT_TRUE(added.wait(1000));
  EXPECT_THAT(Criteria(), ElementsAre("<cardnumber>4111</cardnumber>"));
  QSignalSpy cleared(f.btnClear, &QPushButton::clicked);
  QTest::keyClick(&f, Qt::Key_C, Qt::AltModifier);
  ASSERT_TRUE(cleared.wait(1000));
  EXPECT_THAT(Criteria(), IsEmpty());
}

// Record count only, max records.
TEST_F(Form1Search, RecordCountOnlyAndMaxRecords) {
  TForm1& f = form();
  for (const char* amount : {"1.00", "2.00", "3.00"}) Transact("Sale", "4111111111111111", amount);
  f.MaxRecords->setText("2");
  Click(f.btnRequest);
  EXPECT_EQ(*LastRequest().Field("RecordCountOnly"), "false");
  EXPECT_EQ(*LastRequest().Field("MaxRecords"), "2");
  EXPECT_EQ(Listed(), "2");
  f.rgRecCountOnly->SetItemIndex(0);  // "Yes"
  Click(f.btnRequest);
  EXPECT_EQ(*LastRequest().Field("RecordCountOnly"), "true");
  EXPECT_EQ(Cells(*f.ResultGrid), (std::vector<std::vector<std::string>>{{"recordcount"}, {"3"}}));
}

}  // namespace
}  // namespace kavron::testing
