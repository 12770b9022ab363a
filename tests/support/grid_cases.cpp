/*
 * Parses the fixture files that drive the grid tests: the table of cases, split at white space,
 * and the expected grids, split at tabs. File names in the table are resolved against the fixtures
 * folder.
 */
#include "tests/support/grid_cases.h"

#include <sstream>
#include <stdexcept>

#include "tests/support/temp_folder.h"

namespace kavron::testing {

std::filesystem::path FixturesFolder() { return KAVRON_FIXTURES_DIR; }

std::vector<GridCase> ReadGridCases() {
  const std::filesystem::path table = FixturesFolder() / "grid_cases.txt";
  std::istringstream lines(ReadFileBytes(table));
  std::vector<GridCase> cases;
  std::string line;
  // Skipped lines are counted too, so the number in the error message is the line's place in the
  // file.
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line.front() == '#') continue;
    std::istringstream words(line);
    GridCase c;
    std::string page;
    std::string form;
    std::string expected;
    words >> c.name >> page >> form >> expected;
    for (std::string reply; words >> reply;) c.replies.push_back(FixturesFolder() / reply);
    // Accepts "report-0" to "report-5"; the size test comes first, so page[7] exists when it is
    // read.
    const bool report = page.size() == 8 && page.starts_with("report-") && page[7] >= '0' && page[7] <= '5';
    const bool page_known = page == "transactions" || page == "close-batch" || report;
    const bool form_known = form == "typed" || form == "raw";
    // A line with too few words leaves the later strings empty or replies without an entry, so it
    // ends here as well. A report takes exactly one reply.
    if (!page_known || !form_known || c.replies.empty() || (report && c.replies.size() != 1)) {
      throw std::runtime_error(table.native() + ":" + std::to_string(number) + ": not a case: " + line);
    }
    c.page = page == "close-batch" ? GridCase::Page::kCloseBatch : GridCase::Page::kTransactions;
    if (report) {
      c.page = GridCase::Page::kReports;
      c.report = page[7] - '0';
    }
    c.form = form == "typed" ? GridCase::Form::kTyped : GridCase::Form::kRaw;
    c.expected = FixturesFolder() / expected;
    cases.push_back(std::move(c));
  }
  return cases;
}

std::vector<std::vector<std::string>> ReadTsvGrid(const std::filesystem::path& file) {
  std::istringstream lines(ReadFileBytes(file));
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(lines, line);) {
    rows.emplace_back();
    std::size_t start = 0;
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
      rows.back().push_back(line.substr(start, tab - start));
    }
    // What follows the last tab is a cell even when empty: "a" and a tab give two cells, and an
    // empty line gives one empty cell.
    rows.back().push_back(line.substr(start));
  }
  return rows;
}

}  // namespace kavron::testing
