#include "core/end_tag_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace kavron {
namespace {

constexpr std::size_t npos = std::string_view::npos;

TEST(EndTagIndex, FindsTheFirstOccurrenceAtOrAfterFrom) {
  const std::string text = "<r><a>1</a><a>2</a><b><a>3</a>x</b></a>1</a>";
  EndTagIndex index(text);
  struct Query {
    const char* probe;
    std::size_t from;
  } queries[] = {
      {"</r>", 0},       // absent
      {"</a>", 0},       // a bare start tag's end tag
      {"</a>1</a>", 3},  // a whole element's probe: only where text follows an end tag
      {"</a>", 8},      {"</b>", 11}, {"</a>x</b>", 20}, {"</a>1</a>", 36}, {"</b><", 36}, {"</a>1</a>", 37},
  };
  for (const Query& q : queries) {
    SCOPED_TRACE(testing::Message() << q.probe << " from " << q.from);
    EXPECT_EQ(index.Find(q.probe, q.from), text.find(q.probe, q.from));
  }
}

// The index must answer exactly as a plain search would, for every shape of probe.
TEST(EndTagIndex, AgreesWithAPlainSearchOnGeneratedTexts) {
  std::mt19937 random(20240607);
  const std::string alphabet = "<<//>>ab1";
  for (int round = 0; round < 300; ++round) {
    std::string text;
    const int length = 1 + static_cast<int>(random() % 80);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    EndTagIndex index(text);
    std::size_t from = 0;
    for (int query = 0; query < 12 && from <= text.size(); ++query) {
      // Probes as the parser makes them: "/" inserted after the first character of a
      // piece of the text; sometimes an arbitrary substring.
      const std::size_t start = random() % text.size();
      const std::size_t count = 1 + random() % 10;
      std::string piece = text.substr(start, count);
      std::string probe = random() % 4 == 0 ? piece : piece.substr(0, 1) + "/" + piece.substr(1);
      SCOPED_TRACE(testing::Message() << "text " << text << " probe " << probe << " from " << from);
      ASSERT_EQ(index.Find(probe, from), text.find(probe, from));
      from += random() % 8;
    }
  }
}

TEST(EndTagIndex, ProbesThatDoNotBeginAnEndTagAreSearchedPlainly) {
  const std::string text = "<a>x/y</a>";
  EndTagIndex index(text);
  EXPECT_EQ(index.Find("x/y", 0), 3u);
  EXPECT_EQ(index.Find("</a", 0), 6u);  // no ">" or "<" after the opener in the probe
  EXPECT_EQ(index.Find("</a>", 7), npos);
}

}  // namespace
}  // namespace kavron
