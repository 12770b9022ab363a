/*
 * Turns a search document into a list of conditions on a transaction record, all of which must
 * hold. ReadSearchCriteria parses the XML and hands each child element of the root to
 * AddCriterion, which checks the value at once and adds a closure to the SearchCriteria. Bad input
 * therefore throws while the document is read, before any record is compared. The closures keep
 * their own copies of the values, so the criteria outlive the parsed document.
 */
#include "sandbox/search_criteria.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

#include "platform/text.h"
#include "sandbox/amount.h"
#include "sandbox/card_rules.h"
#include "sandbox/report_document.h"
#include "sandbox/soap_fields.h"

namespace kavron::sandbox {

namespace {

// Being noreturn, it lets callers go on as if the value were good, as the amount branch does when
// it dereferences cents after its check.
[[noreturn]] void Invalid(const std::string& why) { throw ReportInputError("41", "Invalid Search XML: " + why); }

// The reports write four decimals; a value copied from one searches as well.
std::optional<std::int64_t> CriterionAmount(std::string_view text) {
  text = TrimXmlSpace(text);
  const std::size_t point = text.find('.');
  // Amounts with at most two decimals go to ParseAmount as they are; only longer ones are cut
  // here.
  if (point != std::string_view::npos && text.size() - point - 1 > 2) {
    const std::string_view beyond_cents = text.substr(point + 3);
    // At most two further digits are accepted, and only zeros: "12.3400" becomes "12.34", while
    // "12.3450" and "12.34000" are refused rather than rounded.
    if (beyond_cents.size() > 2 || beyond_cents.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    text = text.substr(0, point + 3);
  }
  return ParseAmount(text);
}

std::int32_t CriterionNumber(std::string_view field, std::string_view text) {
  const std::string_view digits = TrimXmlSpace(text);
  std::int32_t value = 0;
  const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // The number must fill the whole trimmed text, so "12a" is refused. So is "+5", since from_chars
  // accepts a minus sign but no plus.
  if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size()) {
    Invalid("the " + std::string(field) + " '" + std::string(text) + "' is not a whole number");
  }
  return value;
}

using TextOf = const std::string& (*)(const TransactionRecord&);

// The criteria that compare a text of the record with the value, ASCII case ignored.
struct TextCriterion {
  std::string_view field;
  // Returns a reference into the record, so comparing copies no string.
  TextOf text_of;
};
// A new text field needs only a row here, as AddCriterion looks names up in this table. The
// lambdas must spell out the reference return type: without it they would return a copy and not
// convert to TextOf.
constexpr TextCriterion kTextCriteria[] = {
    {"clienttransref", [](const TransactionRecord& r) -> const std::string& { return r.entry.reference; }},
    {"firstname", [](const TransactionRecord& r) -> const std::string& { return r.holder.first_name; }},
    {"lastname", [](const TransactionRecord& r) -> const std::string& { return r.holder.last_name; }},
    {"city", [](const TransactionRecord& r) -> const std::string& { return r.holder.city; }},
    {"state", [](const TransactionRecord& r) -> const std::string& { return r.holder.state; }},
    {"zip", [](const TransactionRecord& r) -> const std::string& { return r.holder.zip; }},
    {"email", [](const TransactionRecord& r) -> const std::string& { return r.holder.email; }},
    {"server", [](const TransactionRecord& r) -> const std::string& { return r.server; }},
};

// Field names are case-sensitive, so "City" is unknown although its value would be compared
// without case. A repeated field adds a second condition, and both must then hold.
void AddCriterion(SearchCriteria& criteria, std::string_view field, const std::string& value) {
  if (field == "cardnumber") {
    criteria.Add([value](const TransactionRecord& r) { return r.entry.card_number == value; });
  } else if (field == "cardpart") {
    // An empty value is found in every card number, so an empty cardpart excludes nothing.
    criteria.Add([value](const TransactionRecord& r) { return r.entry.card_number.find(value) != std::string::npos; });
  } else if (field == "cardid") {
    criteria.Add(
        [value](const TransactionRecord& r) { return text::EqualsIgnoringCase(CardType(r.entry.card_number), value); });
  } else if (field == "amount") {
    const std::optional<std::int64_t> cents = CriterionAmount(value);
    if (!cents) Invalid("the amount '" + value + "' is not an amount");
    criteria.Add([cents = *cents](const TransactionRecord& r) { return r.entry.amount_cents == cents; });
  } else if (field == "clientid") {
    criteria.Add([id = CriterionNumber(field, value)](const TransactionRecord& r) { return r.client_id == id; });
  } else if (field == "siteid") {
    criteria.Add([id = CriterionNumber(field, value)](const TransactionRecord& r) { return r.site_id == id; });
  } else if (field == "transtype") {
    // No condition is added for "ALL", so the other criteria still narrow the search.
    if (text::EqualsIgnoringCase(value, "ALL")) return;
    const TransactionType* type = FindTransactionType(value);
    if (type == nullptr) throw ReportInputError("10", "Invalid Transaction Type");
    // Keeps the name of the type found, not the caller's spelling, because this comparison with
    // the record is case-sensitive.
    criteria.Add([name = type->name](const TransactionRecord& r) { return r.entry.transtype == name; });
  } else {
    const auto* text = std::ranges::find(kTextCriteria, field, &TextCriterion::field);
    if (text == std::end(kTextCriteria)) Invalid("unknown field '" + std::string(field) + "'");
    criteria.Add([value, text_of = text->text_of](const TransactionRecord& r) {
      return text::EqualsIgnoringCase(text_of(r), value);
    });
  }
}

}  // namespace

bool SearchCriteria::Matches(const TransactionRecord& record) const {
  // Stops at the first condition that fails.
  return std::ranges::all_of(conditions_, [&](const auto& condition) { return condition(record); });
}

SearchCriteria ReadSearchCriteria(std::string_view search_xml) {
  SearchCriteria criteria;
  // Blank input has to return before parsing, since pugixml reports a document without elements as
  // an error.
  if (TrimXmlSpace(search_xml).empty()) return criteria;

  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(search_xml.data(), search_xml.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) Invalid(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != "search") {
    Invalid("its root element is '" + std::string(root.name()) + "', not 'search'");
  }
  // pugixml accepts several top-level elements, so a second root has to be looked for here.
  // Otherwise its criteria would be dropped silently.
  for (pugi::xml_node node = root.next_sibling(); node; node = node.next_sibling()) {
    if (node.type() == pugi::node_element) Invalid("it has a second root element '" + std::string(node.name()) + "'");
  }
  for (pugi::xml_node field = root.first_child(); field; field = field.next_sibling()) {
    // An element without text gives "", so an empty city element matches only records whose city
    // is empty. The name is taken with any prefix, so a prefixed field is unknown.
    if (field.type() == pugi::node_element) AddCriterion(criteria, field.name(), field.text().get());
  }
  return criteria;
}

}  // namespace kavron::sandbox
