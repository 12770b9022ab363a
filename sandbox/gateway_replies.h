#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The reply documents of the sandbox's two operations. Every reply of an operation has
// the same fields in the same order, empty ones included, so that replies of a series
// line up under one header in the client's response grid.
namespace kavron::sandbox {

// How a request ended: result "Approved" (response code "0"), "Declined" or "Error".
struct Outcome {
  enum class Result { kApproved, kDeclined, kError } result = Result::kApproved;
  std::string code;         // "0", "05", "12", ...
  std::string description;  // "Approved", "Do Not Honor", "Invalid Card", ...

  static Outcome Approved(std::string description = "Approved") {
    return {Result::kApproved, "0", std::move(description)};
  }
  static Outcome Declined(std::string code, std::string description) {
    return {Result::kDeclined, std::move(code), std::move(description)};
  }
  static Outcome Failed(std::string code, std::string description) {
    return {Result::kError, std::move(code), std::move(description)};
  }
};

struct TransactionReply {
  Outcome outcome;
  std::string gate_id;    // declines and approvals
  std::string auth_code;  // approvals
  std::string transtype;  // as the request gave it
  std::string amount;
  std::string card_type;
  std::string last4;
  std::string reference;  // client_transref of the request
  std::string batch_number;
};

// <reply><result/><responsecode/><description/><gateid/><authcode/><responseurl/>
// <datablock><transtype/><amount/><cardtype/><last4/><client_transref/><batchnumber/>
// </datablock></reply>
std::string WriteTransactionReply(const TransactionReply& reply);

struct CloseBatchReply {
  Outcome outcome;
  std::string batch_number;
  std::string transaction_count;
  std::string total_amount;
};

// <reply><result/><responsecode/><description/><responseurl/><datablock><batchnumber/>
// <transactioncount/><totalamount/></datablock></reply>. The batch number comes first
// in datablock, so a client showing datablock as one text up to its first end tag shows
// the batch number.
std::string WriteCloseBatchReply(const CloseBatchReply& reply);

}  // namespace kavron::sandbox
