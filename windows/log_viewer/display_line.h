#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

namespace kavron {

// The most characters of one log line the viewer shows; the log keeps them all.
inline constexpr std::size_t kDisplayLineCap = 20'000;

// A log line (UTF-8) as the viewer shows it: whole when it has at most cap characters,
// else its first cap characters followed by " … [+N characters]" for the N left out.
// Linear in the line's length; only the shown part is converted.
QString DisplayLine(std::string_view line, std::size_t cap = kDisplayLineCap);

}  // namespace kavron
