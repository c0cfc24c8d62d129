// MotifMainWindowScreenFit: the main window fitted to the room its window manager leaves on the
// screen, and the smallest size at which its controls show whole.
#pragma once

#include "app/MainWindowScreenRoom.h"
#include "app/MotifCameraToggles.h"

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
    /// The share of the window's height, in percent, the GL area keeps at least.
    static constexpr int kMinimumGLPercent = 40;
};

/// The widgets the fitting sizes and moves, and the GL area's first size.
class MotifMainWindowScreenFit {
public:
    /// mainForm holds "menuBar" and bottomPanel, which holds the columns "leftForm", "middleForm"
    /// and "rightForm"; the middle one spreads presetsFrame, the right one holds toggles; gl is
    /// the GL widget.
    MotifMainWindowScreenFit(Widget mainForm, Widget bottomPanel, Widget presetsFrame, MotifCameraToggles& toggles,
                             Widget gl, int firstGLWidth, int firstGLHeight);

    /// The camera toggles take the rows MainWindowToggleRows gives them in the room's width and
    /// in the height that leaves the GL area kMinimumGLPercent of the window's. The columns of the
    /// bottom panel that do not fit side by side into the room's width wrap into bands below each
    /// other, and the GL area gives way from its first size to what the room leaves, down to
    /// kMinimumGLWidth and a height of a quarter of the screen's (at least kMinimumGLHeight) and
    /// of kMinimumGLPercent of the window's, to which it grows where it is lower; the shell's
    /// minimum size becomes the one at which every control of the bottom panel shows whole, with
    /// the smallest GL area. The shell takes the fitted size unless it allows no resizing (a size
    /// given with -geometry). Nothing happens before the main form is realised.
    void fit(const MainWindowScreenRoom& room) const;

    /// Before the shell is realised: the shell asks the window manager for no position of its
    /// own, which Motif's shell otherwise asks for (0, 0, or where the shell was last moved); a
    /// position the operator gave (-geometry +X+Y) stays asked for.
    static void askNoPosition(Widget shell);
    /// What the display tells of the realised shell's screen: its size, the work area of the
    /// current desktop (_NET_WORKAREA) and the frame around the shell's window
    /// (_NET_FRAME_EXTENTS); a property that is absent or malformed is not told.
    static MainWindowScreenFacts readScreenFacts(Widget shell);
    /// Asks a window manager that offers it (_NET_REQUEST_FRAME_EXTENTS) for the frame it will put
    /// around the realised, unmapped shell, and waits for the answer up to kFrameWaitMilliseconds;
    /// false when the window manager offers no such request or does not answer in time.
    static bool requestFrameExtents(Widget shell);
    /// Whether event tells that the window manager has set the frame around the shell's window.
    static bool isFrameExtentsChange(Widget shell, const XEvent& event);

    static constexpr int kFrameWaitMilliseconds = 1000;

    /// While it lives, the shell takes no size its children ask for; a size set on the shell
    /// itself still takes. Children rebuilt or resized in steps ask for room the window does not
    /// have, and a window manager moves a window grown past its work area off the edge, title bar
    /// and all, where it stays once the window shrinks again.
    class SizeHold {
    public:
        explicit SizeHold(Widget shell);
        ~SizeHold();
        SizeHold(const SizeHold&) = delete;
        SizeHold& operator=(const SizeHold&) = delete;
        /// Whether the shell took its children's sizes before: false where the operator gave a
        /// size (-geometry).
        bool wasResizable() const { return resizable; }

    private:
        Widget shell;
        Boolean resizable = True;
    };

private:
    Widget mainForm;
    Widget bottomPanel;
    Widget presetsFrame;
    MotifCameraToggles& toggles;
    Widget gl;
    int firstGLWidth;
    int firstGLHeight;

    /// Places the bottom panel's left, middle and right columns side by side, or wrapped into
    /// bands below each other where they do not fit into available pixels together
    /// (MainWindowPanelBands); the tallest column of a band gives it its height.
    void placeBottomColumns(int available) const;
    /// Arranges the toggles into the room's width and into rows whose bottom panel leaves the
    /// window at most mostHeight high besides the GL area, as far as one row allows; then places
    /// the columns.
    void arrangeBottomPanel(int roomWidth, int mostHeight) const;
    /// The main window's height besides the GL area, with the bottom panel as it asks.
    int heightBesidesGL() const;
};
