// MainWindowPanelBands: how the columns of the main window's bottom panel share a width, apart
// from the widgets.
#include "app/MainWindowPanelBands.h"

#include <algorithm>

MainWindowPanelBands::MainWindowPanelBands(const std::vector<int>& widths, int available)
    : bandOf(widths.size(), 0) {
    int used = 0;
    for (size_t column = 0; column < widths.size(); ++column) {
        if (column == 0 || used + widths[column] > available) {
            ++bands;
            used = 0;
        }
        used += widths[column];
        bandOf[column] = bands - 1;
        widest = std::max(widest, used);
    }
}

bool MainWindowPanelBands::startsBand(int column) const {
    return column == 0 || bandOf[column - 1] != bandOf[column];
}

bool MainWindowPanelBands::endsBand(int column) const {
    return column + 1 == static_cast<int>(bandOf.size()) || bandOf[column + 1] != bandOf[column];
}
