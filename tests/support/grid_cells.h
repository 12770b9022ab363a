#pragma once

#include <string>
#include <vector>

#include "grid/grid.h"

namespace kavron::testing {

// Every cell inside a grid's counts, row by row.
inline std::vector<std::vector<std::string>> Cells(const Grid& grid) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 0; r < grid.RowCount(); ++r) {
    rows.emplace_back();
    for (int c = 0; c < grid.ColCount(); ++c) rows.back().push_back(grid.Cell(c, r));
  }
  return rows;
}

}  // namespace kavron::testing
