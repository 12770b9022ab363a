// One batch record line read into fields and written from values, and the import data
// definition's column table.
#include "batch/batch_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/import_definition.h"
#include "platform/error.h"

namespace kavron {
namespace {

using ::testing::ElementsAre;

using Fields = std::vector<std::string>;

const LineFormat kComma{',', false};
const LineFormat kCommaQuoted{',', true};
const LineFormat kTab{'\t', false};
const LineFormat kBar{'|', false};

const Fields kRecord = {"Sale", "", "4444333322221012", "123", "1", "2027", "34.95", "1001"};

TEST(ReadRecordLine, SplitsTrimsAndUnquotesAsTheFormatSays) {
  const struct {
    const char* name;
    std::string line;
    LineFormat format;
    Fields expected;
  } cases[] = {
      {"eight fields", "Sale,,4444333322221012,123,1,2027,34.95,1001", kComma, kRecord},
      {"one trailing delimiter is dropped", "Sale,,4444333322221012,123,1,2027,34.95,1001,", kComma, kRecord},
      {"a second trailing delimiter makes a ninth, empty field",
       "Sale,,4444333322221012,123,1,2027,34.95,1001,,",
       kComma,
       {"Sale", "", "4444333322221012", "123", "1", "2027", "34.95", "1001", ""}},
      // Only the very last character counts: a blank after the delimiter keeps it.
      {"a delimiter before a trailing blank stays", "a,b, ", kComma, {"a", "b", ""}},
      {"an empty line is one empty field", "", kComma, {""}},
      {"a lone delimiter is one empty field", ",", kComma, {""}},
      {"quoting on: the marks vanish", R"("Sale","","4444333322221012","123","1","2027","34.95","1001")", kCommaQuoted,
       kRecord},
      {"quoting off: the marks stay", R"("Sale","","4444")", kComma, {R"("Sale")", R"("")", R"("4444")"}},
      {"quoting on: a quoted comma still splits", R"("Sale","Smith, John")", kCommaQuoted, {"Sale", "Smith", "John"}},
      {"quoting on: a mark inside a value becomes a space", R"("ab"cd")", kCommaQuoted, {"ab cd"}},
      {"quoting on: the trailing delimiter goes before the marks", R"("a","b",)", kCommaQuoted, {"a", "b"}},
      {"codes 0 to 32 are trimmed, inner blanks and high bytes kept",
       " \tSale \x01,\x1F caf\xC3\xA9 x\r\n",
       kComma,
       {"Sale", "caf\xC3\xA9 x"}},
      {"a NUL byte at the edge is trimmed too", std::string("\0a\0,b", 5), kComma, {"a", "b"}},
      {"TAB delimited", "Sale\t\t4444\t", kTab, {"Sale", "", "4444"}},
      {"another delimiter keeps commas in the values", "Smith, John|x,y|", kBar, {"Smith, John", "x,y"}},
  };
  // A run reads every record into the strings of the one before: what those held
  // never shows through.
  Fields reused = {"a longer field left from the record before", "x", "y", "z", "w", "v", "u", "t", "s"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadRecordLine(c.line, c.format), c.expected);
    ReadRecordLine(c.line, c.format, reused);
    EXPECT_EQ(reused, c.expected);
    EXPECT_EQ(RecordFieldCount(c.line, c.format), c.expected.size());
  }
}

TEST(ReadRecordLine, ReadsALineLongerThan255CharactersWhole) {
  // Beyond the layout's 255 characters a line is still split at every delimiter and
  // its fields kept whole, so the field check counts the whole line.
  const std::string long_value(300, 'x');
  const std::string line = "Sale,,4444333322221012,123,1,2027,34.95," + long_value + ",tail";
  const Fields fields = ReadRecordLine(line, kComma);
  ASSERT_EQ(fields.size(), 9u);
  EXPECT_EQ(fields[7], long_value);
  EXPECT_EQ(fields[8], "tail");
}

TEST(WriteRecordLine, JoinsTheValuesAsTheFormatSays) {
  const struct {
    const char* name;
    Fields values;
    LineFormat format;
    std::string expected;
  } cases[] = {
      {"comma", kRecord, kComma, "Sale,,4444333322221012,123,1,2027,34.95,1001"},
      {"quoted: every field, the empty one too", kRecord, kCommaQuoted,
       R"("Sale","","4444333322221012","123","1","2027","34.95","1001")"},
      {"TAB", {"Sale", "", "1"}, kTab, "Sale\t\t1"},
      {"one value", {"x"}, kCommaQuoted, R"("x")"},
      // Nothing is escaped: such a line does not read back as written.
      {"delimiters and marks in values pass as they are", {"a,b", R"(c"d)"}, kCommaQuoted, R"("a,b","c"d")"},
      {"no values", {}, kCommaQuoted, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WriteRecordLine(c.values, c.format), c.expected);
  }
}

TEST(ImportDefinition, NamesTheEightFieldsInOrder) {
  EXPECT_THAT(ColumnTable(kImportDataDefinition),
              ElementsAre("ChargeType", "GateID", "CardNumber", "CardCVVData", "CardExpMM", "CardExpYY", "TransAmount",
                          "InvoiceNumber"));
  EXPECT_EQ(FieldNameOfTitle("CVV Data"), "CardCVVData");
  EXPECT_EQ(FieldNameOfTitle("cvv data"), "");  // titles are matched exactly
}

TEST(ImportDefinition, AnUnknownTitleIsAnError) {
  try {
    ColumnTable("Charge Type,Colour");
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Unknown column title \"Colour\" in the import data definition");
  }
}

}  // namespace
}  // namespace kavron
