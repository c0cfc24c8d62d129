// BtXYZ: the three floats of an XYZ entry of the tagged data files.
#pragma once

/// A point or vector of three 32-bit floats.
struct BtXYZ {
    float x;
    float y;
    float z;
};
