// Batch records on their way to the gateway: every line that the run would send (eight
// fields, none of those that reach the request holding "<", ">" or "&"; the invoice
// number, the CVV data and a gate id the type does not send may hold them) gives a request document that the gateway
// reads as exactly the record's elements, in their order, with the record's values: no field can add, remove or reshape
// an element. Lines holding a NUL byte are left out (an XML reader ends a text there).
//
// Input: the delimiter, a byte whose lowest bit turns quoting on and the next bit allow
// duplicates, then the file's content.
#include <string>
#include <utility>
#include <vector>

#include "batch/batch_file.h"
#include "batch/batch_line.h"
#include "batch/batch_record.h"
#include "batch/import_definition.h"
#include "core/request_document.h"
#include "core/transaction_types.h"
#include "fuzz/fuzz_support.h"
#include "sandbox/transaction_request.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// What the gateway must read of a sent record: its fields as ReadRecordLine gave them.
Fields Expected(const std::vector<std::string>& record, bool allow_duplicates) {
  Fields expected = {{"transtype", record[0]}, {"amount", record[6]},  {"cardnumber", record[2]},
                     {"expmonth", record[4]},  {"expyear", record[5]}, {"cardpresent", "no"},
                     {"corporatecard", "no"}};
  if (kavron::FindGateIdType(record[0]) != nullptr) expected.emplace_back("gateid", record[1]);
  expected.emplace_back("allow_duplicates", allow_duplicates ? "yes" : "no");
  return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const kavron::LineFormat format{static_cast<char>(data[0]), (data[1] & 1) != 0};
  const bool allow_duplicates = (data[1] & 2) != 0;
  const std::vector<std::string> columns = kavron::ColumnTable(kavron::kImportDataDefinition);

  for (const std::string_view line : kavron::SplitBatchLines(kavron::fuzz::AsText(data + 2, size - 2))) {
    if (line.find('\0') != std::string_view::npos) continue;
    const std::vector<std::string> record = kavron::ReadRecordLine(line, format);
    if (record.size() != columns.size()) continue;
    const kavron::TransactionInputs inputs = kavron::RecordInputs(record, columns, allow_duplicates, {});
    if (kavron::SendsMarkup(inputs, columns)) continue;  // the run stops before it

    const std::string document = kavron::BuildRequestDocument(inputs);
    kavron::sandbox::TransactionRequest read;
    try {
      read = kavron::sandbox::ReadTransactionRequest(document);
    } catch (const std::exception& error) {
      kavron::fuzz::Require(false, "a sent record's document is XML", error.what());
    }
    kavron::fuzz::Require(read.fields == Expected(record, allow_duplicates),
                          "the gateway reads exactly the record's elements", document);
  }
  return 0;
}
