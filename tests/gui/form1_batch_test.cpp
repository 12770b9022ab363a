// The main window's batch file commands on the real windows: generating a test batch
// file from "&Generate Test Data" (options dialog, save dialog, the file written), and a
// generated file imported and run against the sandbox.
#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "batch/batch_file.h"
#include "import_window_fixture.h"
#include "ui/combo_box.h"
#include "ui/status_message.h"
#include "windows/test_data_options/test_data_options_dialog.h"

namespace kavron::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = ScriptedDialogs::Kind;

class GenerateTestData : public ImportWindowTest {
 protected:
  void SetUp() override {
    environment_.now = [this] { return now_; };
    ImportWindowTest::SetUp();
    form().txtCVV2->setText("321");
  }

  // Generates count records with the options as they open, into file_.
  std::vector<std::vector<std::string>> Generate(const char* count) {
    AnswerOptions([count](TestDataOptionsDialog& dialog) { Count(dialog, count); });
    dialogs_.AnswerSave(QString::fromStdString(file_.string()));
    form().mnuGenerateTestData->trigger();
    std::vector<std::vector<std::string>> records;
    for (const std::string_view line : ReadBatchFile(file_.string())) records.push_back(ReadRecordLine(line, {}));
    return records;
  }

  // The window's clock: it starts on 15 March 2031, as in every window test.
  QDateTime now_{QDate(2031, 3, 15), QTime(9, 30)};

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

// The expiry year is two years on from the year the window shows at start (2031): see
// TheDefaultExpiryYearKeepsEveryCardValidForTwelveMonths.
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
      content.starts_with("Sale,,4444333322221012,321,1,2033,34.95,1001\r\n"
                          "Sale,,4444333322221020,321,2,2033,34.95,1002\r\n"));
  EXPECT_EQ(std::ranges::count(content, '\n'), 15);
  EXPECT_TRUE(content.ends_with("Sale,,4444333322221152,321,3,2033,34.95,1015\r\n"));
  EXPECT_THAT(Messages(dialogs_), IsEmpty());  // no message box when done; the status bar says it
  EXPECT_EQ(form().StatusText->Message().toStdString(),
            "Test data written at 09:30:00: 15 records to " + file_.string() + ", cards expiring in 2033.");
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
            "\"Sale\"\t\"\"\t\"4444333322221012\"\t\"321\"\t\"1\"\t\"2033\"\t\"34.95\"\t\"1001\"\r\n"
            "\"Sale\"\t\"\"\t\"4444333322221020\"\t\"321\"\t\"2\"\t\"2033\"\t\"34.95\"\t\"1002\"\r\n");
}

TEST_F(GenerateTestData, OtherDelimitedWithNothingTypedFallsBackToTheComma) {
  AnswerOptions([](TestDataOptionsDialog& dialog) {
    dialog.cbkOther->setChecked(true);
    Count(dialog, "1");
  });
  dialogs_.AnswerSave(QString::fromStdString(file_.string()));

  form().mnuGenerateTestData->trigger();

  EXPECT_EQ(ReadFileBytes(file_), "Sale,,4444333322221012,321,1,2033,34.95,1001\r\n");
}

// With the year the window preselects (this year), the records of the months before
// the current one would be expired: on 21 December all but the December records were
// declined. Every record takes a year in which even its January is twelve months away
// or more, whatever the day.
TEST_F(GenerateTestData, TheDefaultExpiryYearKeepsEveryCardValidForTwelveMonths) {
  const struct {
    QDate today;
    const char* year;
  } cases[] = {
      {QDate(2031, 3, 15), "2033"}, {QDate(2026, 12, 21), "2028"}, {QDate(2027, 1, 1), "2029"},
      {QDate(2028, 2, 29), "2030"}, {QDate(2029, 12, 31), "2031"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
    now_ = QDateTime(c.today, QTime(23, 59));
    const std::vector<std::vector<std::string>> records = Generate("24");
    ASSERT_EQ(records.size(), 24u);
    for (const std::vector<std::string>& record : records) {
      ASSERT_EQ(record.size(), 8u);
      EXPECT_EQ(record[5], c.year);
      const int month = std::stoi(record[4]);
      const int year = std::stoi(record[5]);
      // A card is valid until the end of its expiry month.
      EXPECT_GE((year * 12 + month) - (c.today.year() * 12 + c.today.month()), 12) << record[4] << "/" << record[5];
    }
  }
}

// A year the operator chose from the list, or typed, is the one every record takes.
TEST_F(GenerateTestData, AYearTheOperatorChoseInExpYearIsUsedAsItStands) {
  ui::ComboBox* year = form().cbExpireYear;
  QApplication::setActiveWindow(&form());
  year->setFocus();
  QTest::keyClick(year, Qt::Key_Up);  // the year before the one shown
  ASSERT_EQ(year->currentText(), "2030");
  EXPECT_EQ(Generate("2").at(1).at(5), "2030");

  year->lineEdit()->selectAll();
  QTest::keyClicks(year->lineEdit(), "29");
  ASSERT_EQ(year->currentText(), "29");
  EXPECT_EQ(Generate("2").at(0).at(5), "29");
}

// The window started on the machine's own date, by which the sandbox judges expiry.
class GenerateTestDataToday : public GenerateTestData {
 protected:
  void SetUp() override {
    now_ = QDateTime::currentDateTime();
    GenerateTestData::SetUp();
  }
};

// A default file of two years of months is approved whole, on any day.
TEST_F(GenerateTestDataToday, ADefaultFileIsApprovedWhole) {
  ASSERT_EQ(form().cbExpireYear->currentText().toInt(), QDate::currentDate().year());
  ASSERT_EQ(Generate("24").size(), 24u);
  TfrmccImport& w = OpenImportWindow();
  ImportFile(w, file_);
  Click(w.btnProcess);
  EXPECT_THAT(Messages(dialogs_), IsEmpty());
  EXPECT_EQ(Panel(w, TfrmccImport::kAcceptedPanel), "24");
  EXPECT_EQ(Panel(w, TfrmccImport::kDeclinedPanel), "0");
}

TEST_F(GenerateTestData, NoFileWithoutAYesASavedNameOrAWholeCount) {
  AnswerOptions([](TestDataOptionsDialog&) {}, false);
  form().mnuGenerateTestData->trigger();
  EXPECT_THAT(dialogs_.Asked(Kind::SaveFile), IsEmpty());
  EXPECT_EQ(form().StatusText->Message(), "Generate Test Data cancelled: no file written.");

  form().StatusText->Show("before");
  AnswerOptions([](TestDataOptionsDialog&) {});
  dialogs_.CancelSave();
  form().mnuGenerateTestData->trigger();
  EXPECT_EQ(form().StatusText->Message(), "Generate Test Data cancelled: no file written.");

  AnswerOptions([](TestDataOptionsDialog& dialog) { Count(dialog, "abc"); });
  dialogs_.AnswerSave(QString::fromStdString(file_.string()));
  form().mnuGenerateTestData->trigger();

  EXPECT_THAT(dialogs_.Unexpected(), IsEmpty());
  EXPECT_THAT(Messages(dialogs_), ElementsAre("No Trans: 'abc' is not a valid integer value"));
  EXPECT_EQ(form().StatusText->Message(),
            "Generate Test Data failed at 09:30:00: No Trans: 'abc' is not a valid integer value");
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
