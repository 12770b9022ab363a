// The details of a failed gateway call: its lines, and a URL's password never shown.
#include <gtest/gtest.h>

#include "core/call_details.h"

namespace kavron {
namespace {

TEST(CallDetails, GivesTheUrlPathAndOperationOneALine) {
  EXPECT_EQ(CallDetails("CloseBatch", "http://127.0.0.1:8080/wswebservices/transact.asmx", "raw"),
            "URL: http://127.0.0.1:8080/wswebservices/transact.asmx\nPath: raw\nOperation: CloseBatch");
}

TEST(CallDetails, ShowsAPasswordInTheUrlAsEightAsterisks) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"https://merchant:s3cret@gw.example/x", "https://merchant:********@gw.example/x"},
      {"https://merchant:a:b@c@gw.example:443/x", "https://merchant:********@gw.example:443/x"},
      {"https://merchant@gw.example/x", "https://merchant@gw.example/x"},  // no password
      {"https://gw.example/x?to=a:b@c", "https://gw.example/x?to=a:b@c"},  // after the host: not a user part
      {"https://gw.example/a:b@c", "https://gw.example/a:b@c"},
      {"gw.example:b@c", "gw.example:b@c"},  // no scheme: taken as it is
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(CallDetails("PostXML", c.url, "raw"), std::string("URL: ") + c.shown + "\nPath: raw\nOperation: PostXML");
  }
}

}  // namespace
}  // namespace kavron
