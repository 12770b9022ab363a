#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the sandbox checks of a card: its number (digits, Luhn), its brand, its expiry.
namespace kavron::sandbox {

// Not empty, and only the digits 0 to 9.
bool AllDigits(std::string_view text);

// 12 to 19 digits whose Luhn (mod 10) check holds.
bool IsValidCardNumber(std::string_view number);

// "VISA" (4...), "MC" (51-55, 2221-2720), "AMEX" (34, 37), "DISC" (6011, 65), else "OTHER".
std::string CardType(std::string_view number);

// The last four characters of a card number (all of a shorter one): what replies and
// reports show of a card.
std::string Last4(std::string_view number);

// Year and month of a card's last valid month.
struct Expiry {
  int year = 0;   // four digits
  int month = 0;  // 1 to 12
};

// Month "1" to "12" (a leading zero allowed), year as two digits (20yy) or four.
std::optional<Expiry> ParseExpiry(std::string_view month, std::string_view year);

// True when the card's month lies before the given one.
bool IsExpired(const Expiry& expiry, int current_year, int current_month);

// The card of magnetic track data: track 1 ("%B<number>^<name>^<YYMM>...") or track 2
// (";<number>=<YYMM>...", the start sentinel optional). nullopt when it is neither.
struct TrackCard {
  std::string number;
  std::string year;   // two digits
  std::string month;  // two digits
};
std::optional<TrackCard> ParseTrackData(std::string_view track);

}  // namespace kavron::sandbox
