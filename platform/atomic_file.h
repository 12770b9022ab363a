#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kavron {

// Where the bytes of a file being written go, piece by piece; throws the write's error.
using ContentSink = std::function<void(std::string_view)>;

// Replaces the file at path with content so that a crash or a failure at any moment
// leaves either the old file or the new one, never a part of either: content goes to
// a new file in the same folder (".NAME.tmpPID-N", mode 0600 while it is written, since
// what it holds may be card data), is flushed to the disk, and is renamed over the old
// one; then the folder is flushed so that the rename lasts. When path is a symbolic
// link (or a chain of them) the file it leads to is replaced and the link stays. An
// existing file keeps its permissions; a new one gets 0666 less the umask. The
// temporary files that writers of the same file left when they were killed go first
// (RemoveStaleTemporaryFiles).
//
// Throws kavron::Error naming path: "Cannot create file "<path>". <reason>" when the
// new file cannot be made (no such folder, no write access to it, a link loop),
// "Cannot write file "<path>". <reason>" when writing, flushing or renaming fails
// (a full disk, a file size limit), and "Cannot write file "<path>". It is not a
// regular file" when path leads to a folder, a device or a pipe, which are left
// alone. The old file is then unchanged and no new file remains; only when the folder
// cannot be flushed after the rename ("Cannot write file ...") is the new file in place.
void WriteFileAtomically(const std::string& path, std::string_view content);

// The same, with the content handed to the sink that produce is given, piece by piece,
// so that a file of any size is written in little memory. A piece that cannot be
// written throws "Cannot write file ..." out of the sink; that, or any other exception
// of produce, leaves the old file unchanged and no new file, and goes on.
void WriteFileAtomically(const std::string& path, const std::function<void(const ContentSink&)>& produce);

// Removes the temporary files beside the file at path (through its links, as
// WriteFileAtomically finds it) that a writer of that file left when it was killed
// during its write: those named as WriteFileAtomically names them, regular files of
// this user, whose writing process is gone. One whose process still runs (or runs as
// another user) is kept, and so is anything else. Never throws; what cannot be removed
// stays.
void RemoveStaleTemporaryFiles(const std::string& path);

}  // namespace kavron
