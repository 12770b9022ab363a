// kavron testdata: the file Generate Test Data writes, to a file or standard output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

#include "batch/batch_file.h"
#include "batch/batch_line.h"
#include "tests/cli/cli_runner.h"
#include "tests/support/temp_folder.h"

namespace kavron::testing {
namespace {

using ::testing::Each;
using ::testing::SizeIs;

// Runs testdata through RunCli and either compares the output byte for byte or reads it back with
// the batch reader, which holds generator and reader to one format. Each record is eight fields
// ended by CR LF. Card number, expiry month and reference change with the record: card ending
// 1012, month 1, reference 1001, then 1020, 2 and 1002.
TEST(TestDataCommand, WritesTheGeneratorsLinesWithCrLf) {
  const CliRun run = RunCli({"testdata", "--count", "2", "--cvv2", "123", "--exp-year", "2031"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out,
            "Sale,,4444333322221012,123,1,2031,34.95,1001\r\n"
            "Sale,,4444333322221020,123,2,2031,34.95,1002\r\n");
  EXPECT_EQ(run.err, "");
}

// Without --exp-year every record's card stays valid for the twelve months after today
// (a card is valid until the end of its expiry month): this year would have most of
// them expired.
TEST(TestDataCommand, TheDefaultExpiryYearKeepsEveryCardValidForTwelveMonths) {
  const CliRun run = RunCli({"testdata", "--count", "12"});
  ASSERT_EQ(run.exit_code, 0);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  // Counting months from year 0 lets a difference cross the turn of a year: March 2031 is 2031 *
  // 12 + 3 = 24375.
  const int this_month = (today.tm_year + 1900) * 12 + today.tm_mon + 1;
  const BatchLines lines = SplitBatchLines(run.out);
  ASSERT_THAT(lines, SizeIs(12));
  for (const std::string_view line : lines) {
    const std::vector<std::string> fields = ReadRecordLine(line, {});
    // Ends the test before fields[4] and fields[5], the expiry month and year, are read from a
    // line that is too short.
    ASSERT_THAT(fields, SizeIs(8));
    // In March 2031 a card for March 2032 gives 24387 - 24375 = 12 and passes; one for January
    // 2032 gives 10 and fails.
    EXPECT_GE(std::stoi(fields[5]) * 12 + std::stoi(fields[4]) - this_month, 12) << line;
  }
}

TEST(TestDataCommand, DelimiterAndQuoting) {
  struct Case {
    std::vector<std::string> options;
    std::string first_line;
  };
  const std::vector<Case> cases = {
      {{"--delimiter", "tab"}, "Sale\t\t4444333322221012\t\t1\t2031\t34.95\t1001\r\n"},
      {{"--delimiter", ";", "--quoted"},
       "\"Sale\";\"\";\"4444333322221012\";\"\";\"1\";\"2031\";\"34.95\";\"1001\"\r\n"},
      {{"--delimiter", "comma", "--quoted"},
       "\"Sale\",\"\",\"4444333322221012\",\"\",\"1\",\"2031\",\"34.95\",\"1001\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.front() + " " + c.options[1]);
    std::vector<std::string> line = {"testdata", "--count", "1", "--exp-year", "2031"};
    line.insert(line.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(RunCli(line).out, c.first_line);
  }
}

TEST(TestDataCommand, AFileReadsBackWithEightFieldsALine) {
  TempFolder folder;
  const std::string file = (folder / "test.ccdata").native();
  // The old line has to be replaced: were the output appended, the file would read back as 151
  // lines.
  WriteFileBytes(file, "old content\r\n");
  const CliRun run = RunCli({"testdata", "--count", "150", "--delimiter", "|", "--quoted", "--output", file});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "");
  const BatchLines lines = ReadBatchFile(file);
  ASSERT_THAT(lines, SizeIs(150));
  for (const std::string_view line : lines)
    EXPECT_THAT(ReadRecordLine(line, {.delimiter = '|', .quoted = true}), SizeIs(8));
  // Records 1 and 2 have 101 and 102 before the check digit. Record 100 has 100 and check digit 4,
  // so the two counting digits have come round to 00.
  EXPECT_EQ(ReadRecordLine(lines[99], {.delimiter = '|', .quoted = true})[2], "4444333322221004");  // record 100
}

TEST(TestDataCommand, BadValuesWriteNothing) {
  TempFolder folder;
  const std::string file = (folder / "test.ccdata").native();
  const CliRun not_a_number = RunCli({"testdata", "--count", "ten", "--output", file});
  EXPECT_EQ(not_a_number.exit_code, 64);
  EXPECT_EQ(not_a_number.err, "kavron: 'ten' is not a valid integer value\n");
  // A count refused only after the output was opened would leave an empty file here.
  EXPECT_FALSE(std::filesystem::exists(file));

  const CliRun no_folder = RunCli({"testdata", "--output", (folder / "none" / "t.ccdata").native()});
  EXPECT_EQ(no_folder.exit_code, 64);
  // rfind at position 0 is a starts-with test; the text after the quoted path is not compared.
  EXPECT_EQ(no_folder.err.rfind("kavron: Cannot create file \"" + (folder / "none" / "t.ccdata").native() + "\".", 0),
            0u);
}

TEST(TestDataCommand, ACountOfZeroWritesAnEmptyFile) {
  TempFolder folder;
  const std::string file = (folder / "empty.ccdata").native();
  // Zero is a valid count: the status is 0 and the file has no bytes.
  EXPECT_EQ(RunCli({"testdata", "--count", "0", "--output", file}).exit_code, 0);
  EXPECT_EQ(ReadFileBytes(file), "");
}

}  // namespace
}  // namespace kavron::testing
