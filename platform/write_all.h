#pragma once

#include <string_view>

namespace kavron {

// Writes all of bytes to the open file descriptor fd, going on after partial writes and
// interruptions; false on any failure (errno then tells why).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace kavron
