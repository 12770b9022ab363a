// The gateway's replies as the wire carries them (tests/fixtures/replies/) through the
// reply parser into the response grid: a raw path's whole envelope on the Transactions
// page, a typed path's result text on the Close Batch page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/reply_parser.h"
#include "tests/support/fixtures.h"
#include "tests/support/grid_cells.h"
#include "tests/support/headless_host.h"

namespace kavron::testing {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(ReplyGoldens, EachReplyFillsTheGridAsTheWindowShowsIt) {
  const struct {
    const char* fixture;
    bool close_batch_page;
    Rows rows;
  } cases[] = {
      // responseurl takes no column; datablock's children follow the leading fields.
      {"replies/postxml_sale_raw.xml",
       false,
       {{"result", "responsecode", "description", "gateid", "authcode", "transtype", "amount", "cardtype", "last4",
         "client_transref", "batchnumber", ""},
        {"Approved", "0", "Approved", "100001", "907919", "Sale", "1.00", "VISA", "1111", "", "1", ""}}},
      // On the Close Batch page datablock is one field: its text up to the first "</".
      // The typed result ends with "</reply>" after the last cut, never examined.
      {"replies/closebatch_typed_result.xml",
       true,
       {{"result", "responsecode", "description", "datablock", ""},
        {"Approved", "0", "Batch Closed", "<batchnumber>1", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    HeadlessHost window;
    window.reply_count = 1;  // the first reply of a series: it writes the header row
    window.close_batch_mode = c.close_batch_page;
    ParseReply(window, Fixture(c.fixture));
    EXPECT_EQ(Cells(window.grid), c.rows);
    EXPECT_TRUE(window.grid.Visible());
    EXPECT_THAT(window.error_answers, ::testing::IsEmpty());
    EXPECT_EQ(window.accepted, 1);
  }
}

}  // namespace
}  // namespace kavron::testing
