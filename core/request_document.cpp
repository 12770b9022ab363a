/*
 * Builds the request text of one transaction by appending elements to a single string in a fixed
 * order, and cuts the code out of a list item. AppendElement writes an element even when its value
 * is empty, while AppendIfNotEmpty leaves such an element out; which of the two a field uses
 * decides whether the gateway sees an empty element or none.
 */
#include "core/request_document.h"

#include "core/transaction_types.h"
#include "platform/text.h"

namespace kavron {

namespace {

void AppendElement(std::string& out, std::string_view name, std::string_view value) {
  out.append("<").append(name).append(">").append(value).append("</").append(name).append(">");
}

void AppendIfNotEmpty(std::string& out, std::string_view name, std::string_view value) {
  if (!value.empty()) AppendElement(out, name, value);
}

std::string_view YesNo(bool flag) { return flag ? "yes" : "no"; }

}  // namespace

std::string BuildRequestDocument(const TransactionInputs& in) {
  std::string out = "<request>";
  AppendElement(out, "transtype", in.transaction_type);
  AppendElement(out, "amount", in.amount);
  // Track data takes the place of the card number and expiry: when both are filled in, only the
  // track data is sent. Without it the three card elements are written even if empty.
  if (!in.track_data.empty()) {
    AppendElement(out, "trackdata", in.track_data);
  } else {
    AppendElement(out, "cardnumber", in.card_number);
    AppendElement(out, "expmonth", in.expiry_month);
    AppendElement(out, "expyear", in.expiry_year);
  }
  AppendElement(out, "cardpresent", YesNo(in.card_present));
  AppendElement(out, "corporatecard", YesNo(in.business_card));
  // Only the types FindGateIdType finds carry this element, and they carry it even when the id is
  // empty.
  if (FindGateIdType(in.transaction_type) != nullptr) AppendElement(out, "gateid", in.gate_id);
  AppendElement(out, "allow_duplicates", YesNo(in.allow_duplicates));
  AppendIfNotEmpty(out, "client_transref", in.reference);
  AppendIfNotEmpty(out, "authcode", in.auth_code);
  AppendIfNotEmpty(out, "first_name", in.first_name);
  AppendIfNotEmpty(out, "last_name", in.last_name);
  AppendIfNotEmpty(out, "address", in.address);
  AppendIfNotEmpty(out, "city", in.city);
  AppendIfNotEmpty(out, "state", in.state);
  AppendIfNotEmpty(out, "zip", in.zip);
  AppendIfNotEmpty(out, "country", in.country);
  AppendIfNotEmpty(out, "phone", in.phone);
  AppendIfNotEmpty(out, "email", in.email);
  AppendIfNotEmpty(out, "stayduration", in.stay_duration);
  out += "</request>";
  return out;
}

std::string ListItemCode(std::string_view item) {
  // Positions count from 1, and 0 means not found. In "ON>Ontario" p is 3, so 2 characters are
  // taken; an item that begins with ">" gives an empty code.
  const std::size_t p = text::Pos(">", item);
  return p > 0 ? text::Substring(item, 1, static_cast<std::int64_t>(p) - 1) : std::string(item);
}

}  // namespace kavron
