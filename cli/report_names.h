#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/report_list.h"

namespace kavron::cli {

// A report's name on the command line: its name on the Reports tab in lower case, words
// joined by "-" ("open-batch", ..., "search-transactions").
std::string ReportCommandName(Report report);

// The report a NAME argument names: its command name, or its index 0 to 5 in the
// "Report Request" group; nothing for anything else.
std::optional<Report> ReportNamed(std::string_view name);

// The command names, with their index, for the help: "open-batch (0), ...".
std::string ReportNameList();

// The check of a NAME argument: empty when it names a report, else the refusal that
// lists the names.
std::string ReportNameRefusal(const std::string& name);

}  // namespace kavron::cli
