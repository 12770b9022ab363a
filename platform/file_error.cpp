/*
 * Builds the operator's message for a failed file operation; the errno form looks up the system's
 * text and leaves the wording to the other.
 */
#include "platform/file_error.h"

#include <cstring>
#include <string>

namespace kavron {

Error FileError(std::string_view what, std::string_view path, std::string_view reason) {
  std::string message(what);
  message += " \"";
  message += path;
  message += "\". ";
  message += reason;
  return Error(message);
}

Error FileError(std::string_view what, std::string_view path, int error_number) {
  return FileError(what, path, std::strerror(error_number));
}

}  // namespace kavron
