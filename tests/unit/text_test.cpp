/*
 * Fixes the edge cases of the string helpers: positions, substrings, replacement, case folding,
 * trimming and integer conversion. Positions count from 1 and 0 means not found, so a position
 * from Pos can serve as the start for Substring.
 */
#include "platform/text.h"

#include <gtest/gtest.h>

#include "platform/error.h"

namespace kavron::text {
namespace {

TEST(Text, PosIsOneBasedAndZeroWhenAbsent) {
  EXPECT_EQ(Pos("><", "<a>1</a><b>"), 8u);
  EXPECT_EQ(Pos("<a", "<a>"), 1u);
  EXPECT_EQ(Pos("zz", "<a>"), 0u);
  // An empty needle is never found, so callers' "position of X" loops end.
  EXPECT_EQ(Pos("", "abc"), 0u);
}

TEST(Text, SubstringClampsLikeTheProgramExpects) {
  // A start below 1 moves to 1 without shortening the count: {0, 2} gives "ab", not "a".
  struct Case {
    std::int64_t start, count;
    const char* expected;
  } cases[] = {
      {1, 3, "abc"}, {2, 2, "bc"}, {0, 2, "ab"},  // a start below 1 counts from 1
      {-5, 1, "a"},  {2, 0, ""},   {2, -1, ""},   // a count below 1 is empty
      {4, 99, "de"}, {6, 1, ""},   {99, 1, ""},   // past the end stops at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << "," << c.count);
    EXPECT_EQ(Substring("abcde", c.start, c.count), c.expected);
  }
}

TEST(Text, ReplaceAllIsCaseSensitiveAndDoesNotRescan) {
  EXPECT_EQ(ReplaceAll("<SOAP-ENV:Body><soap-env:x/>", "SOAP-ENV:", "SOAP:"), "<SOAP:Body><soap-env:x/>");
  // Inserted text is skipped, so a replacement that contains the needle still ends.
  EXPECT_EQ(ReplaceAll("aaa", "a", "aa"), "aaaaaa");
  // The needle also matches the front of "|SITEX", which leaves its X behind the second 7.
  EXPECT_EQ(ReplaceAll("|SITE|SITEX", "|SITE", "7"), "77X");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
}

TEST(Text, EqualsIgnoringCaseFoldsAsciiLettersOnly) {
  // The two bytes ending the non-ASCII pair, 9C and BC, differ by the same bit as an ASCII letter
  // pair, so folding must test for letters first.
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  } cases[] = {
      {"Content-Length", "content-LENGTH", true},
      {"TEXT/PLAIN", "text/plain", true},
      {"", "", true},
      {"key", "keys", false},
      {"[", "{", false},                // one bit apart like a letter pair, but no letters
      {"\xc3\x9c", "\xc3\xbc", false},  // non-ASCII letters are bytes like any other
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal);
  }
}

TEST(Text, TrimRemovesBlanksAndControls) {
  EXPECT_EQ(Trim("  a b\t\r\n"), "a b");
  EXPECT_EQ(Trim(" \t "), "");
}

TEST(Text, StrToIntAcceptsDecimalAndHexadecimalForms) {
  // Hexadecimal input may fill all 32 bits and is read as a signed pattern, so $FFFFFFFF is -1,
  // whereas decimal 2147483648 is rejected below.
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"228226448", 228226448},
      {"0074", 74},
      {"  -12", -12},
      {"+7", 7},
      {"$1F", 31},
      {"x1f", 31},
      {"0X10", 16},
      {"-$10", -16},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"$FFFFFFFF", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToInt(c.text), c.value);
  }
}

TEST(Text, StrToIntRejectsWithTheConversionMessage) {
  // Leading blanks are accepted but a trailing one is not, and a hexadecimal prefix needs at least
  // one valid digit after it.
  for (const char* bad : {"abc", "", " ", "12 ", "1.5", "2147483648", "0x", "$G", "--1"}) {
    SCOPED_TRACE(bad);
    try {
      StrToInt(bad);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "'" + std::string(bad) + "' is not a valid integer value");
    }
  }
}

}  // namespace
}  // namespace kavron::text
