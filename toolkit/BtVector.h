// BtVector3 and BtVector4: the row vectors that the matrix functions transform.
#pragma once

/// A point or direction in three dimensions.
struct BtVector3 {
    float x;
    float y;
    float z;
};

/// A homogeneous point or a row of four components.
struct BtVector4 {
    float x;
    float y;
    float z;
    float w;
};
