// The import window over a file that its run journal shows run before: the question at
// Import with the counts and the time of that run (skip the lines sent by default, send
// every line, cancel), asked again at Process while it is open, and a line in doubt that
// the reports service finds or cannot tell about.
#include <gmock/gmock.h>

#include "import_window_fixture.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;
using Kind = ScriptedDialogs::Kind;

class ImportWindowJournal : public ImportWindowTest {
 protected:
  void SetUp() override {
    ImportWindowTest::SetUp();
    form().ReportUrlSsl = sandbox_.HttpsReportsUrl();
  }

  // A window that has run the file to its end once.
  TfrmccImport& RunOnce(const std::vector<std::string>& lines) {
    std::filesystem::remove_all(environment_.journal_folder);
    TfrmccImport& w = OpenImportWindow();
    file_ = WriteBatch(lines);
    ImportFile(w, file_);
    Click(w.btnProcess);
    sandbox_.ClearReceived();
    return w;
  }

  // Imports the file, answering the question about its earlier runs with button.
  void ImportAnswering(TfrmccImport& window, int button) {
    dialogs_.AnswerOpen(QString::fromStdString(file_.string()));
    dialogs_.AnswerChoice(button);
    Click(window.btnImport);
  }

  std::vector<ScriptedDialogs::Question> Choices() const { return dialogs_.Asked(Kind::Choice); }

  std::filesystem::path file_;
};

TEST_F(ImportWindowJournal, ImportingAFileRunBeforeAsksFirstWithTheCountsAndTheTime) {
  TfrmccImport& w = RunOnce(Records(3));
  ImportAnswering(w, 0);

  ASSERT_EQ(Choices().size(), 1u);
  const ScriptedDialogs::Question asked = Choices()[0];
  EXPECT_EQ(asked.icon, ui::Dialogs::Icon::Warning);
  EXPECT_THAT(asked.text.toStdString(),
              MatchesRegex("This file was run before: its latest run began on [0-9-]+ at [0-9:]+ and ended after its "
                           "last line.\r\nOf its 3 lines, 3 were sent.\r\n\r\nSkip the lines already sent and send the "
                           "others, send every line again, or cancel\\?"));
  EXPECT_EQ(asked.buttons, (QStringList{"&Skip lines sent", "Send &every line", "Cancel"}));
  EXPECT_EQ(asked.default_button, 0);
  EXPECT_EQ(ListLines(w).size(), 3u);  // the file's lines, all of them
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
}

TEST_F(ImportWindowJournal, SkipSendsNothingSentBeforeAndSendEveryLineSendsThemAgain) {
  const struct {
    int button;
    std::vector<std::string> sent;
  } cases[] = {
      {0, {}},
      {1, {"4444333322221012", "4444333322221020", "4444333322221038"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    TfrmccImport& w = RunOnce(Records(3));
    w.cbkAllowDuplicates->setChecked(true);
    ImportAnswering(w, c.button);
    Click(w.btnProcess);
    EXPECT_EQ(SentCards(), c.sent);
    EXPECT_EQ(w.lbCCDataIn->model()->rowCount(), 0);
    EXPECT_EQ(ButtonsOf(w), kDone);
    EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
  }
}

TEST_F(ImportWindowJournal, CancelAtImportAsksAgainAtProcessWhereCancelSendsNothing) {
  TfrmccImport& w = RunOnce(Records(2));
  ImportAnswering(w, 2);
  EXPECT_EQ(ButtonsOf(w), kLoaded);

  dialogs_.AnswerChoice(2);
  Click(w.btnProcess);
  EXPECT_EQ(Choices().size(), 2u);
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
  EXPECT_EQ(ButtonsOf(w), kLoaded);

  dialogs_.AnswerChoice(0);
  Click(w.btnProcess);
  EXPECT_EQ(Choices().size(), 3u);
  EXPECT_THAT(SentCards(), IsEmpty());
  EXPECT_EQ(ButtonsOf(w), kDone);
}

// Asked to stop while the question is up, Process sends nothing whatever the answer.
TEST_F(ImportWindowJournal, AStopAskedWhileTheQuestionIsUpSendsNothing) {
  TfrmccImport& w = RunOnce({Record(1), Record(2)});
  ImportAnswering(w, 2);
  w.StopRun();
  dialogs_.AnswerChoice(1);
  Click(w.btnProcess);
  EXPECT_EQ(Choices().size(), 2u);
  EXPECT_THAT(sandbox_.Received(), IsEmpty());
}

// A failed call leaves its line first in the file, in doubt: the search finds it when
// the gateway received it; when the reports service cannot tell, the window asks.
TEST_F(ImportWindowJournal, ALineInDoubtIsLookedForAndAskedAboutWhenTheReportsServiceCannotTell) {
  const struct {
    const char* name;
    bool service_up;
    int answer;  // to the question about the line: send again, skip, cancel
    std::vector<std::string> sent;
  } cases[] = {
      {"found", true, -1, {"4444333322221038"}},
      {"sent again", false, 0, {"4444333322221020", "4444333322221038"}},
      {"skipped", false, 1, {"4444333322221038"}},
      {"cancelled", false, 2, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(environment_.journal_folder);
    TfrmccImport& w = OpenImportWindow();
    w.cbkAllowDuplicates->setChecked(true);
    file_ = WriteBatch(Records(3));
    ImportFile(w, file_);
    sandbox_.InjectFault({});  // the first reply as it is
    sandbox_.InjectFault({.drop_connection = true});
    Click(w.btnProcess);  // line 2 failed: the file holds lines 2 and 3
    ASSERT_THAT(ListLines(w), ElementsAre(Record(2), Record(3)));
    form().ReportUrlSsl = c.service_up ? sandbox_.HttpsReportsUrl() : "https://127.0.0.1:1/wswebservices/reports.asmx";
    sandbox_.ClearReceived();
    const std::size_t choices = Choices().size();

    ImportAnswering(w, 0);  // skip the lines sent
    EXPECT_THAT(Choices().back().text.toStdString(),
                HasSubstr("Of its 2 lines, 0 were sent, and 1 may have been sent by a run that ended before the "
                          "answer came: the reports service is asked whether the gateway received it before anything "
                          "is sent."));
    if (c.answer >= 0) dialogs_.AnswerChoice(c.answer);
    Click(w.btnProcess);

    std::vector<std::string> sent = SentCards();
    std::erase(sent, "");  // the search
    EXPECT_EQ(sent, c.sent);
    if (c.answer >= 0) {
      ASSERT_EQ(Choices().size(), choices + 2);
      const ScriptedDialogs::Question asked = Choices().back();
      EXPECT_THAT(asked.text.toStdString(),
                  MatchesRegex("Line 1 may have been sent on [0-9-]+ at [0-9:]+ by a run that ended before the answer "
                               "came, and whether the gateway received it cannot be told: the reports service could "
                               "not be asked \\(.*\\)."
                               "\r\nLook for it in the open batch.\r\n\r\nSend it again, or skip it \\(taken as "
                               "sent\\)\\?"));
      EXPECT_EQ(asked.buttons, (QStringList{"Send &again", "S&kip it", "Cancel"}));
      EXPECT_EQ(asked.default_button, 1);
    } else {
      EXPECT_EQ(Choices().size(), choices + 1);
    }
    EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
    w.close();
  }
}

}  // namespace
}  // namespace kavron::testing
