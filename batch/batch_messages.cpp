/*
 * Builds the texts a batch run shows when it stops, and the name of its errors file. Line numbers
 * and counts are put in as given, and nothing is shown or written here.
 */
#include "batch/batch_messages.h"

namespace kavron {

std::string MismatchMessage(std::int32_t line_number, std::size_t fields, std::size_t expected) {
  return std::string(kMismatchMessage) + "\r\n\r\nLine " + std::to_string(line_number) + " has " +
         std::to_string(fields) + (fields == 1 ? " field" : " fields") + "; the definition has " +
         std::to_string(expected) + ".";
}

std::string MarkupMessage(std::int32_t line_number) {
  return "Line " + std::to_string(line_number) +
         " holds \"<\", \">\" or \"&\", which a transaction request cannot carry as they stand.\r\n"
         "The run stops before this line.\r\n\r\n"
         "Take these characters out of the file and import it again.";
}

std::string RunFailedMessage(std::string_view error, Delivery delivery, std::int32_t line_number,
                             std::int32_t records_removed) {
  std::string message(error);
  message += "\r\n\r\nThe run stopped at line " + std::to_string(line_number) +
             ", which stays in the list and in the imported file.";
  // Only an untold delivery adds this advice; for the others the error text stands alone.
  if (delivery == Delivery::kUntold) {
    message +=
        "\r\nThe gateway may have received it all the same: look for it in the open batch before the file is run "
        "again.";
  }
  // With no records removed the sentence is left out; one record takes the singular.
  if (records_removed > 0) {
    message += records_removed == 1 ? std::string("\r\nThe record handled before it was")
                                    : "\r\nThe " + std::to_string(records_removed) + " records handled before it were";
    message += " taken out of both, so that a re-import does not send them again.";
  }
  return message;
}

std::string InvalidChargeTypesFileName(std::string_view import_file_name) {
  // The import file's extension stays: "orders.csv" gives "orders.csv.Errors".
  return std::string(import_file_name) + ".Errors";
}

}  // namespace kavron
