// MainWindowToggleRows: how the main window's camera buttons share the room the window leaves
// them, apart from the widgets.
#pragma once

/// The buttons, all of one size, laid out in rows of kPreferredPerRow, or of more where those
/// rows do not fit into the height available but longer ones do, as many as the width available
/// takes. Where no rows fit into the height, the rows are as long as the width leaves beside a
/// vertical scroll bar, and as many rows show as the height takes, at least one; the others are
/// scrolled to.
class MainWindowToggleRows {
public:
    static constexpr int kPreferredPerRow = 20;

    /// Sizes in pixels; height is what the rows may take, without the container's margins.
    MainWindowToggleRows(int count, int buttonWidth, int buttonHeight, int width, int height, int scrollBarWidth);

    int perRow() const { return rowLength; }
    /// The rows the buttons stand in, at least one.
    int rows() const { return rowCount; }
    /// The rows in view; fewer than rows() where the buttons scroll.
    int shownRows() const { return shown; }
    bool scrolls() const { return shown < rowCount; }

private:
    int rowLength = 1;
    int rowCount = 1;
    int shown = 1;
};
