#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

// The dates of the reports: the bounds of a report's date range as the requests carry
// them, and the time of a transaction as the report documents show it.
namespace kavron::sandbox {

// A day that bounds a date range. A transaction's time is read as a date in the UTC
// offset of the bound, or in the sandbox's local time zone when the bound has none.
struct ReportDay {
  std::chrono::sys_days day;
  std::optional<std::chrono::minutes> utc_offset;
};

// A short date "yyyy-MM-dd" (four-digit year, two-digit month and day, a real date);
// nullopt for anything else. It has no offset.
std::optional<ReportDay> ParseShortDate(std::string_view text);

// An XML Schema date-time "yyyy-MM-ddThh:mm:ss", optional fraction of a second, then
// "Z", "+hh:mm", "-hh:mm" or nothing; white space around it allowed. Its day is the
// date as written, in its own offset. nullopt for anything else.
std::optional<ReportDay> ParseXmlDateTime(std::string_view text);

// The date of time in utc_offset, or in the sandbox's local time zone without one.
std::chrono::sys_days DayOf(std::chrono::system_clock::time_point time, std::optional<std::chrono::minutes> utc_offset);

// True when time falls on a day from first to last, both included.
bool WithinDays(std::chrono::system_clock::time_point time, const ReportDay& first, const ReportDay& last);

// time as an XML Schema date-time in the sandbox's local time zone, with milliseconds
// and the offset ("Z" when it is zero): "2024-05-01T14:03:22.123+02:00".
std::string FormatXmlDateTime(std::chrono::system_clock::time_point time);

}  // namespace kavron::sandbox
