// The dates of kavron report: a date of the calendar as yyyy-mm-dd, with the time of day
// the Reports tab's pickers carry.
#include "cli/report_date.h"

#include <gtest/gtest.h>

namespace kavron::cli {
namespace {

TEST(ReportDate, ADateOfTheCalendarWithThePickersTimeOfDay) {
  const std::optional<xml::LocalDateTime> date = ReportDate("2031-03-15");
  ASSERT_TRUE(date);
  EXPECT_EQ(std::tie(date->year, date->month, date->day, date->hour, date->minute, date->second, date->millisecond),
            std::make_tuple(2031, 3, 15, 11, 0, 27, 359));
  EXPECT_TRUE(ReportDate("2032-02-29"));  // a leap year
  EXPECT_TRUE(ReportDate("2000-02-29"));  // divisible by 400
  EXPECT_TRUE(ReportDate("2031-12-31"));
}

TEST(ReportDate, AnythingElseIsNone) {
  for (const char* text :
       {"", "2031-3-15", "2031-03-15T00:00", "31-03-15", "2031/03/15", "2031-13-01", "2031-00-10", "2031-04-31",
        "2031-02-29", "1900-02-29", "0000-01-01", "2031-03-1x", "+031-03-15", " 2031-03-15"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReportDate(text));
  }
}

TEST(ReportDate, TodayIsTheLocalDate) {
  std::tm today{};
  today.tm_year = 131;
  today.tm_mon = 2;
  today.tm_mday = 15;
  const xml::LocalDateTime date = ReportDateToday(today);
  EXPECT_EQ(std::tie(date.year, date.month, date.day, date.hour), std::make_tuple(2031, 3, 15, 11));
}

}  // namespace
}  // namespace kavron::cli
