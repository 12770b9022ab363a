/*
 * Reads the bounds of a report's date range, decides whether an instant falls within them, and
 * writes instants as local date-times. The parsers produce a ReportDay, and WithinDays converts
 * the instant to a day through DayOf, once for each bound. LocalUtcOffset supplies the offset
 * where a bound has none and for all formatted times. Bad text comes back as nullopt, which leaves
 * the choice of error to the caller.
 */
#include "sandbox/report_dates.h"

#include <time.h>

#include "platform/xml_date_time.h"
#include "sandbox/soap_fields.h"

namespace kavron::sandbox {

namespace {

using std::chrono::days;
using std::chrono::minutes;
using std::chrono::sys_days;
using std::chrono::system_clock;

// The number of exactly width digits at text[at...]; nullopt when they are not all digits.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
  // Callers may ask beyond the end of the text: for "2024-05" the day at position 8 gives nullopt.
  if (at + width > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// "yyyy-MM-dd" at the start of text.
std::optional<sys_days> DateAtStart(std::string_view text) {
  const std::optional<int> year = Digits(text, 0, 4);
  const std::optional<int> month = Digits(text, 5, 2);
  const std::optional<int> day = Digits(text, 8, 2);
  // The order matters: two digits found at position 8 prove that text has at least ten characters,
  // so text[4] and text[7] can be read.
  if (!year || !month || !day || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  // The digits alone would let 2023-02-29 or month 13 through.
  if (!date.ok()) return std::nullopt;
  return sys_days(date);
}

// The offset in force at time itself, so a summer transaction keeps its summer offset when it is
// reported in winter.
std::chrono::seconds LocalUtcOffset(system_clock::time_point time) {
  const time_t seconds = system_clock::to_time_t(time);
  tm local{};
  localtime_r(&seconds, &local);
  return std::chrono::seconds(local.tm_gmtoff);
}

}  // namespace

std::optional<ReportDay> ParseShortDate(std::string_view text) {
  // DateAtStart ignores what follows the date, so the exact length is what refuses trailing text.
  if (text.size() != 10) return std::nullopt;
  const std::optional<sys_days> day = DateAtStart(text);
  if (!day) return std::nullopt;
  return ReportDay{*day, std::nullopt};
}

std::optional<ReportDay> ParseXmlDateTime(std::string_view text) {
  text = TrimXmlSpace(text);
  const std::optional<sys_days> day = DateAtStart(text);
  const std::optional<int> hour = Digits(text, 11, 2);
  const std::optional<int> minute = Digits(text, 14, 2);
  const std::optional<int> second = Digits(text, 17, 2);
  // The digits are read first: they make sure that text is long enough for the separators.
  if (!hour || !minute || !second || !day || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  // "yyyy-MM-ddThh:mm:ss" takes 19 characters; the fraction and the zone follow.
  std::size_t at = 19;
  if (at < text.size() && text[at] == '.') {
    const std::size_t digits_start = ++at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    // A point needs at least one digit after it. The fraction's value is dropped, since only the
    // day is kept.
    if (at == digits_start) return std::nullopt;
  }
  // Hour 24 is accepted only as midnight at the end of the day and counts as the next day:
  // 2024-05-01T24:00:00 gives 2024-05-02.
  const bool midnight_at_end = *hour == 24 && *minute == 0 && *second == 0;
  if ((*hour > 23 && !midnight_at_end) || *minute > 59 || *second > 59) return std::nullopt;

  const std::string_view zone = text.substr(at);
  ReportDay bound{midnight_at_end ? *day + days(1) : *day, std::nullopt};
  if (zone == "Z") {
    bound.utc_offset = minutes(0);
  } else if (!zone.empty()) {
    const std::optional<int> hours = Digits(zone, 1, 2);
    const std::optional<int> mins = Digits(zone, 4, 2);
    // The size is tested before zone[3] is read. "+05:30" gives 5 * 60 + 30 = 330 minutes; +14:00
    // is the widest offset taken, and +14:01 is refused.
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':' || !hours || !mins || *mins > 59 ||
        *hours * 60 + *mins > 14 * 60) {
      return std::nullopt;
    }
    const minutes offset(*hours * 60 + *mins);
    bound.utc_offset = zone[0] == '-' ? -offset : offset;
  }
  return bound;
}

sys_days DayOf(system_clock::time_point time, std::optional<minutes> utc_offset) {
  const system_clock::duration offset = utc_offset ? system_clock::duration(*utc_offset) : LocalUtcOffset(time);
  // 23:30 UTC on 1 May with an offset of 60 minutes is 00:30 on 2 May. floor also rounds instants
  // before 1970 down to their day, where a cast would round towards zero.
  return std::chrono::floor<days>(time + offset);
}

bool WithinDays(system_clock::time_point time, const ReportDay& first, const ReportDay& last) {
  // The two bounds may have different offsets, so one instant can count as different days for
  // them.
  return DayOf(time, first.utc_offset) >= first.day && DayOf(time, last.utc_offset) <= last.day;
}

std::string FormatXmlDateTime(system_clock::time_point time) {
  // The written offset has no seconds, so they are cut first and the same cut offset is added to
  // the time; the two then still denote the same instant.
  const auto offset = std::chrono::floor<minutes>(LocalUtcOffset(time));
  const auto local = std::chrono::floor<std::chrono::milliseconds>(time + offset);
  const sys_days day = std::chrono::floor<days>(local);
  const std::chrono::year_month_day date(day);
  const std::chrono::hh_mm_ss clock(local - day);
  return xml::XmlDateTime({static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                           static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
                           static_cast<int>(clock.minutes().count()), static_cast<int>(clock.seconds().count()),
                           static_cast<int>(clock.subseconds().count())},
                          static_cast<int>(offset.count()));
}

}  // namespace kavron::sandbox
