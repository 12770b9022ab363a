#pragma once

#include <string>

namespace kavron::xml {

// A date and time of day on a clock, without a time zone: what a date picker holds.
struct LocalDateTime {
  int year = 1;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// An XML Schema dateTime with milliseconds: "yyyy-MM-ddThh:mm:ss.zzz" followed by the
// clock's offset from UTC as "+hh:mm" or "-hh:mm", or "Z" when it is zero.
std::string XmlDateTime(const LocalDateTime& clock, int utc_offset_minutes);

// The local time zone's offset from UTC, in minutes east, in force at local (the
// daylight saving offset for a summer date, whenever it is asked).
int LocalUtcOffsetMinutes(const LocalDateTime& local);

// XmlDateTime with the local time zone's offset at local: the text names the instant
// the local clock shows. How the typed path writes a date-time value.
inline std::string LocalXmlDateTime(const LocalDateTime& local) {
  return XmlDateTime(local, LocalUtcOffsetMinutes(local));
}

}  // namespace kavron::xml
