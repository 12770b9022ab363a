#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "sandbox/transaction_record.h"

// The search document of SearchTransactions: "" for no criteria, else "<search>" with
// one element per criterion (its name the field, its text the value) and an optional
// "<transtype>", "</search>".
namespace kavron::sandbox {

class SearchCriteria {
 public:
  // True when record meets every criterion (always, without criteria).
  bool Matches(const TransactionRecord& record) const;

  void Add(std::function<bool(const TransactionRecord&)> condition) { conditions_.push_back(std::move(condition)); }

 private:
  std::vector<std::function<bool(const TransactionRecord&)>> conditions_;
};

// The criteria of search_xml (white space alone counts as empty). Fields: cardnumber
// (the whole number), cardpart (a part of it), amount (up to four decimals, the last two
// zeros), cardid (the card type), clientid and siteid (whole numbers), clienttransref,
// firstname, lastname, city, state, zip, email and server (text, ASCII case ignored);
// transtype (a type, case ignored; "ALL" in any case stands for every type). A "&" that
// begins no reference is taken as it stands. Throws ReportInputError: code "41" for a
// document that is not XML or not rooted at "search", an unknown field or a value of the
// wrong kind, code "10" for an unknown type.
SearchCriteria ReadSearchCriteria(std::string_view search_xml);

}  // namespace kavron::sandbox
