/*
 * Reads one line from procfs; when that fails, the text stays empty.
 */
#include "platform/boot_id.h"

#include <fstream>

namespace kavron {

std::string BootId() {
  std::ifstream file("/proc/sys/kernel/random/boot_id");
  std::string id;
  std::getline(file, id);
  return id;
}

}  // namespace kavron
