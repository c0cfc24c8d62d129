// MainWindowScreenRoom: the room the main window may take on its screen, from what the window
// manager tells of its work area and of the frame it puts around the window, apart from the display.
#include "app/MainWindowScreenRoom.h"

#include <algorithm>

MainWindowScreenRoom::MainWindowScreenRoom(const MainWindowScreenFacts& facts)
    : areaRect{0, 0, std::max(0, facts.screenWidth), std::max(0, facts.screenHeight)},
      frameExtents(kAssumedFrame),
      screenRows(areaRect.height) {
    if (facts.workAreaTold) {
        const MainWindowScreenRect& told = facts.workArea;
        // Widened to 64 bits: the numbers come from another client and may be anything.
        const long long left = std::max<long long>(told.x, 0);
        const long long top = std::max<long long>(told.y, 0);
        const long long right = std::min<long long>(static_cast<long long>(told.x) + told.width, areaRect.width);
        const long long bottom = std::min<long long>(static_cast<long long>(told.y) + told.height, areaRect.height);
        if (right > left && bottom > top) {
            areaRect = {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                        static_cast<int>(bottom - top)};
        }
    }
    if (facts.frameTold) {
        frameExtents = {std::max(0, facts.frame.left), std::max(0, facts.frame.right), std::max(0, facts.frame.top),
                        std::max(0, facts.frame.bottom)};
    }
}

int MainWindowScreenRoom::width() const {
    return static_cast<int>(std::max<long long>(
        0, static_cast<long long>(areaRect.width) - frameExtents.left - frameExtents.right));
}

int MainWindowScreenRoom::height() const {
    return static_cast<int>(std::max<long long>(
        0, static_cast<long long>(areaRect.height) - frameExtents.top - frameExtents.bottom));
}

MainWindowFrameExtents widerFrame(const MainWindowFrameExtents& a, const MainWindowFrameExtents& b) {
    return {std::max(a.left, b.left), std::max(a.right, b.right), std::max(a.top, b.top),
            std::max(a.bottom, b.bottom)};
}
