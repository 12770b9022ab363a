#pragma once

#include <string>

namespace kavron {

// The whole content of the regular file at path, as bytes. Throws kavron::Error
// "Cannot open file "<path>". <reason>" when it cannot be opened or is not a regular
// file (a folder, or a pipe, which is refused rather than waited on), "Cannot read
// file "<path>". <reason>" when reading fails.
std::string ReadRegularFile(const std::string& path);

}  // namespace kavron
