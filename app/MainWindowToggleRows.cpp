// MainWindowToggleRows: how the main window's camera buttons share the room the window leaves
// them, apart from the widgets.
#include "app/MainWindowToggleRows.h"

#include <algorithm>

namespace {

int rowsOf(int count, int perRow) { return std::max(1, (count + perRow - 1) / perRow); }

}  // namespace

MainWindowToggleRows::MainWindowToggleRows(int count, int buttonWidth, int buttonHeight, int width, int height,
                                           int scrollBarWidth) {
    count = std::max(0, count);
    buttonWidth = std::max(1, buttonWidth);
    buttonHeight = std::max(1, buttonHeight);
    const int preferred = std::max(1, std::min(count, kPreferredPerRow));
    // Never shorter than the preferred rows, however narrow the width: the window is then as wide.
    auto rowsFitting = [&](int room) { return std::max(preferred, std::min(count, room / buttonWidth)); };
    const int fittingRows = std::max(0, height) / buttonHeight;
    rowLength = preferred;
    if (rowsOf(count, rowLength) > fittingRows) {
        rowLength = rowsFitting(width);
    }
    if (rowsOf(count, rowLength) > fittingRows) {
        rowLength = rowsFitting(width - std::max(0, scrollBarWidth));
    }
    rowCount = rowsOf(count, rowLength);
    shown = std::max(1, std::min(rowCount, fittingRows));
}
