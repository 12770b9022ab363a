// Copy and Export CSV… on the result grid and the response grid of the main window:
// the context menus' items and their order, the exact text copied and written for
// cells with commas, quotes and line breaks, a file that cannot be written; and the
// share laid out in the result panel's caption while a large report is laid out.
#include <gmock/gmock.h>

#include <unistd.h>
#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "report_form_fixture.h"
#include "tests/support/network/recording_peer.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using Rows = std::vector<std::vector<std::string>>;

// Three open batch records whose names hold a comma, a double quote, a line break (LF
// and CR LF) and a tab, as the gateway may write them.
constexpr const char* kAwkwardRecords =
    "<openbatch><gateid>100001</gateid><firstname>Smith, John</firstname><amount>10.0000</amount></openbatch>"
    "<openbatch><gateid>100002</gateid><firstname>6\" Pipe &amp; Co</firstname><amount>5.5000</amount></openbatch>"
    "<openbatch><gateid>100003</gateid><firstname>two\nlines</firstname><amount>1.0000</amount></openbatch>"
    "<openbatch><gateid>100004</gateid><firstname>tab\there\r\nend</firstname><amount>2.0000</amount></openbatch>";

class Form1GridExport : public ReportFormTest {
 protected:
  // The report's reply from a peer of its own: the open batch of records.
  void ServeReport(const std::string& records) {
    report_peer_ = std::make_unique<RecordingPeer>(
        CannedHttpReply(200, "OK", "text/xml; charset=utf-8", "<OpenBatchReport>" + records + "</OpenBatchReport>"));
    form().RequestUrl->setText(QString::fromStdString(report_peer_->Url("/wswebservices/reports.asmx")));
  }

  // Every transaction's reply from a peer of its own: an approval whose description
  // holds a comma, double quotes and a line break.
  void ServeTransactions() {
    const std::string reply =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope><soap:Body><PostXMLResponse><PostXMLResult>"
        "<reply><result>Approved</result><responsecode>0</responsecode>"
        "<description>Approved, \"as is\"\nsee notes</description><gateid>100001</gateid>"
        "<datablock><transtype>Sale</transtype><amount>10.00</amount></datablock></reply>"
        "</PostXMLResult></PostXMLResponse></soap:Body></soap:Envelope>";
    transaction_peer_ = std::make_unique<RecordingPeer>(CannedHttpReply(200, "OK", "text/xml; charset=utf-8", reply));
    form().TransUrl->setText(QString::fromStdString(transaction_peer_->Url("/wswebservices/transact.asmx")));
  }

  // Selects the rows of grid (grid rows, the first below the header 1) as the operator
  // does: a click on the first, Ctrl and a click on each other.
  static void SelectRows(ui::StringGrid* grid, const std::vector<int>& rows) {
    grid->SyncView();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const QRect cell = grid->visualRect(grid->model()->index(rows[i] - grid->FixedRows(), 0));
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier, cell.center());
    }
  }

  // Chooses the item of grid's context menu named text, opened over row.
  void ChooseFromContextMenu(ui::StringGrid* grid, int row, const QString& text) {
    QMenu* menu = OpenContextMenu(grid, row);
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
      if (action->text() != text) continue;
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return;
    }
    menu->close();
    FAIL() << "no item " << text.toStdString();
  }

  // The items of grid's context menu opened over row, the menu closed again.
  std::vector<std::string> ContextMenuItems(ui::StringGrid* grid, int row) {
    QMenu* menu = OpenContextMenu(grid, row);
    if (menu == nullptr) return {"no menu"};
    std::vector<std::string> items = ShownItems(menu);
    menu->close();
    return items;
  }

  static std::string Clipboard() { return QGuiApplication::clipboard()->text().toStdString(); }

  TempFolder files_;
  std::unique_ptr<RecordingPeer> report_peer_;
  std::unique_ptr<RecordingPeer> transaction_peer_;
};

const QString kCopy = QStringLiteral("Copy");
const QString kExportCsv = QStringLiteral("Export CSV\u2026");

// The report's own items first, as the report left them, then Copy and Export CSV…;
// a report without a popup menu offers only those two.
TEST_F(Form1GridExport, ResultGridMenuHoldsTheReportsItemsThenCopyAndExport) {
  Transact("Sale", "4111111111111111", "10.00");
  CloseBatch();
  Transact("Sale", "4111111111111111", "12.34");
  Transact("Auth", "5555555555554444", "30.00");
  TForm1& f = form();
  struct Case {
    Report report;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {kOpenBatch, {"Void", "-", "Copy", "Export CSV\u2026"}},
      {kBatchHistory, {"Get Closed Batch Transactions", "-", "Copy", "Export CSV\u2026"}},
      {kClosedBatchTransactions, {"Copy", "Export CSV\u2026"}},
      {kOpenAuths, {"Force", "Reversal", "-", "Copy", "Export CSV\u2026"}},
      {kTransactionDetails, {"Copy", "Export CSV\u2026"}},
      {kSearchTransactions, {"Credit", "Force", "Reversal", "-", "Copy", "Export CSV\u2026"}},
  };
  f.BatchID->setText("1");
  f.GatewayID->setText("100002");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    RunReport(c.report);
    ASSERT_TRUE(f.ResultGrid->Visible());
    EXPECT_EQ(ContextMenuItems(f.ResultGrid, 1), c.items);
  }
  // The popup menu itself keeps its five items.
  EXPECT_EQ(f.PopupMenu1->actions().size(), 5);
  EXPECT_THAT(NewMessages(), IsEmpty());
}

// The response grid offers no follow-up item (they act on the result grid's rows), before
// a report and after one alike: only Copy and Export CSV….
TEST_F(Form1GridExport, ResponseGridMenuHoldsOnlyCopyAndExport) {
  Transact("Sale", "4111111111111111", "10.00");
  TForm1& f = form();
  ASSERT_TRUE(f.ResponseGrid->Visible());
  EXPECT_EQ(ContextMenuItems(f.ResponseGrid, 1), (std::vector<std::string>{"Copy", "Export CSV\u2026"}));
  RunReport(kOpenAuths);
  Transact("Sale", "4111111111111111", "11.00");
  EXPECT_EQ(ContextMenuItems(f.ResponseGrid, 1), (std::vector<std::string>{"Copy", "Export CSV\u2026"}));
}

TEST_F(Form1GridExport, ResultGridCopiesTheSelectedRowsAndExportsEveryRow) {
  ServeReport(kAwkwardRecords);
  RunReport(kOpenBatch);
  TForm1& f = form();
  ASSERT_EQ(f.ResultGrid->RowCount(), 5);

  // Ctrl+C on the grid: the header and the rows selected, tab-separated.
  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  SelectRows(f.ResultGrid, {4, 2});
  ASSERT_EQ(f.ResultGrid->SelectedRows(), (std::vector<int>{2, 4}));
  QGuiApplication::clipboard()->setText("before");
  f.ResultGrid->setFocus();
  QTest::keyClick(f.ResultGrid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(),
            "gateid\tfirstname\t         amount\n"
            "100002\t\"6\"\" Pipe &amp; Co\"\t           5.50\n"
            "100004\t\"tab\there\r\nend\"\t           2.00\n");

  // Elsewhere Ctrl+C is the focused control's own.
  f.RequestUrl->selectAll();
  f.RequestUrl->setFocus();
  QTest::keyClick(f.RequestUrl, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(), f.RequestUrl->text().toStdString());

  // Copy from the menu: the same, here for one row.
  SelectRows(f.ResultGrid, {3});
  ChooseFromContextMenu(f.ResultGrid, 3, kCopy);
  EXPECT_EQ(Clipboard(),
            "gateid\tfirstname\t         amount\n"
            "100003\t\"two\nlines\"\t           1.00\n");

  // Export CSV…: every row, whatever is selected.
  const std::filesystem::path file = files_ / "open batch.csv";
  dialogs_.AnswerSave(QString::fromStdString(file.native()));
  ChooseFromContextMenu(f.ResultGrid, 1, kExportCsv);
  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
  const ScriptedDialogs::Question asked = dialogs_.Asked(ScriptedDialogs::Kind::SaveFile).at(0);
  EXPECT_EQ(asked.title, "Export CSV");
  EXPECT_EQ(asked.proposed_name, "Kavron_Report.csv");
  EXPECT_EQ(asked.filter, "CSV files|*.csv");
  EXPECT_EQ(asked.default_suffix, "csv");
  EXPECT_EQ(ReadFileBytes(file),
            "gateid,firstname,         amount\r\n"
            "100001,\"Smith, John\",          10.00\r\n"
            "100002,\"6\"\" Pipe &amp; Co\",           5.50\r\n"
            "100003,\"two\nlines\",           1.00\r\n"
            "100004,\"tab\there\r\nend\",           2.00\r\n");
  EXPECT_THAT(NewMessages(), IsEmpty());

  // The next export starts in the folder of the last.
  dialogs_.CancelSave();
  ChooseFromContextMenu(f.ResultGrid, 1, kExportCsv);
  EXPECT_EQ(dialogs_.Asked(ScriptedDialogs::Kind::SaveFile).at(1).folder, QString::fromStdString(files_.Path()));
}

// The parser leaves a spare column at the right of the reply's fields, without name or
// value: no trailing TAB or comma stands for it.
TEST_F(Form1GridExport, ResponseGridCopiesAndExportsTheReplies) {
  ServeTransactions();
  Transact("Sale", "4111111111111111", "10.00");
  Transact("Sale", "4111111111111111", "11.00");
  TForm1& f = form();
  const std::vector<std::string> reply = {"Approved", "0", "Approved, \"as is\"\nsee notes", "100001", "Sale",
                                          "10.00",    ""};
  ASSERT_EQ(Cells(*f.ResponseGrid),
            (Rows{{"result", "responsecode", "description", "gateid", "transtype", "amount", ""}, reply, reply}));

  QApplication::setActiveWindow(&f);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  SelectRows(f.ResponseGrid, {2});
  f.ResponseGrid->setFocus();
  QTest::keyClick(f.ResponseGrid, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(Clipboard(),
            "result\tresponsecode\tdescription\tgateid\ttranstype\tamount\n"
            "Approved\t0\t\"Approved, \"\"as is\"\"\nsee notes\"\t100001\tSale\t10.00\n");

  const std::filesystem::path file = files_ / "replies";  // the dialog adds the suffix
  dialogs_.AnswerSave(QString::fromStdString(file.native()));
  ChooseFromContextMenu(f.ResponseGrid, 1, kExportCsv);
  EXPECT_EQ(dialogs_.Asked(ScriptedDialogs::Kind::SaveFile).at(0).proposed_name, "Kavron_Replies.csv");
  EXPECT_EQ(ReadFileBytes(files_ / "replies.csv"),
            "result,responsecode,description,gateid,transtype,amount\r\n"
            "Approved,0,\"Approved, \"\"as is\"\"\nsee notes\",100001,Sale,10.00\r\n"
            "Approved,0,\"Approved, \"\"as is\"\"\nsee notes\",100001,Sale,10.00\r\n");
  EXPECT_THAT(NewMessages(), IsEmpty());
}

// Nothing selected: Copy leaves the clipboard as it was.
TEST_F(Form1GridExport, CopyWithNoRowSelectedCopiesNothing) {
  ServeReport(kAwkwardRecords);
  RunReport(kOpenBatch);
  TForm1& f = form();
  f.ResultGrid->clearSelection();
  QGuiApplication::clipboard()->setText("kept");
  ChooseFromContextMenu(f.ResultGrid, 1, kCopy);
  EXPECT_EQ(Clipboard(), "kept");
}

// A file that cannot be written: the error box names it and the reason; nothing is
// left behind, and a file that was there stays as it was.
TEST_F(Form1GridExport, ExportThatCannotBeWrittenShowsTheError) {
  ServeReport(kAwkwardRecords);
  RunReport(kOpenBatch);
  TForm1& f = form();
  const std::filesystem::path missing = files_ / "no such folder" / "report.csv";
  dialogs_.AnswerSave(QString::fromStdString(missing.native()));
  ChooseFromContextMenu(f.ResultGrid, 1, kExportCsv);
  EXPECT_THAT(NewMessages(), ElementsAre("Cannot create file \"" + missing.native() + "\". No such file or directory"));
  EXPECT_EQ(LastIcon(), ui::Dialogs::Icon::Critical);
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

  const std::filesystem::path folder = files_ / "read only";
  std::filesystem::create_directory(folder);
  WriteFileBytes(folder / "report.csv", "earlier export\r\n");
  std::filesystem::permissions(folder, std::filesystem::perms(0555));
  dialogs_.AnswerSave(QString::fromStdString((folder / "report.csv").native()));
  ChooseFromContextMenu(f.ResultGrid, 1, kExportCsv);
  const std::vector<std::string> messages = NewMessages();
  if (::geteuid() != 0) {  // root writes anyway
    EXPECT_THAT(messages, ElementsAre(MatchesRegex("Cannot create file \".*/read only/report.csv\"\\. .+")));
    EXPECT_EQ(ReadFileBytes(folder / "report.csv"), "earlier export\r\n");
  }
}

// A report large enough to be laid out over many pumps: its caption shows the share laid
// out, a percentage that rises, and the listed report's caption is empty as before.
TEST_F(Form1GridExport, LayingOutShowsItsShareInTheCaption) {
  constexpr int kRecords = 100'000;
  std::string records;
  for (int i = 1; i <= kRecords; ++i) {
    records += "<openbatch><gateid>" + std::to_string(i) + "</gateid><transtype>Sale</transtype></openbatch>";
  }
  ServeReport(records);
  TForm1& f = form();
  std::vector<std::string> captions;  // each one seen, once, in order
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const std::string caption = Status();
    if (captions.empty() || captions.back() != caption) captions.push_back(caption);
  });
  watch.start();
  RunReport(kOpenBatch);
  watch.stop();

  const std::string count = "Calculating Number of Transactions: " + std::to_string(kRecords);
  const auto is_share = [&](const std::string& caption) { return caption.rfind(count + " (", 0) == 0; };
  const auto first_share = std::find_if(captions.begin(), captions.end(), is_share);
  ASSERT_NE(first_share, captions.end()) << "no share seen while laying out";
  EXPECT_TRUE(std::all_of(first_share, captions.end(), is_share)) << "the shares follow the counting, nothing else";
  std::vector<int> shares;
  for (auto caption = first_share; caption != captions.end(); ++caption) {
    ASSERT_THAT(*caption, MatchesRegex(count + " \\([0-9]+% laid out\\)"));
    shares.push_back(std::stoi(caption->substr(count.size() + 2)));
  }
  EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
  EXPECT_LT(shares.back(), 100);
  EXPECT_EQ(Status(), "");
  EXPECT_TRUE(f.ResultGrid->Visible());
  EXPECT_EQ(f.Label45->text().toStdString(), std::to_string(kRecords));
}

}  // namespace
}  // namespace kavron::testing
