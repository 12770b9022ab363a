#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

// The shared table of reply and report fixtures and the grids they give (tests/fixtures/
// grid_cases.txt), read by the command line's tests and by the main window's test, so
// that both hold the same cases to the same grids.
namespace kavron::testing {

struct GridCase {
  enum class Page { kTransactions, kCloseBatch, kReports };
  enum class Form { kTyped, kRaw };  // how the replies were saved (see the table's head)

  std::string name;
  Page page = Page::kTransactions;
  int report = 0;  // on the Reports page: the report, by its index in the "Report Request" group
  Form form = Form::kRaw;
  std::filesystem::path expected;              // the grid, as TSV; empty: no grid shown
  std::vector<std::filesystem::path> replies;  // in the order they are laid out
};

// For gtest's messages.
inline std::ostream& operator<<(std::ostream& out, const GridCase& c) { return out << c.name; }

// tests/fixtures in the source tree.
std::filesystem::path FixturesFolder();

// The cases of the table; paths absolute. Throws std::runtime_error naming a line that
// does not read.
std::vector<GridCase> ReadGridCases();

// A grid written as TSV: one row per line, cells split at TAB (the fixtures hold no
// escaped characters).
std::vector<std::vector<std::string>> ReadTsvGrid(const std::filesystem::path& file);

}  // namespace kavron::testing
