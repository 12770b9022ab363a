#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavron {

// The lines of a batch file's content, without their line ends. A line ends at CR LF,
// at a lone CR or at a lone LF; a last line without a line end is a line too, and a
// line end at the very end starts no further one (so "" has no lines and "\r\n" one
// empty line).
std::vector<std::string> SplitBatchLines(std::string_view content);

// The content of a batch file of lines: each line followed by CR LF.
std::string JoinBatchLines(const std::vector<std::string>& lines);

// The lines of the batch file at path (SplitBatchLines of its bytes). Throws
// kavron::Error "Cannot open file "<path>". <reason>" when it cannot be opened or is
// not a regular file, "Cannot read file "<path>". <reason>" when reading fails.
std::vector<std::string> ReadBatchFile(const std::string& path);

// Replaces the batch file at path by lines, each followed by CR LF, atomically (see
// WriteFileAtomically, whose errors it throws): a crash never leaves a part of it.
void WriteBatchFile(const std::string& path, const std::vector<std::string>& lines);

}  // namespace kavron
