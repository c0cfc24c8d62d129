// BhCircularMasksContain: the point-in-circles test of the circular masks.
#include "hostclient/BhCircularMasksContain.h"

// Tries the circles in list order and stops at the first hit, comparing squares so that no square
// root is needed.
bool BhCircularMasksContain(const BtDArray<BhCircularMask>& masks, float x, float y) {
    for (int i = 0; i < masks.size; ++i) {
        const BhCircularMask& mask = masks[i];
        const float dx = x - mask.x;
        const float dy = y - mask.y;
        // Radius 5 around (0, 0) takes in (3, 4), since 25 >= 9 + 16.
        if (mask.radius * mask.radius >= dx * dx + dy * dy) {
            return true;
        }
    }
    return false;
}
