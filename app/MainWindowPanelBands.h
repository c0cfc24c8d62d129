// MainWindowPanelBands: how the columns of the main window's bottom panel share a width, apart
// from the widgets.
#pragma once

#include <vector>

/// The columns, given left to right by their widths, placed in bands from the top: each band
/// takes the next columns for as long as their widths together fit into the width available, and
/// holds at least one column, so a column wider than that stands alone in its band. Columns of one
/// band stand side by side without a gap; when everything fits there is one band.
class MainWindowPanelBands {
public:
    MainWindowPanelBands(const std::vector<int>& widths, int available);

    int bandCount() const { return bands; }
    /// The band of column (from 0), the top band being 0.
    int band(int column) const { return bandOf[column]; }
    /// Whether column is the leftmost, or the rightmost, of its band.
    bool startsBand(int column) const;
    bool endsBand(int column) const;
    /// The width of the widest band: what the panel needs.
    int width() const { return widest; }

private:
    std::vector<int> bandOf;
    int bands = 0;
    int widest = 0;
};
