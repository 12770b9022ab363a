#include "platform/xml_date_time.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kavron::xml {

std::string XmlDateTime(const LocalDateTime& clock, int utc_offset_minutes) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", clock.year, clock.month, clock.day, clock.hour,
                clock.minute, clock.second, clock.millisecond);
  std::string out = text;
  if (utc_offset_minutes == 0) return out + "Z";
  const int minutes = std::abs(utc_offset_minutes);
  std::snprintf(text, sizeof text, "%c%02d:%02d", utc_offset_minutes < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return out + text;
}

int LocalUtcOffsetMinutes(const LocalDateTime& local) {
  std::tm fields{};
  fields.tm_year = local.year - 1900;
  fields.tm_mon = local.month - 1;
  fields.tm_mday = local.day;
  fields.tm_hour = local.hour;
  fields.tm_min = local.minute;
  fields.tm_sec = local.second;
  fields.tm_isdst = -1;  // the zone's rules decide whether daylight saving is in force
  if (std::mktime(&fields) == static_cast<std::time_t>(-1)) return 0;
  return static_cast<int>(fields.tm_gmtoff / 60);
}

}  // namespace kavron::xml
