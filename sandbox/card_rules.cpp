#include "sandbox/card_rules.h"

#include <algorithm>
#include <charconv>

namespace kavron::sandbox {

namespace {

int Number(std::string_view digits) {
  int value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

bool StartsWithin(std::string_view number, std::size_t digits, int low, int high) {
  if (number.size() < digits) return false;
  const int prefix = Number(number.substr(0, digits));
  return prefix >= low && prefix <= high;
}

}  // namespace

bool AllDigits(std::string_view text) {
  return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool IsValidCardNumber(std::string_view number) {
  if (number.size() < 12 || number.size() > 19 || !AllDigits(number)) return false;
  int sum = 0;
  bool doubled = false;
  for (auto it = number.rbegin(); it != number.rend(); ++it) {
    int digit = *it - '0';
    if (doubled) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    sum += digit;
    doubled = !doubled;
  }
  return sum % 10 == 0;
}

std::string CardType(std::string_view number) {
  if (StartsWithin(number, 1, 4, 4)) return "VISA";
  if (StartsWithin(number, 2, 51, 55) || StartsWithin(number, 4, 2221, 2720)) return "MC";
  if (StartsWithin(number, 2, 34, 34) || StartsWithin(number, 2, 37, 37)) return "AMEX";
  if (StartsWithin(number, 4, 6011, 6011) || StartsWithin(number, 2, 65, 65)) return "DISC";
  return "OTHER";
}

std::string Last4(std::string_view number) {
  return std::string(number.size() > 4 ? number.substr(number.size() - 4) : number);
}

std::optional<Expiry> ParseExpiry(std::string_view month, std::string_view year) {
  if (!AllDigits(month) || month.size() > 2 || !AllDigits(year) || (year.size() != 2 && year.size() != 4)) {
    return std::nullopt;
  }
  Expiry expiry{Number(year), Number(month)};
  if (year.size() == 2) expiry.year += 2000;
  if (expiry.month < 1 || expiry.month > 12) return std::nullopt;
  return expiry;
}

bool IsExpired(const Expiry& expiry, int current_year, int current_month) {
  return expiry.year < current_year || (expiry.year == current_year && expiry.month < current_month);
}

std::optional<TrackCard> ParseTrackData(std::string_view track) {
  char separator = '=';
  if (track.starts_with("%B")) {
    track.remove_prefix(2);
    separator = '^';
  } else if (track.starts_with(';')) {
    track.remove_prefix(1);
  }
  const std::size_t end = track.find(separator);
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view number = track.substr(0, end);
  std::string_view rest = track.substr(end + 1);
  if (separator == '^') {  // skip the card holder's name
    const std::size_t name_end = rest.find('^');
    if (name_end == std::string_view::npos) return std::nullopt;
    rest = rest.substr(name_end + 1);
  }
  if (!AllDigits(number) || rest.size() < 4 || !AllDigits(rest.substr(0, 4))) return std::nullopt;
  return TrackCard{std::string(number), std::string(rest.substr(0, 2)), std::string(rest.substr(2, 2))};
}

}  // namespace kavron::sandbox
