// Giving up a call that waits for the gateway: Escape or the status bar's Stop ends a
// transaction, a batch close, a report request, a follow-up action or a batch record
// while it waits, against a gateway that never answers and one that cannot be reached,
// and the message says whether the request had gone out; Terminate gives up a report's
// wait; the rest of the operator's input waits for the call's end.
#include <gmock/gmock.h>

#include <QRadioButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <functional>
#include <string>

#include "import_window_fixture.h"
#include "report_form_fixture.h"
#include "tests/support/gui/queued_input.h"
#include "tests/support/network/stalled_connect_port.h"
#include "ui/guarded.h"
#include "ui/numeric_field.h"

namespace kavron::testing {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;
using State = LineRecord::State;

constexpr const char* kGivenUp = "The call was given up before its reply came";
constexpr const char* kMayHaveIt =
    "The call was given up before its reply came\r\n\r\nThe request had gone out when the call was given up: the "
    "gateway may have received it. Look for it in Open Batch before you send it again.";
constexpr const char* kNothingSent =
    "The call was given up before its reply came\r\n\r\nThe call was given up before the request went out: nothing "
    "was sent to the gateway.";
constexpr const char* kRunStopped =
    "\r\n\r\nThe run stopped at line 1, which stays in the list and in the imported file.";

// How the operator gives the call up.
enum class By { kEscape, kStop };

// What becomes of the call's request.
enum class Gateway {
  kNeverAnswers,     // the sandbox takes it and holds its answer for ten minutes
  kCannotBeReached,  // the connection is never made
};

// What the operator saw when they gave the call up.
struct AtTheGiveUp {
  bool stop_enabled = false;
  bool in_handler = false;
};

// The operator gives the call up 300 ms into it, pressing Escape in window or clicking
// Stop, as the window system brings such input: the call is then waiting.
void GiveUpWhileItWaits(TForm1& form, QWidget& window, By by, AtTheGiveUp& seen) {
  QTimer::singleShot(300, &form, [&form, &window, by, &seen] {
    seen.stop_enabled = form.btnStop->isEnabled();
    seen.in_handler = ui::HandlerRunning();
    if (by == By::kEscape) {
      QueuedKey(window, Qt::Key_Escape);
    } else {
      QueuedClick(*form.btnStop);
    }
  });
}

// --- The main window's calls ---------------------------------------------------------

class Form1GiveUp : public ReportFormTest {
 protected:
  void SetUp() override {
    ReportFormTest::SetUp();
    form().Gateway().ApplyTransport({.ca_bundle = SandboxRunner::CaFile().string(), .call_limit = 30s});
    form().CardNumber->setText("4012000033330026");
    form().SaleAmount->setText("12.34");
  }

  // The requests from here on go where gateway says.
  void Spoil(Gateway gateway) {
    if (gateway == Gateway::kNeverAnswers) {
      sandbox_.InjectFault({.delay = std::chrono::minutes(10)});
      return;
    }
    form().TransUrl->setText(QString::fromStdString(stalled_.Url("/wswebservices/transact.asmx")));
    form().RequestUrl->setText(QString::fromStdString(stalled_.Url("/wswebservices/reports.asmx")));
  }

  void Mend() {
    form().TransUrl->setText(QString::fromStdString(sandbox_.HttpsTransactUrl()));
    form().RequestUrl->setText(QString::fromStdString(sandbox_.HttpsReportsUrl()));
  }

  StalledConnectPort stalled_;
};

TEST_F(Form1GiveUp, EscapeOrStopEndsEachCallSayingWhetherItsRequestHadGoneOut) {
  TForm1& f = form();
  const std::function<void()> submit = [&] {
    f.pcTransactions->setCurrentIndex(TForm1::kTransactionsPage);
    Click(f.btnSubmit);
  };
  const std::function<void()> close_batch = [&] {
    f.pcTransactions->setCurrentIndex(TForm1::kCloseBatchPage);
    Click(f.btnCloseBatch);
  };
  const std::function<void()> request = [&] {
    f.pcTransactions->setCurrentIndex(TForm1::kReportsPage);
    RunReport(kOpenBatch);
  };
  const std::function<void()> void_sale = [&] { f.mnuVoid->trigger(); };
  // A sale listed in the open batch and selected, the void asked for and confirmed.
  const std::function<void()> list_sale = [&] {
    Transact("Sale", "4111111111111111", "10.00");
    request();
    ClickRow(1);
    dialogs_.AnswerYes();
  };
  const struct {
    const char* name;
    std::function<void()> prepare;
    const std::function<void()>& call;
    By by;
    Gateway gateway;
    const char* message;
    const char* operation;  // the sandbox received it
  } cases[] = {
      {"Submit, Escape, never answered", {}, submit, By::kEscape, Gateway::kNeverAnswers, kMayHaveIt, "PostXML"},
      {"Submit, Stop, not reached", {}, submit, By::kStop, Gateway::kCannotBeReached, kNothingSent, nullptr},
      {"Close Batch, Stop, never answered",
       {},
       close_batch,
       By::kStop,
       Gateway::kNeverAnswers,
       kMayHaveIt,
       "CloseBatch"},
      {"Close Batch, Escape, not reached",
       {},
       close_batch,
       By::kEscape,
       Gateway::kCannotBeReached,
       kNothingSent,
       nullptr},
      {"Request, Escape, never answered", {}, request, By::kEscape, Gateway::kNeverAnswers, kGivenUp, "GetOpenBatch"},
      {"Request, Stop, not reached", {}, request, By::kStop, Gateway::kCannotBeReached, kGivenUp, nullptr},
      {"Void, Stop, never answered", list_sale, void_sale, By::kStop, Gateway::kNeverAnswers, kMayHaveIt, "PostXML"},
      {"Void, Escape, not reached", list_sale, void_sale, By::kEscape, Gateway::kCannotBeReached, kNothingSent,
       nullptr},
  };
  EXPECT_FALSE(f.btnStop->isEnabled()) << "no call waits";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Mend();
    if (c.prepare) c.prepare();
    NewMessages();
    sandbox_.ClearReceived();
    Spoil(c.gateway);
    AtTheGiveUp seen;
    GiveUpWhileItWaits(f, f, c.by, seen);
    c.call();

    EXPECT_THAT(NewMessages(), ElementsAre(c.message));
    EXPECT_TRUE(seen.in_handler) << "the call had ended before the operator gave it up";
    EXPECT_TRUE(seen.stop_enabled);
    EXPECT_FALSE(f.btnStop->isEnabled());
    if (c.operation != nullptr) {
      ASSERT_EQ(sandbox_.Received().size(), 1u);
      EXPECT_EQ(LastRequest().operation, c.operation);
    } else {
      EXPECT_EQ(sandbox_.Received().size(), 0u);
    }
  }
  EXPECT_TRUE(f.btnSubmit->isEnabled());
  EXPECT_TRUE(f.btnCloseBatch->isEnabled());
  EXPECT_TRUE(f.btnRequest->isEnabled());
}

TEST_F(Form1GiveUp, TerminateGivesUpAReportsWaitAndEndsTheRequest) {
  TForm1& f = form();
  sandbox_.InjectFault({.delay = std::chrono::minutes(10)});
  bool terminate_enabled = false;
  QTimer::singleShot(300, &f, [&] {
    terminate_enabled = f.btnTerminate->isEnabled();
    QueuedClick(*f.btnTerminate);
  });
  RunReport(kOpenBatch);

  EXPECT_TRUE(terminate_enabled) << "Terminate could not be pressed while the request waited";
  EXPECT_THAT(NewMessages(), ElementsAre(kGivenUp));
  EXPECT_TRUE(f.StopRequested);
  EXPECT_FALSE(f.btnTerminate->isEnabled());
  EXPECT_TRUE(f.btnRequest->isEnabled());
  EXPECT_EQ(Status(), "No data found");
  EXPECT_EQ(Listed(), "0");
}

// While a report waits, a digit typed into Report URL, a click on another report and a
// click on the Transactions page do nothing; once Stop has ended the call they run, in
// the order the operator made them.
TEST_F(Form1GiveUp, TheRestOfTheInputWaitsForTheCallsEnd) {
  TForm1& f = form();
  sandbox_.InjectFault({.delay = std::chrono::minutes(10)});
  const QString url = f.RequestUrl->text();
  f.RequestUrl->setFocus();
  f.RequestUrl->end(false);
  QTabBar* pages = f.pcTransactions->tabBar();
  struct {
    int report = -1;
    QString url;
    int page = -1;
    std::size_t received = 0;
  } inside;
  QTimer::singleShot(200, &f, [&] {
    QueuedKey(f, Qt::Key_7, Qt::NoModifier, "7");
    QueuedClick(*f.rgRequestReports->Button(kBatchHistory));
    QueuedClick(*pages, pages->tabRect(TForm1::kTransactionsPage).center());
  });
  QTimer::singleShot(500, &f, [&] {
    inside = {f.rgRequestReports->ItemIndex(), f.RequestUrl->text(), f.pcTransactions->currentIndex(),
              sandbox_.Received().size()};
    QueuedClick(*f.btnStop);
  });
  f.btnRequest->click();  // the focus stays in Report URL

  EXPECT_EQ(inside.report, kOpenBatch);
  EXPECT_EQ(inside.url, url);
  EXPECT_EQ(inside.page, TForm1::kReportsPage);
  EXPECT_EQ(inside.received, 1u);
  EXPECT_THAT(NewMessages(), ElementsAre(kGivenUp));
  QCoreApplication::processEvents();
  EXPECT_EQ(f.rgRequestReports->ItemIndex(), kBatchHistory);
  EXPECT_EQ(f.RequestUrl->text(), url + "7");
  EXPECT_EQ(f.pcTransactions->currentIndex(), TForm1::kTransactionsPage);
  EXPECT_EQ(sandbox_.Received().size(), 1u) << "nothing more was sent";
}

// --- A batch record --------------------------------------------------------------------

class ImportGiveUp : public ImportWindowTest {
 protected:
  void SetUp() override {
    ImportWindowTest::SetUp();
    form().Gateway().ApplyTransport({.ca_bundle = SandboxRunner::CaFile().string(), .call_limit = 30s});
  }

  StalledConnectPort stalled_;
};

// The run ends as at a failed call, its first line still in the list and the file, and in
// doubt in the run journal once its request had gone out.
TEST_F(ImportGiveUp, ARecordGivenUpEndsTheRunAsAFailedCall) {
  const struct {
    const char* name;
    By by;
    Gateway gateway;
    std::string message;
    State journal;
  } cases[] = {
      {"Escape in the import window, never answered", By::kEscape, Gateway::kNeverAnswers,
       std::string(kMayHaveIt) + kRunStopped, State::kInDoubt},
      {"Stop in the main window, not reached", By::kStop, Gateway::kCannotBeReached,
       std::string(kNothingSent) + kRunStopped, State::kUnsent},
  };
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TfrmccImport& w = OpenImportWindow();
    const auto file = WriteBatch(Records(3), "run" + std::to_string(++run) + ".ccdata");
    ImportFile(w, file);
    if (c.gateway == Gateway::kNeverAnswers) {
      sandbox_.InjectFault({.delay = std::chrono::minutes(10)});
    } else {
      form().TransUrl->setText(QString::fromStdString(stalled_.Url("/wswebservices/transact.asmx")));
    }
    const std::size_t messages = Messages(dialogs_).size();
    AtTheGiveUp seen;
    GiveUpWhileItWaits(form(), w, c.by, seen);
    Click(w.btnProcess);

    const std::vector<std::string> all = Messages(dialogs_);
    EXPECT_THAT(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(messages), all.end()),
                ElementsAre(c.message));
    EXPECT_TRUE(seen.stop_enabled);
    EXPECT_TRUE(w.isVisible()) << "the Escape that gave the call up closed the window";
    EXPECT_THAT(ListLines(w), ElementsAre(Record(1), Record(2), Record(3)));
    EXPECT_EQ(ReadFileBytes(file), Joined(Records(3)));
    EXPECT_EQ(w.Import().Journal().Review().lines.at(0).state, c.journal);
    EXPECT_EQ(ButtonsOf(w), kLoaded);
    w.close();
  }
}

// The main window's Submit, clicked while a record waits, sends nothing inside the call.
TEST_F(ImportGiveUp, AClickOnSubmitWhileARecordWaitsRunsOnlyAfterTheCall) {
  form().CardNumber->setText("4012000033330026");
  form().SaleAmount->setText("12.34");
  TfrmccImport& w = OpenImportWindow();
  ImportFile(w, WriteBatch(Records(2)));
  sandbox_.InjectFault({.delay = std::chrono::minutes(10)});
  std::size_t received_inside = 0;
  std::vector<std::string> messages_inside;
  QTimer::singleShot(200, &w, [&] { QueuedClick(*form().btnSubmit); });
  QTimer::singleShot(500, &w, [&] {
    received_inside = sandbox_.Received().size();
    messages_inside = Messages(dialogs_);  // a Submit inside would meet the busy client
    QueuedKey(w, Qt::Key_Escape);
  });
  Click(w.btnProcess);
  QCoreApplication::processEvents();

  EXPECT_EQ(received_inside, 1u);
  EXPECT_THAT(messages_inside, ::testing::IsEmpty()) << "the Submit ran inside the record's call";
  EXPECT_THAT(SentCards(), ElementsAre(TestCardNumber(1), "4012000033330026"));
}

}  // namespace
}  // namespace kavron::testing
