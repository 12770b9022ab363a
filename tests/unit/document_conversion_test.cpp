#include "services/document_conversion.h"

#include <gtest/gtest.h>

namespace kavron::services {
namespace {

TEST(DocumentConversion, TypedPathConversionTurnsReferencesIntoMarkup) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<a>x&lt;y&gt;z</a>", "<a>x<y>z</a>"},
      {"&lt;&gt;&amp;", "<>&amp;"},  // only the two references
      {"&amp;lt;", "&amp;lt;"},      // "&lt;" is not in it: "&amp;" comes first
      {"&LT;", "&LT;"},              // case-sensitive
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ConvertForTypedPath(c.in), c.out);
  }
}

TEST(DocumentConversion, RawPathConversionEscapesTagsAndStrayAmpersands) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"<a>1</a>", "&lt;a&gt;1&lt;/a&gt;"},
      {"<a>x&lt;y</a>", "&lt;a&gt;x&lt;y&lt;/a&gt;"},  // a reference passes as it is
      {"<a>R&D</a>", "&lt;a&gt;R&amp;D&lt;/a&gt;"},
      {"&amp;&quot;&apos;&gt;", "&amp;&quot;&apos;&gt;"},
      {"&#60;&#x3C;&#0060;", "&#60;&#x3C;&#0060;"},
      {"&#0;&#xD800;&#X3C;&#;&#x;&#12a;", "&amp;#0;&amp;#xD800;&amp;#X3C;&amp;#;&amp;#x;&amp;#12a;"},
      {"&nbsp;&LT;&lt", "&amp;nbsp;&amp;LT;&amp;lt"},  // undefined, wrong case, unterminated
      {"a&", "a&amp;"},
      {"&&lt;", "&amp;&lt;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ConvertForRawPath(c.in), c.out);
  }
}

}  // namespace
}  // namespace kavron::services
