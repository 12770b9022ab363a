// The run journal of batch runs through the gateway object against the sandbox: what it
// holds, the choice it asks for when a file was run before, lines in doubt looked for
// with the reports service (found, not found, the service down, two that fit), resume
// after a journal cut at random bytes (a power loss), and journals that are damaged,
// of another file or unreadable.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "batch/batch_file.h"
#include "batch/batch_import.h"
#include "batch/batch_line.h"
#include "batch/test_data.h"
#include "platform/error.h"
#include "sandbox/soap_request.h"
#include "sandbox/transaction_request.h"
#include "tests/support/headless_batch.h"
#include "tests/support/network/failing_peer.h"
#include "tests/support/network/sandbox_runner.h"
#include "tests/support/network/socket_peer.h"
#include "tests/support/temp_folder.h"
#include "tests/support/transact_wire.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using ::testing::StartsWith;

std::string Record(std::int32_t p) { return WriteRecordLine(TestDataValues(p, "123", "2099"), {}); }
std::string Card(std::int32_t p) { return TestDataValues(p, "123", "2099").at(2); }
std::vector<std::string> ToStrings(const BatchLines& lines) { return {lines.begin(), lines.end()}; }

std::vector<std::string> Records(std::int32_t count) {
  std::vector<std::string> lines;
  for (std::int32_t p = 1; p <= count; ++p) lines.push_back(Record(p));
  return lines;
}

class BatchJournalTest : public ::testing::Test {
 protected:
  BatchJournalTest() { Start(); }

  // A fresh sandbox, session and import (the folder, the key and the journals stay).
  void Start() {
    import_ = std::make_unique<BatchImport>();
    host_ = std::make_unique<RecordingRunHost>();
    sandbox_ = std::make_unique<SandboxRunner>();
    session_ = std::make_unique<HeadlessBatchSession>();
    session_->window.settings = TestConnectionSettings();
    session_->window.settings.trans_url = sandbox_->HttpTransactUrl();
    session_->reports_url = sandbox_->HttpReportsUrl();
    session_->journals = {folder_ / "journals", folder_ / "keys"};
  }

  void Write(const std::vector<std::string>& lines) { WriteFileBytes(file_, JoinBatchLines(lines)); }
  void Import() { import_->Import(file_.string(), session_->journals); }
  BatchRunEnd Run() { return import_->Run(*session_, *host_, {.format = {}, .allow_duplicates = true}); }
  // Imports the file and runs it, skipping what the journal shows handled (after the
  // reports service has settled the lines in doubt).
  BatchRunEnd Resume() {
    Import();
    if (import_->ResumeChoicePending()) import_->ChooseResume(ResumeChoice::kSkipHandled);
    EXPECT_THAT(import_->SettleInDoubt(*session_, {}), IsEmpty());
    return Run();
  }

  std::filesystem::path JournalFile() const {
    for (const auto& entry : std::filesystem::directory_iterator(folder_ / "journals")) {
      if (entry.path().extension() == ".journal") return entry.path();
    }
    return {};
  }
  std::string JournalText() const { return ReadFileBytes(JournalFile()); }

  // The card numbers of the transactions the sandbox received, in order.
  std::vector<std::string> SentCards() const {
    std::vector<std::string> cards;
    for (const sandbox::ReceivedRequest& request : sandbox_->Received()) {
      const sandbox::SoapRequest soap = sandbox::ReadSoapRequest(request.body);
      const std::string* document = soap.Field("XMLData");
      if (document != nullptr) cards.push_back(sandbox::ReadTransactionRequest(*document).Get("cardnumber"));
    }
    return cards;
  }
  std::size_t Searches() const {
    return std::ranges::count_if(sandbox_->Received(), [](const sandbox::ReceivedRequest& request) {
      return request.body.find("SearchTransactions") != std::string::npos;
    });
  }

  // Fails record number `record` (from 1) of the run to come: fault is the sandbox's
  // answer to its request.
  void FailRecord(std::size_t record, sandbox::FaultPlan fault) {
    host_->on_process_events = [this, record, fault] {
      if (SentCards().size() == record - 1 && sandbox_->Server().Faults().Size() == 0 && !failed_) {
        failed_ = true;
        sandbox_->InjectFault(fault);
      }
    };
  }

  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "batch.ccdata";
  std::unique_ptr<SandboxRunner> sandbox_;
  std::unique_ptr<HeadlessBatchSession> session_;
  std::unique_ptr<RecordingRunHost> host_;
  std::unique_ptr<BatchImport> import_;
  bool failed_ = false;

  void LeaveLineInDoubt();
};

// --- What the journal holds ---------------------------------------------------

TEST_F(BatchJournalTest, ALineBeforeEachRequestAndOneAfterEachReplyByNumberAndDigestWithoutCardData) {
  Write({Record(1), "Sale,,4444333322221020,123,2,2099,10.05,1002", "Refund,,4444333322221038,123,3,2099,1.00,1003"});
  Import();
  EXPECT_FALSE(import_->ResumeChoicePending());
  EXPECT_EQ(Run(), BatchRunEnd::kAllSent);

  struct stat info {};
  ASSERT_EQ(::stat(JournalFile().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  const std::string time = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)";
  const std::string digest = "[0-9a-f]{32}";
  const std::string text = JournalText();
  const std::vector<std::string> lines = ToStrings(SplitBatchLines(text));
  ASSERT_EQ(lines.size(), 11u) << text;
  // Before the first request, the intent for the records the run may send (all three of
  // this file), in this boot.
  const std::string boot(SplitBatchLines(ReadFileBytes("/proc/sys/kernel/random/boot_id"))[0]);
  const std::vector<std::string> expected = {
      "kavron batch journal 1",
      "key " + digest,
      "file " + std::filesystem::weakly_canonical(file_).string(),
      "run " + time + " 228226448",
      "intent " + time + " 1 3 " + boot,
      "send " + time + " 1 " + digest,
      "reply " + time + " 1 " + digest + " approved 100001",
      "send " + time + " 2 " + digest,
      "reply " + time + " 2 " + digest + " declined 100002",
      "reply " + time + " 3 " + digest + " flagged -",
      "end " + time + " complete 0",
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << lines[i] << "\n  against " << expected[i];
  }
  // A line's send and reply name it by the same digest, different from another line's.
  EXPECT_EQ(lines[5].substr(lines[5].size() - 32), lines[6].substr(lines[6].size() - 32 - 16, 32));
  EXPECT_NE(lines[5].substr(lines[5].size() - 32), lines[7].substr(lines[7].size() - 32));
  EXPECT_EQ(text.back(), '\n');
  for (const char* secret : {"4444333322221012", "4444333322221020", "1012", "34.95", "10.05", ",123,"}) {
    EXPECT_THAT(text, Not(HasSubstr(secret)));
  }
}

// --- The choice -----------------------------------------------------------------

TEST_F(BatchJournalTest, AFileRunBeforeNeedsAChoiceThatSkipsOrSendsAgain) {
  Write(Records(3));
  Import();
  ASSERT_EQ(Run(), BatchRunEnd::kAllSent);

  for (const ResumeChoice choice : {ResumeChoice::kSkipHandled, ResumeChoice::kSendAll}) {
    SCOPED_TRACE(choice == ResumeChoice::kSkipHandled ? "skip" : "send all");
    sandbox_->ClearReceived();
    host_->skipped.clear();
    Import();
    EXPECT_TRUE(import_->ResumeChoicePending());
    EXPECT_EQ(import_->Journal().Review().sent, 3);
    EXPECT_THROW(Run(), Error);  // nothing is sent before the choice
    EXPECT_THAT(SentCards(), IsEmpty());

    import_->ChooseResume(choice);
    EXPECT_EQ(Run(), BatchRunEnd::kAllSent);
    if (choice == ResumeChoice::kSkipHandled) {
      EXPECT_THAT(SentCards(), IsEmpty());
      EXPECT_THAT(host_->skipped, ElementsAre(1, 2, 3));
    } else {
      EXPECT_THAT(SentCards(), ElementsAre(Card(1), Card(2), Card(3)));
      EXPECT_THAT(host_->skipped, IsEmpty());
    }
  }
}

// After a mismatch stop the file keeps every line: pressing Process again asks again,
// and a skip sends only what the stop left.
TEST_F(BatchJournalTest, AStoppedRunLeavesTheLinesSentForTheNextRunToSkip) {
  Write({Record(1), Record(2), "Sale,,1,2", Record(4)});
  Import();
  ASSERT_EQ(Run(), BatchRunEnd::kStopped);
  EXPECT_THAT(JournalText(), HasSubstr(" stopped 3\n"));
  EXPECT_TRUE(import_->ResumeChoicePending());

  Write(Records(4));  // line 3 mended
  sandbox_->ClearReceived();
  EXPECT_EQ(Resume(), BatchRunEnd::kAllSent);
  EXPECT_THAT(SentCards(), ElementsAre(Card(3), Card(4)));
}

// --- Lines in doubt ---------------------------------------------------------------

// A dropped connection after the request arrived: the failed line stays in the file (as
// its first line once the lines before it have left) and is in doubt; the search finds
// it, so it is not sent again.
TEST_F(BatchJournalTest, ALineInDoubtThatTheReportsServiceFindsCountsAsSent) {
  Write(Records(4));
  Import();
  FailRecord(3, {.drop_connection = true});
  ASSERT_EQ(Run(), BatchRunEnd::kCancelled);
  EXPECT_EQ(ReadFileBytes(file_), JoinBatchLines({Record(3), Record(4)}));
  EXPECT_THAT(JournalText(), HasSubstr(" failed -\n"));

  Start();
  Import();
  EXPECT_EQ(import_->Journal().Review().in_doubt, 1);
  EXPECT_EQ(import_->Journal().Review().lines.at(0).state, LineRecord::State::kInDoubt);
  import_->ChooseResume(ResumeChoice::kSkipHandled);
  // The new sandbox has none of it: as if it had never arrived.
  EXPECT_THAT(import_->SettleInDoubt(*session_, {}), IsEmpty());
  EXPECT_EQ(import_->Journal().Review().lines.at(0).state, LineRecord::State::kUnsent);
}

// A record whose call fails stays first in the file. When the failure says its request
// never went out, the journal keeps it as unsent: the next run sends it without a
// search and without a question. Any other failure may have come after the gateway took
// the request: the record is in doubt, and the search finds it when the gateway has it,
// or it is sent again when not. Either way the gateway ends with it approved once.
TEST_F(BatchJournalTest, AFailedRecordIsInDoubtUnlessTheFailureSaysItsRequestNeverWentOut) {
  using namespace std::chrono_literals;
  const int closed = ClosedLoopbackPort();
  FailingPeer reset(FailingPeer::Scheme::kHttp, FailingPeer::After::kReset);
  FailingPeer silent(FailingPeer::Scheme::kHttp, FailingPeer::After::kSilence);
  FailingPeer cut_short(FailingPeer::Scheme::kHttp, FailingPeer::After::kTruncatedReply);
  const std::string path = "/wswebservices/transact.asmx";
  const struct {
    const char* name;
    std::string url;                          // where record 3 goes; "" for the sandbox
    std::optional<sandbox::FaultPlan> fault;  // the sandbox's answer to it
    TransportSettings transport;
    const char* result;  // of its reply line
    bool gateway_has_it;
  } cases[] = {
      {"a refused connection", "http://127.0.0.1:" + std::to_string(closed) + path, {}, {}, "unsent", false},
      {"a reset after the request", reset.Url(path), {}, {}, "failed", false},
      {"a timeout after the request", silent.Url(path), {}, {.ca_bundle = "", .receive_timeout = 1s}, "failed", false},
      {"a reply cut short", cut_short.Url(path), {}, {}, "failed", false},
      {"a SOAP fault", "", sandbox::FaultPlan{.soap_fault = "Gateway busy"}, {}, "failed", false},
      {"dropped after the gateway took it", "", sandbox::FaultPlan{.drop_connection = true}, {}, "failed", true},
      {"the call limit after the gateway took it",
       "",
       sandbox::FaultPlan{.delay = 3s},
       {.ca_bundle = "", .call_limit = 1s},
       "failed",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    std::filesystem::remove_all(folder_ / "journals");
    failed_ = false;
    Write(Records(4));
    Import();
    session_->gateway.ApplyTransport(c.transport);
    if (c.fault) {
      FailRecord(3, *c.fault);
    } else {
      host_->on_process_events = [this, url = c.url] {
        if (SentCards().size() == 2) session_->window.settings.trans_url = url;
      };
    }
    ASSERT_EQ(Run(), BatchRunEnd::kCancelled);
    EXPECT_THAT(JournalText(),
                MatchesRegex("(.*\n)?reply [^ ]+ 3 [0-9a-f]{32} " + std::string(c.result) + " -\n(.*\n)?"));

    const bool nothing_sent = std::string(c.result) == "unsent";
    session_->window.settings.trans_url = sandbox_->HttpTransactUrl();
    session_->gateway.ApplyTransport({});
    host_->on_process_events = nullptr;
    sandbox_->ClearReceived();
    Import();  // lines 3 and 4
    EXPECT_EQ(import_->ResumeChoicePending(), !nothing_sent);
    EXPECT_EQ(import_->Journal().Review().in_doubt, nothing_sent ? 0 : 1);
    EXPECT_EQ(Resume(), BatchRunEnd::kAllSent);
    EXPECT_EQ(Searches(), nothing_sent ? 0u : 1u);
    if (c.gateway_has_it) {
      EXPECT_THAT(SentCards(), ElementsAre(Card(4)));
      EXPECT_THAT(JournalText(), MatchesRegex("(.*\n)?reply [^ ]+ 1 [0-9a-f]{32} found 100003\n.*"));
    } else {
      EXPECT_THAT(SentCards(), ElementsAre(Card(3), Card(4)));
    }
    const std::vector<sandbox::BatchEntry> open_batch = sandbox_->Site(228226448).open_batch;
    EXPECT_EQ(std::ranges::count(open_batch, Card(3), &sandbox::BatchEntry::card_number), 1);
    EXPECT_EQ(open_batch.size(), 4u);
  }
}

// Line 2 of three in doubt: the run failed there after the request arrived, and the
// file holds lines 2 and 3 now.
void BatchJournalTest::LeaveLineInDoubt() {
  Start();
  std::filesystem::remove_all(folder_ / "journals");
  failed_ = false;
  Write(Records(3));
  Import();
  FailRecord(2, {.drop_connection = true});
  ASSERT_EQ(Run(), BatchRunEnd::kCancelled);
  host_->on_process_events = nullptr;
  sandbox_->ClearReceived();
}

TEST_F(BatchJournalTest, ALineInDoubtThatTheReportsServiceCannotSettleWaitsForADecision) {
  const struct {
    const char* name;
    bool service_up;
    std::vector<std::string> reasons;
  } cases[] = {
      {"two fit",
       true,
       {"the reports service lists 2 transactions of this card and amount that no other line accounts for (gate ids "
        "100002, 100003)"}},
      {"the service down", false, {"the reports service could not be asked (", "Couldn't connect to server"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LeaveLineInDoubt();
    // A second transaction of its card and amount, that no line accounts for.
    TransactionInputs same;
    same.transaction_type = "Sale";
    same.card_number = Card(2);
    same.expiry_month = "2";
    same.expiry_year = "2099";
    same.amount = "34.95";
    same.allow_duplicates = true;
    session_->gateway.ProcessTransaction(session_->window, same);
    if (!c.service_up) session_->reports_url = "http://127.0.0.1:1/wswebservices/reports.asmx";

    Import();
    import_->ChooseResume(ResumeChoice::kSkipHandled);
    const std::vector<UnsettledLine> unsettled = import_->SettleInDoubt(*session_, {});
    ASSERT_EQ(unsettled.size(), 1u);
    EXPECT_EQ(unsettled[0].index, 0u);
    for (const std::string& reason : c.reasons) EXPECT_THAT(unsettled[0].reason, HasSubstr(reason));
    EXPECT_THROW(Run(), Error);  // not without a decision
  }

  for (const bool send : {false, true}) {
    SCOPED_TRACE(send ? "sent again" : "taken as sent");
    LeaveLineInDoubt();
    session_->reports_url = "http://127.0.0.1:1/wswebservices/reports.asmx";
    Import();
    import_->ChooseResume(ResumeChoice::kSkipHandled);
    ASSERT_EQ(import_->SettleInDoubt(*session_, {}).size(), 1u);
    const std::string digest = import_->Journal().LineDigest(0);
    import_->DecideInDoubt(0, send);
    EXPECT_EQ(Run(), BatchRunEnd::kAllSent);
    if (send) {
      EXPECT_THAT(SentCards(), ElementsAre(Card(2), Card(3)));
    } else {
      EXPECT_THAT(SentCards(), ElementsAre(Card(3)));
      EXPECT_THAT(JournalText(), HasSubstr(" 1 " + digest + " skipped -\n"));
    }
  }
}

// --- A kill or a power loss: the journal cut at any byte -------------------------

// What a journal's text says of each line, read here by hand: the lines with a reply
// line, the lines sent without one, and the lines that the intents of a run that did not
// end cover.
struct Surviving {
  std::set<int> replied;
  std::set<int> sent_without_reply;
  std::set<int> reserved;
};

Surviving SurvivingLines(const std::string& text) {
  Surviving surviving;
  const std::regex intent(R"(intent \S+ (\d+) (\d+) \S+)");
  const std::regex send(R"(send \S+ (\d+) [0-9a-f]{32})");
  const std::regex reply(R"(reply \S+ (\d+) [0-9a-f]{32} \S+ \S+)");
  std::smatch match;
  for (const std::string& line : ToStrings(SplitBatchLines(text.substr(0, text.rfind('\n') + 1)))) {
    if (std::regex_match(line, match, intent)) {
      for (int i = std::stoi(match[1]); i <= std::stoi(match[2]); ++i) surviving.reserved.insert(i);
    }
    if (line.starts_with("end ")) surviving.reserved.clear();
    if (std::regex_match(line, match, send)) surviving.sent_without_reply.insert(std::stoi(match[1]));
    if (std::regex_match(line, match, reply)) {
      surviving.sent_without_reply.erase(std::stoi(match[1]));
      surviving.replied.insert(std::stoi(match[1]));
    }
  }
  return surviving;
}

// A kill cuts the journal where the program stopped writing: a record was sent only if
// its send line is there. A power loss cuts it anywhere after what was flushed: a send
// line may be lost, but the intent that covers its record was flushed before the record
// went out (checked below: each send line follows an intent covering it), so a record
// that may have gone out is covered by an intent that survived. The restart is the
// journal's intents written in another boot. Either way, resume never sends again a
// line whose reply line survived, looks up every line that may have gone out (the
// sandbox received every line once, so each is found and skipped), and sends only the
// lines that cannot have gone out at the moment of the cut.
TEST_F(BatchJournalTest, AJournalCutAtAnyByteNeverSendsALineThatMayHaveGoneOutWithoutLookingItUp) {
  constexpr int kRecords = 40;  // more than one intent's records
  const std::string other_boot = "00000000-0000-4000-8000-000000000000";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  for (const bool restarted : {false, true}) {
    SCOPED_TRACE(restarted ? "a power loss and a restart" : "a kill");
    for (int round = 0; round < 10; ++round) {
      Start();
      Write(Records(kRecords));
      std::filesystem::remove_all(folder_ / "journals");
      Import();
      ASSERT_EQ(Run(), BatchRunEnd::kAllSent);
      std::string full = JournalText();
      std::set<int> covered;
      for (const std::string& line : ToStrings(SplitBatchLines(full))) {
        std::smatch match;
        if (std::regex_match(line, match, std::regex(R"(intent \S+ (\d+) (\d+) \S+)"))) {
          for (int i = std::stoi(match[1]); i <= std::stoi(match[2]); ++i) covered.insert(i);
        }
        if (std::regex_match(line, match, std::regex(R"(send \S+ (\d+) \S+)"))) {
          ASSERT_TRUE(covered.contains(std::stoi(match[1]))) << "no intent before " << line;
        }
      }
      if (restarted) full = std::regex_replace(full, std::regex(R"((intent \S+ \d+ \d+) \S+)"), "$1 " + other_boot);
      const BatchLines full_lines = SplitBatchLines(full);
      const std::size_t header = full_lines[0].size() + full_lines[1].size() + full_lines[2].size() + 3;
      const std::size_t cut = std::uniform_int_distribution<std::size_t>(header, full.size() - 1)(random);
      const std::string kept = full.substr(0, cut);
      SCOPED_TRACE("cut at byte " + std::to_string(cut) + " of " + std::to_string(full.size()));
      WriteFileBytes(JournalFile(), kept);
      const Surviving surviving = SurvivingLines(kept);
      std::set<int> may_have_gone = surviving.sent_without_reply;
      if (restarted) {
        for (const int line : surviving.reserved) {
          if (!surviving.replied.contains(line)) may_have_gone.insert(line);
        }
      }

      sandbox_->ClearReceived();
      EXPECT_EQ(Resume(), BatchRunEnd::kAllSent);
      std::vector<std::string> expected;
      for (int line = 1; line <= kRecords; ++line) {
        if (!surviving.replied.contains(line) && !may_have_gone.contains(line)) expected.push_back(Card(line));
      }
      EXPECT_EQ(SentCards(), expected);
      EXPECT_EQ(Searches(), may_have_gone.size());
    }
  }
}

// --- Journals that cannot be used -----------------------------------------------

TEST_F(BatchJournalTest, ADamagedForeignOrUnreadableJournalIsSaidSoAndSetAsideBySendingEveryLine) {
  Write(Records(2));
  Import();
  ASSERT_EQ(Run(), BatchRunEnd::kAllSent);
  const std::string good = JournalText();
  const std::string journal = JournalFile().string();
  const std::vector<std::string> lines = ToStrings(SplitBatchLines(good));
  const auto with_line = [&](std::size_t index, const std::string& line) {
    std::vector<std::string> changed = lines;
    changed.at(index) = line;
    std::string text;
    for (const std::string& l : changed) text += l + "\n";
    return text;
  };

  const struct {
    const char* name;
    std::string text;  // "" for a folder in the journal's place
    std::string problem;
  } cases[] = {
      {"not a journal", "hello\nworld\n",
       "The run journal " + journal + " is damaged (line 1: not the start of a run journal)"},
      {"a damaged event", with_line(5, "reply 2031-01-01T00:00:00.000Z 1 xyz approved 1"),
       "The run journal " + journal + " is damaged (line 6: a digest that is none)"},
      {"an unknown event", with_line(6, "refund 2031-01-01T00:00:00.000Z"),
       "The run journal " + journal + " is damaged (line 7: an unknown event)"},
      {"another file", with_line(2, "file /elsewhere/other%20file.ccdata"),
       "The run journal " + journal + " belongs to another file, /elsewhere/other file.ccdata"},
      {"another key", with_line(1, "key 0123456789abcdef0123456789abcdef"),
       "The run journal " + journal + " was written with another key than this user's: the key file was replaced"},
      {"a folder", "",
       "The run journal of the file cannot be read: Cannot open file \"" + journal + "\". It is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(journal);
    std::filesystem::remove_all(journal + ".damaged");
    if (c.text.empty()) {
      std::filesystem::create_directory(journal);
    } else {
      WriteFileBytes(journal, c.text);
    }
    sandbox_->ClearReceived();
    Import();
    EXPECT_EQ(import_->Journal().Problem(), c.problem);
    EXPECT_TRUE(import_->ResumeChoicePending());
    import_->ChooseResume(ResumeChoice::kSkipHandled);  // nothing can be skipped on its word
    EXPECT_EQ(Run(), BatchRunEnd::kAllSent);
    EXPECT_THAT(SentCards(), ElementsAre(Card(1), Card(2)));
    EXPECT_TRUE(std::filesystem::exists(journal + ".damaged"));
    EXPECT_THAT(JournalText(), StartsWith("kavron batch journal 1\n"));
  }
}

TEST_F(BatchJournalTest, ARunOfTheSameFileElsewhereHoldsItsJournalAndIsSaidSo) {
  Write(Records(2));
  Import();
  BatchImport other;
  other.Import(file_.string(), session_->journals);
  RecordingRunHost other_host;
  bool refused = false;
  host_->on_process_events = [&] {
    if (refused) return;
    refused = true;
    EXPECT_EQ(other.Run(*session_, other_host, {}), BatchRunEnd::kNotStarted);
  };
  EXPECT_EQ(Run(), BatchRunEnd::kAllSent);
  ASSERT_TRUE(refused);
  EXPECT_THAT(other_host.errors, ElementsAre("The file is being run by another window or program: its run journal " +
                                             JournalFile().string() +
                                             " is in use. Wait for that run to end, then import the file again."));
}

}  // namespace
}  // namespace kavron::testing
