// Report answers for the benchmarks.
#pragma once

#include <string>

namespace kavron::bench {

// An Open Batch report as the gateway writes it: eleven fields a record, about 400 bytes.
inline std::string OpenBatchReport(int records) {
  std::string text = "<GetOpenBatchResult><OpenBatchReport>";
  text.reserve(static_cast<std::size_t>(records) * 420 + 100);
  for (int i = 0; i < records; ++i) {
    const std::string n = std::to_string(i);
    text += "<openbatch><gateid>" + std::to_string(100001 + i) +
            "</gateid><transtype>Sale</transtype><transdate>2031-03-15T11:" + std::to_string(10 + i % 50) + ":" +
            std::to_string(10 + i % 50) + ".359+01:00</transdate><cardtype>" + (i % 3 == 0 ? "VISA" : "MC") +
            "</cardtype><last4>" + std::to_string(1000 + i % 9000) + "</last4><amount>" + std::to_string(1 + i % 900) +
            "." + std::to_string(10 + i % 90) + "00</amount><approved>" + (i % 17 == 0 ? "N" : "Y") +
            "</approved><authcode>" + std::to_string(900000 + i % 99999) +
            "</authcode><responsecode>0</responsecode><clienttransref>INVOICE-" + n +
            "-REFERENCE</clienttransref><batchid>" + std::to_string(1 + i / 5000) + "</batchid></openbatch>";
  }
  return text + "</OpenBatchReport></GetOpenBatchResult>";
}

// The report of as many records as make at least size bytes.
inline std::string OpenBatchReportOfSize(std::size_t size) {
  constexpr std::size_t kRecordSize = 400;  // a little under the records' average
  return OpenBatchReport(static_cast<int>(size / kRecordSize));
}

}  // namespace kavron::bench
