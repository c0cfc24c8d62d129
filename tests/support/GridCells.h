// GridCells: what a cell of the table's matrix needs and shows, read from the matrix itself.
#pragma once

#include <string>
#include <vector>

// The harness brings the test framework in before the X headers.
#include "tests/support/XtTestApp.h"

/// The width a cell of the matrix needs to show the widest of the texts uncut: the text in the
/// matrix's font, and the cell's margin, shadow and highlight on both sides.
int CellWidthToShow(Widget matrix, const std::vector<std::string>& texts);
/// The pixel drawn at (x, y) of the widget's window; all bits set when it cannot be read.
Pixel DrawnPixel(Widget widget, int x, int y);
