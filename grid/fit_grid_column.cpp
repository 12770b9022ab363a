/*
 * Fits a column from the width the grid reports, without walking cells here.
 */
#include "grid/fit_grid_column.h"

namespace kavron {

void FitGridColumn(Grid& grid, int col) { grid.SetColWidth(col, grid.WidestText(col) + 4); }

}  // namespace kavron
