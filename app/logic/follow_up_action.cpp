/*
 * Builds the inputs of a transaction that acts on an earlier one by its gate id; fields not set
 * here stay as TransactionInputs starts them.
 */
#include "app/logic/follow_up_action.h"

#include <utility>

namespace kavron {

TransactionInputs FollowUpInputs(const GateIdType& action, std::string gate_id, std::string amount,
                                 TransactionsTabCard card) {
  TransactionInputs in;
  in.transaction_type = std::string(action.name);
  in.gate_id = std::move(gate_id);
  in.track_data = std::move(card.track_data);
  in.card_number = std::move(card.card_number);
  in.cvv2 = std::move(card.cvv2);
  in.amount = std::move(amount);
  in.show_reply = true;
  return in;
}

}  // namespace kavron
