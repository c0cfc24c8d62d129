// MotifMainWindowScreenFit: the main window fitted to its screen, and the smallest size at which
// its controls show whole.
#pragma once

// X headers last (see widgets/BwX11.h).
#include "widgets/BwXt.h"

/// The main form stacks the menu bar, the GL area's form and the bottom panel, with these gaps.
struct MotifMainWindowLayout {
    /// Around the GL area and the bottom panel.
    static constexpr int kWindowMargin = 15;
    /// Between the GL area's form and the bottom panel.
    static constexpr int kGLGap = 10;
    /// The GL widget's distance from the edges of its form.
    static constexpr int kGLInset = 4;
    /// The smallest GL area the fitting leaves.
    static constexpr int kMinimumGLWidth = 160;
    static constexpr int kMinimumGLHeight = 120;
};

/// The widgets the fitting sizes and moves, and the GL area's first size.
class MotifMainWindowScreenFit {
public:
    /// mainForm holds "menuBar" and bottomPanel, which holds the columns "leftForm", "middleForm"
    /// and "rightForm"; the middle one spreads presetsFrame; gl is the GL widget.
    MotifMainWindowScreenFit(Widget mainForm, Widget bottomPanel, Widget presetsFrame, Widget gl, int firstGLWidth,
                             int firstGLHeight);

    /// The columns of the bottom panel that do not fit side by side into the screen's width wrap
    /// into bands below each other, and the GL area gives way from its first size to what the
    /// screen leaves, down to kMinimumGLWidth and a height of a quarter of the screen's (at least
    /// kMinimumGLHeight); the shell's minimum size becomes the one at which every control of the
    /// bottom panel shows whole, with the smallest GL area. The shell takes the fitted size
    /// unless it allows no resizing (a size given with -geometry). Nothing happens before the
    /// main form is realised.
    void fit() const;

private:
    Widget mainForm;
    Widget bottomPanel;
    Widget presetsFrame;
    Widget gl;
    int firstGLWidth;
    int firstGLHeight;

    /// Places the bottom panel's left, middle and right columns side by side, or wrapped into
    /// bands below each other where they do not fit into available pixels together
    /// (MainWindowPanelBands); the tallest column of a band gives it its height.
    void placeBottomColumns(int available) const;
};
