#pragma once

#include <string>
#include <string_view>

#include "core/transaction_inputs.h"
#include "core/transaction_types.h"

// A follow-up action on a transaction listed in the result grid.
namespace kavron {

// A listed transaction counts as approved only when its approval cell is exactly "Y".
inline bool IsApproved(std::string_view approval_cell) { return approval_cell == "Y"; }

// What the Transactions tab holds at the moment of the action: the card data that goes
// with it, whatever the listed row says.
struct TransactionsTabCard {
  std::string track_data;
  std::string card_number;
  std::string cvv2;
};

// The transaction of action for the listed transaction gate_id: amount the amount cell's
// text as the grid shows it (leading blanks included), the card data of the Transactions
// tab, the show-reply flag set; every other input empty or clear.
TransactionInputs FollowUpInputs(const GateIdType& action, std::string gate_id, std::string amount,
                                 TransactionsTabCard card);

// The question asked before action is sent for the listed transaction gate_id, with the
// amount the grid shows (its padding left out): what goes to the gateway on Yes.
std::string FollowUpQuestion(const GateIdType& action, std::string_view gate_id, std::string_view amount);

}  // namespace kavron
