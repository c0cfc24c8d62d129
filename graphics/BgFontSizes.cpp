// BgFontSizes: the point sizes of the GL window's font.
#include "graphics/BgFontSizes.h"

#include <cstdlib>

#include "graphics/BgText.h"

// Sizes ascend, and the functions here convert between a point size and a position in this table,
// clamping or choosing the nearest entry and not failing.
const int kBgFontSizes[kBgFontSizeCount] = {12, 18, 24, 30, 36, 48, 64};

int BgCurrentFontSizeIndex() {
    const int index = BgFontSizeIndex();
    if (index < 0)
        return 0;
    return index < kBgFontSizeCount ? index : kBgFontSizeCount - 1;
}

int nearestFontSizeIndex(int points) {
    int best = 0;
    for (int i = 1; i < kBgFontSizeCount; ++i) {
        // The strict comparison keeps the smaller size on a tie: 21 is 3 away from both 18 and 24
        // and gives index 1.
        if (std::abs(kBgFontSizes[i] - points) < std::abs(kBgFontSizes[best] - points))
            best = i;
    }
    return best;
}

int nearestFontSize(int points) {
    return kBgFontSizes[nearestFontSizeIndex(points)];
}

void listFontSizes(BtDArray<int>& sizes) {
    sizes.setSize(kBgFontSizeCount);
    for (int i = 0; i < kBgFontSizeCount; ++i)
        sizes[i] = kBgFontSizes[i];
}
