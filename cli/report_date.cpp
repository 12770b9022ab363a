/*
 * Turns a typed date, or today's, into the pickers' value, refusing texts that are no calendar day
 * before PickerValueOn sees them.
 */
#include "cli/report_date.h"

#include <charconv>

#include "core/report_request.h"

namespace kavron::cli {

namespace {

std::optional<int> Digits(std::string_view text) {
  int value = 0;
  // Without this test from_chars would take a leading minus, as in "-001".
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // So 2000 and 2024 are leap years, 1900 is not.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<xml::LocalDateTime> ReportDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const std::optional<int> year = Digits(text.substr(0, 4));
  const std::optional<int> month = Digits(text.substr(5, 2));
  const std::optional<int> day = Digits(text.substr(8, 2));
  // The month's range is tested before DaysInMonth, which indexes its table with month - 1.
  if (!year || !month || !day || *year < 1 || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month)) {
    return std::nullopt;
  }
  return PickerValueOn(*year, *month, *day);
}

xml::LocalDateTime ReportDateToday(const std::tm& today) {
  // std::tm counts years from 1900 and months from 0.
  return PickerValueOn(today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
}

}  // namespace kavron::cli
