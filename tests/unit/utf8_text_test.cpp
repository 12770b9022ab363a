// UTF-8 in the texts the gateway sends, which may be 8-bit text of another kind.
#include "platform/utf8_text.h"

#include <gtest/gtest.h>

namespace kavron::text {
namespace {

TEST(Utf8Text, ValidityAndCharacters) {
  struct Case {
    const char* text;
    bool utf8;
    std::size_t characters;  // counted as UTF-8: every byte but continuation bytes
    const char* as_utf8;     // other bytes from 0x80 on as Latin-1
  };
  const Case cases[] = {
      {"", true, 0, ""},
      {"12.34", true, 5, "12.34"},
      {"Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x92\xb6", true, 7, "Zo\xc3\xab \xe2\x82\xac \xf0\x9f\x92\xb6"},
      {"Zo\xeb", false, 3, "Zo\xc3\xab"},                                  // Latin-1
      {"1.2\xe2\x82", false, 4, "1.2\xc3\xa2\xc2\x82"},                    // a sequence cut short
      {"\xc0\xaf", false, 1, "\xc3\x80\xc2\xaf"},                          // an overlong form
      {"\xed\xa0\x80", false, 1, "\xc3\xad\xc2\xa0\xc2\x80"},              // a surrogate
      {"\xf4\x90\x80\x80", false, 1, "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80"},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsUtf8(c.text), c.utf8);
    EXPECT_EQ(CharacterCount(c.text), c.characters);
    EXPECT_EQ(AsUtf8(c.text), c.as_utf8);
  }
}

}  // namespace
}  // namespace kavron::text
