/*
 * Derives the command line's report names from kReportNames, so that parsing, listing and refusal
 * all follow that one table.
 */
#include "cli/report_names.h"

#include <cctype>

namespace kavron::cli {

std::string ReportCommandName(Report report) {
  std::string name;
  for (const char c : kReportNames.at(report)) {
    // The cast to unsigned char matters: tolower is undefined for negative values.
    name += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

std::optional<Report> ReportNamed(std::string_view name) {
  for (std::size_t i = 0; i < kReportNames.size(); ++i) {
    const auto report = static_cast<Report>(i);
    // The index must match as written: "3" is accepted, "03" is not.
    if (name == ReportCommandName(report) || name == std::to_string(i)) return report;
  }
  return std::nullopt;
}

std::string ReportNameList() {
  std::string list;
  for (std::size_t i = 0; i < kReportNames.size(); ++i) {
    if (!list.empty()) list += ", ";
    list += ReportCommandName(static_cast<Report>(i)) + " (" + std::to_string(i) + ")";
  }
  return list;
}

std::string ReportNameRefusal(const std::string& name) {
  // Empty means accepted, as the option check expects.
  return ReportNamed(name) ? std::string() : "not a report: " + ReportNameList();
}

}  // namespace kavron::cli
