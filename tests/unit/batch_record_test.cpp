// A batch record on its way to the submission: the events let run while its fields are
// taken.
#include "batch/batch_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/import_definition.h"

namespace kavron {
namespace {

TEST(RecordInputs, LetsEventsRunBeforeEachField) {
  const std::vector<std::string> fields = {"Sale", "", "4111111111111111", "999", "3", "2099", "1.00", "77"};
  int pumps = 0;
  const TransactionInputs inputs = RecordInputs(fields, ColumnTable(kImportDataDefinition), false, [&] { ++pumps; });
  EXPECT_EQ(pumps, 8);
  EXPECT_EQ(inputs.payment_method, "CreditCard");
  EXPECT_EQ(inputs.cvv2, "999");    // taken, though the request does not carry it
  EXPECT_EQ(inputs.reference, "");  // the invoice number goes nowhere
  EXPECT_TRUE(inputs.track_data.empty());
  EXPECT_TRUE(inputs.show_reply);
}

}  // namespace
}  // namespace kavron
