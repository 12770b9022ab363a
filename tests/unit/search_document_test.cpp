#include "core/search_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavron {
namespace {

TEST(SearchDocument, FromCriteriaAndType) {
  struct Case {
    std::vector<std::string> criteria;
    std::string type;
    std::string document;
  };
  const Case cases[] = {
      {{}, "ALL", ""},
      {{}, "SALE", "<search><transtype>SALE</transtype></search>"},
      {{"<cardnumber>4111</cardnumber>", "<lastname>Lee</lastname>"},
       "VOID",
       "<search><cardnumber>4111</cardnumber><lastname>Lee</lastname><transtype>VOID</transtype></search>"},
      {{"<cardpart>1111</cardpart>"}, "ALL", "<search><cardpart>1111</cardpart></search>"},
      // "ALL" compared exactly: in lower case it is a type of its own.
      {{}, "all", "<search><transtype>all</transtype></search>"},
      // A type typed by hand goes as typed, also an empty one.
      {{}, "", "<search><transtype></transtype></search>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    EXPECT_EQ(SearchDocument(c.criteria, c.type), c.document);
  }
}

TEST(SearchDocument, CriterionEscapesOnlyTheAmpersand) {
  EXPECT_EQ(SearchCriterion("cardnumber", SearchValue("4111")), "<cardnumber>4111</cardnumber>");
  EXPECT_EQ(SearchCriterion("firstname", SearchValue("A&B")), "<firstname>A&amp;B</firstname>");
  // Escaped again: the editor knows no entities.
  EXPECT_EQ(SearchValue("A&amp;B"), "A&amp;amp;B");
  EXPECT_EQ(SearchValue("<a> \"q\" 'x'"), "<a> \"q\" 'x'");
  // A field name typed by hand goes as typed.
  EXPECT_EQ(SearchCriterion("colour", "red"), "<colour>red</colour>");
}

}  // namespace
}  // namespace kavron
