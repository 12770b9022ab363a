/*
 * Checks the text made from a clock time and an offset, first with the offset given and then with
 * the one the time zone has at that date.
 */
#include "platform/xml_date_time.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_time_zone.h"

namespace kavron::xml {
namespace {

using kavron::testing::ScopedTimeZone;

constexpr LocalDateTime kPickerTime = {2009, 2, 28, 11, 0, 27, 359};

TEST(XmlDateTime, MillisecondsAndTheOffset) {
  struct Case {
    LocalDateTime clock;
    // Minutes east of UTC: 330 is 5 x 60 + 30, written +05:30, and -570 is written -09:30. Zero is
    // written Z, not +00:00.
    int offset;
    const char* text;
  };
  const Case cases[] = {
      {kPickerTime, 0, "2009-02-28T11:00:27.359Z"},
      {kPickerTime, 60, "2009-02-28T11:00:27.359+01:00"},
      {kPickerTime, 330, "2009-02-28T11:00:27.359+05:30"},
      {kPickerTime, -240, "2009-02-28T11:00:27.359-04:00"},
      {kPickerTime, -570, "2009-02-28T11:00:27.359-09:30"},
      {{2031, 3, 5, 7, 8, 9, 7}, 840, "2031-03-05T07:08:09.007+14:00"},
      {{987, 12, 31, 23, 59, 59, 999}, 0, "0987-12-31T23:59:59.999Z"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlDateTime(c.clock, c.offset), c.text);
}

// The offset in force at the date: winter and summer differ where daylight saving is kept.
TEST(XmlDateTime, LocalOffsetAtTheDate) {
  {
    // Five hours behind UTC, with daylight saving from the second Sunday in March to the first in
    // November.
    const ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(LocalXmlDateTime({2031, 1, 15, 11, 0, 27, 359}), "2031-01-15T11:00:27.359-05:00");
    EXPECT_EQ(LocalXmlDateTime({2031, 7, 15, 11, 0, 27, 359}), "2031-07-15T11:00:27.359-04:00");
  }
  {
    // POSIX zones count westward, so -5:30 means ahead of UTC.
    const ScopedTimeZone zone("<+0530>-5:30");
    EXPECT_EQ(LocalXmlDateTime(kPickerTime), "2009-02-28T11:00:27.359+05:30");
  }
  {
    const ScopedTimeZone zone("UTC0");
    EXPECT_EQ(LocalXmlDateTime(kPickerTime), "2009-02-28T11:00:27.359Z");
  }
}

}  // namespace
}  // namespace kavron::xml
