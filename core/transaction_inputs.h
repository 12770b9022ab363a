#pragma once

#include <string>

namespace kavron {

// The 26 values of one transaction, in the order process_Transaction takes them.
// Texts may be empty; an empty text and an absent value are the same thing.
struct TransactionInputs {
  std::string payment_method;  // does not enter the request
  std::string transaction_type;
  std::string gate_id;  // sent only for Void, Credit, Force and Reversal
  std::string track_data;
  std::string card_number;
  std::string cvv2;  // does not enter the request
  std::string expiry_month;
  std::string expiry_year;
  std::string amount;
  std::string reference;
  std::string auth_code;
  std::string first_name;
  std::string last_name;
  std::string address;
  std::string city;
  std::string state;
  std::string zip;
  std::string country;
  std::string phone;
  std::string email;
  std::string stay_duration;
  bool card_present = false;
  bool business_card = false;
  bool allow_duplicates = false;
  bool cvv2_illegible = false;  // does not enter the request
  bool show_reply = true;       // typed path: the reply is parsed only when set
};

}  // namespace kavron
