// MainWindowScreenRoom: the room the main window may take on its screen, from what the window
// manager tells of its work area and of the frame it puts around the window, apart from the display.
#pragma once

/// A rectangle in screen pixels, (x, y) its top left corner.
struct MainWindowScreenRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// The widths a window manager's frame adds to each side of a window, title bar included.
struct MainWindowFrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

/// What is known of the screen; a part the window manager has not told is absent.
struct MainWindowScreenFacts {
    int screenWidth = 0;
    int screenHeight = 0;
    bool workAreaTold = false;
    MainWindowScreenRect workArea;
    bool frameTold = false;
    MainWindowFrameExtents frame;
};

/// The window's frame must lie inside the work area. The area is the work area cut to the screen;
/// the whole screen when no work area is told, or the one told leaves nothing of the screen. The
/// frame is the one told (a negative side counts as 0), else kAssumedFrame.
class MainWindowScreenRoom {
public:
    /// Kept free around the window where the window manager tells nothing of its frame: a title
    /// bar above and borders on the other sides.
    static constexpr MainWindowFrameExtents kAssumedFrame = {6, 6, 32, 6};

    explicit MainWindowScreenRoom(const MainWindowScreenFacts& facts);

    const MainWindowScreenRect& area() const { return areaRect; }
    const MainWindowFrameExtents& frame() const { return frameExtents; }
    /// The largest window, its frame not counted, whose frame fits into the area; 0 where the
    /// frame alone takes the area's whole width or height.
    int width() const;
    int height() const;
    /// The screen's height, which the camera view keeps a share of whatever the room.
    int screenHeight() const { return screenRows; }

private:
    MainWindowScreenRect areaRect;
    MainWindowFrameExtents frameExtents;
    int screenRows = 0;
};

/// The frame a mapped window keeps fitting to when the window manager tells a new one: the wider
/// of the two on each side, so that the window, already placed, only ever shrinks into its area.
MainWindowFrameExtents widerFrame(const MainWindowFrameExtents& a, const MainWindowFrameExtents& b);
