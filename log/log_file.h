#pragma once

#include <string>
#include <vector>

namespace kavron {

// Writes lines to the file at path as plain text, each line ended by CR LF, replacing
// an existing file. Throws Error "Cannot create file "<path>". <system's reason>" when
// the file cannot be created, "Cannot write file "<path>". <reason>" when writing fails.
void SaveLogFile(const std::vector<std::string>& lines, const std::string& path);

}  // namespace kavron
