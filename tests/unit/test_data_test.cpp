// The test data generator: check digits, card numbers, months and the other values of
// each record, the line format of the options, and generated files read back.
#include "batch/test_data.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/batch_file.h"
#include "batch/batch_line.h"
#include "batch/import_definition.h"
#include "tests/support/temp_folder.h"

namespace kavron {
namespace {

using ::testing::ElementsAre;
using Delimiter = TestDataOptions::Delimiter;

TestDataOptions Choice(Delimiter delimiter, std::string other_delimiter = "") {
  TestDataOptions options;
  options.delimiter = delimiter;
  options.other_delimiter = std::move(other_delimiter);
  return options;
}

// The Luhn check of a whole number, written here from its usual statement: from the
// right, every second digit doubled (less 9 above 9), the sum a multiple of ten.
bool PassesLuhn(const std::string& number) {
  int sum = 0;
  for (std::size_t i = 0; i < number.size(); ++i) {
    const char c = number[number.size() - 1 - i];
    if (c < '0' || c > '9') return false;
    int digit = c - '0';
    if (i % 2 == 1) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
    sum += digit;
  }
  return sum % 10 == 0;
}

TEST(CheckDigit, IsTheLuhnDigitOfTheFirstFifteen) {
  const struct {
    const char* number;
    int expected;
  } cases[] = {
      // Well-known test numbers, their last digit replaced by a placeholder.
      {"4111111111111110", 1}, {"5555555555554440", 4},
      {"4012888888881880", 1}, {"0000000000000000", 0},  // a sum of 0 gives 0, not 10
      {"4444333322221019", 2},                           // the placeholder is not read
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(CheckDigit(c.number), c.expected);
  }
}

TEST(TestCardNumber, FollowsTheBaseForTheFirst9999Records) {
  const struct {
    std::int32_t record;
    const char* expected;
  } cases[] = {
      {1, "4444333322221012"},   {2, "4444333322221020"},    {99, "4444333322221996"},
      {100, "4444333322221004"}, {101, "4444333322221012"},  // 101 to 199 repeat 1 to 99
      {999, "4444333322229999"}, {1000, "4444333322210007"}, {9999, "4444333322299992"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    EXPECT_EQ(TestCardNumber(c.record), c.expected);
  }
}

TEST(TestCardNumber, FromRecord10000OnTheBaseStartIsFollowedByTheRecordInElevenDigits) {
  EXPECT_EQ(TestCardNumber(10000), "4444000000100004");
  EXPECT_EQ(TestCardNumber(123456789), "4444001234567893");
  EXPECT_EQ(TestCardNumber(std::numeric_limits<std::int32_t>::max()), "4444021474836477");
}

TEST(TestCardNumber, EveryNumberHasSixteenDigitsAndPassesLuhn) {
  std::vector<std::int32_t> records;
  for (std::int32_t p = 1; p <= 20'000; ++p) records.push_back(p);
  for (std::int32_t p : {99'999, 100'000, 1'000'000, 2'000'000'000, std::numeric_limits<std::int32_t>::max()}) {
    records.push_back(p);
  }
  for (const std::int32_t p : records) {
    const std::string number = TestCardNumber(p);
    ASSERT_EQ(number.size(), 16u) << p;
    ASSERT_TRUE(PassesLuhn(number)) << p << ": " << number;
  }
}

// The first 9999 records repeat some numbers by their rule: 101 to 199 take those of
// 1 to 99, and 2100 to 2999 those of 100 to 999 (four digits "2ppp" after eleven of
// the base read as twelve of the base and "ppp"). Every later record's number is new.
TEST(TestCardNumber, OnlyTheRuleOfTheFirst9999RecordsRepeatsANumber) {
  std::unordered_map<std::string, std::int32_t> first_record_of;
  std::vector<std::int32_t> repeats;
  const auto take = [&](std::int32_t p) {
    if (!first_record_of.emplace(TestCardNumber(p), p).second) repeats.push_back(p);
  };
  for (std::int32_t p = 1; p <= 200'000; ++p) take(p);
  constexpr std::int64_t kLast = std::numeric_limits<std::int32_t>::max();
  for (std::int64_t p = kLast - 1000; p <= kLast; ++p) take(static_cast<std::int32_t>(p));

  std::vector<std::int32_t> expected;
  for (std::int32_t p = 101; p <= 199; ++p) expected.push_back(p);
  for (std::int32_t p = 2100; p <= 2999; ++p) expected.push_back(p);
  EXPECT_EQ(repeats, expected);
  EXPECT_EQ(first_record_of.at(TestCardNumber(2150)), 50);
}

TEST(TestDataValues, AreTheEightFieldsOfASale) {
  EXPECT_THAT(TestDataValues(1, "123", "2027"),
              ElementsAre("Sale", "", "4444333322221012", "123", "1", "2027", "34.95", "1001"));
  EXPECT_THAT(TestDataValues(2, "", "09"), ElementsAre("Sale", "", "4444333322221020", "", "2", "09", "34.95", "1002"));
  // The invoice number is counted wide enough for the last record.
  EXPECT_EQ(TestDataValues(std::numeric_limits<std::int32_t>::max(), "1", "1")[7], "2147484647");
}

TEST(TestExpiryMonth, CountsOneToTwelveAndAgain) {
  const struct {
    std::int32_t record;
    const char* expected;
  } cases[] = {{1, "1"}, {9, "9"}, {10, "10"}, {12, "12"}, {13, "1"}, {24, "12"}, {25, "1"}, {10'000, "4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    EXPECT_EQ(TestExpiryMonth(c.record), c.expected);
  }
}

TEST(TestDataLineFormat, TakesTheDelimiterChoiceAndQuoting) {
  const struct {
    const char* name;
    TestDataOptions options;
    char delimiter;
  } cases[] = {
      {"comma", {}, ','},
      {"TAB", Choice(Delimiter::kTab), '\t'},
      {"TAB ignores the other text", Choice(Delimiter::kTab, "|"), '\t'},
      {"other: its first character", Choice(Delimiter::kOther, ";x"), ';'},
      {"other, nothing typed: the comma", Choice(Delimiter::kOther), ','},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TestDataLineFormat(c.options).delimiter, c.delimiter);
    EXPECT_FALSE(TestDataLineFormat(c.options).quoted);
    TestDataOptions quoted = c.options;
    quoted.quoted_fields = true;
    EXPECT_TRUE(TestDataLineFormat(quoted).quoted);
  }
}

TEST(TestDataLines, WritesOneLinePerRecordAndRunsTheCallbackBeforeEach) {
  int calls = 0;
  const std::vector<std::string> lines = TestDataLines({}, 15, "123", "2027", [&] { ++calls; });
  EXPECT_EQ(calls, 15);
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines[0], "Sale,,4444333322221012,123,1,2027,34.95,1001");
  EXPECT_EQ(lines[1], "Sale,,4444333322221020,123,2,2027,34.95,1002");
  EXPECT_EQ(lines[14], "Sale,,4444333322221152,123,3,2027,34.95,1015");
  EXPECT_EQ(TestDataLines({'\t', true}, 1, "1", "2", {})[0],
            "\"Sale\"\t\"\"\t\"4444333322221012\"\t\"1\"\t\"1\"\t\"2\"\t\"34.95\"\t\"1001\"");
  EXPECT_TRUE(TestDataLines({}, 0, "1", "2", [&] { ++calls; }).empty());
  EXPECT_TRUE(TestDataLines({}, -3, "1", "2", {}).empty());
  EXPECT_EQ(calls, 15);
}

// Every generated file, for every delimiter and quoting option, read back with the
// same options gives eight fields per line holding the values written.
TEST(TestDataLines, AGeneratedFileReadsBackAsWritten) {
  testing::TempFolder folder;
  const std::size_t field_count = ColumnTable(kImportDataDefinition).size();
  constexpr std::int32_t kRecords = 10'020;  // past the extended card numbers' start
  const TestDataOptions choices[] = {
      {},
      Choice(Delimiter::kTab),
      Choice(Delimiter::kOther, "|"),
      Choice(Delimiter::kOther, ";"),
      Choice(Delimiter::kOther),
  };
  for (const TestDataOptions& choice : choices) {
    for (const bool quoted : {false, true}) {
      TestDataOptions options = choice;
      options.quoted_fields = quoted;
      const LineFormat format = TestDataLineFormat(options);
      SCOPED_TRACE(::testing::Message() << "delimiter " << int(format.delimiter) << (quoted ? ", quoted" : ""));

      const std::string path = (folder / "generated.ccdata").native();
      WriteBatchFile(path, TestDataLines(format, kRecords, "737", "2031", {}));
      const BatchLines lines = ReadBatchFile(path);
      ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRecords));
      for (std::int32_t p = 1; p <= kRecords; ++p) {
        const std::vector<std::string> fields = ReadRecordLine(lines[p - 1], format);
        ASSERT_EQ(fields.size(), field_count) << "record " << p;
        ASSERT_EQ(fields, TestDataValues(p, "737", "2031")) << "record " << p;
        ASSERT_EQ(fields[0], "Sale");
        ASSERT_EQ(fields[1], "");
        ASSERT_TRUE(PassesLuhn(fields[2])) << fields[2];
        ASSERT_EQ(fields[4], std::to_string((p - 1) % 12 + 1));
        ASSERT_EQ(fields[6], "34.95");
        ASSERT_EQ(fields[7], std::to_string(p + 1000));
      }
    }
  }
}

}  // namespace
}  // namespace kavron
