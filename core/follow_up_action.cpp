/*
 * Turns a listed transaction and a chosen action into the inputs of a new transaction and the
 * question asked before it is sent.
 */
#include "core/follow_up_action.h"

#include <utility>

#include "platform/text.h"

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

std::string FollowUpQuestion(const GateIdType& action, std::string_view gate_id, std::string_view amount) {
  // Trimmed for display only: FollowUpInputs passes the cell's text on untrimmed, and a cell of
  // blanks alone reads "(none)" here.
  const std::string shown_amount = text::Trim(amount);
  return "Send a " + std::string(action.name) + " to the gateway?\r\n\r\nGate id: " + std::string(gate_id) +
         "\r\nAmount: " + (shown_amount.empty() ? std::string("(none)") : shown_amount);
}

}  // namespace kavron
