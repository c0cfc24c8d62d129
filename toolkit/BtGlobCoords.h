// BtGlobCoords: the position of one glob (a bright marker blob) in glob space.
#pragma once

/// One glob position, x then y.
struct BtGlobCoords {
    float x;
    float y;
};
