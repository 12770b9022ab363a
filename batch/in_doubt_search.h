#pragma once

#include <string>
#include <unordered_set>

#include "batch/batch_journal.h"
#include "batch/batch_run_host.h"
#include "core/transaction_inputs.h"

namespace kavron {

// What the reports service says of a record whose request went out and whose answer
// never came back.
struct InDoubtFinding {
  enum class Outcome {
    kFound,     // one transaction of it that no other line accounts for: it was received
    kNotFound,  // none: it was not received
    kUnknown,   // the service cannot tell (unreachable, an error answer, two or more)
  };
  Outcome outcome = Outcome::kUnknown;
  std::string gate_id;  // kFound: the transaction's
  std::string reason;   // kUnknown: why, as the operator reads it
};

// Looks for the transaction of a record in doubt with a Search Transactions request
// through the session's gateway object (logged in the session's log as any report):
// its card number, amount (when it has one), type (when the search offers it) and the
// site of the run that sent it, on the days from the day before it was sent to the day
// after today (the gateway may count days in another time zone). Transactions whose gate
// id the journal holds (gate_ids) belong to other lines and do not count. Never throws:
// a failed call is kUnknown with its message.
InDoubtFinding SearchInDoubt(BatchSession& session, const TransactionInputs& record, const LineRecord& journal,
                             const std::unordered_set<std::string>& gate_ids);

}  // namespace kavron
