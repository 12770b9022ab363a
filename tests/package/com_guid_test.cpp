/*
 * Checks that GUID text and GUID values convert into each other, at run time and in literals.
 * Parsing ignores the case of the digits, while formatting gives upper case, so only upper-case
 * text comes back unchanged.
 */
#include "platform/com/guid.h"

#include <gtest/gtest.h>

#include "tests/package/message_of.h"

namespace kavron::com {
namespace {

TEST(Guid, ParsesTheBracedFormIntoItsFields) {
  const GUID guid = ParseGuid("{01234567-89AB-CDEF-0123-456789abcdef}");
  EXPECT_EQ(guid.Data1, 0x01234567u);
  EXPECT_EQ(guid.Data2, 0x89ABu);
  EXPECT_EQ(guid.Data3, 0xCDEFu);
  // The last two groups fill Data4 byte by byte in the order they are written, so 0123 gives 0x01,
  // 0x23.
  EXPECT_EQ(guid.Data4, (std::array<std::uint8_t, 8>{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
}

TEST(Guid, FormatsInUpperCaseAndRoundTrips) {
  const char* texts[] = {
      "{AFD036E6-156C-465C-ABF7-150D64751DE7}",
      "{00000000-0000-0000-C000-000000000046}",
      "{00000000-0000-0000-0000-000000000000}",
      "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FormatGuid(ParseGuid(text)), text);
  }
  EXPECT_EQ(FormatGuid(ParseGuid("{afd036e6-156c-465c-abf7-150d64751de7}")), "{AFD036E6-156C-465C-ABF7-150D64751DE7}");
  EXPECT_EQ(FormatGuid(GUID_NULL), "{00000000-0000-0000-0000-000000000000}");
}

TEST(Guid, LiteralIsTheParsedValue) {
  // Being constexpr, the literal is parsed by the compiler.
  constexpr GUID literal = "{835948BC-1E98-43D1-8458-63EB858297A8}"_guid;
  EXPECT_EQ(literal, ParseGuid("{835948BC-1E98-43D1-8458-63EB858297A8}"));
  EXPECT_NE(literal, GUID_NULL);
}

TEST(Guid, RejectsAnyOtherForm) {
  // The last four rows have the right length, 38 characters with brackets, so a length check alone
  // would let them through.
  const char* texts[] = {
      "",
      "AFD036E6-156C-465C-ABF7-150D64751DE7",     // no braces
      "{AFD036E6-156C-465C-ABF7-150D64751DE7",    // no closing brace
      "{AFD036E6-156C-465C-ABF7-150D64751DE}",    // a digit short
      "{AFD036E6-156C-465C-ABF7-150D64751DE70}",  // a digit too many
      "{AFD036E6156C-465C-ABF7-150D64751DE7-}",   // dash out of place
      "{AFD036E6-156C-465C-ABF7-150D64751DG7}",   // not a hex digit
      "{AFD036E6-156C-465C-AB F7-150D64751DE}",   // blank
      "(AFD036E6-156C-465C-ABF7-150D64751DE7)",   // other brackets
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Both parsers must refuse the same texts: one returns an empty optional, the other throws and
    // quotes the text.
    EXPECT_FALSE(TryParseGuid(text).has_value());
    EXPECT_EQ(package_test::MessageOf([text] { ParseGuid(text); }), "'" + std::string(text) + "' is not a valid GUID");
  }
}

}  // namespace
}  // namespace kavron::com
