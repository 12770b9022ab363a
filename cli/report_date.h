#pragma once

#include <ctime>
#include <optional>
#include <string_view>

#include "platform/xml_date_time.h"

namespace kavron::cli {

// A --start-date or --end-date value, "yyyy-mm-dd" (a date of the calendar), as the
// Reports tab's pickers hold it once set: with their time of day (PickerValueOn).
// Nothing for any other text.
std::optional<xml::LocalDateTime> ReportDate(std::string_view text);

// The pickers as the window shows them: today, with their time of day.
xml::LocalDateTime ReportDateToday(const std::tm& today);

}  // namespace kavron::cli
