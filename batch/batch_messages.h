#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/error.h"

// What a batch run tells the operator, as the windows show it ("\r\n" a line break).
namespace kavron {

inline constexpr std::string_view kMismatchMessage =
    "Imported Data does not match Import Data Definition\r\nData can not be processed...\r\n\r\n"
    "Select or Create a definition that matches the import file.";

inline constexpr std::string_view kCancelQuestion =
    "If you click YES your current batch process\r\nwill be terminated.\r\n\r\n"
    "All processed transactions will be deleted from the\r\n"
    "Imported file so they are not reprocessed if re-imported.\r\n\r\n"
    "Warning: The original Import file will be replaced.";

// Followed by the name of the ".Errors" file.
inline constexpr std::string_view kInvalidChargeTypesSaved =
    "Your Invalid Charge Type transactions have been saved to:\r\n";

inline constexpr std::string_view kNothingToProcess = "The imported file holds no lines: there is nothing to process.";

// The mismatch box naming its line: kMismatchMessage, then on a line of its own the
// line's number and its count of fields against the definition's.
std::string MismatchMessage(std::int32_t line_number, std::size_t fields, std::size_t expected);

// Line line_number (from 1) holds "<", ">" or "&".
std::string MarkupMessage(std::int32_t line_number);

// The submission failed at line line_number (from 1) with error; records_removed
// records handled before it left the list and the file. Unless the error tells whether
// the gateway may have the record (delivery), the message says it may.
std::string RunFailedMessage(std::string_view error, Delivery delivery, std::int32_t line_number,
                             std::int32_t records_removed);

// The name of the file that keeps the lines flagged for an invalid charge type.
std::string InvalidChargeTypesFileName(std::string_view import_file_name);

}  // namespace kavron
