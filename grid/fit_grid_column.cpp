#include "grid/fit_grid_column.h"

#include <algorithm>

namespace kavron {

void FitGridColumn(Grid& grid, int col) {
  int widest = 0;
  for (int row = 0; row < grid.RowCount(); ++row) widest = std::max(widest, grid.TextWidth(grid.Cell(col, row)));
  grid.SetColWidth(col, widest + 4);
}

}  // namespace kavron
