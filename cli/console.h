#pragma once

#include <iosfwd>

namespace kavron::cli {

// Where one run of the program writes, and whether each stream is a terminal: that
// picks the default output format and whether progress is drawn as a bar.
struct Console {
  std::ostream& out;
  std::ostream& err;
  bool out_is_terminal = false;
  bool err_is_terminal = false;
};

}  // namespace kavron::cli
