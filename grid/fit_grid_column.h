#pragma once

#include "grid/grid.h"

namespace kavron {

// Sets column col of grid to the width of its widest cell text, in the grid's own
// font, plus 4 pixels; a column whose cells are all empty gets width 4. Costs the same
// however many rows the grid has (Grid::WidestText).
void FitGridColumn(Grid& grid, int col);

}  // namespace kavron
