#include "core/suffix_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/end_tag_index.h"

namespace kavron {
namespace {

std::string RandomText(std::mt19937& random, std::string_view alphabet, std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
  return text;
}

TEST(SuffixIndex, TellsWhetherAPatternOccursAtOrAfterAPosition) {
  std::mt19937 random(4711);
  for (int round = 0; round < 200; ++round) {
    // Few letters, so that patterns occur often and at many places; lengths around
    // the index's blocks of 64 suffixes.
    const std::string text = RandomText(random, "ab</>", 1 + random() % 700);
    const SuffixIndex index(text);
    for (int query = 0; query < 40; ++query) {
      const std::size_t start = random() % text.size();
      const std::string pattern =
          random() % 5 == 0 ? RandomText(random, "ab</>", 1 + random() % 6) : text.substr(start, 1 + random() % 8);
      const std::size_t from = random() % (text.size() + 1);
      SCOPED_TRACE(testing::Message() << "text " << text << " pattern " << pattern << " from " << from);
      ASSERT_EQ(index.OccursFrom(pattern, from), text.find(pattern, from) != std::string::npos);
    }
  }
}

TEST(SuffixIndex, AnEmptyTextHoldsNothing) {
  const SuffixIndex index("");
  EXPECT_FALSE(index.OccursFrom("a", 0));
}

// Probes that are not found make the index build its suffix index after a while; its
// answers must be those of a plain search.
TEST(EndTagIndex, AgreesWithAPlainSearchWhenManyProbesAreNotFound) {
  std::mt19937 random(1234);
  for (int round = 0; round < 30; ++round) {
    const std::string text = RandomText(random, "<</>>ab1x", 2'000 + random() % 2'000);
    EndTagIndex index(text);
    std::size_t from = 0;
    for (int query = 0; query < 400 && from <= text.size(); ++query) {
      const std::size_t start = random() % text.size();
      const std::string piece = text.substr(start, 1 + random() % 12);
      std::string probe = piece.substr(0, 1) + "/" + piece.substr(1);
      if (random() % 3 == 0) probe += "zz";  // absent
      SCOPED_TRACE(testing::Message() << "round " << round << " probe " << probe << " from " << from);
      ASSERT_EQ(index.Find(probe, from), text.find(probe, from));
      from += random() % 12;
    }
  }
}

}  // namespace
}  // namespace kavron
