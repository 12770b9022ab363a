// The main window's batch file commands on the real windows: generating a test batch
// file from "&Generate Test Data" (options dialog, save dialog, the file written), and a
// generated file imported and run against the sandbox.
#include <gmock/gmock.h>

#include <QTest>

#include "batch/generate/test_data_options_dialog.h"
#include "import_window_fixture.h"
#include "ui/combo_box.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = ScriptedDialogs::Kind;

class GenerateTestData : public ImportWindowTest {
 protected:
  void SetUp() override {
    ImportWindowTest::SetUp();
    form().txtCVV2->setText("321");
  }

  // Answers the options dialog: operate ticks and types, then Yes (or No).
  void AnswerOptions(const std::function<void(TestDataOptionsDialog&)>& operate, bool yes = true) {
    dialogs_.AnswerDialog([operate, yes](QDialog& shown) {
      auto& dialog = static_cast<TestDataOptionsDialog&>(shown);
      operate(dialog);
      QTest::mouseClick(yes ? dialog.btnYes : dialog.btnNo, Qt::LeftButton);
    });
  }
  static void Count(TestDataOptionsDialog& dialog, const char* count) { dialog.edtNoTrans->setText(count); }

  std::filesystem::path file_ = folder_ / "generated.ccdata";
};

TEST_F(GenerateTestData, TheDefaultsWriteFifteenCommaSeparatedSales) {
  ASSERT_EQ(form().cbExpireYear->currentText(), "2031");
  AnswerOptions([](TestDataOptionsDialog&) {});
  dialogs_.AnswerSave(QString::fromStdString((folder_ / "generated").string()));  // the suffix is added

  form().mnuGenerateTestData->trigger();

  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
  const auto save = dialogs_.Asked(Kind::SaveFile).at(0);
  EXPECT_EQ(save.folder.toStdString(), Documents().native());
  EXPECT_EQ(save.filter, "Test files (*.ccdata)|*.ccdata;|All Files|*.*");
  EXPECT_EQ(save.default_suffix, "ccdata");
  const std::string content = ReadFileBytes(file_);
  EXPECT_TRUE(
      content.starts_with("Sale,,4444333322221012,321,1,2031,34.95,1001\r\n"
                          "Sale,,4444333322221020,321,2,2031,34.95,1002\r\n"));
  EXPECT_EQ(std::ranges::count(content, '\n'), 15);
  EXPECT_TRUE(content.ends_with("Sale,,4444333322221152,321,3,2031,34.95,1015\r\n"));
  EXPECT_THAT(Messages(dialogs_), IsEmpty());  // no message when done
}

TEST_F(GenerateTestData, TabAndQuotedFieldsAreWrittenAsChosen) {
  WriteFileBytes(file_, "an older file\r\n");
  AnswerOptions([](TestDataOptionsDialog& dialog) {
    dialog.cbkTab->setChecked(true);
    dialog.cbkOther->setChecked(true);  // TAB wins
    dialog.edtOtherDelimiter->setText(";");
    dialog.cbkQuoted->setChecked(true);
    Count(dialog, "2");
  });
  dialogs_.AnswerSave(QString::fromStdString(file_.string()));

  form().mnuGenerateTestData->trigger();

  EXPECT_EQ(ReadFileBytes(file_),
            "\"Sale\"\t\"\"\t\"4444333322221012\"\t\"321\"\t\"1\"\t\"2031\"\t\"34.95\"\t\"1001\"\r\n"
            "\"Sale\"\t\"\"\t\"4444333322221020\"\t\"321\"\t\"2\"\t\"2031\"\t\"34.95\"\t\"1002\"\r\n");
}

TEST_F(GenerateTestData, OtherDelimitedWithNothingTypedFallsBackToTheComma) {
  AnswerOptions([](TestDataOptionsDialog& dialog) {
    dialog.cbkOther->setChecked(true);
    Count(dialog, "1");
  });
  dialogs_.AnswerSave(QString::fromStdString(file_.string()));

  form().mnuGenerateTestData->trigger();

  EXPECT_EQ(ReadFileBytes(file_), "Sale,,4444333322221012,321,1,2031,34.95,1001\r\n");
}

TEST_F(GenerateTestData, NoFileWithoutAYesASavedNameOrAWholeCount) {
  AnswerOptions([](TestDataOptionsDialog&) {}, false);
  form().mnuGenerateTestData->trigger();
  EXPECT_THAT(dialogs_.Asked(Kind::SaveFile), IsEmpty());

  AnswerOptions([](TestDataOptionsDialog&) {});
  dialogs_.CancelSave();
  form().mnuGenerateTestData->trigger();

  AnswerOptions([](TestDataOptionsDialog& dialog) { Count(dialog, "abc"); });
  dialogs_.AnswerSave(QString::fromStdString(file_.string()));
  form().mnuGenerateTestData->trigger();

  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
  EXPECT_THAT(Messages(dialogs_), ElementsAre("'abc' is not a valid integer value"));
  EXPECT_FALSE(std::filesystem::exists(file_));
  EXPECT_EQ(EntriesIn(folder_.Path()), 0u);
}

TEST_F(GenerateTestData, ACountOfNoneWritesAnEmptyFile) {
  WriteFileBytes(file_, "an older file\r\n");
  AnswerOptions([](TestDataOptionsDialog& dialog) { Count(dialog, "0"); });
  dialogs_.AnswerSave(QString::fromStdString(file_.string()));

  form().mnuGenerateTestData->trigger();

  EXPECT_TRUE(std::filesystem::exists(file_));
  EXPECT_EQ(ReadFileBytes(file_), "");
}

// The file dialogs start in the user's documents folder, then where a batch file was
// saved last: the next save, and the open dialog of an import window opened after it,
// which then starts where it imported from.
TEST_F(GenerateTestData, TheFileDialogsStartInTheDocumentsFolderThenWhereTheLastFileWent) {
  const auto save = [this](const std::optional<std::filesystem::path>& file) {
    AnswerOptions([](TestDataOptionsDialog&) {});
    file ? dialogs_.AnswerSave(QString::fromStdString(file->native())) : dialogs_.CancelSave();
    form().mnuGenerateTestData->trigger();
  };
  const auto open = [this](TfrmccImport& window) {
    dialogs_.CancelOpen();
    Click(window.btnImport);
  };
  save(std::nullopt);
  open(OpenImportWindow());
  save(file_);
  save(std::nullopt);
  TfrmccImport& opened_after = OpenImportWindow();
  open(opened_after);
  const std::filesystem::path elsewhere = folder_ / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  ImportFile(opened_after, WriteBatch(Records(1), "elsewhere/batch.ccdata"));
  open(opened_after);

  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
  const auto folders = [this](Kind kind) {
    std::vector<std::string> asked;
    for (const auto& question : dialogs_.Asked(kind)) asked.push_back(question.folder.toStdString());
    return asked;
  };
  const std::string documents = Documents().native();
  const std::string saved_in = folder_.Path().native();
  EXPECT_THAT(folders(Kind::SaveFile), ElementsAre(documents, documents, saved_in));
  EXPECT_THAT(folders(Kind::OpenFile), ElementsAre(documents, saved_in, saved_in, elsewhere.native()));
}

TEST_F(GenerateTestData, AGeneratedFileImportedWithTheSameOptionsIsSentWhole) {
  AnswerOptions([](TestDataOptionsDialog& dialog) {
    dialog.cbkOther->setChecked(true);
    dialog.edtOtherDelimiter->setText("|");
    dialog.cbkQuoted->setChecked(true);
  });
  dialogs_.AnswerSave(QString::fromStdString(file_.string()));
  form().mnuGenerateTestData->trigger();

  TfrmccImport& w = OpenImportWindow();
  ImportFile(w, file_);
  w.cbkOther->setChecked(true);
  w.edtOtherDelm->setText("|");
  w.cbkDouble->setChecked(true);
  Click(w.btnProcess);

  EXPECT_THAT(Messages(dialogs_), IsEmpty());
  EXPECT_EQ(SentCards().size(), 15u);
  EXPECT_EQ(SentCards().front(), "4444333322221012");
  EXPECT_EQ(Panel(w, TfrmccImport::kAcceptedPanel), "15");
  EXPECT_EQ(Panel(w, TfrmccImport::kRecordPanel), "15");
}

}  // namespace
}  // namespace kavron::testing
