#pragma once

#include <string>

namespace kavron {

// The system's identifier of the boot it runs in, which a restart changes (and so a
// power loss): what a file written in this boot may have lost that was not flushed to
// the disk is lost only once this has changed. "" when the system does not say.
std::string BootId();

}  // namespace kavron
